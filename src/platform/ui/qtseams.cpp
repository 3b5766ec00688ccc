#include "qtseams.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

namespace platform {

namespace {

QMessageBox::StandardButtons standardButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

MsgResult resultOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: return MsgResult::Ok;
    }
}

std::optional<QString> chosen(const QString &path)
{
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

} // namespace

// What the user types right after the click or key that asks (an access key
// and its answer sent together) is meant for the question, but the window
// system hands it to the window beneath until the window manager has given
// the question the keyboard, and that window takes no input while the
// question is up. So the question waits for the keyboard before it takes
// the user's input, two seconds at most, letting the program's own events
// run meanwhile: the window system keeps the keys. A question that has the
// keyboard at once does not wait.
namespace {

void waitForKeyboard(QWidget &question)
{
    constexpr int kLongestWaitMs = 2000;
    if (question.isActiveWindow())
        return;
    const QDeadlineTimer deadline(kLongestWaitMs);
    // Wakes the wait below when the window manager never answers.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.start(kLongestWaitMs);
    eventPump().DoEventsWithoutInput();
    while (question.isVisible() && !question.isActiveWindow() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace

MsgResult QtPrompts::messageBox(MsgIcon icon, const QString &title, const QString &text, MsgButtons buttons)
{
    QMessageBox box(boxIcon(icon), title, text, standardButtons(buttons), QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    box.activateWindow();
    waitForKeyboard(box);
    if (!box.isVisible())
        return resultOf(box.result()); // answered meanwhile
    return resultOf(box.exec());
}

// Qt reads a filter's patterns from the parentheses that end its label, so
// a label that names its patterns already keeps them there only once.
QString qtFilter(const QString &pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString named = QStringLiteral("(%1)").arg(patterns.trimmed());
        QString label = parts[i].trimmed();
        if (QString(label).replace(QLatin1Char(';'), QLatin1Char(' ')).endsWith(named))
            label = label.chopped(named.size()).trimmed();
        filters.append(label.isEmpty() ? named : QStringLiteral("%1 %2").arg(label, named));
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> QtFileDialogs::openFileName(const QString &title, const QString &filter, const QString &folder)
{
    return chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, qtFilter(filter)));
}

std::optional<QString> QtFileDialogs::saveFileName(const QString &title, const QString &filter, const QString &folder)
{
    return chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), title, folder, qtFilter(filter)));
}

void QtEventPump::DoEvents()
{
    QCoreApplication::processEvents();
}

void QtSleeper::sleep(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(qMax(0, milliseconds)));
}

void QtBusyCursor::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void installQtSeams()
{
    static QtPrompts prompts;
    static QtFileDialogs dialogs;
    static QtEventPump pump;
    static QtSleeper sleeper;
    static QtBusyCursor cursor;
    installPrompts(&prompts);
    installFileDialogs(&dialogs);
    installEventPump(&pump);
    installSleeper(&sleeper);
    installBusyCursor(&cursor);
}

} // namespace platform
