#pragma once

#include <QString>
#include <QtGlobal>

namespace mrv {

// What a page tells its SpinEdit controls: which text stands for a position
// and which position a text means. A page implements it once for all of its
// controls and tells them apart by the control's tag.
class IConvert
{
public:
    virtual ~IConvert() = default;

    // The text the edit shows for a position.
    virtual QString SpinValueToText(qint32 /*lSpinValue*/, qint16 /*iTag*/) { return {}; }
    // The position a text means: the control's invalid value for the
    // invalid-value text, and for a text that is no valid entry a value
    // outside the control's range that is not its invalid value.
    virtual qint32 TextToSpinValue(const QString & /*strText*/, qint16 /*iTag*/) { return 0; }
    // Return was pressed in one of the page's controls.
    virtual void ReturnPressed() {}
};

} // namespace mrv
