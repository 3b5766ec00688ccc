#include "devicetime.h"

#include "conversions/mutils.h"
#include "datapoints/cpcatalogue.h"
#include "datapoints/localenumbers.h"
#include "datapoints/pagecontract.h"
#include "datapoints/timecodecs.h"
#include "pages/pageservices.h"
#include "texts/textservice.h"

#include <cmath>

namespace mrv {

namespace {

constexpr int kTextTitle = 972;
constexpr int kTextWeek = 165;
constexpr int kTextLastWeek = 169;
constexpr int kClockItem = 1;
constexpr int kRuleItem = 2;
constexpr int kClockBytes = 7;

std::optional<int> wholeNumberIn(const QString &text, int minimum, int maximum)
{
    const std::optional<double> number = readNumber(text);
    if (!number || *number != std::floor(*number) || *number < minimum || *number > maximum)
        return std::nullopt;
    return static_cast<int>(*number);
}

} // namespace

const QDate DeviceTimePage::kEarliestDate{1997, 1, 1};
const QDate DeviceTimePage::kLatestDate{2099, 12, 31};

DeviceTimePage::DeviceTimePage(PageHost &host)
    : FeaturePageFrame(host, PageKind::NetworkVariables, WriteForm::NvSend)
{
}

QString DeviceTimePage::titleText() const
{
    return GetText(kTextTitle);
}

// The placeholder keeps the rule at item 2, where both collections' calls
// find it.
void DeviceTimePage::InitItems()
{
    nvItems().Add(QStringLiteral("1"), currentObject().Index() + 1, kClockBytes, QStringLiteral("RAW_HEX"), QString(),
                  {}, false);
    cpItems().Add(QStringLiteral("1"), kCpPlaceholder, QString(), QStringLiteral("0"));
    cpItems().Add(QStringLiteral("2"), cpIdentity(CpKind::SummerTime), QString(), QString(30, QLatin1Char('0')));
    cpItems().setLonmarkObject(currentObject());
    cpItems().AttachNames(centralObjectOf(currentObject()));
}

void DeviceTimePage::Read()
{
    m_asked = false;
    if (!CustomQueryUnload(3))
        return;
    m_date = kEarliestDate;
    m_time = QTime(0, 0, 0);
    m_rule.begin.time = m_rule.end.time = QTime(0, 0, 0);
    if (m_timeView) {
        m_timeView->showClock(m_date, m_time);
        m_timeView->clearRuleTexts();
    }
    try {
        nvItems().ReadNvItems(*this, -1);
        cpItems().ReadCpItems(*this, centralObjectOf(currentObject()));
    } catch (const std::exception &) {
        // The collections have reported it.
    }
    setWriteButton(false);
}

// The clock goes to the ticked node objects, the rule to their devices'
// central objects.
void DeviceTimePage::Write()
{
    const QList<lns::LonMarkObject> ticked = targets();
    if (refuseWriteWithoutTargets(ticked))
        return;
    PageButtons buttons = this->buttons();
    buttons.write = false;
    setButtons(buttons);
    bool clockSent = false;
    bool ruleSent = false;
    try {
        clockSent = nvItems().SendChangedNvItems(*this, ticked);
        QList<lns::LonMarkObject> centrals;
        for (const lns::LonMarkObject &target : ticked)
            centrals.append(target.isNull() ? target : centralObjectOf(target));
        ruleSent = cpItems().SendChangedCpItems(*this, currentObject(), centrals, -1);
    } catch (const std::exception &) {
    }
    buttons = this->buttons();
    if (!clockSent || !ruleSent)
        buttons.write = writeAllowed();
    buttons.read = readAllowed();
    buttons.reset = writeAllowed();
    setButtons(buttons);
}

bool DeviceTimePage::anyChanged()
{
    bool changed = false;
    if (hasNvItems())
        changed = nvItems().Item(kClockItem).Changed();
    if (hasCpItems()) {
        for (const DisplayedCpItem *item : cpItems().NewEnum())
            changed = changed || item->Changed();
    }
    return changed;
}

bool DeviceTimePage::CustomQueryUnload(int iButtons)
{
    if (!writeAllowed() || writeInProgress() || !anyChanged() || m_asked)
        return true;
    m_asked = true;
    const bool mayLeave = QueryUnloadWithChanges(true, true, iButtons, [this] {
        Write();
        return !anyChanged();
    });
    // A page that stays asks again next time.
    m_asked = mayLeave;
    return mayLeave;
}

void DeviceTimePage::editClock(const QDate &date, const QTime &time)
{
    m_date = date;
    m_time = time;
    m_asked = false;
    markEdited(kClockItem);
}

void DeviceTimePage::markRuleChanged()
{
    if (!hasCpItems() || cpItems().Count() < kRuleItem)
        return;
    cpItems().Item(kRuleItem).setChanged(true);
    setWriteButton(writeAllowed());
}

void DeviceTimePage::editRule(const SummerTimeRule &rule)
{
    m_rule = rule;
    m_asked = false;
    markRuleChanged();
}

void DeviceTimePage::switchRuleForm()
{
    m_dayOfYear = !m_dayOfYear;
    if (m_timeView)
        m_timeView->showRuleForm(m_dayOfYear);
    markRuleChanged();
}

void DeviceTimePage::changeRuleForm()
{
    m_asked = false;
    switchRuleForm();
}

void DeviceTimePage::loadFactoryPresets()
{
    m_asked = false;
    showRule(FactorySummerTimeRule());
}

void DeviceTimePage::DisplayValue(const QString &strValue, int iItem, int)
{
    if (iItem == kClockItem)
        showClock(NormalizeHexString(strValue));
    else if (iItem == kRuleItem)
        showRule(strValue);
}

// A stamp of zeros shows the earliest date and keeps the time.
void DeviceTimePage::showClock(const QString &value)
{
    const std::optional<Timestamp> stamp = TimestampOf(value);
    if (!stamp)
        return;
    if (stamp->isZero()) {
        m_date = kEarliestDate;
    } else {
        const QDate date(stamp->year, stamp->month, stamp->day);
        const QTime time(stamp->hour, stamp->minute, stamp->second);
        if (!date.isValid() || !time.isValid() || date < kEarliestDate || date > kLatestDate)
            return;
        m_date = date;
        m_time = time;
    }
    if (m_timeView)
        m_timeView->showClock(m_date, m_time);
}

// The form byte says which boxes are shown: 00 the day of the year, 02 the
// month, week and weekday, anything else the other set than before.
void DeviceTimePage::showRule(const QString &value)
{
    const std::optional<SummerTimeRule> rule = SummerTimeRuleOf(value);
    if (!rule)
        return;
    m_rule = *rule;
    if (m_timeView)
        m_timeView->showRule(m_rule);
    if (rule->form == kRuleFormDayOfYear)
        m_dayOfYear = false;
    else if (rule->form == kRuleFormMonthWeekDay)
        m_dayOfYear = true;
    switchRuleForm();
}

QString DeviceTimePage::GetDisplayedValueAsHex(int iItem, int)
{
    if (iItem == kClockItem)
        return TimestampHex(m_date, m_time);
    if (iItem == kRuleItem)
        return SummerTimeRuleHex(m_rule, m_dayOfYear);
    return QString();
}

QString DeviceTimePage::SpinValueToText(qint32 lSpinValue, qint16 iTag)
{
    switch (iTag) {
    case DeltaTime:
    case BeginMonth:
    case EndMonth:
    case Days: return QString::number(lSpinValue);
    case BeginWeek:
    case EndWeek:
        if (lSpinValue == 5)
            return GetText(kTextLastWeek);
        return GetText(kTextWeek) + QLatin1Char(' ') + QString::number(lSpinValue >= 1 && lSpinValue <= 4 ? lSpinValue : 1);
    case BeginDay:
    case EndDay: return DayCodeToText(lSpinValue);
    default: return QString();
    }
}

qint32 DeviceTimePage::TextToSpinValue(const QString &strText, qint16 iTag)
{
    switch (iTag) {
    case DeltaTime: return wholeNumberIn(strText, 0, 6000).value_or(-1);
    case BeginMonth:
    case EndMonth: return wholeNumberIn(strText, 1, 12).value_or(-1);
    case Days: return wholeNumberIn(strText, 1, 365).value_or(-1);
    case BeginWeek:
    case EndWeek:
        if (strText == GetText(kTextLastWeek))
            return 5;
        for (int week = 1; week <= 4; ++week) {
            if (strText == GetText(kTextWeek) + QLatin1Char(' ') + QString::number(week))
                return week;
        }
        return 0;
    case BeginDay:
    case EndDay: return DayTextToCode(strText);
    default: return 0;
    }
}

} // namespace mrv
