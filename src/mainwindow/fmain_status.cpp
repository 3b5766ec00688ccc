// The main window's status bar, progress bar and the monitoring events.
#include "fmain.h"

#include "datapoints/databasefault.h"
#include "datapoints/invform.h"
#include "mainwindow/statuspanel.h"
#include "mainwindow/treepictures.h"
#include "platform/seams.h"
#include "platform/settings.h"
#include "texts/textservice.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>

namespace mrv {

namespace {

constexpr int kProgressTimerMs = 1000;
constexpr int kMonitorTimerMs = 500;

// Two status texts in one: they end without a full stop, so one goes
// between them.
QString followedBy(const QString &first, const QString &then)
{
    const bool ended = first.endsWith(QLatin1Char('.')) || first.endsWith(QLatin1Char('!'));
    return first + (ended ? QStringLiteral(" ") : QStringLiteral(". ")) + then;
}

} // namespace

void fMain::SetStatusBarText(const QString &text, int panel, bool)
{
    QLabel *target = panel == 2 ? m_panel2 : panel == 3 ? m_panel3 : m_panel1;
    if (panel == 2)
        m_progress->hide();
    if (target == m_panel1)
        ++m_panel1Writing;
    if (auto *panel = qobject_cast<StatusTextPanel *>(target))
        panel->showText(text);
    else
        target->setText(text);
    target->show();
}

void fMain::SetStatusBarTextNaming(const QString &text, const QString &name)
{
    ++m_panel1Writing;
    m_panel1->showText(text, name);
    m_panel1->show();
}

QString fMain::shownStatusText() const
{
    return m_panel1->shownText();
}

const QLabel *fMain::statusPanel() const
{
    return m_panel1;
}

QString fMain::statusText(int panel) const
{
    return (panel == 2 ? m_panel2 : panel == 3 ? m_panel3 : m_panel1)->text();
}

void fMain::SetProgressbarRange(int iMin, int iMax)
{
    m_progress->setMinimum(iMin);
    m_progress->setMaximum(qMax(iMin, iMax));
}

void fMain::SetProgressbarValue(int value)
{
    int v = qMax(value, m_progress->minimum());
    if (v >= m_progress->maximum()) {
        v = m_progress->maximum();
        startStatusTimer(kProgressTimerMs);
    }
    m_progress->setValue(v);
    if (v % 20 == 0 || m_progress->maximum() < 20)
        platform::eventPump().DoEvents();
}

void fMain::ShowProgressInStatusBar(bool bShow)
{
    if (!bShow)
        return;
    m_panel2->hide();
    m_progress->show();
    m_progress->setValue(0);
}

void fMain::setStateIcon(int number)
{
    m_stateIcon = number;
    m_panel3->setPixmap(stateIcon(number));
}

void fMain::startStatusTimer(int milliseconds)
{
    m_timer.start(milliseconds);
}

void fMain::ShowStatusError(bool bActive)
{
    if (!bActive) {
        setStateIcon(2);
        return;
    }
    setStateIcon(3);
    m_timer.stop(); // a full bar stays full
    platform::eventPump().DoEvents();
    setStateIcon(3);
}

void fMain::ShowDisplayFault(const lns::Error &fault)
{
    SetStatusBarText(GetText(1384, {QStringLiteral("%1"), DatabaseFaultText(fault)}));
    ShowStatusError(true);
    if (DatabaseFaultMsgsShown() == m_faultMsgsAtSelection)
        ShowDatabaseFaultMsg(fault);
}

void fMain::selectionBegins()
{
    m_faultMsgsAtSelection = DatabaseFaultMsgsShown();
}

// A settings file another program holds is waited for a while at most; the
// program goes on, and the user learns that the setting waits for its next
// change to be saved. After an export or import the notice follows what the
// work said at its end. Once the waiting settings are saved, a notice still
// shown no longer stands.
void fMain::ShowSettingsNotSaved(platform::SettingsSaved saved, platform::SettingsNoticeTime when)
{
    if (saved == platform::SettingsSaved::Saved) {
        if (!m_settingsNotice.isEmpty() && m_panel1->text() == m_settingsNotice) {
            SetStatusBarText(GetText(903));
            setStateIcon(2);
            // The error mark kept the bar of the work before it full.
            if (m_progress->value() == m_progress->maximum())
                m_progress->setValue(m_progress->minimum());
        }
        m_settingsNotice.clear();
        return;
    }
    if (saved != platform::SettingsSaved::HeldByAnotherProgram)
        return;
    QString text = GetText(1391, {QStringLiteral("%1"), QDir::toNativeSeparators(platform::settingsFilePath())});
    const QString workEnd = m_panel1->text();
    if (when == platform::SettingsNoticeTime::AfterTheWork && !workEnd.isEmpty() && workEnd != m_settingsNotice)
        text = followedBy(workEnd, text);
    m_settingsNotice = text;
    SetStatusBarText(text);
    ShowStatusError(true);
}

void fMain::ShowStatusPollActive(bool bActive)
{
    if (!bActive) {
        setStateIcon(2);
        return;
    }
    setStateIcon(1);
    if (!m_timer.isActive())
        startStatusTimer(kMonitorTimerMs);
}

void fMain::Timer1_Timer()
{
    m_timer.stop();
    ShowStatusPollActive(false);
    if (m_progress->value() == m_progress->maximum())
        m_progress->setValue(m_progress->minimum());
}

void fMain::NvMonitorUpdate(int tag, const QString &value, const lns::MonitorInfo &info)
{
    if (m_updateGuard)
        return;
    m_updateGuard = true;
    for (QWidget *page : pages()) {
        auto *form = dynamic_cast<INvForm *>(page);
        if (!form || !isPageVisible(page))
            continue;
        try {
            form->OnNvUpdateOccurs(tag, value, info);
        } catch (...) {
            break; // a page that fails ends the forwarding of this update
        }
        ShowStatusPollActive(true);
    }
    m_updateGuard = false;
}

void fMain::NvMonitorError(int, const QString &)
{
    setStateIcon(3);
    if (!m_timer.isActive()) {
        startStatusTimer(kMonitorTimerMs);
        SetStatusBarText(GetText(1270));
    }
}

} // namespace mrv
