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
constexpr int kTextShift = 163;
constexpr int kTextMonth = 164;
constexpr int kTextWeekday = 61;
constexpr int kTextDayOfYear = 168;
constexpr int kTextBegin = 1151;
constexpr int kTextEnd = 1152;
constexpr int kTextChangeType = 167;
constexpr int kTextDateCaption = 1183;
constexpr int kTextTimeCaption = 1184;
constexpr int kClockItem = 1;
constexpr int kRuleItem = 2;
constexpr int kClockBytes = 7;

struct Range
{
    int minimum, maximum;
    bool holds(int value) const { return value >= minimum && value <= maximum; }
};

// What each box of the rule can show.
Range rangeOf(DeviceTimePage::Tag tag)
{
    switch (tag) {
    case DeviceTimePage::DeltaTime: return {0, 6000};
    case DeviceTimePage::BeginMonth:
    case DeviceTimePage::EndMonth: return {1, 12};
    case DeviceTimePage::BeginWeek:
    case DeviceTimePage::EndWeek: return {1, 5};
    case DeviceTimePage::BeginDay:
    case DeviceTimePage::EndDay: return {0, 6};
    case DeviceTimePage::Days: return {1, 365};
    }
    return {0, 0};
}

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
    // The clock's date and time are fields of their own: a clock the boxes
    // cannot show (a year beyond the date box's range) keeps the date the
    // device gave when only the time is edited.
    declareField(ClockDateField, {kClockItem, 0, 0, 4, 0xFF, boxCaption(kTextDateCaption)});
    declareField(ClockTimeField, {kClockItem, 0, 4, 3, 0xFF, boxCaption(kTextTimeCaption)});
    declareRuleFields();
}

// The rule's bytes: shift (4), form (1), then begin and end each with hour,
// minute and second (3) and the date (2): month in the high nibble of its
// first byte, twice the week in the low one, the weekday in the second, or
// both bytes the day of the year.
void DeviceTimePage::declareRuleFields()
{
    declareField(ShiftField, {kRuleItem, 0, 0, 4, 0xFF, ruleBoxName({DeltaTime, false})});
    declareField(FormField, {kRuleItem, 0, 4, 1, 0xFF, boxCaption(kTextChangeType)});
    for (const bool end : {false, true}) {
        const int first = end ? 10 : 5;
        const int fields = end ? EndTimeField : BeginTimeField;
        declareField(fields, {kRuleItem, 0, first, 3, 0xFF,
                              boxCaption(end ? kTextEnd : kTextBegin) + QStringLiteral(" - ")
                                  + boxCaption(kTextTimeCaption)});
        declareField(fields + 1,
                     {kRuleItem, 0, first + 3, 1, 0xF0, ruleBoxName({end ? EndMonth : BeginMonth, end})});
        declareField(fields + 2, {kRuleItem, 0, first + 3, 1, 0x0F, ruleBoxName({end ? EndWeek : BeginWeek, end})});
        declareField(fields + 3, {kRuleItem, 0, first + 4, 1, 0xFF, ruleBoxName({end ? EndDay : BeginDay, end})});
        declareField(fields + 4, {kRuleItem, 0, first + 3, 2, 0xFF, ruleBoxName({Days, end})});
    }
}

int DeviceTimePage::ruleField(Tag tag, bool end)
{
    switch (tag) {
    case DeltaTime: return ShiftField;
    case BeginMonth: return BeginMonthField;
    case EndMonth: return EndMonthField;
    case BeginWeek: return BeginWeekField;
    case EndWeek: return EndWeekField;
    case BeginDay: return BeginWeekdayField;
    case EndDay: return EndWeekdayField;
    case Days: return end ? EndDaysField : BeginDaysField;
    }
    return ShiftField;
}

// Another form puts the dates into the bytes anew.
void DeviceTimePage::noteDateFieldsEdited()
{
    noteFieldEdited(FormField);
    for (const int field : {BeginMonthField, BeginWeekField, BeginWeekdayField, BeginDaysField, EndMonthField,
                            EndWeekField, EndWeekdayField, EndDaysField})
        noteFieldEdited(field);
}

void DeviceTimePage::Read()
{
    m_asked = false;
    if (!CustomQueryUnload(3))
        return;
    m_date = kEarliestDate;
    m_time = QTime(0, 0, 0);
    m_rule.begin.time = m_rule.end.time = QTime(0, 0, 0);
    // Until the rule arrives, the boxes show nothing that could be written;
    // the time pickers and the form shown are values of their own.
    m_sources.fill(Source::Unknown);
    forgetReadValues();
    for (const int field : {FormField, BeginTimeField, EndTimeField})
        noteFieldEdited(field);
    showClockBoxes(true, true);
    if (m_timeView)
        m_timeView->clearRuleTexts();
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
void DeviceTimePage::writeValues()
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
        // The database the clock's send met stops the rule the same way.
        if (!nvItems().DatabaseFault()) {
            QList<lns::LonMarkObject> centrals;
            for (const lns::LonMarkObject &target : ticked)
                centrals.append(target.isNull() ? target : centralObjectOf(target));
            ruleSent = cpItems().SendChangedCpItems(*this, currentObject(), centrals, -1);
        }
    } catch (const std::exception &) {
        // The central objects could not be found: the rule was not sent.
        tellTargetsNotFound();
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

void DeviceTimePage::editClockDate(const QDate &date)
{
    m_date = date;
    m_asked = false;
    markFieldEdited(ClockDateField);
}

void DeviceTimePage::editClockTime(const QTime &time)
{
    m_time = time;
    m_asked = false;
    markFieldEdited(ClockTimeField);
}

void DeviceTimePage::markRuleChanged()
{
    if (!hasCpItems() || cpItems().Count() < kRuleItem)
        return;
    cpItems().Item(kRuleItem).setChanged(true);
    setWriteButton(writeAllowed());
}

// The shift, then the begin's month, week, weekday and day of the year, then
// the end's; the end flag matters only for the day of the year, whose boxes
// share a tag.
int DeviceTimePage::fieldIndex(Tag tag, bool end)
{
    switch (tag) {
    case DeltaTime: return 0;
    case BeginMonth: return 1;
    case BeginWeek: return 2;
    case BeginDay: return 3;
    case Days: return end ? 8 : 4;
    case EndMonth: return 5;
    case EndWeek: return 6;
    case EndDay: return 7;
    }
    return 0;
}

int DeviceTimePage::fieldValue(int field) const
{
    if (field == 0)
        return m_rule.shiftMinutes;
    const SummerTimeRule::Change &change = field > 4 ? m_rule.end : m_rule.begin;
    switch ((field - 1) % 4) {
    case 0: return change.month;
    case 1: return change.week;
    case 2: return change.weekday;
    default: return change.dayOfYear;
    }
}

void DeviceTimePage::editRuleText(Tag tag, bool end, const QString &text)
{
    const int field = fieldIndex(tag, end);
    const qint32 value = TextToSpinValue(text, tag);
    if (!rangeOf(tag).holds(value)) {
        m_sources[field] = Source::Refused;
    } else {
        m_sources[field] = Source::User;
        SummerTimeRule::Change &change = field > 4 ? m_rule.end : m_rule.begin;
        switch (tag) {
        case DeltaTime: m_rule.shiftMinutes = value; break;
        case BeginMonth:
        case EndMonth: change.month = value; break;
        case BeginWeek:
        case EndWeek: change.week = value; break;
        case BeginDay:
        case EndDay: change.weekday = value; break;
        case Days: change.dayOfYear = value; break;
        }
    }
    noteFieldEdited(ruleField(tag, end));
    m_asked = false;
    markRuleChanged();
}

void DeviceTimePage::editChangeTime(bool end, const QTime &time)
{
    (end ? m_rule.end : m_rule.begin).time = time;
    noteFieldEdited(end ? EndTimeField : BeginTimeField);
    m_asked = false;
    markRuleChanged();
}

// Whether the boxes shown are of the other form than the rule that was read,
// so that their values are the read bytes taken the other way.
bool DeviceTimePage::formSwitched() const
{
    return m_dayOfYear ? m_rule.form != kRuleFormDayOfYear : m_rule.form != kRuleFormMonthWeekDay;
}

QList<DeviceTimePage::RuleBox> DeviceTimePage::shownBoxes() const
{
    QList<RuleBox> boxes{{DeltaTime, false}};
    if (m_dayOfYear)
        return boxes << RuleBox{Days, false} << RuleBox{Days, true};
    return boxes << RuleBox{BeginMonth, false} << RuleBox{BeginWeek, false} << RuleBox{BeginDay, false}
                 << RuleBox{EndMonth, true} << RuleBox{EndWeek, true} << RuleBox{EndDay, true};
}

// A device value the box cannot show goes back as it was read, unless the
// user switched the form: then it would be a date the device never had.
std::optional<DeviceTimePage::RuleBox> DeviceTimePage::refusedRuleBox() const
{
    for (const RuleBox &box : shownBoxes()) {
        const int field = fieldIndex(box.tag, box.end);
        switch (m_sources[field]) {
        case Source::Unknown:
        case Source::Refused: return box;
        case Source::Device:
            if (box.tag != DeltaTime && formSwitched() && !rangeOf(box.tag).holds(fieldValue(field)))
                return box;
            break;
        case Source::User: break;
        }
    }
    return std::nullopt;
}

std::optional<QString> DeviceTimePage::refusedEntry() const
{
    // The collection hands out its items only to a page that may change them.
    auto &self = const_cast<DeviceTimePage &>(*this);
    if (!hasCpItems() || self.cpItems().Count() < kRuleItem || !self.cpItems().Item(kRuleItem).Changed())
        return std::nullopt;
    // A box that shows no value since a read failed is the frame's to name.
    const std::optional<RuleBox> box = refusedRuleBox();
    if (!box || m_sources[fieldIndex(box->tag, box->end)] == Source::Unknown)
        return std::nullopt;
    return ruleBoxName(*box);
}

QString DeviceTimePage::ruleBoxName(const RuleBox &box)
{
    int caption = kTextShift;
    switch (box.tag) {
    case DeltaTime: return boxCaption(kTextShift);
    case BeginMonth:
    case EndMonth: caption = kTextMonth; break;
    case BeginWeek:
    case EndWeek: caption = kTextWeek; break;
    case BeginDay:
    case EndDay: caption = kTextWeekday; break;
    case Days: caption = kTextDayOfYear; break;
    }
    return boxCaption(box.end ? kTextEnd : kTextBegin) + QStringLiteral(" - ") + boxCaption(caption);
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
    noteDateFieldsEdited();
}

void DeviceTimePage::loadFactoryPresets()
{
    m_asked = false;
    showRule(FactorySummerTimeRule());
    for (int field = ShiftField; field <= EndDaysField; ++field)
        noteFieldEdited(field);
}

void DeviceTimePage::showValue(const QString &strValue, int iItem, int)
{
    if (iItem == kClockItem)
        showClock(NormalizeHexString(strValue));
    else if (iItem == kRuleItem)
        showRule(strValue);
}

// A stamp of zeros shows the earliest date and keeps the time. While the
// user edits the date or the time, the device's running clock still shows
// in the other box, so that Write does not set the clock back by the time
// the user took.
void DeviceTimePage::showClock(const QString &value)
{
    const std::optional<Timestamp> stamp = TimestampOf(value);
    if (!stamp)
        return;
    const bool dateFollows = !followingUntouchedFields() || !fieldEdited(ClockDateField);
    const bool timeFollows = !followingUntouchedFields() || !fieldEdited(ClockTimeField);
    if (stamp->isZero()) {
        if (dateFollows)
            m_date = kEarliestDate;
    } else {
        const QDate date(stamp->year, stamp->month, stamp->day);
        const QTime time(stamp->hour, stamp->minute, stamp->second);
        if (!date.isValid() || !time.isValid() || date < kEarliestDate || date > kLatestDate)
            return;
        if (dateFollows)
            m_date = date;
        if (timeFollows)
            m_time = time;
    }
    showClockBoxes(dateFollows, timeFollows);
}

void DeviceTimePage::showClockBoxes(bool date, bool time)
{
    if (!m_timeView)
        return;
    if (date)
        m_timeView->showClockDate(m_date);
    if (time)
        m_timeView->showClockTime(m_time);
}

bool DeviceTimePage::followsUntouchedFields(int itemPosition) const
{
    return itemPosition == kClockItem;
}

// The form byte says which boxes are shown: 00 the day of the year, 02 the
// month, week and weekday, anything else the other set than before.
void DeviceTimePage::showRule(const QString &value)
{
    const std::optional<SummerTimeRule> rule = SummerTimeRuleOf(value);
    if (!rule)
        return;
    m_rule = *rule;
    m_sources.fill(Source::Device);
    if (m_timeView)
        m_timeView->showRule(m_rule);
    if (rule->form == kRuleFormDayOfYear)
        m_dayOfYear = false;
    else if (rule->form == kRuleFormMonthWeekDay)
        m_dayOfYear = true;
    switchRuleForm();
}

QString DeviceTimePage::valueAsHex(int iItem, int)
{
    if (iItem == kClockItem)
        return TimestampHex(m_date, m_time);
    if (iItem == kRuleItem)
        return refusedRuleBox() ? QString() : SummerTimeRuleHex(m_rule, m_dayOfYear);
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
