#include "qtseams.h"

#include "platform/operationgate.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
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
// question is up. So, before the question shows, the program reads what the
// window system has handed it already while the window beneath still takes
// it: the application gives the keys to the question (platform/ui/
// orderedinput.h). Then the question waits for the keyboard before it takes
// the user's input, two seconds at most, letting the program's own events
// run meanwhile: the window system keeps the keys that follow. A question
// that has the keyboard at once does not wait. A file dialog does the same.
namespace {

void readInputHandedOver()
{
    if (inputInHand())
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
}

void waitForKeyboard(QWidget &question)
{
    constexpr int kLongestWaitMs = 2000;
    question.activateWindow();
    // A native dialog of the desktop's takes its keys itself.
    if (question.isActiveWindow() || question.testAttribute(Qt::WA_DontShowOnScreen))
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

// Shows the dialog over the window with the keyboard, once it has the
// keyboard lets the user answer, and returns the answer; a dialog answered
// meanwhile (by the keys typed with the input that opened it) returns
// that answer.
int ask(QDialog &dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    waitForKeyboard(dialog);
    if (!dialog.isVisible())
        return dialog.result();
    return dialog.exec();
}

} // namespace

MsgResult QtPrompts::messageBox(MsgIcon icon, const QString &title, const QString &text, MsgButtons buttons)
{
    readInputHandedOver();
    QMessageBox box(boxIcon(icon), title, text, standardButtons(buttons), QApplication::activeWindow());
    return resultOf(ask(box));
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

namespace {

// A file dialog answers with the name in its name box. Qt answers with the
// files still selected in its list before it reads the box, and the list
// follows what is typed only while the box has the keyboard: a name typed
// with the input that opened the dialog, before it had the keyboard, left
// the proposed file selected, and Save asked to replace that file and
// wrote it. A file the box does not name is unselected before Qt answers.
class NameBoxFileDialog final : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        unselectFilesNotNamed();
        QFileDialog::accept();
    }

private:
    void unselectFilesNotNamed()
    {
        const auto *nameBox = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const auto *list = findChild<QAbstractItemView *>(QStringLiteral("listView"));
        if (!nameBox || nameBox->text().isEmpty() || !list || !list->selectionModel())
            return;
        const QFileInfo named(directory(), nameBox->text());
        QItemSelectionModel *selection = list->selectionModel();
        for (const QModelIndex &row : selection->selectedRows()) {
            const QFileInfo file(row.data(QFileSystemModel::FilePathRole).toString());
            if (!file.isDir() && file.absoluteFilePath() != named.absoluteFilePath())
                selection->select(row, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        }
    }
};

std::optional<QString> chosenFile(const QString &title, const QString &filter, const QString &folder,
                                  QFileDialog::AcceptMode mode)
{
    readInputHandedOver();
    NameBoxFileDialog dialog(QApplication::activeWindow(), title, folder, qtFilter(filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (ask(dialog) != QDialog::Accepted)
        return std::nullopt;
    return chosen(dialog.selectedFiles().value(0));
}

} // namespace

std::optional<QString> QtFileDialogs::openFileName(const QString &title, const QString &filter, const QString &folder)
{
    return chosenFile(title, filter, folder, QFileDialog::AcceptOpen);
}

std::optional<QString> QtFileDialogs::saveFileName(const QString &title, const QString &filter, const QString &folder)
{
    return chosenFile(title, filter, folder, QFileDialog::AcceptSave);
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
