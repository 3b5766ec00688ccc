#pragma once

#include "../seams.h"

namespace platform {

// The seams as a person meets them: Qt message boxes, file dialogs, the
// application's event loop, a real pause and the override cursor.
class QtPrompts final : public Prompts
{
public:
    MsgResult messageBox(MsgIcon icon, const QString &title, const QString &text, MsgButtons buttons) override;
};

class QtFileDialogs final : public FileDialogs
{
public:
    std::optional<QString> openFileName(const QString &title, const QString &filter, const QString &folder) override;
    std::optional<QString> saveFileName(const QString &title, const QString &filter, const QString &folder) override;
};

class QtEventPump final : public EventPump
{
public:
    void DoEvents() override;
};

class QtSleeper final : public Sleeper
{
public:
    void sleep(int milliseconds) override;
};

class QtBusyCursor final : public BusyCursor
{
public:
    void setBusy(bool busy) override;

private:
    bool m_busy = false;
};

// Installs the Qt implementations for the rest of the run.
void installQtSeams();

// "Text files|*.txt|All (*.*)|*.*" becomes "Text files (*.txt);;All (*.*)":
// each label names its patterns once.
QString qtFilter(const QString &pipeFilter);

} // namespace platform
