#pragma once

#include "pages/actuator/actrtimingcodecs.h"
#include "pages/featureframe.h"

#include <QString>

namespace mrv {

// What the timing logic needs of its window: the four numeric edits, the
// two echo boxes and the bar diagram.
class TimingView
{
public:
    virtual ~TimingView() = default;
    // Puts the text into the field's edit as if typed; the edit converts it
    // through the page and keeps its value when it refuses the text.
    virtual void setFieldText(TimingField field, const QString &text) = 0;
    virtual QString fieldText(TimingField field) const = 0;
    virtual qint32 fieldValue(TimingField field) const = 0;
    // The texts of t1 and t2 repeated as the start of the next phase.
    virtual void showEchoes(const QString &t1Text, const QString &t2Text) = 0;
    virtual void showBars(const TimingBars &bars) = 0;
};

// The manual operation timing page of a blind actuator: t1 (end of impulse
// operation), the slat pulse, t2 (start of self-hold) and the pause before
// self-hold, in seconds, kept so that t1 + pulse <= t2, and drawn as three
// bars. Write sends the property to each ticked actuator in turn.
class ActrTimingPage final : public FeaturePageFrame
{
public:
    // The field ranges and the positions that stand for "invalid".
    struct FieldRange
    {
        int minimum;
        int maximum;
        int invalid;
    };
    static FieldRange rangeOf(TimingField field);
    // The field's box as the user knows it.
    static QString fieldName(TimingField field);

    explicit ActrTimingPage(PageHost &host);

    void setTimingView(TimingView *view) { m_timingView = view; }
    // The values the edits hold now.
    ManualTiming timing() const;
    const TimingBars &bars() const { return m_bars; }

    // One of the edits changed.
    void onFieldChanged(TimingField field);
    void LoadFactoryPresets();
    // An edited field at its invalid position would go out as a time the
    // actuator takes as a real one (the self-hold's -1 as 255 ms).
    std::optional<QString> unsendableEntry() const override;

    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;
    QString SpinValueToText(qint32 lSpinValue, qint16 iTag) override;
    qint32 TextToSpinValue(const QString &strText, qint16 iTag) override;

protected:
    void windowGone() override { m_timingView = nullptr; }
    QString titleText() const override;
    void InitItems() override;

private:
    void setTexts(const ManualTiming &timing);
    void redraw();

    TimingView *m_timingView = nullptr;
    TimingBars m_bars;
};

} // namespace mrv
