#pragma once

#include "pages/pagewindow.h"
#include "pages/switch/devicetime.h"

class QGroupBox;

namespace mrv {

class DateTimeField;
class SpinEdit;

// The window of the device clock page: the clock's date and time, and the
// summer-time section, which the page opens and closes.
class formTime final : public PageWindow, private DeviceTimeView
{
    Q_OBJECT

public:
    explicit formTime(fMain &main, QWidget *parent = nullptr);

    void ShowUhrzeit(const lns::LonMarkObject &object, bool bWrite, bool bRead);

    DeviceTimePage &page() const { return *m_page; }
    DateTimeField *dtpDate() const { return m_date; }
    DateTimeField *dtpTime() const { return m_time; }
    DateTimeField *dtpBegin() const { return m_begin; }
    DateTimeField *dtpEnd() const { return m_end; }
    QPushButton *cmdSummerWinter() const { return m_summerWinter; }
    QPushButton *cmdChangeType() const { return m_changeType; }
    QPushButton *btnFactoryPresets() const { return m_presets; }
    QWidget *summerSection() const { return m_section; }
    SpinEdit *edit(DeviceTimePage::Tag tag, bool end = false) const;

protected:
    void enableWriteControls(bool enabled) override;
    void focusRefusedEntry() override;

private:
    void showClockDate(const QDate &date) override;
    void showClockTime(const QTime &time) override;
    void showRule(const SummerTimeRule &rule) override;
    void showRuleForm(bool dayOfYear) override;
    void clearRuleTexts() override;

    SpinEdit *newEdit(const char *name, DeviceTimePage::Tag tag, bool end, qint32 minimum, qint32 maximum, int label);
    QGroupBox *newChangeBox(const char *name, bool end);
    void fitEdits();

    DeviceTimePage *m_page = nullptr;
    DateTimeField *m_date = nullptr;
    DateTimeField *m_time = nullptr;
    DateTimeField *m_begin = nullptr;
    DateTimeField *m_end = nullptr;
    QPushButton *m_summerWinter = nullptr;
    QPushButton *m_changeType = nullptr;
    QPushButton *m_presets = nullptr;
    QWidget *m_section = nullptr;
    SpinEdit *m_delta = nullptr;
    // Month, week, weekday and day of the year, of the begin and of the end.
    SpinEdit *m_changeEdits[2][4] = {};
    bool m_showing = false;
};

// Registers the clock page with the page dispatcher.
void registerTimePage();

} // namespace mrv
