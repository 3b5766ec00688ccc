#pragma once

#include "datapoints/recordreaders.h"
#include "pages/controllerframe.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace mrv {

// The receive-heartbeat supervision of a controller: the RecHeartbeat
// property's four 2-byte elements watch nviWindSpeed0, nviWindSpeed1,
// nviScene0 and nviScene1. Byte 0 is 255 minus the time-out in minutes (FF
// invalid), byte 1 the output state that follows the time-out (FF none).

inline constexpr int kRecHeartbeatElements = 4;
// The device NV index watched by element e.
int recHeartbeatSource(int element);

// Lookups in gOutputStateNames: the greatest state with the name (255 when
// none), and the position of a state in a list of the used states' names
// (-1 for a negative index or when no used state lies at or below it).
qint16 StateIndexFromName(const QString &name);
int StateIndexToListIndex(int index);
// The entries of a next-state box: the used states' names in state order,
// then the invalid-value text.
QStringList nextStateChoices();

// The time-out edit's conversions: 1 to 255 minutes; 256 is the invalid
// position, 257 refused.
QString RecHeartbeatSpinValueToText(qint32 spinValue);
qint32 RecHeartbeatTextToSpinValue(const QString &text);

// An element as the page shows it.
struct RecHeartbeatShown
{
    QString timeoutText;
    qint32 timeoutSpin = 256;
    int listIndex = -1; // in nextStateChoices(); -1 selects nothing
};
// nullopt when the text holds no two hex bytes.
std::optional<RecHeartbeatShown> DecodeRecHeartbeat(const QString &hex);
// The element from the time-out position and the next-state box's text.
QString EncodeRecHeartbeat(qint32 timeoutSpin, const QString &nextStateText);

// The logic of the receive-heartbeat page (formControllerRecHb): the four
// elements read, what the user changed of them, and the write of all four
// to the ticked controllers of the same description. A field the user did
// not touch is written back as it was read, also when it names a state the
// description does not use.
class RecHeartbeatPage final : public ControllerPageFrame
{
public:
    using SystemRecords = std::function<ExtensionList()>;

    RecHeartbeatPage(PageHost &host, SystemRecords systemRecords);

    // The names of the description's output states into gOutputStateNames,
    // then the frame's show: item "1" RecHeartbeat registered and read.
    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, const QString &descriptionKey);

    // Item 1, elements 0 to 3; anything else, or an element that cannot be
    // read, is ignored. `shown` hears of each element shown.
    void showValue(const QString &hex, int item, int element) override;
    std::function<void(int element, const RecHeartbeatShown &)> shown;
    QString valueAsHex(int item, int element) override;

    QString SpinValueToText(qint32 spinValue, qint16) override { return RecHeartbeatSpinValueToText(spinValue); }
    qint32 TextToSpinValue(const QString &text, qint16) override { return RecHeartbeatTextToSpinValue(text); }

    // The user's edits of element e (MarkCpChanged included).
    void setTimeout(int element, qint32 spinValue);
    void setNextState(int element, const QString &text);
    bool HasChanges() const;
    // A time-out the user typed is refused; -1 when none is.
    int refusedElement() const;
    std::optional<QString> refusedEntry() const override;
    // Called once the names of the output states are loaded, before the read.
    std::function<void()> namesLoaded;

protected:
    void windowGone() override
    {
        shown = nullptr;
        namesLoaded = nullptr;
    }
    QString titleText() const override;
    void InitItems() override;
    bool writesSameDescriptionOnly() const override { return true; }
    void prepareShow() override;
    // A time-out box takes entries only once an element has been shown in
    // it: before, its range holds nothing but its "0".
    bool takesEntry(const ValueField &field) const override;

private:
    struct Element
    {
        qint32 timeoutSpin = 0; // until an element is shown: 255 - 0 gives FF
        QString nextStateText;
    };
    // The fields of element e: its time-out byte and its next-state byte.
    static int timeoutField(int element) { return 2 * element; }
    static int nextStateField(int element) { return 2 * element + 1; }

    SystemRecords m_systemRecords;
    std::array<Element, kRecHeartbeatElements> m_elements;
    // The time-out boxes that have shown an element; they keep their range
    // from one show to the next.
    std::array<bool, kRecHeartbeatElements> m_timeoutRange{};
};

} // namespace mrv
