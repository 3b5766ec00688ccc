/*
 * Tests that registering the plug-in's commands adds one component application per used command
 * table entry, at the Demo device template, its LonMark objects, the system or the Object Server,
 * and reports one status line per entry. The helpers build the expected status lists from text
 * numbers and reduce component applications to comparable AppView records. RegistrationTest works
 * on the prepared Demo network. TemplateCreationTest starts from a bare system whose device
 * template must first be created from an XIF file, which covers the tool that derives the
 * companion file, the prompts shown when files are missing, and a failed import. FreeName is
 * checked on its own.
 */
#include "lns/interfacefile.h"
#include "texts/plugininfo.h"
#include "texts/producttitle.h"
#include "netregfixture.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

using namespace mrv;

namespace {

const QString kDeviceId = "9FF3A1050A060400";

// Status text of an entry whose application was added. Class 7 is shown as an application device
// and every other class as a LonMark object.
QString adding(int classId)
{
    return GetText(863, {"%1", "Configure", "%2", classId == 7 ? "Application Device" : "LonMark Object"});
}

// Status text of an entry that failed, worded like adding() but with text 862.
QString failed(int classId)
{
    return GetText(862, {"%1", "Configure", "%2", classId == 7 ? "Application Device" : "LonMark Object"});
}

// 863 for entry 0 (devices) and the 22 LonMark object entries, except the
// entries given, which show 862.
QStringList statusesWithFailures(const QList<int> &failedEntries = {})
{
    QStringList statuses;
    // Entry 0 is the only one with class 7. With no failed entries given, every line is the
    // success text.
    for (int i = 0; i < kCommandTableUsed; ++i) {
        const int classId = i == 0 ? 7 : 28;
        statuses.append(failedEntries.contains(i) ? failed(classId) : adding(classId));
    }
    return statuses;
}

QStringList allFailed()
{
    // Lists every index, so each entry gets the failure text.
    QList<int> all;
    for (int i = 0; i < kCommandTableUsed; ++i)
        all.append(i);
    return statusesWithFailures(all);
}

// A copy of the eight members of a component application. The defaulted == compares all of them,
// and << lets gtest print a mismatch, although it leaves out progId and manufacturerId.
struct AppView
{
    QString name;
    QString progId;
    int classId;
    int commandId;
    QString description;
    QString version;
    QString manufacturerId;
    bool standard;
    bool operator==(const AppView &) const = default;
    friend std::ostream &operator<<(std::ostream &os, const AppView &a)
    {
        return os << a.name.toStdString() << " cmd " << a.commandId << " class " << a.classId << " "
                  << a.description.toStdString() << " v" << a.version.toStdString() << " std " << a.standard;
    }
};

AppView viewOf(const lns::ComponentApp &app)
{
    return {app.Name(),        app.ProgId(),  app.ObjectClassId(),   app.CommandId(),
            app.Description(), app.Version(), app.ManufacturerID(), app.StandardCommand()};
}

QList<AppView> appsOf(const lns::ComponentApps &apps)
{
    QList<AppView> views;
    // The LNS collections here are indexed from 1 to Count inclusive.
    for (int i = 1; i <= apps.Count(); ++i)
        views.append(viewOf(apps.Item(i)));
    return views;
}

// The application a registration is expected to leave: command 13, not a standard command, named
// kComponentName unless a name is given. Only the class differs between the template (7) and the
// objects (28).
AppView plugInApp(int classId, const QString &name = kComponentName)
{
    return {name, kPlugInProgId, classId, 13, "MRV - Controller", "1.1", "1045409", false};
}

// Every LonMark object of the template with its applications.
int appsOnObjects(const lns::DeviceTemplate &deviceTemplate)
{
    // Adds up the counts instead of checking presence, so a second application on any one object
    // raises the total above 22.
    int count = 0;
    const lns::LonMarkObjects objects = deviceTemplate.Interface().lonmarkObjects();
    for (int i = 1; i <= objects.Count(); ++i)
        count += objects.Item(i).componentApps().Count();
    return count;
}

QStringList templateNames(const lns::System &system)
{
    QStringList names;
    const lns::DeviceTemplates templates = system.TemplateLibrary().deviceTemplates();
    for (int i = 1; i <= templates.Count(); ++i)
        names.append(templates.Item(i).Name());
    return names;
}

// A LonWorks installation whose bin/XIF32BIN is the build's tool, below a
// folder with a blank in its name.
QString lonWorksFolderWithTheTool(const QTemporaryDir &dir)
{
    const QString folder = dir.filePath("Lon Works");
    // mkpath creates "Lon Works" and its bin folder in one call; the link below needs bin to
    // exist.
    QDir().mkpath(folder + "/bin");
    QFile::link(QFileInfo(QStringLiteral(MRV_XIF32BIN_PATH)).absoluteFilePath(), folder + "/bin/XIF32BIN");
    return folder;
}

using RegistrationTest = NetworkTest;

TEST_F(RegistrationTest, RegistersEveryCommandOnTheDemoTemplateAndItsObjects)
{
    lns::System system = openSystem("Demo");
    lns::DeviceTemplate deviceTemplate = demoTemplate(system);
    // Renamed beforehand, so the name check below shows that the template is found by program ID
    // and gets its name back.
    deviceTemplate.setName("Renamed");

    EXPECT_EQ(registerIn(system), statusesWithFailures());

    EXPECT_EQ(deviceTemplate.Name(), "61407300") << "a template found by program ID takes the template name";
    EXPECT_EQ(appsOf(deviceTemplate.componentApps()), QList<AppView>{plugInApp(7)});
    const lns::LonMarkObjects objects = deviceTemplate.Interface().lonmarkObjects();
    for (const char *name : {"BlindsSwitch[0]", "LightSwitch[3]", "BlindController2", "LightActuator[3]"})
        EXPECT_EQ(appsOf(objects.Item(name).componentApps()), QList<AppView>{plugInApp(28)}) << name;
    // These two objects get no application, while the 22 others checked in total each get exactly
    // one.
    EXPECT_EQ(objects.Item("NodeObject").componentApps().Count(), 0);
    EXPECT_EQ(objects.Item("MeteoCentral").componentApps().Count(), 0);
    EXPECT_EQ(appsOnObjects(deviceTemplate), 22);
    EXPECT_EQ(templateNames(system), QStringList{"61407300"}) << "nothing was imported or created";
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());
}

TEST_F(RegistrationTest, ASecondRegisterAddsNothingAndRewritesTheMembers)
{
    lns::System system = openSystem("Demo");
    registerIn(system);
    lns::DeviceTemplate deviceTemplate = demoTemplate(system);
    // Changing every member by hand shows that the second run overwrites them with the plug-in's
    // values instead of adding a copy.
    lns::ComponentApp app = deviceTemplate.componentApps().Item(1);
    app.setDescription("changed");
    app.setVersion("0.9");
    app.setManufacturerID("1");
    app.setStandardCommand(true);
    lns::ComponentApp onObject = deviceTemplate.Interface().lonmarkObjects().Item("BlindsSwitch[1]").componentApps().Item(1);
    onObject.setDescription("changed");

    EXPECT_EQ(registerIn(system), statusesWithFailures());

    EXPECT_EQ(appsOf(deviceTemplate.componentApps()), QList<AppView>{plugInApp(7)});
    EXPECT_EQ(viewOf(onObject), plugInApp(28));
    EXPECT_EQ(appsOnObjects(deviceTemplate), 22);
}

TEST_F(RegistrationTest, AnApplicationWithAnotherCommandOrClassIsNotReused)
{
    struct Case
    {
        const char *name;
        QString progId;
        int classId;
        int commandId;
    };
    // Each case differs from the plug-in's application in one of command, class or program ID.
    const Case cases[] = {
        {"another command", kPlugInProgId, 7, 12},
        {"another class", kPlugInProgId, 28, 13},
        {"another program", "Other.Program", 7, 13},
    };
    lns::System system = openSystem("Demo");
    lns::DeviceTemplate deviceTemplate = demoTemplate(system);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lns::ComponentApps apps = deviceTemplate.componentApps();
        // Removing item 1 until the count is 0 empties the collection, because the indexes shift
        // down after each removal. Each case then starts with only its foreign application.
        while (apps.Count() > 0)
            apps.Remove(1);
        // The foreign application takes kComponentName, so the plug-in's own one must fall back to
        // the numbered name " (1)".
        lns::ComponentApp foreign = apps.Add(kComponentName, c.progId, c.classId);
        foreign.setCommandId(c.commandId);

        registerIn(system);

        ASSERT_EQ(apps.Count(), 2);
        EXPECT_EQ(apps.Item(1).CommandId(), c.commandId) << "the other application is left as it was";
        EXPECT_EQ(viewOf(apps.Item(2)), plugInApp(7, kComponentName + " (1)"));
    }
}

TEST_F(RegistrationTest, AnApplicationLeftWithoutItsCommandIsCompletedNotJoinedByASecond)
{
    // What a run cut off between Add and the command left behind.
    lns::System system = openSystem("Demo");
    lns::DeviceTemplate deviceTemplate = demoTemplate(system);
    // Added with program and class but without a command id. The run must fill in the command on
    // this application, so the counts stay at one.
    deviceTemplate.componentApps().Add(kComponentName, kPlugInProgId, 7);
    lns::ComponentApps onObject = deviceTemplate.Interface().lonmarkObjects().Item("BlindsSwitch[0]").componentApps();
    onObject.Add(kComponentName, kPlugInProgId, 28);

    EXPECT_EQ(registerIn(system), statusesWithFailures());

    EXPECT_EQ(appsOf(deviceTemplate.componentApps()), QList<AppView>{plugInApp(7)});
    EXPECT_EQ(appsOf(onObject), QList<AppView>{plugInApp(28)});
    EXPECT_EQ(appsOnObjects(deviceTemplate), 22);
}

TEST_F(RegistrationTest, ARunCutOffHalfWayLeavesTheNetworkAsItWas)
{
    struct Killed
    {
    };
    lns::System system = openSystem("Demo");
    // The session is built by hand instead of through registerIn, so that its showStatus can abort
    // the run.
    mrv::RegistrationSession session;
    session.objectServer = &server;
    session.system = system;
    int statuses = 0;
    // The program ends while it shows the sixth entry's status.
    session.showStatus = [&statuses](const QString &) {
        // The sixth status call throws, so RegisterComponentApps stops after some entries have
        // been handled. The zero counts below show that the applications added before the throw do
        // not remain.
        if (++statuses == 6)
            throw Killed{};
    };
    EXPECT_THROW(mrv::RegisterComponentApps(session), Killed);
    EXPECT_EQ(demoTemplate(system).componentApps().Count(), 0);
    EXPECT_EQ(appsOnObjects(demoTemplate(system)), 0);

    EXPECT_EQ(registerIn(system), statusesWithFailures()) << "the next Register starts afresh";
    EXPECT_EQ(demoTemplate(system).componentApps().Count(), 1);
    EXPECT_EQ(appsOnObjects(demoTemplate(system)), 22);
}

TEST_F(RegistrationTest, AnObjectTheTemplateLacksFailsOnlyItsEntry)
{
    // Entry 5 names an object the template lacks. Only that entry fails, which leaves 22 - 1 = 21
    // applications on objects.
    gCommandTable()[5].LonMarkObjectName = "NoSuchObject";
    lns::System system = openSystem("Demo");

    EXPECT_EQ(registerIn(system), statusesWithFailures({5}));

    EXPECT_EQ(demoTemplate(system).componentApps().Count(), 1);
    EXPECT_EQ(appsOnObjects(demoTemplate(system)), 21);
}

TEST_F(RegistrationTest, CommandsAtTheServerAndTheSystemLevel)
{
    // RegisterAt 1 places entry 0 at the server and 2 places entry 1 at the system. Entry 2 with 5
    // fails, as the expected statuses show, and the template gets nothing because entry 0 went to
    // the server.
    gCommandTable()[0].RegisterAt = 1;
    gCommandTable()[1].RegisterAt = 2;
    gCommandTable()[2].RegisterAt = 5;
    lns::System system = openSystem("Demo");

    EXPECT_EQ(registerIn(system), statusesWithFailures({2}));

    EXPECT_EQ(appsOf(server.componentApps()), QList<AppView>{plugInApp(7)});
    EXPECT_EQ(appsOf(system.componentApps()), QList<AppView>{plugInApp(28)});
    EXPECT_EQ(demoTemplate(system).componentApps().Count(), 0);
}

TEST_F(RegistrationTest, WithoutAnOpenSystemEveryEntryFails)
{
    // A default-constructed System is not open. Every entry fails, and no message box is shown for
    // it.
    EXPECT_EQ(registerIn(lns::System()), allFailed());
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());
}

TEST_F(RegistrationTest, AStandardCommandIsAskedForWhenTheEntrySaysSo)
{
    gCommandTable()[0].AskDefaultCommand = true;
    lns::System system = openSystem("Demo");
    lns::ComponentApps apps = demoTemplate(system).componentApps();
    // The other program's application holds the standard command before the run. The plug-in's
    // application is added after it, as Item(2).
    lns::ComponentApp other = apps.Add("Another plug-in", "Other.Program", 7);
    other.setStandardCommand(true);

    seams.prompts.answers = {platform::MsgResult::Yes};
    registerIn(system);
    ASSERT_EQ(seams.prompts.boxes.size(), 1);
    const testsupport::RecordedBox &question = seams.prompts.boxes[0];
    // The question is worded with text 900 and names the template.
    EXPECT_EQ(question.text, GetText(900, {"%1", "Configure", "%2", "61407300"}));
    EXPECT_EQ(question.title, ProductTitle());
    EXPECT_EQ(question.icon, platform::MsgIcon::Question);
    EXPECT_EQ(question.buttons, platform::MsgButtons::YesNo);
    EXPECT_TRUE(apps.Item(2).StandardCommand());
    EXPECT_FALSE(other.StandardCommand()) << "the other program gives the standard command up";

    seams.prompts.answers = {platform::MsgResult::No};
    // Answering No on a second run clears the flag that the first run set.
    registerIn(system);
    EXPECT_FALSE(apps.Item(2).StandardCommand());
}

TEST(FreeName, TheFirstNameNotTaken)
{
    // takenUpTo(last) reports the bare name and "61407300 (1)" up to "61407300 (last)" as taken,
    // so FreeName must return the number last + 1, e.g. 4 gives "(5)".
    const auto takenUpTo = [](int last) {
        return [last](const QString &name) {
            if (name == "61407300")
                return true;
            for (int n = 1; n <= last; ++n) {
                if (name == QString("61407300 (%1)").arg(n))
                    return true;
            }
            return false;
        };
    };
    EXPECT_EQ(FreeName("61407300", [](const QString &) { return false; }), "61407300");
    EXPECT_EQ(FreeName("61407300", takenUpTo(0)), "61407300 (1)");
    EXPECT_EQ(FreeName("61407300", takenUpTo(4)), "61407300 (5)");
    int asked = 0;
    // When every name is taken, the predicate is asked 1000 times, for the bare name and the
    // numbers 1 to 999, and "(1000)" is then returned without a check.
    EXPECT_EQ(FreeName("61407300",
                       [&asked](const QString &) {
                           ++asked;
                           return true;
                       }),
              "61407300 (1000)");
    EXPECT_EQ(asked, 1000) << "the name with 1000 is used without asking";
}

// A network without the device's template, its interface folder below a
// path with blanks and quotes.
class TemplateCreationTest : public NetworkTest
{
protected:
    // Writes only the XIF into the "device files" subfolder. The companion file is missing until a
    // test or the tool provides it.
    void SetUp() override
    {
        NetworkTest::SetUp();
        folder = tools.filePath("inter face \"1\"");
        system = bareSystem(folder);
        xif = folder + "/device files/61407300.XIF";
        testsupport::writeFile(xif, fileBytes(shippedXif()));
    }
    // Path of the companion file that lns::companionPathOf derives from the XIF path.
    QString xfb() const { return lns::companionPathOf(xif); }
    QStringList boxTexts() const { return seams.prompts.texts(); }

    QTemporaryDir tools;
    QString folder;
    QString xif;
    lns::System system;
};

TEST_F(TemplateCreationTest, TheToolDerivesTheMissingXfbBeforeTheImport)
{
    setLonWorksPath(lonWorksFolderWithTheTool(tools));
    // An empty template already holds the device's name, so the one created from the XIF must take
    // "61407300 (1)".
    system.TemplateLibrary().deviceTemplates().Add("61407300");

    EXPECT_EQ(registerIn(system), statusesWithFailures());

    // The companion file the tool wrote must have the content that lns::companionContent derives
    // from the XIF bytes and file name.
    EXPECT_EQ(fileBytes(xfb()), lns::companionContent(fileBytes(xif), "61407300.XIF"));
    EXPECT_EQ(templateNames(system), (QStringList{"61407300", "61407300 (1)"}));
    lns::DeviceTemplate created = demoTemplate(system);
    EXPECT_EQ(created.Name(), "61407300 (1)") << "renaming it to a name in use is passed over";
    // The template has 24 objects, of which 22 receive an application, as in the Demo network.
    EXPECT_EQ(created.Interface().lonmarkObjects().Count(), 24);
    EXPECT_EQ(created.componentApps().Count(), 1);
    EXPECT_EQ(appsOnObjects(created), 22);
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(TemplateCreationTest, AnXfbBesideTheXifIsImportedWithoutTheTool)
{
    // The companion file is present before the run, so the tool is not needed. Since the LonWorks
    // path holds no tool, any attempt to start it would show a message box.
    testsupport::writeFile(xfb(), lns::companionContent(fileBytes(xif), "61407300.XIF"));
    setLonWorksPath(tools.filePath("no tool here")); // starting the tool would fail with text 1022

    EXPECT_EQ(registerIn(system), statusesWithFailures());
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(appsOnObjects(demoTemplate(system)), 22);
}

// Lets the user interface have its turn and, from its second turn on, lets
// the slow tool go on.
class GoAfterTwoTurns final : public platform::EventPump
{
public:
    explicit GoAfterTwoTurns(QString goFile)
        : m_goFile(std::move(goFile))
    {
    }
    // Each DoEvents call is one turn. The go file is written only on the second turn, so the
    // waiting tool cannot go on before that.
    void DoEvents() override
    {
        if (++turns == 2)
            testsupport::writeFile(m_goFile, "go");
    }
    int turns = 0;

private:
    QString m_goFile;
};

TEST_F(TemplateCreationTest, TheImportWaitsUntilTheToolHasEnded)
{
    // A tool that writes nothing until the user interface has had two turns.
    const QString lonWorks = tools.filePath("slow");
    const QString go = tools.filePath("go");
    // The script loops until the go file exists, then replaces itself with the real tool, passing
    // on its first two arguments. The single quotes keep paths with blanks intact.
    testsupport::writeFile(lonWorks + "/bin/XIF32BIN",
                           QString("#!/bin/sh\nwhile [ ! -e '%1' ]; do sleep 0.01; done\nexec '%2' \"$1\" \"$2\"\n")
                               .arg(go, QFileInfo(QStringLiteral(MRV_XIF32BIN_PATH)).absoluteFilePath())
                               .toUtf8());
    // Owner read, write and execute, so the script can be started as the tool.
    QFile::setPermissions(lonWorks + "/bin/XIF32BIN", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setLonWorksPath(lonWorks);
    GoAfterTwoTurns pump(go);
    platform::installEventPump(&pump);

    const QStringList statuses = registerIn(system);
    // Puts back the fixture's event pump before the checks, so a failing expectation does not
    // leave the local pump installed.
    platform::installEventPump(&seams.pump);

    EXPECT_EQ(statuses, statusesWithFailures());
    EXPECT_TRUE(boxTexts().isEmpty()) << "the import found the finished .XFB file";
    // The two turns that release the tool plus at least one per status line show that events were
    // pumped while waiting.
    EXPECT_GE(pump.turns, 2 + kCommandTableUsed) << "the user interface had its turns while the tool ran";
    EXPECT_EQ(appsOnObjects(demoTemplate(system)), 22);
}

TEST_F(TemplateCreationTest, AToolThatCannotStartLeadsToThePromptWhoseCancelGivesUp)
{
    struct Case
    {
        const char *name;
        QString lonWorksPath;
    };
    const Case cases[] = {
        {"no tool in the folder", tools.filePath("empty")},
        {"no LonWorks Path", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        seams.prompts.boxes.clear();
        setLonWorksPath(c.lonWorksPath);
        // Ok acknowledges the first box and Cancel answers the prompt for the interface files,
        // which gives up the template for every entry.
        seams.prompts.answers = {platform::MsgResult::Ok, platform::MsgResult::Cancel};

        EXPECT_EQ(registerIn(system), allFailed());

        ASSERT_EQ(seams.prompts.boxes.size(), 2) << "the prompt is not repeated for the later entries";
        const testsupport::RecordedBox &notFound = seams.prompts.boxes[0];
        // chopped(3) drops the "XIF" extension and keeps the dot, so the text names the path
        // without its extension.
        EXPECT_EQ(notFound.text, GetText(1022, {"%1", xif.chopped(3)}));
        EXPECT_EQ(notFound.title, GetText(1023));
        EXPECT_EQ(notFound.icon, platform::MsgIcon::Critical);
        const testsupport::RecordedBox &prompt = seams.prompts.boxes[1];
        // The prompt (text 854) names the device's template name and the interface folder.
        EXPECT_EQ(prompt.text, GetText(854, {"%1", "61407300", "%2", folder}));
        EXPECT_EQ(prompt.title, ProductTitle());
        EXPECT_EQ(prompt.buttons, platform::MsgButtons::OkCancel);
        EXPECT_TRUE(templateNames(system).isEmpty()) << "the empty template is not kept";
        EXPECT_FALSE(QFile::exists(xfb()));
    }
}

// Answers the prompt for the interface files with OK; on the second prompt
// the user has copied them.
class CopyingUser final : public platform::Prompts
{
public:
    CopyingUser(QString from, QString to)
        : m_from(std::move(from))
        , m_to(std::move(to))
    {
    }
    platform::MsgResult messageBox(platform::MsgIcon, const QString &, const QString &text,
                                   platform::MsgButtons) override
    {
        texts.append(text);
        if (texts.size() == 2) {
            testsupport::writeFile(m_to, fileBytes(m_from));
            testsupport::writeFile(lns::companionPathOf(m_to), fileBytes(lns::companionPathOf(m_from)));
        }
        return platform::MsgResult::Ok;
    }
    QStringList texts;

private:
    QString m_from;
    QString m_to;
};

TEST_F(TemplateCreationTest, ThePromptRepeatsUntilTheFilesAreThere)
{
    // With the XIF removed, the run has to prompt the user for the interface files.
    QFile::remove(xif);
    CopyingUser user(shippedXif(), folder + "/copied/61407300.XIF");
    platform::installPrompts(&user);

    EXPECT_EQ(registerIn(system), statusesWithFailures());
    platform::installPrompts(&seams.prompts);

    // Two prompts with the same text: one before the copy and one on which the copy happens.
    EXPECT_EQ(user.texts, QStringList(2, GetText(854, {"%1", "61407300", "%2", folder})));
    EXPECT_EQ(appsOnObjects(demoTemplate(system)), 22);
}

TEST_F(TemplateCreationTest, AFailedImportIsShownOnceAndItsTemplateServesTheOtherEntries)
{
    // A companion file with invalid content makes the import fail.
    testsupport::writeFile(xfb(), "not a companion file");

    // Entries 1 to the last fail and only entry 0 succeeds. Its application is added at the one
    // template, which got no objects from the failed import.
    EXPECT_EQ(registerIn(system), statusesWithFailures([] {
                  QList<int> objects;
                  for (int i = 1; i < kCommandTableUsed; ++i)
                      objects.append(i);
                  return objects;
              }()));

    ASSERT_EQ(seams.prompts.boxes.size(), 2);
    // The first box starts with text 1021 naming the XIF, and then gives the reason the import
    // failed.
    EXPECT_THAT(seams.prompts.boxes[0].text.toStdString(),
                ::testing::StartsWith(GetText(1021, {"%1", xif}).toStdString()));
    EXPECT_THAT(seams.prompts.boxes[0].text.toStdString(), ::testing::HasSubstr("not a companion file of this program"));
    EXPECT_EQ(seams.prompts.boxes[0].title, ProductTitle());
    EXPECT_EQ(seams.prompts.boxes[1].text, GetText(854, {"%1", "61407300", "%2", folder}));
    EXPECT_EQ(templateNames(system), QStringList{"61407300"}) << "one template, not one per entry";
    EXPECT_EQ(system.TemplateLibrary().deviceTemplates().Item(1).componentApps().Count(), 1);
}

} // namespace
