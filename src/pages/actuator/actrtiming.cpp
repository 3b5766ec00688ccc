/*
 * Runs the manual operation timing page: t1, pulse, t2 and pause, declared as four fields of the
 * ManualOperationTiming property. A TimingView holds the fields; timing() reads all four from it
 * and setTexts fills them. DecodeManualTiming and EncodeManualTiming convert the property, and the
 * spin conversions go through the timing text helpers. An edit marks its field and, for t1 or t2,
 * redraws the bars, and unsendableEntry names the first edited field left at its invalid value.
 */
#include "actrtiming.h"

#include "datapoints/cpcatalogue.h"
#include "texts/textservice.h"

namespace mrv {

namespace {

constexpr int kTextTitle = 991;
constexpr int kTextFrom = 54;
constexpr int kTextPulse = 1011;
constexpr int kTextPause = 1013;
constexpr TimingField kFields[] = {TimingField::T1, TimingField::Pulse, TimingField::T2, TimingField::Pause};

// A decimal comma just typed: the edit keeps its text and value until the
// digits after it follow.
bool endsWithComma(const QString &text)
{
    return text.endsWith(QLatin1Char(','));
}

} // namespace

// t1 and t2 have no caption of their own: each is named by its row, "from
// t0 to t1" and "from t1 to t2".
QString ActrTimingPage::fieldName(TimingField field)
{
    switch (field) {
    case TimingField::T1: return boxCaption(kTextFrom) + QStringLiteral(" t0 - t1");
    case TimingField::T2: return boxCaption(kTextFrom) + QStringLiteral(" t1 - t2");
    case TimingField::Pulse: return boxCaption(kTextPulse);
    case TimingField::Pause: return boxCaption(kTextPause);
    }
    return {};
}

// The third value is what unsendableEntry compares as invalid. For T1, Pulse and Pause it lies one
// below the first value; T2 uses -1.
ActrTimingPage::FieldRange ActrTimingPage::rangeOf(TimingField field)
{
    switch (field) {
    case TimingField::T1: return {120, 3500, 119};
    case TimingField::T2: return {60, 4500, -1};
    case TimingField::Pulse: return {60, 255, 59};
    case TimingField::Pause: return {210, 1500, 209};
    }
    return {};
}

ActrTimingPage::ActrTimingPage(PageHost &host)
    : FeaturePageFrame(host, PageKind::ConfigProperties, WriteForm::CpPerTargetWithPreRead)
{
}

QString ActrTimingPage::titleText() const
{
    return GetText(kTextTitle);
}

void ActrTimingPage::InitItems()
{
    cpItems().Add(QStringLiteral("1"), cpIdentity(CpKind::ManualOperationTiming), QString(),
                  QStringLiteral("00000000000000"));
    declareField(int(TimingField::T1), {1, 0, 0, 2, 0xFF, fieldName(TimingField::T1)});
    declareField(int(TimingField::Pulse), {1, 0, 2, 1, 0xFF, fieldName(TimingField::Pulse)});
    declareField(int(TimingField::T2), {1, 0, 3, 2, 0xFF, fieldName(TimingField::T2)});
    declareField(int(TimingField::Pause), {1, 0, 5, 2, 0xFF, fieldName(TimingField::Pause)});
}

ManualTiming ActrTimingPage::timing() const
{
    // Without a window, all four times are the ManualTiming defaults.
    if (!m_timingView)
        return {};
    return ManualTiming{m_timingView->fieldValue(TimingField::T1), m_timingView->fieldValue(TimingField::Pulse),
                        m_timingView->fieldValue(TimingField::T2), m_timingView->fieldValue(TimingField::Pause)};
}

QString ActrTimingPage::valueAsHex(int iItem, int)
{
    if (iItem != 1)
        return {};
    return EncodeManualTiming(timing());
}

// t1 and the pulse are set twice: the first time they are judged against
// the times the page showed before, the second time against those just set.
void ActrTimingPage::setTexts(const ManualTiming &t)
{
    if (!m_timingView)
        return;
    m_timingView->setFieldText(TimingField::T1, MillisecondsToFixedText(t.t1));
    m_timingView->setFieldText(TimingField::Pulse, MillisecondsToFixedText(t.pulse));
    m_timingView->setFieldText(TimingField::T2, MillisecondsToFixedText(t.t2));
    m_timingView->setFieldText(TimingField::Pause, MillisecondsToFixedText(t.pause));
    m_timingView->setFieldText(TimingField::T1, MillisecondsToFixedText(t.t1));
    m_timingView->setFieldText(TimingField::Pulse, MillisecondsToFixedText(t.pulse));
}

void ActrTimingPage::showValue(const QString &strValue, int iItem, int)
{
    if (iItem != 1)
        return;
    const std::optional<ManualTiming> read = DecodeManualTiming(strValue);
    if (!read)
        return;
    setTexts(*read);
    // A read turns Write off and keeps the other buttons as they were.
    PageButtons buttons = this->buttons();
    buttons.write = false;
    setButtons(buttons);
    // The changed mark is cleared, so the values just shown do not count as unsent changes.
    if (holdsItem(1))
        cpItems().Item(1).setChanged(false);
}

void ActrTimingPage::LoadFactoryPresets()
{
    setTexts(kFactoryTiming);
    // The factory values are marked as edits in every field, not only in those whose text changed.
    for (const TimingField field : kFields)
        markFieldEdited(int(field));
}

void ActrTimingPage::onFieldChanged(TimingField field)
{
    // The edit is marked only when the property item is present. Only t1 and t2 move the bars.
    if (holdsItem(1))
        markFieldEdited(int(field));
    if (field == TimingField::T1 || field == TimingField::T2)
        redraw();
}

void ActrTimingPage::redraw()
{
    if (!m_timingView)
        return;
    const ManualTiming t = timing();
    // LayoutTimingBars is given the previous layout together with t1 and t2, and its result is
    // kept for the next redraw.
    m_bars = LayoutTimingBars(t.t1, t.t2, m_bars);
    m_timingView->showBars(m_bars);
    // The echoes show the t1 and t2 texts as they stand in the fields, not as reformatted values.
    m_timingView->showEchoes(m_timingView->fieldText(TimingField::T1), m_timingView->fieldText(TimingField::T2));
}

QString ActrTimingPage::SpinValueToText(qint32 lSpinValue, qint16 iTag)
{
    const QString present = m_timingView ? m_timingView->fieldText(static_cast<TimingField>(iTag)) : QString();
    // While the text ends in a comma it is returned unchanged, so the edit does not reformat "1,"
    // before the digits after the comma are typed.
    if (endsWithComma(present))
        return present;
    return MillisecondsToTimingText(lSpinValue);
}

qint32 ActrTimingPage::TextToSpinValue(const QString &strText, qint16 iTag)
{
    const auto field = static_cast<TimingField>(iTag);
    // A trailing comma keeps the field's present value. Any other text is read against all four
    // current times, which the double pass in setTexts relies on.
    if (endsWithComma(strText) && m_timingView)
        return m_timingView->fieldValue(field);
    return TimingTextToMilliseconds(strText, field, timing());
}

std::optional<QString> ActrTimingPage::unsendableEntry() const
{
    if (!m_timingView)
        return std::nullopt;
    for (const TimingField field : kFields) {
        // Only fields the user edited count, so a field that was read or left untouched at its
        // invalid value does not stop the write.
        if (fieldEdited(int(field)) && m_timingView->fieldValue(field) == rangeOf(field).invalid)
            return fieldName(field);
    }
    return std::nullopt;
}

} // namespace mrv
