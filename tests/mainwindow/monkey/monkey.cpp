/*
 * Drives a seeded random "monkey" over the program's main window and supplies the seams it
 * installs. Message boxes and file dialogs are answered at random, and an event pump interleaves
 * monkey input, drive clicks and timer run-outs with the program's posted events. Qt timers are
 * held still and modal dialogs are rejected as soon as they are shown. runSeed starts the program
 * and installs the seams, then repeats burst, which picks inputs, runs them, settles the event
 * queues, checks the device writes, and restarts the program if its window closed. The prompts and
 * file dialogs draw from the monkey's own m_random, so every answer shifts the sequence of later
 * picks.
 */
#include "monkey.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <iostream>

namespace monkey {

namespace {

// Lists the results a box with these buttons can give; any value outside the listed cases falls
// back to Ok alone.
QList<platform::MsgResult> buttonsOf(platform::MsgButtons buttons)
{
    using R = platform::MsgResult;
    switch (buttons) {
    case platform::MsgButtons::Ok: return {R::Ok};
    case platform::MsgButtons::OkCancel: return {R::Ok, R::Cancel};
    case platform::MsgButtons::AbortRetryIgnore: return {R::Abort, R::Retry, R::Ignore};
    case platform::MsgButtons::YesNoCancel: return {R::Yes, R::No, R::Cancel};
    case platform::MsgButtons::YesNo: return {R::Yes, R::No};
    case platform::MsgButtons::RetryCancel: return {R::Retry, R::Cancel};
    }
    return {R::Ok};
}

// The number of recent input lines a failure message shows; adding a thirteenth drops the oldest.
constexpr int kRecentInputs = 12;

} // namespace

platform::MsgResult RandomPrompts::messageBox(platform::MsgIcon icon, const QString &title, const QString &text,
                                              platform::MsgButtons buttons)
{
    boxes.append({icon, title, text, buttons});
    // Counts boxes that open while input the user made is still queued.
    if (testsupport::queuedInput() > 0)
        ++whileInputWaits;
    const QList<platform::MsgResult> choices = buttonsOf(buttons);
    // Picks uniformly among the box's own buttons: for YesNoCancel, bounded(3) gives an index from
    // 0 to 2.
    return choices.at(int(m_random.bounded(quint32(choices.size()))));
}

std::optional<QString> RandomFileDialogs::pick(const QString &filter)
{
    ++asked;
    // One dialog in three is cancelled.
    if (m_random.bounded(3) == 0)
        return std::nullopt;
    // Takes the first "*.ext" of the filter, so "Text (*.csv *.txt)" gives csv; with no match, txt
    // is used.
    static const QRegularExpression firstType(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch type = firstType.match(filter);
    const QString extension = type.hasMatch() ? type.captured(1) : QStringLiteral("txt");
    // Only three names, monkey-0 to monkey-2, so later dialogs reuse files written earlier.
    return m_folder.filePath(QStringLiteral("monkey-%1.%2").arg(m_random.bounded(3)).arg(extension));
}

std::optional<QString> RandomFileDialogs::openFileName(const QString &, const QString &filter, const QString &)
{
    return pick(filter);
}

std::optional<QString> RandomFileDialogs::saveFileName(const QString &, const QString &filter, const QString &)
{
    return pick(filter);
}

void MonkeyPump::DoEvents()
{
    // While a check runs the program, only posted events are delivered, so no monkey input or
    // timer comes in between.
    if (m_monkey.m_checking) {
        QCoreApplication::sendPostedEvents();
        return;
    }
    // Input and drive clicks are queued first, so they arrive in this same event run; a timer may
    // run out only afterwards.
    m_monkey.maybeFireInput();
    m_monkey.maybeClickDrive();
    QCoreApplication::sendPostedEvents();
    m_monkey.maybeRunTimer();
}

ModalCloser::ModalCloser()
{
    QCoreApplication::instance()->installEventFilter(this);
}

ModalCloser::~ModalCloser()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool ModalCloser::eventFilter(QObject *watched, QEvent *event)
{
    // No timer runs out by the clock, whatever the machine's speed: the
    // monkey runs the program's timers out itself (the fixture holds the
    // QTimers; this holds the rest, Qt's own).
    if (event->type() == QEvent::Timer && watched != testsupport::timerRunningOut())
        return true;
    if (event->type() == QEvent::Show) {
        if (auto *shown = qobject_cast<QWidget *>(watched);
            shown && shown->isWindow() && shown->windowType() != Qt::ToolTip)
            ++windowsShown;
        if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isModal()) {
            ++closed;
            // Closed as a user closes it; the window manager gives the
            // keyboard back to the window beneath.
            const QPointer<QDialog> shown = dialog;
            // Rejected through a queued call, so the dialog's own event loop is already running;
            // the QPointer skips a dialog that was deleted first.
            QMetaObject::invokeMethod(
                dialog,
                [this, shown] {
                    if (!shown)
                        return;
                    QWidget *beneath = shown->parentWidget() ? shown->parentWidget()->window() : nullptr;
                    shown->reject();
                    if (beneath)
                        giveFocusBack(beneath);
                },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

// The window system tells the program which window is active in events of
// its own; they are let in here, while no timer of the program runs out.
void ModalCloser::giveFocusBack(QWidget *window)
{
    const QWindow *focus = QGuiApplication::focusWindow();
    // Does nothing when the window is hidden or a visible window already holds the keyboard.
    if (!window->isVisible() || (focus && focus->isVisible()))
        return;
    window->activateWindow();
    // Lets the activation events in, but no user input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString Tally::summary() const
{
    QStringList kinds;
    // QMap iterates in key order, so the kinds always appear sorted, as "kind count".
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
        kinds.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
    return QStringLiteral("%1 bursts (%2); %3 timers run out, %4 inputs made while they ran; %5 page kinds; %6 "
                          "restarts; %7 boxes (%8 while input waited), %9 file dialogs, %10 modal windows; %11 bursts with "
                          "writes checked, %12 drive presses checked, %13 drive clicks during commands, %14 last "
                          "drive clicks checked")
        .arg(bursts)
        .arg(kinds.join(QStringLiteral(", ")))
        .arg(timers)
        .arg(inputsDuringTimers)
        .arg(pages.size())
        .arg(restarts)
        .arg(boxes)
        .arg(boxesWhileInputWaits)
        .arg(fileDialogs)
        .arg(modalWindows)
        .arg(writesChecked)
        .arg(drivePressesChecked)
        .arg(drivesDuringCommands)
        .arg(lastDriveClicksChecked);
}

void MonkeyTest::installSeams()
{
    platform::installPrompts(&m_prompts);
    platform::installFileDialogs(&m_dialogs);
    platform::installEventPump(&m_monkeyPump);
    // Lets the write log record the ticked targets at each write.
    m_log.tickingNow = [this] { return tickingNow(); };
}

void MonkeyTest::startSeed(quint32 seed)
{
    m_seed = seed;
    m_random.seed(seed);
    m_doubleClicks.seed(seed ^ 0x2c1c4u);
    m_spoiledBoxes.seed(seed ^ 0x5b0e5u);
    // Even seeds run the program in language 0, odd seeds in language 1.
    m_language = int(seed % 2);
    m_trace = qEnvironmentVariableIsSet("MRV_MONKEY_TRACE");
    // The last-drive-click check stays on unless the variable is exactly "0".
    m_checkLastDriveClick = qEnvironmentVariable("MRV_MONKEY_CHECK_LAST_DRIVE_CLICK", QStringLiteral("1"))
                            != QLatin1String("0");
    startProgram(m_language);
    installSeams();
}

void MonkeyTest::restart()
{
    ++m_tally.restarts;
    // The log hook and queued input are dropped before the new program starts, so nothing meant
    // for the old window reaches it.
    m_log.tickingNow = nullptr;
    testsupport::discardQueuedInput();
    startProgram(m_language);
    installSeams();
}

bool MonkeyTest::runSeed(quint32 seed, int events)
{
    startSeed(seed);
    // burst advances m_event by its input count, so the run can overshoot: with 100 events and
    // m_event at 99, a burst of three ends at 102.
    for (m_event = 0; m_event < events && !m_failed;) {
        burst();
        if (HasFatalFailure() || HasNonfatalFailure())
            m_failed = true;
    }
    m_log.tickingNow = nullptr;
    testsupport::discardQueuedInput();
    m_tally.boxes = int(m_prompts.boxes.size());
    m_tally.boxesWhileInputWaits = m_prompts.whileInputWaits;
    m_tally.fileDialogs = m_dialogs.asked;
    m_tally.modalWindows = m_modalCloser.closed;
    // Every box the program showed must have a non-empty title that is not "lns-host".
    for (const testsupport::RecordedBox &box : m_prompts.boxes) {
        EXPECT_FALSE(box.title.trimmed().isEmpty()) << "a box without a title: " << box.text.toStdString();
        EXPECT_NE(box.title, QStringLiteral("lns-host")) << box.text.toStdString();
    }
    return !m_failed;
}

void MonkeyTest::burst()
{
    m_log.attach();
    m_log.take();
    ++m_tally.bursts;
    // Three bursts in ten have two or three inputs; the rest have one.
    const int count = m_random.bounded(10) < 3 ? 2 + int(m_random.bounded(2)) : 1;
    QList<Input> inputs;
    for (int i = 0; i < count; ++i)
        inputs.append(pickInput(count == 1, i == count - 1));
    const Before before = lookBefore(inputs);
    QStringList names;
    for (const Input &input : inputs) {
        names.append(input.what);
        // Tallied by the first word of the input's name.
        ++m_tally.inputs[input.what.section(QLatin1Char(' '), 0, 0)];
    }
    const QString line = QStringLiteral("#%1: %2").arg(m_event).arg(names.join(QStringLiteral(" + ")));
    remember(line, false);
    if (m_trace) {
        const QWidget *focus = QApplication::focusWidget();
        const auto *box = qobject_cast<const QLineEdit *>(focus);
        std::cerr << "seed " << m_seed << ' ' << line.toStdString() << "   (focus "
                  << (focus ? focus->objectName().toStdString() : std::string("none"))
                  << (box ? " \"" + box->text().toStdString() + "\"" : std::string()) << ')' << std::endl;
    }
    m_event += count;
    // Per-burst state is reset before any input runs; tickingNow then records the ticks as they
    // stand at the start.
    m_inputsWhileWorking = 0;
    m_arrivals = 0;
    m_lastDrive.reset();
    m_drivesDuringCommand = 0;
    m_clicksDrivesDuringCommand.reset();
    m_tickings.clear();
    tickingNow();

    for (const Input &input : inputs)
        input.run();
    testsupport::deliverQueuedInput();
    if (m_heldWindow) {
        // A drive button held through a command gets its release queued and delivered.
        queueHeldRelease();
        testsupport::deliverQueuedInput();
    }
    settle();
    // The last drive click is checked only when the write checks passed.
    if (checkAfter(before, m_log.take()) && m_checkLastDriveClick)
        checkLastDriveClick();
    // A hidden window, after a close request for example, starts a fresh program.
    if (!window->isVisible())
        restart();
    if (QWidget *page = visiblePage())
        m_tally.pages.insert(QString::fromLatin1(page->metaObject()->className()));
}

// The program back at its event loop: what it posted arrives, a menu left
// open is closed, windows it deleted go.
void MonkeyTest::settle()
{
    QCoreApplication::sendPostedEvents();
    // Loops because posted events sent after a close may open another popup.
    while (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        QCoreApplication::sendPostedEvents();
    }
    // Deferred deletions are requested explicitly, since a plain sendPostedEvents does not deliver
    // them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_modalCloser.giveFocusBack(window);
    m_log.attach();
}

void MonkeyTest::remember(const QString &line, bool trace)
{
    m_recent.push_back(line);
    if (m_recent.size() > kRecentInputs)
        m_recent.pop_front();
    // Prints only when the caller asks for a trace and MRV_MONKEY_TRACE is set.
    if (trace && m_trace)
        std::cerr << "seed " << m_seed << line.toStdString() << std::endl;
}

void MonkeyTest::fail(const QString &what)
{
    // Setting m_failed ends runSeed's loop after the current burst.
    m_failed = true;
    QStringList recent(m_recent.begin(), m_recent.end());
    ADD_FAILURE() << "seed " << m_seed << ", input " << m_event << ": " << what.toStdString()
                  << "\nlast inputs:\n  " << recent.join(QStringLiteral("\n  ")).toStdString();
}

QList<quint32> seedsFromEnvironment(const QList<quint32> &fallback)
{
    const QString text = qEnvironmentVariable("MRV_MONKEY_SEEDS");
    if (text.isEmpty())
        return fallback;
    QList<quint32> seeds;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.split(QLatin1Char('-'));
        const quint32 first = range.first().trimmed().toUInt();
        // "3-5" gives 3, 4 and 5; a lone number gives itself; an unparsable part gives 0; a range
        // whose first is above its last adds nothing.
        const quint32 last = range.size() > 1 ? range.last().trimmed().toUInt() : first;
        for (quint32 seed = first; seed <= last; ++seed)
            seeds.append(seed);
    }
    return seeds.isEmpty() ? fallback : seeds;
}

int eventsFromEnvironment(int fallback)
{
    bool ok = false;
    const int events = qEnvironmentVariableIntValue("MRV_MONKEY_EVENTS", &ok);
    // A missing, unparsable or non-positive value gives the fallback.
    return ok && events > 0 ? events : fallback;
}

} // namespace monkey
