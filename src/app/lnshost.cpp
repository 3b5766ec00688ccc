/*
 * Parses the lns-host command line into a Request and runs it against the network database. The
 * listing commands open an Object Server and print lines. Demo, configure and register drive the
 * plug-in through a PlugInSession, which connects it, sends aliases and commands, and for demo and
 * configure shows its window and runs the event loop. The demo first builds and commissions its
 * network in one transaction, then registers the plug-in when its applications are incomplete.
 * run() sets MRV_DATA_DIR and loads texts before anything else, and turns an AutomationError or
 * lns::Error into exit code 1.
 */
#include "lnshost.h"

#include "app/democommission.h"
#include "datapoints/databasefault.h"
#include "host/cregistry.h"
#include "host/interfacefiles.h"
#include "host/mainwindowadapter.h"
#include "host/startup.h"
#include "lns/lns.h"
#include "lns/openscope.h"
#include "mainwindow/fmain.h"
#include "mainwindow/globals.h"
#include "naming/commandtable.h"
#include "naming/naming.h"
#include "pages/statemachine/shippeddescriptions.h"
#include "platform/datadir.h"
#include "platform/seams.h"
#include "texts/automationerror.h"
#include "texts/plugininfo.h"
#include "texts/producttitle.h"
#include "texts/textservice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QThread>

#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

namespace mrv::lnshost {

namespace {

// The demo device as a path below the network, in the subsystem/device form that configure takes
// on the command line.
QString demoDevicePath()
{
    return lns::kDemoSubsystemName + QLatin1Char('/') + lns::kDemoDeviceName;
}

// These names are used by the parser, by optionsByCommand and by the option check in
// parseArguments, so all three must agree.
const QString kDataDir = QStringLiteral("data-dir");
const QString kNetwork = QStringLiteral("network");
const QString kInterface = QStringLiteral("interface");
const QString kRemote = QStringLiteral("remote");
const QString kBatch = QStringLiteral("batch");
const QString kAlias = QStringLiteral("alias");

// The object class sent with register commands, whose object name is the network itself.
constexpr qint16 kClassNetwork = 1;
// How long an action of the shown window waits for a database another
// program holds before the user is told it is in use.
constexpr int kShownWindowBusyWaitMs = 1000;

// Becomes the parser's application description, so it heads the usage text that help prints and
// that every refusal appends.
QString commandsText()
{
    return QStringLiteral(
        "The LonWorks host tool stand-in: runs the MRV - Controller plug-in on a network database.\n"
        "\n"
        "Commands:\n"
        "  demo                      build the demo network when it is missing and configure its device\n"
        "  networks                  the networks of the database\n"
        "  list --network N          subsystems, devices and LonMark objects of network N\n"
        "  configure --network N PATH...\n"
        "                            configure devices (\"Subsystem 1/MRV 1\") or LonMark objects\n"
        "                            (\"Subsystem 1/MRV 1/BlindsSwitch[0]\") in the plug-in\n"
        "  register --network N      have the plug-in register its commands in network N\n"
        "  commands --network N PATH the commands offered for a device or LonMark object");
}

// The options each command takes beside --data-dir.
const QHash<QString, QSet<QString>> &optionsByCommand()
{
    // The keys are the only accepted command names. An option missing from a command's set is
    // refused for that command, and a command whose set holds --network also requires it. data-dir
    // appears in none, because every command takes it.
    static const QHash<QString, QSet<QString>> options = {
        {QStringLiteral("demo"), {kRemote, kInterface}},
        {QStringLiteral("networks"), {}},
        {QStringLiteral("list"), {kNetwork}},
        {QStringLiteral("configure"), {kNetwork, kBatch, kAlias, kRemote, kInterface}},
        {QStringLiteral("register"), {kNetwork}},
        {QStringLiteral("commands"), {kNetwork}},
    };
    return options;
}

// Only called with a name already checked against optionsByCommand, so the fallback to Demo is
// reached only by "demo".
Request::Command commandNamed(const QString &name)
{
    if (name == QLatin1String("networks"))
        return Request::Command::Networks;
    if (name == QLatin1String("list"))
        return Request::Command::List;
    if (name == QLatin1String("configure"))
        return Request::Command::Configure;
    if (name == QLatin1String("register"))
        return Request::Command::Register;
    if (name == QLatin1String("commands"))
        return Request::Command::Commands;
    return Request::Command::Demo;
}

// A refusal carries no request, and its third field is true, which a help request leaves false.
ParsedArguments refuse(const QString &message)
{
    return ParsedArguments{std::nullopt, message, true};
}

// Opens the server only when it is not open yet, then the named network and its first system; the
// collections here count from 1.
lns::System openSystem(lns::ObjectServer &server, const QString &network)
{
    if (!server.IsOpen())
        server.Open();
    lns::Network opened = server.Networks().Item(network);
    opened.Open();
    lns::System system = opened.Systems().Item(1);
    system.Open();
    return system;
}

// Depth first: the subsystem's line, then each device followed by its LonMark objects, then the
// nested subsystems recursively, so the lines come out in tree order.
void describeSubsystem(const lns::Subsystem &subsystem, QStringList &lines)
{
    const QString path = subsystem.Path();
    lines.append(QStringLiteral("subsystem  %1").arg(path));
    const lns::AppDevices devices = subsystem.AppDevices();
    for (int d = 1; d <= devices.Count(); ++d) {
        const lns::AppDevice device = devices.Item(d);
        const QString devicePath = path + QLatin1Char('/') + device.Name();
        lines.append(QStringLiteral("device     %1").arg(devicePath));
        const lns::LonMarkObjects objects = device.Interface().lonmarkObjects();
        for (int o = 1; o <= objects.Count(); ++o) {
            const lns::LonMarkObject object = objects.Item(o);
            lines.append(QStringLiteral("object     %1/%2  profile %3  Index %4")
                             .arg(devicePath, object.Name())
                             .arg(object.ProfileNumber())
                             .arg(object.Index()));
        }
    }
    const lns::Subsystems below = subsystem.Subsystems();
    for (int s = 1; s <= below.Count(); ++s)
        describeSubsystem(below.Item(s), lines);
}

// The device a path ends in (subsystem, device) and, when the path goes on
// to one of its LonMark objects, that object's name.
struct DeviceAndObject
{
    lns::AppDevice device;
    QString objectName;
};

DeviceAndObject resolveDeviceOrObject(const lns::System &system, const QStringList &parts)
{
    // Only the parts at last - 1 (the subsystem) and last (the device) are looked up; anything
    // earlier in the path is not consulted.
    const auto deviceAt = [&](qsizetype last) {
        return system.Subsystems().Item(parts[last - 1]).AppDevices().Item(parts[last]);
    };
    // With three or more parts the path is first read as subsystem/device/object: "Subsystem 1/MRV
    // 1/BlindsSwitch[0]" looks up device "MRV 1" in "Subsystem 1".
    if (parts.size() >= 3) {
        std::optional<lns::AppDevice> device;
        try {
            device = deviceAt(parts.size() - 2);
        } catch (const lns::Error &) {
            // no device before the last part: the path may end in a device
        }
        if (device) {
            // Unlike the device lookup, a failure here is not caught: once the device exists, a
            // last part that names no object is refused rather than retried as a device path.
            device->Interface().lonmarkObjects().Item(parts.last()); // a missing object is named
            return {*device, parts.last()};
        }
    }
    // One part cannot be subsystem and device. Two parts, or a longer path whose next-to-last pair
    // named no device, are read as ending in a device.
    if (parts.size() < 2)
        throw lns::Error(QStringLiteral("\"%1\" names no device: give the subsystem and the device.")
                             .arg(parts.join(QLatin1Char('/'))));
    return {deviceAt(parts.size() - 1), QString()};
}

// The key under which the plug-in looks up the alias of the object that
// PATH names: "network/subsystem/device[/object]". PATH names it as the
// commands' paths do, below the network, or with the network's name in
// front. A path that names no object is an error that names the path.
QString aliasKeyOf(const lns::System &system, const QString &network, const QString &path)
{
    QStringList parts = path.split(QLatin1Char('/'));
    // For a device the key uses the device's class and name with an empty parent. For an object it
    // uses the object's class and name, with the device's name as parent. Both use the path of the
    // device's first subsystem.
    const auto keyOf = [&](const QStringList &names) {
        const DeviceAndObject found = resolveDeviceOrObject(system, names);
        const QString subsystem = found.device.Subsystems().Item(1).Path();
        if (found.objectName.isEmpty())
            return GetAliasKey(network, {found.device.ClassId(), found.device.Name(), QString(), subsystem});
        const lns::LonMarkObject object = found.device.Interface().lonmarkObjects().Item(found.objectName);
        return GetAliasKey(network, {object.ClassId(), object.Name(), found.device.Name(), subsystem});
    };
    // A database another program holds is no fault of the path.
    const auto tryKeyOf = [&](const QStringList &names) -> std::optional<QString> {
        try {
            return keyOf(names);
        } catch (const lns::Error &error) {
            // Only database faults escape. Any other error means this reading of the path failed,
            // which nullopt reports so that the caller can try another.
            if (IsDatabaseFault(error))
                throw;
            return std::nullopt;
        }
    };
    std::optional<QString> key = tryKeyOf(parts);
    // Second reading: "Net/Subsystem 1/MRV 1" for network Net is retried as "Subsystem 1/MRV 1".
    // The plain reading goes first, so a subsystem named like the network is still found.
    if (!key && parts.size() > 1 && parts.first() == network)
        key = tryKeyOf(parts.mid(1));
    if (!key)
        throw lns::Error(
            QStringLiteral("The alias path \"%1\" names no device or LonMark object in the network %2.").arg(path, network));
    return *key;
}

QString describeApp(const lns::ComponentApp &app)
{
    // The class ID is narrowed to qint16 for ObjectClassIdToName, the type of the class constants
    // here.
    return QStringLiteral("%1 | %2 | command %3 (%4) | class %5 (%6)")
        .arg(app.Name(), app.Description())
        .arg(app.CommandId())
        .arg(CommandIdToName(app.CommandId()))
        .arg(app.ObjectClassId())
        .arg(ObjectClassIdToName(static_cast<qint16>(app.ObjectClassId())));
}

using AppTest = bool (*)(const lns::ComponentApp &);

bool isPlugInApp(const lns::ComponentApp &app)
{
    // Plug-in applications are recognised by ProgId alone, so the applications of other plug-ins
    // on the same templates are not counted.
    return app.ProgId() == kPlugInProgId;
}

// An application the plug-in gave its command; a registration cut off
// between Add and the command left one without.
bool isCompletePlugInApp(const lns::ComponentApp &app)
{
    return isPlugInApp(app) && app.CommandId() != 0;
}

void countAppsIn(const lns::ComponentApps &apps, AppTest counts, int &count, int enough)
{
    // Adds to count instead of resetting it, so one tally runs across all collections, and stops
    // once it reaches enough. With enough 1, the scan ends at the first match.
    const int size = apps.Count();
    for (int i = 1; i <= size && count < enough; ++i)
        count += counts(apps.Item(i)) ? 1 : 0;
}

// The applications of the network's system, its device templates and their
// LonMark objects that pass the test; the count stops once it has reached
// `enough`.
int countApps(lns::ObjectServer &server, const QString &network, AppTest counts, int enough)
{
    // The system's own applications are counted first, then each template's and its objects'.
    // Every loop checks count < enough, so a full count returns without visiting the remaining
    // templates.
    const lns::System system = openSystem(server, network);
    int count = 0;
    countAppsIn(system.componentApps(), counts, count, enough);
    const lns::DeviceTemplates templates = system.TemplateLibrary().deviceTemplates();
    const int templateCount = templates.Count();
    for (int t = 1; t <= templateCount && count < enough; ++t) {
        const lns::DeviceTemplate deviceTemplate = templates.Item(t);
        countAppsIn(deviceTemplate.componentApps(), counts, count, enough);
        const lns::LonMarkObjects objects = deviceTemplate.Interface().lonmarkObjects();
        const int objectCount = objects.Count();
        for (int o = 1; o <= objectCount && count < enough; ++o)
            countAppsIn(objects.Item(o).componentApps(), counts, count, enough);
    }
    return count;
}

// The plug-in's window, loaded by its first object and owned here.
class WindowHolder
{
public:
    WindowHolder()
    {
        // The window and its adapter are made on the first call only; later calls return the same
        // adapter. The lambda captures this, which is why the destructor clears the loader again.
        plugInContext().loadMainWindow = [this] {
            if (!m_window) {
                m_window = std::make_unique<fMain>();
                m_adapter = std::make_unique<MainWindowAdapter>(*m_window);
            }
            return m_adapter.get();
        };
    }
    ~WindowHolder() { plugInContext().loadMainWindow = nullptr; }

    fMain *window() const { return m_window.get(); }

private:
    // Declared before the adapter, which is built from it, so the adapter is destroyed first.
    std::unique_ptr<fMain> m_window;
    std::unique_ptr<MainWindowAdapter> m_adapter;
};

// Notes the end of the plug-in's run, which can come before the event loop runs.
class EndOfProgram
{
public:
    // Swaps its callback into globals().endProgram and keeps the one it replaced, which the
    // destructor puts back, so a finished session leaves no callback into itself.
    explicit EndOfProgram(std::function<void()> end)
        : m_previous(std::exchange(globals().endProgram, std::move(end)))
    {
    }
    ~EndOfProgram() { globals().endProgram = m_previous; }

private:
    std::function<void()> m_previous;
};

// The plug-in's texts in the user's language, loaded before anything of a
// session can show a message.
void loadTexts()
{
    ReadLanguageSetting();
    LoadLanguage();
}

// A network database the demo cannot use (damaged, read-only, the disk
// full), told in a box besides the line on stderr: the demo has a screen,
// and its user may never look at a terminal.
void showDatabaseFailure(const Request &request, const lns::Error &error)
{
    // Only the demo shows a box; the other commands end with just the stderr line that run()
    // writes.
    if (request.command != Request::Command::Demo)
        return;
    const QString database =
        QDir::toNativeSeparators(platform::dataPath(QStringLiteral("lns/network-database.sqlite")));
    // Text 1374, given the database path as %1, when the database is not writable. Otherwise text
    // 1377, which also gets the error's message as %2.
    const QString text = error.number() == lns::Error::kNotWritable
        ? GetText(1374, {QStringLiteral("%1"), database})
        : GetText(1377, {QStringLiteral("%1"), database, QStringLiteral("%2"), error.message()});
    platform::msgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Critical, ProductTitle());
}

// Without showWindow the session ends once the commands are through.
int runSession(const Request &request, const QList<HostCommand> &commands, QTextStream &out, bool showWindow)
{
    // The session is local: when this returns, its parts and the plug-in object go too. ended()
    // means the plug-in already finished during start, so no window is shown and no loop is
    // entered. The result is always 0; failures arrive as exceptions.
    PlugInSession session;
    session.start(request, commands, out);
    if (session.ended() || !showWindow)
        return 0;
    session.show();
    QCoreApplication::exec();
    return 0;
}

} // namespace

ParsedArguments parseArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(commandsText());
    // Single-dash words are read as long options, so -network works like --network.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    parser.addOption(help);
    parser.addOption({kDataDir, QStringLiteral("Keep the network database and settings in DIR."),
                      QStringLiteral("DIR")});
    parser.addOption({kNetwork, QStringLiteral("The network to open."), QStringLiteral("N")});
    parser.addOption({kRemote, QStringLiteral("Connect to the Object Server remotely.")});
    parser.addOption({kInterface, QStringLiteral("The network interface to connect through."),
                      QStringLiteral("NAME")});
    parser.addOption({kBatch, QStringLiteral("Gather the commands and have them processed in one run.")});
    parser.addOption({kAlias, QStringLiteral("Show ALIAS behind the object of PATH, given as the paths to configure "
                                     "(\"Subsystem 1/MRV 1\"), the network's name in front or not."),
                      QStringLiteral("PATH=ALIAS")});
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("demo, networks, list, configure, register or commands"));

    // Built before parsing so that each refusal below can append it.
    const QString usage = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("lns-host"));
    if (!parser.parse(arguments))
        return refuse(parser.errorText() + QLatin1Char('\n') + usage);
    // Help is no error: the usage comes back as the message, with no request and the error flag
    // false.
    if (parser.isSet(help))
        return ParsedArguments{std::nullopt, usage, false};

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return refuse(QStringLiteral("No command given.\n") + usage);
    const QString command = positional.takeFirst();
    if (!optionsByCommand().contains(command))
        return refuse(QStringLiteral("Unknown command \"%1\".\n").arg(command) + usage);
    const QSet<QString> allowed = optionsByCommand().value(command);
    // Only these five are checked per command; --data-dir and --help are accepted by every
    // command.
    for (const QString &option : {kNetwork, kRemote, kInterface, kBatch, kAlias}) {
        if (parser.isSet(option) && !allowed.contains(option))
            return refuse(QStringLiteral("\"%1\" does not take --%2.").arg(command, option));
    }

    Request request;
    request.command = commandNamed(command);
    if (parser.isSet(kDataDir)) {
        // A blank folder is refused, because QDir of an empty path would resolve to the current
        // folder.
        if (parser.value(kDataDir).trimmed().isEmpty())
            return refuse(QStringLiteral("--data-dir needs a folder."));
        request.dataDir = QDir(parser.value(kDataDir)).absolutePath();
    }
    request.network = parser.value(kNetwork);
    request.interfaceName = parser.value(kInterface);
    request.remote = parser.isSet(kRemote);
    request.batch = parser.isSet(kBatch);
    // --network is required exactly by the commands that accept it. list without it is refused
    // here, before any database is opened.
    if (allowed.contains(kNetwork) && request.network.isEmpty())
        return refuse(QStringLiteral("\"%1\" needs --network N.").arg(command));
    for (const QString &alias : parser.values(kAlias)) {
        // at <= 0 refuses both a missing '=' (-1) and an empty path (0). The alias is everything
        // after the first '=', so "a=b=c" gives path "a" and alias "b=c", and an empty alias
        // passes.
        const qsizetype at = alias.indexOf(QLatin1Char('='));
        if (at <= 0)
            return refuse(QStringLiteral("An alias is given as PATH=ALIAS, not \"%1\".").arg(alias));
        request.aliases.append(AliasEntry{alias.left(at), alias.mid(at + 1)});
    }
    // configure takes one or more paths, commands exactly one, and every other command none.
    if (request.command == Request::Command::Configure) {
        if (positional.isEmpty())
            return refuse(QStringLiteral("\"configure\" needs at least one device or object path."));
        request.paths = positional;
    } else if (request.command == Request::Command::Commands) {
        if (positional.size() != 1)
            return refuse(QStringLiteral("\"commands\" needs one device or object path."));
        request.paths = positional;
    } else if (!positional.isEmpty()) {
        return refuse(QStringLiteral("\"%1\" takes no further arguments.").arg(command));
    }
    return ParsedArguments{request, QString(), false};
}

ScreenUse screenUseOf(Request::Command command)
{
    // demo and configure show the plug-in's window, register runs it hidden, and the listing
    // commands need no screen; run() loads texts for each command that uses one.
    switch (command) {
    case Request::Command::Demo:
    case Request::Command::Configure: return ScreenUse::ShownWindow;
    case Request::Command::Register: return ScreenUse::HiddenWindow;
    case Request::Command::Networks:
    case Request::Command::List:
    case Request::Command::Commands: break;
    }
    return ScreenUse::None;
}

bool hasScreen()
{
    // A screen is assumed when an X11 or Wayland display is set, or when any Qt platform is named
    // explicitly, including one that draws nowhere visible.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

platform::MsgResult ConsolePrompts::messageBox(platform::MsgIcon, const QString &title, const QString &text,
                                               platform::MsgButtons buttons)
{
    // With no one to answer, the text goes to stderr and the most cautious answer comes back: No
    // for yes/no questions, Cancel where the buttons offer it, Abort for abort/retry/ignore, and
    // Ok for a plain box.
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
    switch (buttons) {
    case platform::MsgButtons::YesNo:
    case platform::MsgButtons::YesNoCancel: return platform::MsgResult::No;
    case platform::MsgButtons::OkCancel:
    case platform::MsgButtons::RetryCancel: return platform::MsgResult::Cancel;
    case platform::MsgButtons::AbortRetryIgnore: return platform::MsgResult::Abort;
    case platform::MsgButtons::Ok: break;
    }
    return platform::MsgResult::Ok;
}

void prepareDemoNetwork(lns::ObjectServer &server)
{
    // One immediate transaction: a start cut off anywhere leaves the
    // database as it found it, so the next start builds and commissions the
    // device afresh; and a second start at the same moment waits for this one,
    // then finds the network made, instead of making a second.
    lns::OpenScope scope(server);
    server.inOneTransaction([&server] {
        // built is true only when this call made the network, so commissioning runs once, while
        // the shipped descriptions are loaded on every start.
        const bool built = lns::ensureDemoNetwork(server);
        // The controllers run the shipped descriptions, so that the tree
        // shows their state machine rows from the start.
        mrv::loadShippedDescriptions(server, lns::shippedInterfaceFolder());
        if (built)
            mrv::commissionDemoDevice(server);
    });
}

QStringList networkNames(lns::ObjectServer &server)
{
    // Opens the server only when needed; the names come in the server's order, counted from 1.
    if (!server.IsOpen())
        server.Open();
    QStringList names;
    const lns::Networks networks = server.Networks();
    for (int i = 1; i <= networks.Count(); ++i)
        names.append(networks.Item(i).Name());
    return names;
}

QStringList describeNetwork(lns::ObjectServer &server, const QString &network)
{
    // The top-level subsystems in order, each expanded depth-first by describeSubsystem.
    const lns::System system = openSystem(server, network);
    QStringList lines;
    const lns::Subsystems subsystems = system.Subsystems();
    for (int s = 1; s <= subsystems.Count(); ++s)
        describeSubsystem(subsystems.Item(s), lines);
    return lines;
}

qint16 classOfPath(lns::ObjectServer &server, const QString &network, const QString &path)
{
    // Decides the class that configure sends. Two parts, as in "Subsystem 1/MRV 1", is a device
    // without any lookup. Three or more parts are an object only when the last part names an
    // object of the device before it.
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() < 3)
        return kClassAppDevice;
    try {
        const lns::System system = openSystem(server, network);
        const lns::AppDevice device =
            system.Subsystems().Item(parts[parts.size() - 3]).AppDevices().Item(parts[parts.size() - 2]);
        device.Interface().lonmarkObjects().Item(parts.last());
        return kClassLonMarkObject;
    } catch (const lns::Error &) {
        return kClassAppDevice;
    }
}

QStringList describeCommands(lns::ObjectServer &server, const QString &network, const QString &path)
{
    const lns::System system = openSystem(server, network);
    const DeviceAndObject found = resolveDeviceOrObject(system, path.split(QLatin1Char('/')));
    const lns::DeviceTemplate deviceTemplate = found.device.deviceTemplate();
    // A device path lists the template's own applications; an object path lists those of the
    // matching object in the template's interface, not in the device's.
    const lns::ComponentApps apps = found.objectName.isEmpty()
        ? deviceTemplate.componentApps()
        : deviceTemplate.Interface().lonmarkObjects().Item(found.objectName).componentApps();
    QStringList lines;
    for (int i = 1; i <= apps.Count(); ++i)
        lines.append(describeApp(apps.Item(i)));
    return lines;
}

int countPlugInApps(lns::ObjectServer &server, const QString &network, int enough)
{
    return countApps(server, network, isPlugInApp, enough);
}

bool plugInFullyRegistered(lns::ObjectServer &server, const QString &network)
{
    // Fully registered means at least kCommandTableUsed complete applications; the count stops
    // there.
    return countApps(server, network, isCompletePlugInApp, kCommandTableUsed) >= kCommandTableUsed;
}

void ensureLonWorksPath()
{
    CRegistry registry;
    // An existing machine setting is kept. Only an empty one is set to the folder above the
    // executable's, for example /opt/mrv for /opt/mrv/bin/lns-host.
    if (!registry.MachineSetting(kLonWorksKey, kLonWorksPathValue).isEmpty())
        return;
    registry.MachineSetting(kLonWorksKey, kLonWorksPathValue,
                            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/..")));
}

// The window goes last: the plug-in's object is released while it lives.
struct PlugInSession::Parts
{
    // Members are built in declaration order, so the window loader and the end callback are in
    // place before HostSession creates the plug-in object.
    explicit Parts(std::function<void()> end)
        : endOfProgram(std::move(end))
    {
    }
    WindowHolder window;
    EndOfProgram endOfProgram;
    // Destruction runs in reverse: host, then endOfProgram, then window.
    HostSession host;
};

PlugInSession::PlugInSession() = default;

PlugInSession::~PlugInSession() = default;

void PlugInSession::start(const Request &request, const QList<HostCommand> &commands, QTextStream &out)
{
    // resetPlugInContext runs before Parts is made, because the window holder in Parts writes its
    // loader into that context.
    ensureLonWorksPath();
    resetPlugInContext();
    Main(QString(), true);
    // The callback captures this, and Parts holds it; when m_parts goes, EndOfProgram puts the
    // previous callback back.
    m_parts = std::make_unique<Parts>([this] {
        m_ended = true;
        // An end before any event loop runs is the session's own business:
        // Qt would otherwise remember it and stop every later loop at once,
        // the boxes of the next session too.
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(0);
    });
    // The plug-in's identity is the first line that every session prints.
    out << m_parts->host.identity() << Qt::endl;
    m_parts->host.connect(request.network, request.remote, request.interfaceName);
    m_parts->host.sendAliases(request.aliases);
    m_parts->host.sendCommands(commands, request.batch);
}

void PlugInSession::show()
{
    // Does nothing before start().
    if (!m_parts)
        return;
    m_parts->host.show();
    // From now on the user waits on every action with the window locked: a
    // network database another program holds is told after a moment, not
    // after the long wait that lets two starts take turns.
    if (fMain *main = window())
        main->LcaOS().setBusyTimeout(kShownWindowBusyWaitMs);
}

fMain *PlugInSession::window() const
{
    // Null before start(), and until the plug-in has asked for its window through the loader.
    return m_parts ? m_parts->window.window() : nullptr;
}

Request demoRequest(const Request &request)
{
    // Keeps the data folder, remote and interface settings of the command line, but forces the
    // demo network and batch mode.
    Request demo = request;
    demo.command = Request::Command::Demo;
    demo.network = lns::kDemoNetworkName;
    demo.batch = true;
    return demo;
}

QList<HostCommand> demoCommands()
{
    return {{kCommandConfigure, kClassAppDevice, demoDevicePath()}};
}

void readyDemoNetwork(const Request &demo, QTextStream &out)
{
    bool registered = false;
    {
        // The block ends this server before any registration session starts.
        lns::ObjectServer server;
        prepareDemoNetwork(server);
        registered = plugInFullyRegistered(server, demo.network);
    }
    // The hidden registration runs only when complete plug-in applications fall short of the
    // command table.
    if (!registered)
        runSession(demo, {{kCommandRegister, kClassNetwork, demo.network}}, out, false);
}

HostSession::HostSession()
    : m_plugIn(std::make_unique<LNSPlugInAPI>())
{
}

HostSession::~HostSession() = default;

QString HostSession::identity() const
{
    return QStringLiteral("Plug-in: %1, version %2 for LNS %3, %4 (manufacturer ID %5)")
        .arg(m_plugIn->Name(), m_plugIn->Version(), m_plugIn->LcaVersion(), m_plugIn->ManufacturerName(),
             m_plugIn->ManufacturerID());
}

void HostSession::connect(const QString &network, bool remote, const QString &interfaceName)
{
    m_plugIn->setRemote(remote);
    m_plugIn->setNetworkInterfaceName(interfaceName);
    m_plugIn->setNetworkName(network);
}

void HostSession::sendAliases(const QList<AliasEntry> &aliases)
{
    for (const AliasEntry &alias : aliases)
        m_plugIn->SendAliasNames(alias.objectName, alias.aliasName);
}

void HostSession::sendCommands(const QList<HostCommand> &commands, bool batch)
{
    // In batch mode the commands sit between setBatch(1) and setBatch(0), so the plug-in gets them
    // as one run; otherwise each SendCommand stands alone.
    if (batch)
        m_plugIn->setBatch(1);
    for (const HostCommand &command : commands)
        m_plugIn->SendCommand(command.commandId, command.objectClassId, command.objectName);
    if (batch)
        m_plugIn->setBatch(0);
}

void HostSession::show()
{
    m_plugIn->setVisible(true);
}

int run(const Request &request, QTextStream &out, QTextStream &err)
{
    // Set before any Object Server is made, so every database and setting of this run lives under
    // --data-dir.
    if (!request.dataDir.isEmpty())
        qputenv("MRV_DATA_DIR", QFile::encodeName(request.dataDir));
    // Listing commands never read the language files, because they show no message.
    if (screenUseOf(request.command) != ScreenUse::None)
        loadTexts();
    try {
        switch (request.command) {
        case Request::Command::Networks: {
            lns::ObjectServer server;
            for (const QString &name : networkNames(server))
                out << name << Qt::endl;
            return 0;
        }
        case Request::Command::List: {
            lns::ObjectServer server;
            for (const QString &line : describeNetwork(server, request.network))
                out << line << Qt::endl;
            return 0;
        }
        case Request::Command::Demo: {
            const Request demo = demoRequest(request);
            // The network is prepared and the plug-in registered first; the session then
            // configures the demo device with the window shown.
            readyDemoNetwork(demo, out);
            return runSession(demo, demoCommands(), out, true);
        }
        case Request::Command::Register: {
            Request registration = request;
            // Registration always runs batched and hidden. Success is judged afterwards by
            // counting the plug-in's applications in the network, so exit code 1 means none were
            // found.
            registration.batch = true;
            runSession(registration, {{kCommandRegister, kClassNetwork, request.network}}, out, false);
            lns::ObjectServer server;
            const int apps = countPlugInApps(server, request.network);
            out << QStringLiteral("Network %1 holds %2 component applications of the plug-in.")
                       .arg(request.network)
                       .arg(apps)
                << Qt::endl;
            if (apps > 0)
                return 0;
            err << QStringLiteral("lns-host: the plug-in could not register in the network %1.").arg(request.network)
                << Qt::endl;
            return 1;
        }
        case Request::Command::Commands: {
            lns::ObjectServer server;
            // parseArguments guarantees exactly one path for this command.
            for (const QString &line : describeCommands(server, request.network, request.paths.first()))
                out << line << Qt::endl;
            return 0;
        }
        case Request::Command::Configure: {
            QList<HostCommand> commands;
            Request configure = request;
            {
                // Classes and alias keys are resolved with a server that closes before the session
                // starts. Each alias's path is replaced by the key that the plug-in looks aliases
                // up by.
                lns::ObjectServer server;
                for (const QString &path : request.paths)
                    commands.append({kCommandConfigure, classOfPath(server, request.network, path), path});
                if (!request.aliases.isEmpty()) {
                    const lns::System system = openSystem(server, request.network);
                    for (AliasEntry &alias : configure.aliases)
                        alias.objectName = aliasKeyOf(system, request.network, alias.objectName);
                }
            }
            return runSession(configure, commands, out, true);
        }
        }
    } catch (const AutomationError &error) {
        err << QStringLiteral("lns-host: the plug-in reported error %1: %2").arg(error.number()).arg(error.description())
            << Qt::endl;
    } catch (const lns::Error &error) {
        err << QStringLiteral("lns-host: %1").arg(error.message()) << Qt::endl;
        // For the demo, every lns::Error gets the box, not only database faults.
        showDatabaseFailure(request, error);
    }
    // Reached only through the catches, because every case of the switch returns.
    return 1;
}

} // namespace mrv::lnshost
