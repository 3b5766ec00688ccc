/*
 * Builds the device time window: the clock's date and time fields, and a summer-time section,
 * hidden at first, with the shift, the rule buttons and the begin and end change boxes.
 * DeviceTimePage holds the values and, through setTimeView, calls the window's show methods back
 * to fill the fields. Each show method raises m_showing, and every edit handler checks it, so
 * shown values are not sent back as edits. User edits reach the page through editClockDate,
 * editClockTime, editChangeTime and editRuleText. registerTimePage registers the window under
 * "formTime" and routes calls to ShowUhrzeit.
 */
#include "formtime.h"

#include "datapoints/datetimefield.h"
#include "datapoints/localenumbers.h"
#include "datapoints/spinedit.h"
#include "datapoints/twips.h"
#include "datapoints/timecodecs.h"
#include "pages/pageregistration.h"
#include "texts/textservice.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <algorithm>
#include <span>

namespace mrv {

namespace {

constexpr int kTextDate = 1183;
constexpr int kTextTime = 1184;
constexpr int kTextClock = 972;
constexpr int kTextSummerTime = 166;
constexpr int kTextShift = 163;
constexpr int kTextChangeType = 167;
constexpr int kTextPresets = 1131;
constexpr int kTextBegin = 1151;
constexpr int kTextEnd = 1152;
constexpr int kTextMonth = 164;
constexpr int kTextWeek = 165;
constexpr int kTextWeekday = 61;
constexpr int kTextDayOfYear = 168;
constexpr int kTextLastWeek = 169;
constexpr int kTextAutoPoll = 1147;
// Time fields show 24-hour time with seconds.
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

// Indices of the four rule boxes in each row of m_changeEdits.
enum ChangeField { Month, Week, Weekday, DayOfYear };

// The user's short date, all of it digits, with the century: the clock's
// years run from 1997 to 2099.
QString shortDateFormat()
{
    // A short format such as "dd.MM.yy" becomes "dd.MM.yyyy"; a format that already has "yyyy" is
    // left as it is.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

DateTimeField *newTimeField(QWidget *parent, const char *name)
{
    auto *field = new DateTimeField(parent);
    field->setObjectName(QLatin1String(name));
    field->setDisplayFormat(kTimeFormat);
    return field;
}

} // namespace

formTime::formTime(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    m_page = &keepPage<DeviceTimePage>(QStringLiteral("formTime"), [](PageHost &host) { return std::make_unique<DeviceTimePage>(host); });
    // Registers this window as the page's time view, so the page can call the show methods below.
    m_page->setTimeView(this);

    auto *clock = new QGridLayout;
    // This heading keeps its fixed name and has no Tag.
    auto *heading = new QLabel(QStringLiteral("nviTimeSet"), this);
    heading->setObjectName(QStringLiteral("lblNviTimeSet"));
    clock->addWidget(heading, 0, 0, 1, 2);
    m_date = new DateTimeField(this);
    m_date->setObjectName(QStringLiteral("dtpDate"));
    m_date->setDisplayFormat(shortDateFormat());
    // The picker only accepts dates within the page's range.
    m_date->setDateRange(DeviceTimePage::kEarliestDate, DeviceTimePage::kLatestDate);
    m_date->setCalendarPopup(true);
    m_time = newTimeField(this, "dtpTime");
    auto *lblDate = new QLabel(this);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    lblDate->setProperty("Tag", kTextDate);
    lblDate->setBuddy(m_date);
    auto *lblTime = new QLabel(this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setProperty("Tag", kTextTime);
    lblTime->setBuddy(m_time);
    clock->addWidget(lblDate, 1, 0);
    clock->addWidget(m_date, 1, 1);
    clock->addWidget(lblTime, 2, 0);
    clock->addWidget(m_time, 2, 1);
    m_summerWinter = new QPushButton(GetText(kTextSummerTime), this);
    m_summerWinter->setObjectName(QStringLiteral("cmdSummerWinter"));
    clock->addWidget(m_summerWinter, 3, 0);
    clock->setColumnStretch(2, 1);
    contentLayout()->addLayout(clock);

    // The section must exist before newEdit and newChangeBox, which create their widgets under it.
    m_section = new QWidget(this);
    m_section->setObjectName(QStringLiteral("summerSection"));
    auto *section = new QGridLayout(m_section);
    section->setContentsMargins(0, 0, 0, 0);
    // The shift box takes 0 to 6000 minutes.
    m_delta = newEdit("SpinEditDeltaTime", DeviceTimePage::DeltaTime, false, 0, 6000, kTextShift);
    auto *unit = new QLabel(QStringLiteral("min"), m_section);
    unit->setObjectName(QStringLiteral("lblUnit"));
    auto *shift = new QHBoxLayout;
    shift->addWidget(m_delta);
    shift->addWidget(unit);
    shift->addStretch(1);
    section->addLayout(shift, 0, 0, 1, 2);
    m_changeType = new QPushButton(GetText(kTextChangeType), m_section);
    m_changeType->setObjectName(QStringLiteral("cmdChangeType"));
    m_presets = new QPushButton(m_section);
    m_presets->setObjectName(QStringLiteral("btnFactoryPresets"));
    m_presets->setProperty("Tag", kTextPresets);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_changeType);
    buttons->addWidget(m_presets);
    buttons->addStretch(1);
    section->addLayout(buttons, 1, 0, 1, 2);
    // newChangeBox sets m_begin, m_end and m_changeEdits, which the titles, connections and
    // fitEdits below rely on.
    section->addWidget(newChangeBox("fraBegin", false), 2, 0);
    section->addWidget(newChangeBox("fraEnd", true), 2, 1);
    contentLayout()->addWidget(m_section);

    addAutoPollBox(QStringLiteral("chkAutoPoll"), kTextAutoPoll);
    translate();
    // The group boxes' titles join two texts, so they are set after translate().
    m_begin->parentWidget()->setProperty("title", GetText(kTextBegin) + QLatin1Char(' ') + GetText(kTextSummerTime));
    m_end->parentWidget()->setProperty("title", GetText(kTextEnd) + QLatin1Char(' ') + GetText(kTextSummerTime));

    // Each click flips the section between shown and hidden.
    connect(m_summerWinter, &QPushButton::clicked, this, [this] { m_section->setVisible(m_section->isHidden()); });
    connect(m_changeType, &QPushButton::clicked, this, [this] { m_page->changeRuleForm(); });
    connect(m_presets, &QPushButton::clicked, this, [this] { m_page->loadFactoryPresets(); });
    // Typing marks the change at once; the value follows once it is whole.
    // The date and the time are edited apart.
    const auto dateEdited = [this] {
        if (!m_showing)
            m_page->editClockDate(m_date->date());
    };
    const auto timeEdited = [this] {
        if (!m_showing)
            m_page->editClockTime(m_time->time());
    };
    // Both the finished value and typing report the date, so the page sees the change as it is
    // typed.
    connect(m_date, &DateTimeField::dateTimeChanged, this, dateEdited);
    connect(m_date, &DateTimeField::typed, this, dateEdited);
    connect(m_time, &DateTimeField::dateTimeChanged, this, timeEdited);
    connect(m_time, &DateTimeField::typed, this, timeEdited);
    for (DateTimeField *time : {m_begin, m_end}) {
        const auto edited = [this, time] {
            if (!m_showing)
                m_page->editChangeTime(time == m_end, time->time());
        };
        connect(time, &DateTimeField::timeChanged, this, edited);
        connect(time, &DateTimeField::typed, this, edited);
    }
    // Return in any of the four pickers goes to the frame's ReturnPressed.
    for (DateTimeField *picker : {m_date, m_time, m_begin, m_end})
        connect(picker, &DateTimeField::returnPressed, this, [this] { frame().ReturnPressed(); });
    // The presets, the other rule form and a read replace what the boxes
    // refuse; they are the ways out of a refused box.
    for (QWidget *control : {static_cast<QWidget *>(m_presets), static_cast<QWidget *>(m_changeType),
                             static_cast<QWidget *>(btnRead())})
        freeWhileRefused(control);
    // Runs after every edit exists and has its label text, since the widths are measured from
    // those texts.
    fitEdits();
    sendWhileClosed(m_section);
    // The section stays hidden until the summer-time button or focusRefusedEntry shows it.
    m_section->hide();
    // The rule's form is the page's: the one it showed last.
    showRuleForm(m_page->dayOfYear());
    enableWriteControls(false);
}

SpinEdit *formTime::newEdit(const char *name, DeviceTimePage::Tag tag, bool end, qint32 minimum, qint32 maximum,
                            int label)
{
    // Week boxes allow 20 characters instead of 11, since they show ordinal words rather than
    // numbers.
    const bool week = tag == DeviceTimePage::BeginWeek || tag == DeviceTimePage::EndWeek;
    auto *edit = new SpinEdit(m_section);
    edit->setObjectName(QLatin1String(name));
    edit->SetSpinRange(minimum, maximum);
    edit->SetLabel(GetText(label));
    // The label width set here is provisional; fitEdits sets the final one.
    edit->AlignLabel(0);
    edit->setTag(tag);
    edit->SetText(QStringLiteral("0"));
    edit->SetMaxTextLen(week ? 20 : 11);
    edit->SetClientReference(m_page);
    // The begin's and the end's boxes share their captions.
    edit->setAccessibleName(DeviceTimePage::ruleBoxName({tag, end}));
    // Only the shift box keeps its invalid value; the rule boxes do not allow it.
    if (tag != DeviceTimePage::DeltaTime)
        edit->HasInvalid(false);
    // Each box changes only its own field of the rule.
    const auto edited = [this, edit, tag, end] {
        if (!m_showing)
            m_page->editRuleText(tag, end, edit->GetTextValue());
    };
    connect(edit, &SpinEdit::SpinChanged, this, edited);
    connect(edit, &SpinEdit::TextChanged, this, edited);
    return edit;
}

QGroupBox *formTime::newChangeBox(const char *name, bool end)
{
    auto *box = new QGroupBox(m_section);
    box->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(box);
    // A reference to the member pointer, so the same code fills m_begin or m_end.
    DateTimeField *&time = end ? m_end : m_begin;
    time = newTimeField(box, end ? "dtpEnd" : "dtpBegin");
    // The begin's and the end's fields share their caption.
    time->setAccessibleName(boxCaption(end ? kTextEnd : kTextBegin) + QStringLiteral(" - ")
                            + boxCaption(kTextTime));
    auto *label = new QLabel(GetText(kTextClock), box);
    label->setBuddy(time);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(time);
    row->addStretch(1);
    layout->addLayout(row);
    const char *prefix = end ? "SpinEditEnd" : "SpinEditBegin";
    const DeviceTimePage::Tag tags[3] = {end ? DeviceTimePage::EndMonth : DeviceTimePage::BeginMonth,
                                         end ? DeviceTimePage::EndWeek : DeviceTimePage::BeginWeek,
                                         end ? DeviceTimePage::EndDay : DeviceTimePage::BeginDay};
    // Row 0 holds the begin's boxes and row 1 the end's.
    SpinEdit **edits = m_changeEdits[end ? 1 : 0];
    // The temporary QByteArray lives until the call ends, so constData stays valid while newEdit
    // copies the name, for example "SpinEditBeginMonth".
    edits[Month] = newEdit((QByteArray(prefix) + "Month").constData(), tags[0], end, 1, 12, kTextMonth);
    edits[Week] = newEdit((QByteArray(prefix) + "Week").constData(), tags[1], end, 1, 5, kTextWeek);
    edits[Weekday] = newEdit((QByteArray(prefix) + "Day").constData(), tags[2], end, 0, 6, kTextWeekday);
    // Both day-of-year boxes carry the Days tag and differ only in the end flag.
    edits[DayOfYear] = newEdit((QByteArray(prefix) + "Days").constData(), DeviceTimePage::Days, end, 1, 365,
                               kTextDayOfYear);
    // The edits were created under the section and are moved into this box here.
    for (SpinEdit *edit : std::span(edits, 4)) {
        edit->setParent(box);
        layout->addWidget(edit);
    }
    return box;
}

// The numeric edits lay out their parts in fixed sizes: each gets a label as
// wide as the longest of its frame and a box that holds the widest value it
// can show, a device value no box can take included.
void formTime::fitEdits()
{
    // All box widths are measured with the font of the shift's text box.
    const QFontMetrics metrics = m_delta->textBox()->fontMetrics();
    const auto widest = [&metrics](const QStringList &texts) {
        int width = 0;
        for (const QString &text : texts)
            width = std::max(width, metrics.horizontalAdvance(text));
        return width;
    };
    const auto fit = [&widest](SpinEdit *edit, int labelWidth, const QStringList &values) {
        constexpr int kFrameAndMargins = 14;
        constexpr int kLabelGap = 6;
        // Width in twips of the widest value plus 14 pixels for frame and margins.
        edit->SetEditWidth(static_cast<qint16>(pixelsToTwips(widest(values) + kFrameAndMargins)));
        edit->AlignLabel(0, static_cast<qint16>(pixelsToTwips(labelWidth + kLabelGap)));
    };
    // Week boxes may show the invalid text, the last-week text or the ordinals 1 to 4.
    QStringList weeks{invalidText(), GetText(kTextLastWeek)};
    for (int week = 1; week <= 4; ++week)
        weeks << OrdinalCodeToText(week);
    QStringList weekdays{invalidText()};
    for (int code = 0; code <= 6; ++code)
        weekdays << DayCodeToText(code);
    // Month and day-of-year boxes are sized by two and five digits.
    const QStringList months{QStringLiteral("00")};
    const QStringList days{QStringLiteral("00000")};

    // The shift is sized by its own label and by an eight-digit negative value.
    fit(m_delta, m_delta->label()->fontMetrics().horizontalAdvance(m_delta->label()->text()),
        {QStringLiteral("-00000000")});
    // Within the begin box, and again within the end box, all four labels share the width of the
    // longest.
    for (SpinEdit **edits : {m_changeEdits[0], m_changeEdits[1]}) {
        int labelWidth = 0;
        for (SpinEdit *edit : std::span(edits, 4))
            labelWidth = std::max(labelWidth, edit->label()->fontMetrics().horizontalAdvance(edit->label()->text()));
        fit(edits[Month], labelWidth, months);
        fit(edits[Week], labelWidth, weeks);
        fit(edits[Weekday], labelWidth, weekdays);
        fit(edits[DayOfYear], labelWidth, days);
    }
}

// Maps a rule field to its box; only Days depends on end, and any other tag gives null.
SpinEdit *formTime::edit(DeviceTimePage::Tag tag, bool end) const
{
    switch (tag) {
    case DeviceTimePage::DeltaTime: return m_delta;
    case DeviceTimePage::BeginMonth: return m_changeEdits[0][Month];
    case DeviceTimePage::BeginWeek: return m_changeEdits[0][Week];
    case DeviceTimePage::BeginDay: return m_changeEdits[0][Weekday];
    case DeviceTimePage::EndMonth: return m_changeEdits[1][Month];
    case DeviceTimePage::EndWeek: return m_changeEdits[1][Week];
    case DeviceTimePage::EndDay: return m_changeEdits[1][Weekday];
    case DeviceTimePage::Days: return m_changeEdits[end ? 1 : 0][DayOfYear];
    }
    return nullptr;
}

void formTime::ShowUhrzeit(const lns::LonMarkObject &object, bool bWrite, bool bRead)
{
    m_page->ShowForm(object, bWrite, bRead);
}

void formTime::enableWriteControls(bool enabled)
{
    m_date->setEnabled(enabled);
    m_time->setEnabled(enabled);
}

// The section opens, so that the box that stops the rule can be corrected;
// a refused time the page names is the window's to show.
void formTime::focusRefusedEntry()
{
    const std::optional<DeviceTimePage::RuleBox> box = m_page->refusedRuleBox();
    // The base window handles it when the page names no rule box, or when it names no refused
    // entry while a numeric entry is refused.
    if (!box || (!m_page->refusedEntry() && refusedNumericEntry())) {
        PageWindow::focusRefusedEntry();
        return;
    }
    // The section is opened first, since the refused box may lie in the hidden part.
    m_section->show();
    edit(box->tag, box->end)->textBox()->setFocus();
}

void formTime::showClockDate(const QDate &date)
{
    // Raised so the date change is not reported back to the page as an edit.
    m_showing = true;
    m_date->setDate(date);
    m_showing = false;
}

void formTime::showClockTime(const QTime &time)
{
    m_showing = true;
    m_time->setTime(time);
    m_showing = false;
}

void formTime::showRule(const SummerTimeRule &rule)
{
    m_showing = true;
    m_delta->SetText(QString::number(rule.shiftMinutes));
    // Both changes are written the same way; index 0 is the begin and 1 the end.
    const SummerTimeRule::Change *changes[2] = {&rule.begin, &rule.end};
    for (int i = 0; i < 2; ++i) {
        (i == 0 ? m_begin : m_end)->setTime(changes[i]->time);
        m_changeEdits[i][Month]->SetText(QString::number(changes[i]->month));
        // Week and weekday codes are shown as their texts.
        m_changeEdits[i][Week]->SetText(OrdinalCodeToText(changes[i]->week));
        m_changeEdits[i][Weekday]->SetText(DayCodeToText(changes[i]->weekday));
        m_changeEdits[i][DayOfYear]->SetText(QString::number(changes[i]->dayOfYear));
    }
    m_showing = false;
}

// With dayOfYear true only the day-of-year boxes show; otherwise only month, week and weekday do.
void formTime::showRuleForm(bool dayOfYear)
{
    for (auto &edits : m_changeEdits) {
        for (int field : {Month, Week, Weekday})
            edits[field]->setVisible(!dayOfYear);
        edits[DayOfYear]->setVisible(dayOfYear);
    }
}

// Empties the shift and the month, week and weekday boxes and sets both change times to 00:00,
// with edits muted.
void formTime::clearRuleTexts()
{
    m_showing = true;
    m_delta->SetText(QString());
    for (auto &edits : m_changeEdits) {
        for (int field : {Month, Week, Weekday})
            edits[field]->SetText(QString());
    }
    m_begin->setTime(QTime(0, 0));
    m_end->setTime(QTime(0, 0));
    m_showing = false;
}

void registerTimePage()
{
    // Each registered call passes its object and write and read flags to ShowUhrzeit.
    registerPage<formTime>(QStringLiteral("formTime"), [](formTime &page, const PageCall &call) {
        page.ShowUhrzeit(call.object, call.bWrite, call.bRead);
    });
}

} // namespace mrv
