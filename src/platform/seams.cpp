/*
 * Routes every wait for a person or the clock through replaceable seams. Each seam kind has a slot
 * holding a do-nothing fallback and an optional installed object, and the accessors hand out the
 * installed one or else the fallback. Message boxes and file dialogs go through wrappers that
 * announce the window to the operation gate, then forward to whatever is installed, so a test
 * double never skips the announcement.
 */
#include "seams.h"

#include "operationgate.h"

#include <QCoreApplication>

namespace platform {

void EventPump::DoEventsWithoutInput()
{
    // Only the user's input is held back; timers, queued calls and the window system's own events
    // still run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace {

// The answer a box gives with nobody to press a button: the first button of its set, e.g.
// YesNoCancel gives Yes and AbortRetryIgnore gives Abort.
MsgResult firstButton(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        return MsgResult::Ok;
    case MsgButtons::AbortRetryIgnore:
        return MsgResult::Abort;
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNo:
        return MsgResult::Yes;
    case MsgButtons::RetryCancel:
        return MsgResult::Retry;
    }
    // Every enumerator returns inside the switch, so only a value outside them reaches this line.
    return MsgResult::Ok;
}

class NullPrompts final : public Prompts
{
public:
    MsgResult messageBox(MsgIcon, const QString &, const QString &, MsgButtons buttons) override
    {
        return firstButton(buttons);
    }
};

class NullFileDialogs final : public FileDialogs
{
public:
    std::optional<QString> openFileName(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

class NullEventPump final : public EventPump
{
public:
    void DoEvents() override {}
    void DoEventsWithoutInput() override {}
};

class NullSleeper final : public Sleeper
{
public:
    void sleep(int) override {}
};

class NullBusyCursor final : public BusyCursor
{
public:
    void setBusy(bool) override {}
};

template<typename Seam, typename Null>
struct Slot
{
    Null fallback;
    Seam *current = nullptr;
    // An installed pointer wins; setting it back to nullptr brings the fallback back.
    Seam &get() { return current ? *current : fallback; }
};

Slot<Prompts, NullPrompts> gPrompts;
Slot<FileDialogs, NullFileDialogs> gFileDialogs;
Slot<EventPump, NullEventPump> gEventPump;
Slot<Sleeper, NullSleeper> gSleeper;
Slot<BusyCursor, NullBusyCursor> gBusyCursor;

// The boxes and dialogs in force, each told to the operation gate as a
// window the program opens: what waits for its turn must not act behind it.
class AnnouncedPrompts final : public Prompts
{
public:
    MsgResult messageBox(MsgIcon icon, const QString &title, const QString &text, MsgButtons buttons) override
    {
        // A box with only its OK button tells: a failure, a refusal, a
        // result. It asks nothing the user could have typed ahead.
        const WindowOpening opening(buttons == MsgButtons::Ok ? OpenedWindow::Notice : OpenedWindow::Question);
        return gPrompts.get().messageBox(icon, title, text, buttons);
    }
};

class AnnouncedFileDialogs final : public FileDialogs
{
public:
    std::optional<QString> openFileName(const QString &title, const QString &filter, const QString &folder) override
    {
        const WindowOpening opening(OpenedWindow::FileDialog);
        return gFileDialogs.get().openFileName(title, filter, folder);
    }
    std::optional<QString> saveFileName(const QString &title, const QString &filter, const QString &folder) override
    {
        const WindowOpening opening(OpenedWindow::FileDialog);
        return gFileDialogs.get().saveFileName(title, filter, folder);
    }
};

AnnouncedPrompts gAnnouncedPrompts;
AnnouncedFileDialogs gAnnouncedFileDialogs;

} // namespace

// Callers always get the announcing wrapper, never the installed object directly.
Prompts &prompts() { return gAnnouncedPrompts; }
FileDialogs &fileDialogs() { return gAnnouncedFileDialogs; }
EventPump &eventPump() { return gEventPump.get(); }
Sleeper &sleeper() { return gSleeper.get(); }
BusyCursor &busyCursor() { return gBusyCursor.get(); }

// Only the pointer is stored: the caller keeps ownership and must keep the object alive while it
// is installed.
void installPrompts(Prompts *p) { gPrompts.current = p; }
void installFileDialogs(FileDialogs *d) { gFileDialogs.current = d; }
void installEventPump(EventPump *p) { gEventPump.current = p; }
void installSleeper(Sleeper *s) { gSleeper.current = s; }
void installBusyCursor(BusyCursor *c) { gBusyCursor.current = c; }

MsgResult msgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    // The shorthand takes its arguments in another order than messageBox, and they are passed
    // across here.
    return prompts().messageBox(icon, title, text, buttons);
}

} // namespace platform
