#pragma once

#include "pages/featureframe.h"
#include "pages/switch/summertime.h"

#include <QDate>
#include <QTime>

namespace mrv {

// What the clock page's logic tells its window.
class DeviceTimeView
{
public:
    virtual ~DeviceTimeView() = default;
    virtual void showClock(const QDate &date, const QTime &time) = 0;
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

    // The user's edits.
    void editClock(const QDate &date, const QTime &time);
    void editRule(const SummerTimeRule &rule);
    void changeRuleForm();
    void loadFactoryPresets();

    void Read() override;
    void Write() override;
    bool CustomQueryUnload(int iButtons = 3) override;
    DisplayedCpItems *GetDisplayedCpItems() override { return nullptr; }
    QString GetDisplayedValueAsHex(int iItem, int iElement) override;
    void DisplayValue(const QString &strValue, int iItem, int iElement) override;
    QString SpinValueToText(qint32 lSpinValue, qint16 iTag) override;
    qint32 TextToSpinValue(const QString &strText, qint16 iTag) override;

protected:
    QString titleText() const override;
    void InitItems() override;

private:
    void showClock(const QString &value);
    void showRule(const QString &value);
    void switchRuleForm();
    void markRuleChanged();
    bool anyChanged();

    DeviceTimeView *m_timeView = nullptr;
    SummerTimeRule m_rule;
    bool m_dayOfYear = false;
    QDate m_date = kEarliestDate;
    QTime m_time{0, 0, 0};
    bool m_asked = false;
};

} // namespace mrv
