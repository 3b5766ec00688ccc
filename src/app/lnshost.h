#pragma once

#include "datapoints/aliasnames.h"
#include "host/lnspluginapi.h"
#include "platform/seams.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <climits>
#include <memory>
#include <optional>

namespace lns {
class ObjectServer;
}

namespace mrv {
class fMain;
}

namespace mrv::lnshost {

// What the host was asked to do.
struct Request
{
    enum class Command { Demo, Networks, List, Configure, Register, Commands };
    Command command = Command::Demo;
    QString dataDir;
    QString network;
    QString interfaceName;
    bool remote = false;
    bool batch = false;
    QList<AliasEntry> aliases;
    QStringList paths;
};

struct ParsedArguments
{
    std::optional<Request> request; // none when the arguments are refused or help was asked for
    QString message;                // the refusal, or the help text
    bool isError = true;
};

// Reads the host's command line; arguments[0] is the program.
ParsedArguments parseArguments(const QStringList &arguments);

// What a command needs of the desktop: "demo" and "configure" show the
// plug-in's window; "register" runs the plug-in with its window hidden, so it
// can do without a screen; the others touch only the network database.
enum class ScreenUse { None, HiddenWindow, ShownWindow };
ScreenUse screenUseOf(Request::Command command);

// Whether the environment names a display or a Qt platform to draw on.
bool hasScreen();

// Without a screen the plug-in's messages go to stderr and its questions get
// the cautious answer (No, Cancel, Abort), since nobody is there to give one.
class ConsolePrompts final : public platform::Prompts
{
public:
    platform::MsgResult messageBox(platform::MsgIcon icon, const QString &title, const QString &text,
                                   platform::MsgButtons buttons) override;
};

// Builds the demo network where it is missing (see lns::ensureDemoNetwork),
// gives its controllers the shipped descriptions and, when the device was
// made by this call, the values an integrator would have set: a first look
// shows a device in use, and later starts show what the user left. All of it
// is one transaction: a start cut off leaves nothing of it, and a start
// beside another waits for it, then finds what it made. Throws lns::Error.
void prepareDemoNetwork(lns::ObjectServer &server);

// The names of the database's networks.
QStringList networkNames(lns::ObjectServer &server);
// Subsystems, devices and their LonMark objects of the network's system, one
// line each, with the paths that "configure" takes.
QStringList describeNetwork(lns::ObjectServer &server, const QString &network);
// 28 when the path ends in a LonMark object of a device (subsystem, device,
// object), else 7.
qint16 classOfPath(lns::ObjectServer &server, const QString &network, const QString &path);

// The component applications the host offers for the device or LonMark
// object of the path (as "list" gives it): those of the device's template,
// or of the template's object of that name; one line each with name,
// description, command and class. Throws lns::Error when the path names
// nothing.
QStringList describeCommands(lns::ObjectServer &server, const QString &network, const QString &path);

// How many component applications of the plug-in the network's system, its
// device templates and their LonMark objects hold; the count stops once it
// has reached `enough`.
int countPlugInApps(lns::ObjectServer &server, const QString &network, int enough = INT_MAX);
// Whether the network holds an application with its command for every
// command the plug-in registers. A first demo start cut off while it
// registered leaves fewer; the next start registers again.
bool plugInFullyRegistered(lns::ObjectServer &server, const QString &network);

// Points the registry's LonWorks Path at the folder above the programs'
// folder, whose bin/ holds the interface-file tool, unless it is set.
void ensureLonWorksPath();

struct HostCommand
{
    qint32 commandId = 0;
    qint16 objectClassId = 0;
    QString objectName;
};

// The host's side of one session with the plug-in: it creates the plug-in's
// object, connects it to a network, hands over aliases and commands and shows
// the window. The object is released when the session ends.
class HostSession
{
public:
    HostSession();
    ~HostSession();

    // "Name, Version ... " as the plug-in reports them.
    QString identity() const;
    // Remote, then NetworkInterfaceName, then networkName.
    void connect(const QString &network, bool remote, const QString &interfaceName);
    void sendAliases(const QList<AliasEntry> &aliases);
    // With batch the commands are gathered and processed by one batch put,
    // which reports a failure of the run (AutomationError).
    void sendCommands(const QList<HostCommand> &commands, bool batch);
    void show();
    LNSPlugInAPI &plugIn() { return *m_plugIn; }

private:
    std::unique_ptr<LNSPlugInAPI> m_plugIn;
};

// One session of the plug-in as the host runs it, up to the event loop. Each
// starts afresh, as a new run of the plug-in would: the program's entry, the
// plug-in's object connected to the request's network, the aliases and the
// commands handed over. The window the plug-in loads lives as long as the
// session.
class PlugInSession
{
public:
    PlugInSession();
    ~PlugInSession();
    PlugInSession(const PlugInSession &) = delete;
    PlugInSession &operator=(const PlugInSession &) = delete;

    // Writes the plug-in's identity to out.
    void start(const Request &request, const QList<HostCommand> &commands, QTextStream &out);
    // Whether the plug-in ended the program while it took the commands.
    bool ended() const { return m_ended; }
    void show();
    // The plug-in's main window, once it is loaded.
    fMain *window() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    bool m_ended = false;
};

// What "demo" asks of the plug-in: the demo network's device, configured in
// one batch, with the request's connection options.
Request demoRequest(const Request &request);
QList<HostCommand> demoCommands();

// Readies the demo network as "demo" does before it opens the device:
// prepareDemoNetwork, then, when the plug-in is not registered in the
// network with every command, a session with its window hidden that registers it. Throws
// lns::Error and AutomationError.
void readyDemoNetwork(const Request &demo, QTextStream &out);

// Carries out the request; a session runs until its window closes.
int run(const Request &request, QTextStream &out, QTextStream &err);

} // namespace mrv::lnshost
