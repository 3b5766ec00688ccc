#pragma once

#include <QString>

#include <optional>

namespace platform {

// Everything that waits for a person or for the clock goes through one of
// these interfaces, so that tests can answer from a script instead.

enum class MsgIcon { None, Information, Exclamation, Critical, Question };

// The button sets of a message box and the buttons a person can press,
// numbered as the program's message boxes have always numbered them.
enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

class Prompts
{
public:
    virtual ~Prompts() = default;
    virtual MsgResult messageBox(MsgIcon icon, const QString &title, const QString &text,
                                 MsgButtons buttons) = 0;
};

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // A path, or nullopt when the person cancels. The filter uses the
    // "Description|*.ext|Description|*.ext" pairs of the program's texts.
    virtual std::optional<QString> openFileName(const QString &title, const QString &filter,
                                                const QString &folder) = 0;
    virtual std::optional<QString> saveFileName(const QString &title, const QString &filter,
                                                const QString &folder) = 0;
};

class EventPump
{
public:
    virtual ~EventPump() = default;
    virtual void DoEvents() = 0;
    // Lets pending events run, the window system's own among them (a window
    // shown or activated), but takes none of the user's clicks and keys: the
    // window system keeps them until events run with input again.
    virtual void DoEventsWithoutInput();
};

class Sleeper
{
public:
    virtual ~Sleeper() = default;
    virtual void sleep(int milliseconds) = 0;
};

class BusyCursor
{
public:
    virtual ~BusyCursor() = default;
    virtual void setBusy(bool busy) = 0;
};

// The seams in force. Until something is installed, prompts answer their
// first button, dialogs cancel and the rest do nothing; the program installs
// the Qt implementations at start-up and tests install their doubles.
Prompts &prompts();
FileDialogs &fileDialogs();
EventPump &eventPump();
Sleeper &sleeper();
BusyCursor &busyCursor();

void installPrompts(Prompts *prompts);
void installFileDialogs(FileDialogs *dialogs);
void installEventPump(EventPump *pump);
void installSleeper(Sleeper *sleeper);
void installBusyCursor(BusyCursor *cursor);

// Shorthand for the many places that only inform or ask.
MsgResult msgBox(const QString &text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                 const QString &title = QString());

} // namespace platform
