/*
 * Tests the lns-host program: its argument parsing and its demo, networks, list, configure,
 * register and commands commands, run against a demo network in a temporary data directory. It
 * also tests how the demo is prepared and commissioned when starts are repeated, cut off or run at
 * the same time. Most tests call parseArguments and lnshost::run in this process and capture both
 * output streams. The window checks are queued on a zero-delay timer, so they run inside the
 * host's event loop, read the shown fMain and the globals, and then close the window. Scripted
 * seams record message boxes instead of showing them. Other tests start lns-host or the demo-start
 * helper as child processes, to run without a display, under a file-size limit, or two at once.
 */
#include "app/democommission.h"
#include "app/lnshost.h"
#include "datapoints/descriptionrecords.h"
#include "host/cregistry.h"
#include "host/plugincontext.h"
#include "lns/busydatabase.h"
#include "lns/demonetwork.h"
#include "lns/lns.h"
#include "lns/openscope.h"
#include "mainwindow/fmain.h"
#include "mainwindow/globals.h"
#include "pages/statemachine/shippeddescriptions.h"
#include "texts/plugininfo.h"
#include "texts/textservice.h"
#include "connectionhooks.h"
#include "seededdata.h"
#include "testsupport.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <ostream>
#include <stdexcept>

#include <csignal>
#include <functional>

// Declared in the namespace QString lives in, so gtest finds it by argument-dependent lookup and
// failure messages show QString values as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace mrv;
using namespace mrv::lnshost;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

QStringList args(const QStringList &rest)
{
    // parseArguments takes the whole command line, program name first, as
    // QCoreApplication::arguments gives it.
    return QStringList{"lns-host"} + rest;
}

TEST(LnsHostArguments, Accepted)
{
    // A relative --data-dir becomes absolute, but its given tail "rel/dir" is kept.
    const ParsedArguments demo = parseArguments(args({"demo", "--data-dir", "rel/dir", "--remote"}));
    ASSERT_TRUE(demo.request);
    EXPECT_EQ(demo.request->command, Request::Command::Demo);
    EXPECT_TRUE(demo.request->remote);
    EXPECT_TRUE(QDir::isAbsolutePath(demo.request->dataDir));
    EXPECT_TRUE(demo.request->dataDir.endsWith("rel/dir"));

    // The alias is split at its first '=', so "Demo/Subsystem 1/MRV 1=Office=1" names the object
    // "Demo/Subsystem 1/MRV 1" with the alias "Office=1".
    const ParsedArguments configure = parseArguments(args({"configure", "--network", "Demo", "--batch", "--alias",
                                                           "Demo/Subsystem 1/MRV 1=Office=1", "--interface",
                                                           "LPA-IP", "Subsystem 1/MRV 1",
                                                           "Subsystem 1/MRV 1/BlindsSwitch[0]"}));
    ASSERT_TRUE(configure.request) << configure.message.toStdString();
    const Request &r = *configure.request;
    EXPECT_EQ(r.command, Request::Command::Configure);
    EXPECT_EQ(r.network, "Demo");
    EXPECT_TRUE(r.batch);
    EXPECT_EQ(r.interfaceName, "LPA-IP");
    ASSERT_EQ(r.aliases.size(), 1);
    EXPECT_EQ(r.aliases[0].objectName, "Demo/Subsystem 1/MRV 1");
    EXPECT_EQ(r.aliases[0].aliasName, "Office=1");
    EXPECT_EQ(r.paths, (QStringList{"Subsystem 1/MRV 1", "Subsystem 1/MRV 1/BlindsSwitch[0]"}));

    const ParsedArguments help = parseArguments(args({"--help"}));
    EXPECT_FALSE(help.request);
    EXPECT_FALSE(help.isError);
    EXPECT_THAT(help.message.toStdString(), HasSubstr("configure --network N PATH..."));
    // The line of the command argument, not only the list above it, names every command.
    const QString commandLine = help.message.section(QStringLiteral("Arguments:"), 1).trimmed();
    for (const char *command : {"demo", "networks", "list", "configure", "register", "commands"})
        EXPECT_THAT(commandLine.toStdString(), HasSubstr(command));
}

TEST(LnsHostArguments, Refused)
{
    // Each pair is an argument list and a fragment of its message; every one must give no request,
    // set isError and carry the fragment.
    const std::pair<QStringList, const char *> cases[] = {
        {{}, "No command given"},
        {{"frobnicate"}, "Unknown command"},
        {{"list"}, "needs --network"},
        {{"configure", "--network", "Demo"}, "at least one device or object path"},
        {{"configure", "--network", "Demo", "--alias", "=x", "A/B"}, "PATH=ALIAS"},
        {{"networks", "--batch"}, "does not take --batch"},
        {{"demo", "--network", "Demo"}, "does not take --network"},
        {{"networks", "extra"}, "takes no further arguments"},
        {{"demo", "--no-such-option"}, "no-such-option"},
        {{"register"}, "needs --network"},
        {{"register", "--network", "Demo", "Subsystem 1/MRV 1"}, "takes no further arguments"},
        {{"commands", "--network", "Demo"}, "needs one device or object path"},
        {{"commands", "--network", "Demo", "A/B", "A/C"}, "needs one device or object path"},
        {{"networks", "--data-dir", ""}, "--data-dir needs a folder"},
    };
    for (const auto &[rest, message] : cases) {
        const ParsedArguments parsed = parseArguments(args(rest));
        EXPECT_FALSE(parsed.request) << rest.join(' ').toStdString();
        EXPECT_TRUE(parsed.isError);
        EXPECT_THAT(parsed.message.toStdString(), HasSubstr(message)) << rest.join(' ').toStdString();
    }
}

// A data directory with the demo network; the plug-in's state fresh.
class LnsHostTest : public ::testing::Test
{
protected:
    // Resets the shared state before the network is built. The server lives only inside SetUp, so
    // run later opens its own on what this one left in the data directory.
    void SetUp() override
    {
        resetGlobals();
        resetPlugInContext();
        lns::ObjectServer server;
        lns::ensureDemoNetwork(server);
    }
    void TearDown() override
    {
        resetPlugInContext();
        resetGlobals();
    }

    // Returns -1 when parseArguments gives no request; otherwise it returns lnshost::run's exit
    // code, with that run's stdout and stderr text left in output and errors.
    int run(const QStringList &rest)
    {
        output.clear();
        errors.clear();
        const ParsedArguments parsed = parseArguments(args(rest));
        if (!parsed.request)
            return -1;
        QTextStream out(&output);
        QTextStream err(&errors);
        return lnshost::run(*parsed.request, out, err);
    }

    testsupport::TempDataDir dataDir;
    testsupport::ScriptedSeams seams;
    QString output;
    QString errors;
};

TEST_F(LnsHostTest, ListsNetworksAndTheirDevicesAndObjects)
{
    EXPECT_EQ(run({"networks"}), 0);
    EXPECT_EQ(output, "Demo\n");

    EXPECT_EQ(run({"list", "--network", "Demo"}), 0);
    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    // One subsystem line, one device line and 24 object lines, each line starting with its kind
    // padded to the same width.
    ASSERT_EQ(lines.size(), 1 + 1 + 24);
    EXPECT_EQ(lines[0], "subsystem  Subsystem 1");
    EXPECT_EQ(lines[1], "device     Subsystem 1/MRV 1");
    EXPECT_EQ(lines[7], "object     Subsystem 1/MRV 1/BlindsSwitch[0]  profile 20010  Index 5");

    EXPECT_EQ(run({"list", "--network", "Nowhere"}), 1);
    EXPECT_THAT(errors.toStdString(), HasSubstr("Nowhere"));
}

TEST_F(LnsHostTest, PathsOfObjectsAndDevices)
{
    lns::ObjectServer server;
    // 7 and 28 are the classes the commands listing below calls Application Device and LonMark
    // Object. A leading network name is accepted, and a path under a device that is not in the
    // network still gives 7.
    EXPECT_EQ(classOfPath(server, "Demo", "Subsystem 1/MRV 1"), 7);
    EXPECT_EQ(classOfPath(server, "Demo", "Demo/Subsystem 1/MRV 1"), 7);
    EXPECT_EQ(classOfPath(server, "Demo", "Subsystem 1/MRV 1/BlindsSwitch[0]"), 28);
    EXPECT_EQ(classOfPath(server, "Demo", "Demo/Subsystem 1/MRV 1/LightController1"), 28);
    EXPECT_EQ(classOfPath(server, "Demo", "Subsystem 1/MRV 9/BlindsSwitch[0]"), 7);
}

// Checks the window once the host's event loop runs, then closes it as the user would.
void closeTheWindowWhenShown(QString &caption, QStringList &listed)
{
    // A zero-delay single shot runs only once an event loop turns, which here is the loop run
    // starts. The lambda captures the caller's locals by reference, so they must outlive that run.
    QTimer::singleShot(0, [&caption, &listed] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // Only a visible fMain is inspected, and closing it is what lets run return.
            if (auto *window = qobject_cast<fMain *>(widget); window && window->isVisible()) {
                // what a desktop does when it gives the shown window the focus
                window->Activate();
                caption = window->windowTitle();
                // The globals hold the devices and objects the window was opened on, so their
                // names show what the host handed over.
                for (const lns::AppDevice &device : globals().gDevices)
                    listed.append(device.Name());
                for (const lns::LonMarkObject &object : globals().gLonMarkObjects)
                    listed.append(object.Name());
                window->close();
            }
        }
    });
}

TEST_F(LnsHostTest, DemoShowsTheDemoDeviceUntilTheWindowIsClosed)
{
    QString caption;
    QStringList listed;
    closeTheWindowWhenShown(caption, listed);
    EXPECT_EQ(run({"demo"}), 0) << errors.toStdString();
    EXPECT_EQ(caption, "MRV - Controller [MRV 1]");
    EXPECT_EQ(listed, QStringList{"MRV 1"});
    EXPECT_THAT(output.toStdString(), HasSubstr("TARVIN VANTO418"));
    // After the window closes, the host must have released the plug-in object it created.
    EXPECT_EQ(plugInContext().gInstanceCount, 0) << "the host released its object";
    EXPECT_FALSE(connectionState().gNetworkOpen);
    lns::ObjectServer server;
    // The demo network starts without the plug-in; the demo run registers all 23 of its component
    // applications.
    EXPECT_EQ(countPlugInApps(server, "Demo"), 23) << "the demo registers the plug-in when it is missing";
}

// What a first demo start killed early leaves: the controller description's
// system record cut off after its key, and the registration cut off after
// four object commands, the last of them without its command.
void leaveAKilledFirstStart(lns::ObjectServer &server)
{
    lns::OpenScope scope(server);
    const lns::System system = scope.open(server.Networks().Item(lns::kDemoNetworkName));
    // Left by a killed start: an extension record that holds only part of its text.
    system.Extensions().Add(QStringLiteral("TARVIN_Matrix_1"))
        .setValue1(QStringLiteral("9FF3A1050A060400\\22003\\Blind standard\\1\\1.0\\"));
    const lns::DeviceTemplate deviceTemplate = system.TemplateLibrary().deviceTemplates().Item(1);
    // The device template gets its class 7 application with command 13, as a complete registration
    // would.
    deviceTemplate.componentApps().Add(QStringLiteral("MRV - Controller VANTO418"), kPlugInProgId, 7).setCommandId(13);
    const lns::LonMarkObjects objects = deviceTemplate.Interface().lonmarkObjects();
    // Positions 2 to 4 get class 28 applications with command 13 and position 5 gets one with no
    // command: four object applications plus the device's make the 5 checked below.
    for (int position = 2; position <= 5; ++position) {
        lns::ComponentApp app = objects.Item(position).componentApps().Add(QStringLiteral("MRV - Controller VANTO418"),
                                                                            kPlugInProgId, 28);
        if (position < 5)
            app.setCommandId(13);
    }
}

TEST_F(LnsHostTest, DemoStartRepairsWhatAKilledFirstStartLeft)
{
    {
        lns::ObjectServer server;
        leaveAKilledFirstStart(server);
        ASSERT_EQ(countPlugInApps(server, "Demo"), 5);
    }
    QString caption;
    QStringList listed;
    closeTheWindowWhenShown(caption, listed);
    EXPECT_EQ(run({"demo"}), 0) << errors.toStdString();
    EXPECT_EQ(listed, QStringList{"MRV 1"});
    // The repair must happen silently, with no box asking the user anything.
    EXPECT_TRUE(seams.prompts.boxes.isEmpty()) << seams.prompts.texts().join('|').toStdString();

    lns::ObjectServer server;
    // Completing the registration must reach the full 23 without duplicating the 5 that were left.
    EXPECT_EQ(countPlugInApps(server, "Demo"), 23) << "completed, none added twice";
    EXPECT_TRUE(plugInFullyRegistered(server, "Demo"));
    lns::OpenScope scope(server);
    const lns::System system = scope.open(server.Networks().Item(lns::kDemoNetworkName));
    const ExtensionList records = readExtensionList(system.Extensions());
    // The cut-off record must have been replaced, so exactly two numbered descriptions remain and
    // the second one reads as a whole description.
    ASSERT_EQ(numberedDescriptions(records).size(), 2);
    EXPECT_TRUE(isReadableDescription(numberedDescriptions(records).value(1)));
}

// The hidden session that registers the plug-in ends with the program's end,
// before any event loop runs: that end must not stop the loops that come
// after it, such as the demo's own boxes.
TEST_F(LnsHostTest, TheRegisteringSessionLeavesLaterEventLoopsRunning)
{
    QString discarded;
    QTextStream out(&discarded);
    // The default demo request registers the plug-in; its progress text is not needed here, so it
    // goes to a throwaway stream.
    readyDemoNetwork(demoRequest({}), out);
    {
        lns::ObjectServer server;
        ASSERT_TRUE(plugInFullyRegistered(server, "Demo"));
    }
    QEventLoop loop;
    // exec returns 7 only if the queued exit runs inside this loop; a loop the registering session
    // had already stopped would return at once with another code.
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
    EXPECT_EQ(loop.exec(), 7);
}

TEST_F(LnsHostTest, ADamagedDatabaseIsShownInABoxInTheUsersLanguage)
{
    const QString database = dataDir.filePath("lns/network-database.sqlite");
    // 200 copies of a 15-byte text give 3000 bytes that are not an SQLite database, where the demo
    // expects its database.
    testsupport::writeFile(database, QByteArray("not a database ").repeated(200));
    EXPECT_EQ(run({"demo"}), 1);
    EXPECT_THAT(errors.toStdString(), HasSubstr("lns-host: "));
    ASSERT_EQ(seams.prompts.boxes.size(), 1);
    EXPECT_THAT(seams.prompts.boxes[0].text.toStdString(),
                HasSubstr(QStringLiteral("The network database %1 cannot be used: ").arg(database).toStdString()));
    EXPECT_EQ(seams.prompts.boxes[0].icon, platform::MsgIcon::Critical);
    // The title must come from the loaded texts, showing the language was loaded before the box
    // appeared.
    EXPECT_THAT(seams.prompts.boxes[0].title.toStdString(), ::testing::Not(HasSubstr("No String found")));
}

TEST_F(LnsHostTest, ADatabaseThatCannotBeWrittenIsShownInABox)
{
    {
        // The limit holds only inside this block, so the checks below and the fixture's clean-up
        // can write again.
        testsupport::FileSizeLimit noRoom(0); // the disk is full
        EXPECT_EQ(run({"demo"}), 1);
    }
    ASSERT_EQ(seams.prompts.boxes.size(), 1) << seams.prompts.texts().join('|').toStdString();
    // The user's words for it, not SQLite's, also when the first start finds
    // no room to make the database.
    const QString database = dataDir.filePath("lns/network-database.sqlite");
    // The path in the message uses the platform's native separators.
    EXPECT_EQ(seams.prompts.boxes[0].text,
              QStringLiteral("The network database %1 cannot be written: it is read-only or the disk is full.")
                  .arg(QDir::toNativeSeparators(database)));
}

// The demo device's value of a commissioned property.
QString deviceValue(const CommissionedValue &value)
{
    // Opens a server of its own, since DemoPreparation keeps none and each read must see what the
    // last preparation wrote.
    lns::ObjectServer server;
    lns::OpenScope scope(server);
    const lns::System system = scope.open(server.Networks().Item(lns::kDemoNetworkName));
    const lns::Interface face =
        system.Subsystems().Item(lns::kDemoSubsystemName).AppDevices().Item(lns::kDemoDeviceName).Interface();
    const lns::ConfigProperties properties = value.holder == CommissionedValue::Holder::Object
                                                 ? face.lonmarkObjects().Item(value.index + 1).ConfigProperties()
                                                 : face.NetworkVariables().Item(value.index + 1).ConfigProperties();
    return properties.Item(value.name).Value();
}

// The first commissioned property whose factory value differs from it.
const CommissionedValue &firstChangeOfCommissioning()
{
    // Picks a property the commissioning would change; if none existed, the test below could not
    // tell a commissioned device from one left untouched, so it throws instead.
    for (const CommissionedValue &value : demoCommissioning()) {
        if (deviceValue(value) != value.value)
            return value;
    }
    throw std::runtime_error("commissioning changes nothing");
}

// A data directory with the demo network whose controllers already run the
// shipped descriptions, as the demo leaves it.
class DemoPreparation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lns::ObjectServer server;
        // Builds the demo network with the shipped descriptions loaded into it, as a data
        // directory the demo has already prepared would hold it.
        testsupport::ensureDemoNetwork(server, QStringLiteral("described"), [](lns::ObjectServer &builder) {
            loadShippedDescriptions(builder, lns::shippedInterfaceFolder());
        });
    }

    testsupport::TempDataDir dataDir;
};

TEST_F(DemoPreparation, CommissionsTheDeviceOnlyWhenItMakesIt)
{
    const CommissionedValue &change = firstChangeOfCommissioning();
    const QString factory = deviceValue(change);
    {
        lns::ObjectServer server;
        // The device already exists, so preparing must leave its values as they are.
        prepareDemoNetwork(server);
    }
    EXPECT_EQ(deviceValue(change), factory) << "a device the demo did not make keeps its values";

    {
        lns::ObjectServer server;
        lns::OpenScope scope(server);
        const lns::System system = scope.open(server.Networks().Item(lns::kDemoNetworkName));
        // Removing the device forces the next preparation to make it, and so to commission it.
        system.Subsystems().Item(lns::kDemoSubsystemName).AppDevices().Remove(lns::kDemoDeviceName);
    }
    {
        lns::ObjectServer server;
        prepareDemoNetwork(server);
    }
    EXPECT_EQ(deviceValue(change), change.value) << "the device it made is commissioned";
}

TEST_F(LnsHostTest, RegisterThenListTheCommandsOfADeviceAndOfAnObject)
{
    // One expected line per registered command: application name, plug-in name, command number and
    // name, class number and name.
    const QString device = "MRV - Controller VANTO418 | MRV - Controller | command 13 (Configure) | "
                           "class 7 (Application Device)\n";
    const QString object = "MRV - Controller VANTO418 | MRV - Controller | command 13 (Configure) | "
                           "class 28 (LonMark Object)\n";
    EXPECT_EQ(run({"commands", "--network", "Demo", "Subsystem 1/MRV 1"}), 0);
    EXPECT_EQ(output, "") << "nothing is registered yet";

    // Registering twice must still give 23 applications, not 46, and each round must release its
    // plug-in object.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(run({"register", "--network", "Demo"}), 0) << errors.toStdString();
        EXPECT_THAT(output.toStdString(), HasSubstr("Network Demo holds 23 component applications of the plug-in."));
        EXPECT_EQ(plugInContext().gInstanceCount, 0);
    }
    // The host writes the LonWorks Path machine setting as the build directory one level above the
    // program.
    EXPECT_EQ(CRegistry().MachineSetting("SOFTWARE\\LonWorks", "LonWorks Path"),
              QDir::cleanPath(QCoreApplication::applicationDirPath() + "/.."))
        << "the host points the plug-in at the build's interface-file tool";

    EXPECT_EQ(run({"commands", "--network", "Demo", "Subsystem 1/MRV 1"}), 0);
    EXPECT_EQ(output, device);
    EXPECT_EQ(run({"commands", "--network", "Demo", "Demo/Subsystem 1/MRV 1/BlindsSwitch[0]"}), 0);
    EXPECT_EQ(output, object);
    // An object without registered commands lists nothing, and that still exits with 0.
    EXPECT_EQ(run({"commands", "--network", "Demo", "Subsystem 1/MRV 1/MeteoCentral"}), 0);
    EXPECT_EQ(output, "");
    EXPECT_EQ(run({"commands", "--network", "Demo", "Subsystem 1/MRV 9"}), 1);
    EXPECT_THAT(errors.toStdString(), HasSubstr("MRV 9"));
    // The error names the first path part that was not found, not the whole path.
    EXPECT_EQ(run({"commands", "--network", "Demo", "Subsystem 1/MRV 1/Nope[9]"}), 1);
    EXPECT_THAT(errors.toStdString(), HasSubstr("Nope[9]")) << "the part of the path that was not found";
}

TEST_F(LnsHostTest, RegisteringInAnUnknownNetworkIsReported)
{
    EXPECT_EQ(run({"register", "--network", "Nowhere"}), 1);
    EXPECT_THAT(errors.toStdString(), HasSubstr("error 20006"));
}

TEST_F(LnsHostTest, ConfigureHandsOverObjectsAndAliases)
{
    QString caption;
    QStringList listed;
    closeTheWindowWhenShown(caption, listed);
    // The alias names the object with the network in front, while the paths below leave the
    // network out; both must reach the same object.
    EXPECT_EQ(run({"configure", "--network", "Demo", "--alias", "Demo/Subsystem 1/MRV 1/BlindsSwitch[0]=Window",
                   "Subsystem 1/MRV 1/BlindsSwitch[0]", "Subsystem 1/MRV 1/LightActuator[3]"}),
              0)
        << errors.toStdString();
    EXPECT_EQ(listed, (QStringList{"BlindsSwitch[0]", "LightActuator[3]"}));
    EXPECT_EQ(caption, "MRV - Controller [BlindsSwitch[0], LightActuator[3]]");
    ASSERT_EQ(gAliasNames().size(), 1);
    EXPECT_EQ(gAliasNames()[0].aliasName, "Window");
}

// The README's example: the program opened on two objects of one kind, one
// host command each. The list beside the tree holds both, the shown one
// ticked, so that a Write can reach either; with or without an alias.
TEST_F(LnsHostTest, ConfigureOnTwoObjectsOfOneKindListsBoth)
{
    const struct
    {
        const char *name;
        QStringList aliases;
        QStringList rows;
    } cases[] = {
        {"without an alias", {}, {"BlindsSwitch[0]", "BlindsSwitch[1]"}},
        {"with an alias", {"--alias", "Subsystem 1/MRV 1/BlindsSwitch[0]=Kitchen"},
         {"BlindsSwitch[0] (Kitchen)", "BlindsSwitch[1]"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh globals and plug-in context, since the previous case's run
        // left its window's state behind.
        resetGlobals();
        resetPlugInContext();
        QStringList rows;
        QStringList ticked;
        QTimer::singleShot(0, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *window = qobject_cast<fMain *>(widget); window && window->isVisible()) {
                    window->Activate();
                    // lstDest is the list beside the tree; each row's text is collected, and a row
                    // also goes into ticked when its check box is checked.
                    const auto *list = window->findChild<QTreeWidget *>(QStringLiteral("lstDest"));
                    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
                        rows.append(list->topLevelItem(i)->text(0));
                        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
                            ticked.append(list->topLevelItem(i)->text(0));
                    }
                    window->close();
                }
            }
        });
        EXPECT_EQ(run(QStringList{"configure", "--network", "Demo"} + c.aliases
                      + QStringList{"Subsystem 1/MRV 1/BlindsSwitch[0]", "Subsystem 1/MRV 1/BlindsSwitch[1]"}),
                  0)
            << errors.toStdString();
        EXPECT_EQ(rows, c.rows);
        // Only the first row, the object the window opened on, is ticked.
        EXPECT_EQ(ticked, c.rows.mid(0, 1));
    }
}

// An alias names its object as the commands do, below the network (as the
// README shows it), or with the network's name in front; the tree shows it
// behind the object's name. A path that names no object is refused by name
// before any window shows.
TEST_F(LnsHostTest, AnAliasPathNamesItsObjectOrIsRefusedByName)
{
    const struct
    {
        const char *alias;
        const char *shownRow; // nullptr: refused
    } cases[] = {
        {"Subsystem 1/MRV 1/BlindsSwitch[0]=Window", "BlindsSwitch[0] (Window)"},
        {"Demo/Subsystem 1/MRV 1/BlindsSwitch[0]=Window", "BlindsSwitch[0] (Window)"},
        {"Subsystem 1/MRV 1/Nope[9]=Window", nullptr},
        {"Subsystem 9/MRV 1=Office", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.alias);
        resetGlobals();
        resetPlugInContext();
        QStringList rows;
        QTimer::singleShot(0, [&rows] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *window = qobject_cast<fMain *>(widget); window && window->isVisible()) {
                    window->Activate();
                    // The iterator walks every row of trvObjects at every depth, so the alias row
                    // is found wherever it sits.
                    const auto *tree = window->findChild<QTreeWidget *>(QStringLiteral("trvObjects"));
                    for (QTreeWidgetItemIterator row(const_cast<QTreeWidget *>(tree)); *row; ++row)
                        rows.append((*row)->text(0));
                    window->close();
                }
            }
        });
        const int exitCode = run({"configure", "--network", "Demo", "--alias", c.alias,
                                  "Subsystem 1/MRV 1/BlindsSwitch[0]"});
        if (c.shownRow) {
            EXPECT_EQ(exitCode, 0) << errors.toStdString();
            EXPECT_TRUE(std::any_of(rows.cbegin(), rows.cend(),
                                    [&](const QString &row) { return row.startsWith(QLatin1String(c.shownRow)); }))
                << rows.join('|').toStdString();
        } else {
            EXPECT_EQ(exitCode, 1);
            // The error must quote exactly the part before the first '=', the path as the user
            // gave it.
            const QString path = QString::fromLatin1(c.alias).section(QLatin1Char('='), 0, 0);
            EXPECT_THAT(errors.toStdString(), HasSubstr(("\"" + path + "\"").toStdString()));
            EXPECT_TRUE(rows.isEmpty()) << "a window showed";
            // The queued lambda holds a reference to this iteration's rows, so it must run or be
            // dropped before they go out of scope.
            QCoreApplication::processEvents(); // the check above ran or never will
        }
    }
}

// Devices and LonMark objects given together: the program says it works on
// one kind at a time and opens on the paths of the first path's kind; a batch
// leaves out everything from the first path of the other kind on.
TEST_F(LnsHostTest, AMixOfDevicesAndObjectsOpensOnTheFirstKind)
{
    const struct
    {
        QStringList rest;
        QStringList listed;
    } cases[] = {
        {{"Subsystem 1/MRV 1", "Subsystem 1/MRV 1/BlindsSwitch[0]"}, {"MRV 1"}},
        {{"--batch", "Subsystem 1/MRV 1", "Subsystem 1/MRV 1/BlindsSwitch[0]"}, {"MRV 1"}},
        {{"--batch", "Subsystem 1/MRV 1/BlindsSwitch[0]", "Subsystem 1/MRV 1", "Subsystem 1/MRV 1/BlindsSwitch[1]"},
         {"BlindsSwitch[0]"}},
        {{"Subsystem 1/MRV 1/BlindsSwitch[0]", "Subsystem 1/MRV 1", "Subsystem 1/MRV 1/BlindsSwitch[1]"},
         {"BlindsSwitch[0]", "BlindsSwitch[1]"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rest.join(' ').toStdString());
        resetGlobals();
        resetPlugInContext();
        // Cleared per case, so the one expected box belongs to this case's run.
        seams.prompts.boxes.clear();
        QString caption;
        QStringList listed;
        closeTheWindowWhenShown(caption, listed);
        EXPECT_EQ(run(QStringList{"configure", "--network", "Demo"} + c.rest), 0) << errors.toStdString();
        // Every mix shows exactly one box, batch or not.
        EXPECT_EQ(seams.prompts.texts(), QStringList{"Please select either devices or objects."});
        EXPECT_EQ(listed, c.listed);
    }
}

TEST_F(LnsHostTest, ABatchThatFailsIsReportedAndShowsNothing)
{
    // In a batch, an object that cannot be found stops the run with error 20005 before any plug-in
    // object is left alive.
    EXPECT_EQ(run({"configure", "--network", "Demo", "--batch", "Subsystem 1/Nobody"}), 1);
    EXPECT_THAT(errors.toStdString(), HasSubstr("error 20005"));
    EXPECT_EQ(plugInContext().gInstanceCount, 0);
}

TEST_F(LnsHostTest, AnUnknownNetworkIsReported)
{
    EXPECT_EQ(run({"configure", "--network", "Nowhere", "Subsystem 1/MRV 1"}), 1);
    // The unknown network is reported with error 20006 and named in the message.
    EXPECT_THAT(errors.toStdString(), HasSubstr("error 20006: Cannot open the network Nowhere"));
}

TEST_F(LnsHostTest, TheDemoNetworkOffersAnInterfaceToConnectThrough)
{
    QString caption;
    QStringList listed;
    closeTheWindowWhenShown(caption, listed);
    // The demo accepts --interface and still opens on its one device.
    EXPECT_EQ(run({"demo", "--interface", "LON1"}), 0) << errors.toStdString();
    EXPECT_EQ(listed, QStringList{"MRV 1"});
}

// Runs lns-host on the data directory without any display; with a file-size
// limit as from a shell under ulimit -f. -1 when the program did not end by
// itself.
int runWithoutScreen(const QString &dataDir, const QStringList &arguments, QString &errors,
                     std::optional<qint64> fileSizeLimit = std::nullopt)
{
    QProcess program;
    // The modifier runs in the child between fork and exec, so the limit applies to lns-host and
    // not to this test process.
    if (fileSizeLimit)
        program.setChildProcessModifier(
            [bytes = *fileSizeLimit] { testsupport::limitFileSizeWithTheSignalAtItsDefault(bytes); });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these variables Qt finds no display, and no platform chosen by the test environment,
    // such as offscreen, is passed on.
    for (const char *screen : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(screen);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LNS_HOST_PATH), QStringList{"--data-dir", dataDir} + arguments);
    // As long as a busy machine takes; the test run's time limit ends a hung child.
    EXPECT_TRUE(program.waitForFinished(-1));
    errors = QString::fromUtf8(program.readAllStandardError());
    // A crash gives -1, so a death by signal is never mistaken for an exit code.
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

TEST_F(LnsHostTest, OnlyTheCommandsThatShowTheWindowNeedAScreen)
{
    QString errors;
    // register never shows the window, so it must succeed without a display and still register all
    // 23 applications.
    EXPECT_EQ(runWithoutScreen(dataDir.path(), {"register", "--network", "Demo"}, errors), 0) << errors.toStdString();
    lns::ObjectServer server;
    EXPECT_EQ(countPlugInApps(server, "Demo"), 23);
    // The platform's warnings about the hidden windows must not reach stderr.
    EXPECT_THAT(errors.toStdString(), Not(HasSubstr("propagateSizeHints")))
        << "the hidden windows' platform says nothing the user can act on";

    // demo and configure show the window, so without a display they must fail with exit code 1 and
    // say that they need a screen.
    EXPECT_EQ(runWithoutScreen(dataDir.path(), {"demo"}, errors), 1);
    EXPECT_THAT(errors.toStdString(), HasSubstr("need a screen"));
    EXPECT_EQ(runWithoutScreen(dataDir.path(), {"configure", "--network", "Demo", "Subsystem 1/MRV 1"}, errors), 1);
    EXPECT_THAT(errors.toStdString(), HasSubstr("need a screen"));
}

TEST_F(LnsHostTest, AWritePastTheFileSizeLimitFailsWithoutEndingTheProgram)
{
    const QString database = dataDir.filePath("lns/network-database.sqlite");
    const auto bytesOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytesOf(database);
    QString errors;
    // A limit of 0 makes any growth of any file fail. The run must end by itself with 1, not
    // through SIGXFSZ (which would give -1), and must leave the database byte for byte as before.
    EXPECT_EQ(runWithoutScreen(dataDir.path(), {"register", "--network", "Demo"}, errors, 0), 1)
        << "not ended by the file-size signal";
    EXPECT_THAT(errors.toStdString(), HasSubstr("Cannot register the plug-in in the network Demo"));
    EXPECT_EQ(bytesOf(database), before);
}


// What a demo start left in the data directory: the counts that a second
// start or a cut-off one must not double, and whether the device holds the
// commissioned values in both of its copies.
struct DemoState
{
    int networks = 0;
    int subsystems = 0;
    int devices = 0;
    int templates = 0;
    int descriptions = 0;
    // Counts each listed value only when the device's value and the database's copy both equal it.
    int commissioned = 0; // values the device and the database both hold
};

DemoState demoState()
{
    DemoState state;
    lns::ObjectServer server;
    lns::OpenScope scope(server);
    state.networks = server.Networks().Count();
    const lns::System system = scope.open(server.Networks().Item(lns::kDemoNetworkName));
    state.subsystems = system.Subsystems().Count();
    const lns::AppDevices devices = system.Subsystems().Item(lns::kDemoSubsystemName).AppDevices();
    state.devices = devices.Count();
    state.templates = system.TemplateLibrary().deviceTemplates().Count();
    state.descriptions = static_cast<int>(numberedDescriptions(readExtensionList(system.Extensions())).size());
    const lns::Interface face = devices.Item(lns::kDemoDeviceName).Interface();
    for (const CommissionedValue &value : demoCommissioning()) {
        const lns::ConfigProperties properties = value.holder == CommissionedValue::Holder::Object
                                                     ? face.lonmarkObjects().Item(value.index + 1).ConfigProperties()
                                                     : face.NetworkVariables().Item(value.index + 1).ConfigProperties();
        const lns::ConfigProperty property = properties.Item(value.name);
        // Both copies are compared, because a start cut off between the two writes would leave
        // them apart.
        if (property.Value() == value.value && property.databaseValue() == value.value)
            ++state.commissioned;
    }
    return state;
}

void expectOneCommissionedDemo(const DemoState &state)
{
    EXPECT_EQ(state.networks, 1);
    EXPECT_EQ(state.subsystems, 1);
    EXPECT_EQ(state.devices, 1);
    EXPECT_EQ(state.templates, 1);
    EXPECT_EQ(state.descriptions, 2) << "the blind and the light controllers' descriptions, each once";
    // Every listed value must be held in both copies.
    EXPECT_EQ(state.commissioned, demoCommissioning().size());
}

// A start of the demo by another program, on the current data directory.
class OtherStart
{
public:
    explicit OtherStart(const QStringList &arguments)
    {
        // The helper's stderr goes straight to the test's stderr, so a failing start's reason
        // shows in the test log.
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.start(QStringLiteral(DEMO_START_PATH), arguments);
        // -1 waits with no time limit, as the other waits in this file do.
        EXPECT_TRUE(m_program.waitForStarted(-1));
    }
    // For a start begun with --wait-for-go.
    void go()
    {
        // The one byte satisfies the helper's fgetc; closing the channel afterwards sends end of
        // input.
        m_program.write("g");
        m_program.closeWriteChannel();
    }
    void waitUntilFinished()
    {
        // As long as a busy machine takes; the test run's time limit ends a hung start.
        EXPECT_TRUE(m_program.waitForFinished(-1));
    }
    // A start that crashed counts as failed, whatever its exit code is.
    bool succeeded() const { return m_program.exitStatus() == QProcess::NormalExit && m_program.exitCode() == 0; }
    // A crashed process's exit code is the signal that ended it.
    bool cutOffAtTheFileSizeLimit() const
    {
        return m_program.exitStatus() == QProcess::CrashExit && m_program.exitCode() == SIGXFSZ;
    }

private:
    QProcess m_program;
};

// An empty data directory, as before the demo's first start.
class FirstDemoStart : public LnsHostTest
{
protected:
    // Overrides LnsHostTest's SetUp without building the demo network, so the data directory
    // starts empty.
    void SetUp() override
    {
        resetGlobals();
        resetPlugInContext();
    }
};

// The size of the database a first start leaves.
qint64 builtDatabaseSize()
{
    // Builds a full first start in a scratch data directory of its own, to measure the size the
    // cut-off starts are set against.
    testsupport::TempDataDir scratch;
    {
        lns::ObjectServer server;
        prepareDemoNetwork(server);
    }
    return QFileInfo(scratch.filePath("lns/network-database.sqlite")).size();
}

TEST_F(FirstDemoStart, AStartCutOffWhileItWritesLeavesTheNextOneToBuildAndCommissionTheDevice)
{
    const qint64 built = builtDatabaseSize();
    ASSERT_GT(built, 0);
    const auto killedAt = [built](int eighths) {
        // The size is multiplied before dividing, in qint64: a built size of 80000 bytes and 4
        // eighths give a limit of 40000.
        return [limit = built * eighths / 8] {
            OtherStart start({QStringLiteral("--file-size-limit"), QString::number(limit)});
            start.waitUntilFinished();
            EXPECT_TRUE(start.cutOffAtTheFileSizeLimit()) << "the first start was cut off";
        };
    };
    const struct
    {
        const char *name;
        std::function<void()> cut;
    } cuts[] = {
        {"a property write refused after the device was added",
         [] {
             { lns::ObjectServer schema; schema.Open(); }
             testsupport::DatabaseWriteFault refused(QStringLiteral("config_properties"), QStringLiteral("device_value"));
             lns::ObjectServer server;
             // With the device's values refused, preparation must throw lns::Error after the
             // device was already added.
             EXPECT_THROW(prepareDemoNetwork(server), lns::Error);
         }},
        {"killed at an eighth of the size", killedAt(1)},
        {"killed at half the size", killedAt(4)},
        {"killed at seven eighths of the size", killedAt(7)},
    };
    for (const auto &cut : cuts) {
        SCOPED_TRACE(cut.name);
        // Each cut runs in a fresh, empty data directory, so no cut sees what the previous one
        // left.
        testsupport::TempDataDir fresh;
        cut.cut();

        // The cut itself may have touched the globals, plug-in context or boxes, so all three are
        // reset before the demo runs.
        resetGlobals();
        resetPlugInContext();
        seams.prompts.boxes.clear();
        QString caption;
        QStringList listed;
        closeTheWindowWhenShown(caption, listed);
        EXPECT_EQ(run({"demo"}), 0) << errors.toStdString();
        EXPECT_EQ(listed, QStringList{"MRV 1"}) << "the tree shows the device";
        EXPECT_TRUE(seams.prompts.boxes.isEmpty()) << seams.prompts.texts().join('|').toStdString();
        // Whatever the cut left, this run must finish with exactly one network, subsystem, device,
        // template and pair of descriptions, and with every value commissioned.
        expectOneCommissionedDemo(demoState());
    }
}

TEST_F(FirstDemoStart, TwoStartsAtOnceMakeOneNetworkOneDeviceAndOneRecordOfEach)
{
    // Both programs wait until both are there, then start together on the
    // empty data directory.
    OtherStart first({QStringLiteral("--wait-for-go")});
    OtherStart second({QStringLiteral("--wait-for-go")});
    first.go();
    second.go();
    for (OtherStart *start : {&first, &second}) {
        start->waitUntilFinished();
        EXPECT_TRUE(start->succeeded()) << "neither start failed";
    }
    expectOneCommissionedDemo(demoState());
    lns::ObjectServer server;
    // A third preparation, run in this process after both helpers, must also add nothing.
    prepareDemoNetwork(server);
    expectOneCommissionedDemo(demoState());
}

// Another start comes in at the first moment this one writes: after it has
// looked for the demo network, had that not been one transaction with the
// rest. It finds nothing made and makes everything; this start then finds
// what it made instead of making a second network with a second device.
TEST_F(FirstDemoStart, AStartThatComesInWhileAnotherLooksMakesNothingTwice)
{
    lns::ObjectServer first;
    first.Open();
    // The other start runs at first's next begin on the networks, which is the first write of
    // prepareDemoNetwork.
    testsupport::AtNextBegin second(first.Networks(), [] {
        lns::ObjectServer other;
        prepareDemoNetwork(other);
    });
    prepareDemoNetwork(first);
    // Makes sure the other start really came in; otherwise the single set of results would prove
    // nothing.
    ASSERT_TRUE(second.ran());
    expectOneCommissionedDemo(demoState());
}

} // namespace
