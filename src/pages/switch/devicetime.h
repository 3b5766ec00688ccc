#pragma once

#include "pages/featureframe.h"
#include "pages/switch/summertime.h"

#include <QDate>
#include <QTime>

#include <array>
#include <optional>

namespace mrv {

// What the clock page's logic tells its window.
class DeviceTimeView
{
public:
    virtual ~DeviceTimeView() = default;
    // The clock's date and its time, each in its own box.
    virtual void showClockDate(const QDate &date) = 0;
    virtual void showClockTime(const QTime &time) = 0;
    // Puts the rule's values into the section's controls.
    virtual void showRule(const SummerTimeRule &rule) = 0;
    // The day-of-year boxes, or the month, week and weekday boxes.
    virtual void showRuleForm(bool dayOfYear) = 0;
    // Empties the shift, month, week and weekday boxes.
    virtual void clearRuleTexts() = 0;
};

// The device clock page: the clock (nviTimeSet of the node object), read,
// watched and set, and the summer-time rule on the device's central object.
//
// The question about unsent changes is asked once for changes the user made
// since the last question, so that one Read (which asks for the variable
// and again for the property) asks only once; a later edit asks again.
class DeviceTimePage final : public FeaturePageFrame
{
public:
    // The tags of the section's numeric edits.
    enum Tag : qint16 { DeltaTime = 1, BeginMonth = 2, BeginWeek = 3, BeginDay = 4, EndMonth = 5, EndWeek = 6,
                        EndDay = 7, Days = 14 };
    static const QDate kEarliestDate;
    static const QDate kLatestDate;

    explicit DeviceTimePage(PageHost &host);

    void setTimeView(DeviceTimeView *view) { m_timeView = view; }
    const SummerTimeRule &rule() const { return m_rule; }
    bool dayOfYear() const { return m_dayOfYear; }
    QDate clockDate() const { return m_date; }
    QTime clockTime() const { return m_time; }

    // The user's edits. A rule edit changes only the field of the box it was
    // made in; the text is the box's, as the user left it.
    // The user edited the clock's date or its time: only that part goes
    // out as the box shows it; the other keeps the bytes read.
    void editClockDate(const QDate &date);
    void editClockTime(const QTime &time);
    void editRuleText(Tag tag, bool end, const QString &text);
    void editChangeTime(bool end, const QTime &time);
    void changeRuleForm();
    void loadFactoryPresets();

    // A rule box whose value cannot be written: its tag and whether it is
    // one of the end's.
    struct RuleBox
    {
        Tag tag;
        bool end;
        bool operator==(const RuleBox &) const = default;
    };
    // The first box of the shown rule form that stops the rule from being
    // written: one the user left refused, one that shows no value since a
    // read failed, or one whose device value the other form cannot hold.
    std::optional<RuleBox> refusedRuleBox() const;
    std::optional<QString> refusedEntry() const override;
    // How the status bar names a box of the rule.
    static QString ruleBoxName(const RuleBox &box);

    void Read() override;
    bool CustomQueryUnload(int iButtons = 3) override;
    DisplayedCpItems *GetDisplayedCpItems() override { return nullptr; }
    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;
    bool followsUntouchedFields(int itemPosition) const override;
    QString SpinValueToText(qint32 lSpinValue, qint16 iTag) override;
    qint32 TextToSpinValue(const QString &strText, qint16 iTag) override;

protected:
    void windowGone() override { m_timeView = nullptr; }
    void writeValues() override;
    QString titleText() const override;
    void InitItems() override;

private:
    // Where a field of the rule has its value from.
    enum class Source { Device, User, Unknown, Refused };
    // The rule's fields in its bytes: the shift, the form, and for the begin
    // and the end the time, month, week, weekday and day of the year.
    enum RuleField { ShiftField, FormField, BeginTimeField, BeginMonthField, BeginWeekField, BeginWeekdayField,
                     BeginDaysField, EndTimeField, EndMonthField, EndWeekField, EndWeekdayField, EndDaysField };
    static int ruleField(Tag tag, bool end);
    enum ClockField { ClockDateField = 100, ClockTimeField };
    void declareRuleFields();
    void noteDateFieldsEdited();
    static constexpr int kFieldCount = 9; // shift, then begin and end month, week, weekday, day of the year
    static int fieldIndex(Tag tag, bool end);
    int fieldValue(int field) const;
    bool formSwitched() const;
    QList<RuleBox> shownBoxes() const;

    void showClock(const QString &value);
    void showClockBoxes(bool date, bool time);
    void showRule(const QString &value);
    void switchRuleForm();
    void markRuleChanged();
    bool anyChanged();

    DeviceTimeView *m_timeView = nullptr;
    SummerTimeRule m_rule;
    std::array<Source, kFieldCount> m_sources{};
    bool m_dayOfYear = false;
    QDate m_date = kEarliestDate;
    QTime m_time{0, 0, 0};
    bool m_asked = false;
};

} // namespace mrv
