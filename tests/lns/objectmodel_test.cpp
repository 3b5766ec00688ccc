/*
 * Exercises the lns object model against the demo network database that the DemoNetworkTest
 * fixture opens. It covers lookups in one-based collections, parent chains from objects up to
 * subsystems, the open and closed states of server, network and system, and what a second or third
 * ObjectServer on the same database reads back. Later tests turn database failures into lns::Error
 * numbers: a disk that refuses writes gives kNotWritable, and a lock held by another connection
 * gives kDatabaseBusy. A failed transaction must leave nothing behind and keep the server usable,
 * and busy waits are counted per user action begun with beginUserAction.
 */
#include "lnsfixture.h"

#include "lns/busydatabase.h"
#include "lns/context.h"
#include "connectionhooks.h"

#include <gmock/gmock.h>

#include <functional>

#include <QElapsedTimer>
#include <QFileInfo>

using ::testing::HasSubstr;

namespace {

std::string str(const QString &text)
{
    return text.toStdString();
}

// One lookup that must throw: a label for the failure output, the call made on the fixture, and
// text the error message must contain.
struct FailingLookup
{
    const char *name;
    std::function<void(const DemoNetworkTest &)> call;
    const char *expected;
};

} // namespace

class LookupTest : public DemoNetworkTest
{
};

TEST_F(LookupTest, CollectionsCountFromOneAndFindNamesExactly)
{
    const lns::LonMarkObjects objects = device().Interface().lonmarkObjects();
    // Positions run from 1 to Count, so with 24 objects Item(24) is the last one, and 0 or 25
    // throw in the next test.
    ASSERT_EQ(objects.Count(), 24);
    EXPECT_EQ(objects.Item(1).Name(), "NodeObject");
    EXPECT_EQ(objects.Item(24).Name(), "LightController1");
    EXPECT_EQ(objects.IndexedItem(6).Name(), "BlindsSwitch[0]");
    // Index() is one less than the position (position 18 gives 17 further down), so
    // "BlindsSwitch[2]" sits at position 8.
    EXPECT_EQ(objects.Item("BlindsSwitch[2]").Index(), 7);
    EXPECT_EQ(device().Interface().NetworkVariables().Item(43).Name(), "nviService") << "item = device NV index + 1";
    EXPECT_EQ(server.Networks().Item(1).Name(), "Demo");
}

TEST_F(LookupTest, FailingLookupsThrowNamingWhatIsMissing)
{
    // Names compare exactly, so "blindsswitch[2]" misses "BlindsSwitch[2]". From object 1, four
    // Parent() steps lead through objects, interface and device to the device collection. A null
    // LonMarkObject and the Parent() of a template's interface also throw.
    const FailingLookup cases[] = {
        {"position 0", [](const DemoNetworkTest &t) { t.object(0); }, "position 0"},
        {"position past the end", [](const DemoNetworkTest &t) { t.object(25); }, "position 25"},
        {"name in another letter case",
         [](const DemoNetworkTest &t) { t.object(1).Parent().Item(QStringLiteral("blindsswitch[2]")); },
         "\"blindsswitch[2]\""},
        {"unknown device", [](const DemoNetworkTest &t) { t.object(1).Parent().Parent().Parent().Parent().Item(QStringLiteral("MRV 2")); },
         "\"MRV 2\""},
        {"unknown network", [](const DemoNetworkTest &t) { t.server.Networks().Item(QStringLiteral("demo")); }, "\"demo\""},
        {"unknown property",
         [](const DemoNetworkTest &t) { t.object(19).ConfigProperties().Item(QStringLiteral("Nothing")); },
         "\"Nothing\""},
        {"absent record", [](const DemoNetworkTest &t) { t.object(19).Extensions().Item(QStringLiteral("TARVIN_Matrix")); },
         "\"TARVIN_Matrix\""},
        {"null object", [](const DemoNetworkTest &) { lns::LonMarkObject().Name(); }, "never set"},
        {"interface of a template has no device",
         [](const DemoNetworkTest &t) { t.system.TemplateLibrary().deviceTemplates().Item(1).Interface().Parent(); },
         "device template"},
    };
    // The message is checked, not only the throw, so each error has to name what was missing.
    for (const FailingLookup &lookup : cases)
        EXPECT_THAT(str(errorOf([&] { lookup.call(*this); })), HasSubstr(lookup.expected)) << lookup.name;
}

TEST_F(LookupTest, ParentChainLeadsFromAnObjectToItsSubsystem)
{
    const lns::LonMarkObject controller = object(21);
    ASSERT_EQ(controller.Name(), "BlindController2");
    // Three steps up lead to the object collection, the interface, then the owning device; ==
    // tests that it is the fixture's device.
    const lns::AppDevice owner = controller.Parent().Parent().Parent();
    EXPECT_TRUE(owner == device());
    EXPECT_EQ(owner.ClassId(), 7);
    // Two more steps lead to the device collection and the subsystem holding it, whose Path at the
    // top level is its bare name.
    const lns::Subsystem subsystem = owner.Parent().Parent();
    EXPECT_EQ(subsystem.Path(), "Subsystem 1");
    EXPECT_TRUE(owner.Subsystems().Item(1) == subsystem);

    const lns::LonMarkObject central = controller.Parent().Item(18);
    EXPECT_EQ(central.ProfileNumber(), 20014);
    EXPECT_EQ(central.Index(), 17);
    EXPECT_EQ(central.NetworkVariables().Item(11).Name(), "nviService");

    // Worked number: device NV index 6 is Item(4 + 1 + 2) = Item(7), because items count from one.
    const lns::NetworkVariable feedback = device().Interface().NetworkVariables().Item(4 + 1 + 2);
    ASSERT_EQ(feedback.Name(), "nviSwitchFb_3");
    // A property collection can belong to more than one kind of owner, so Parent() yields a
    // std::variant; here it must hold this very variable.
    const auto holder = feedback.ConfigProperties().Parent();
    ASSERT_TRUE(std::holds_alternative<lns::NetworkVariable>(holder));
    EXPECT_TRUE(std::get<lns::NetworkVariable>(holder) == feedback);
}

TEST_F(LookupTest, NestedSubsystemsHaveTheirPath)
{
    lns::Subsystem floor = system.Subsystems().Item(1).Subsystems().Add("Floor 2");
    lns::Subsystem room = floor.Subsystems().Add("Room 7");
    // Path joins the names from the top subsystem down, separated by '/'.
    EXPECT_EQ(room.Path(), "Subsystem 1/Floor 2/Room 7");
    // A second "Floor 2" under the same parent is refused. "Subsystem 1" still holds Floor 2 and
    // the demo device, so it cannot be removed.
    EXPECT_THAT(str(errorOf([&] { system.Subsystems().Item(1).Subsystems().Add("Floor 2"); })), HasSubstr("already"));
    EXPECT_THAT(str(errorOf([&] { system.Subsystems().Remove("Subsystem 1"); })), HasSubstr("still holds"));
}

TEST_F(LookupTest, ClosedServerNetworkOrSystemRefusesItsObjects)
{
    const lns::LonMarkObject switchObject = object(2);
    // A handle taken while the system was open keeps working after Open without being fetched
    // again; it only fails while the system is closed.
    system.Close();
    EXPECT_THAT(str(errorOf([&] { switchObject.Name(); })), HasSubstr("system \"Demo\" is not open"));
    EXPECT_THAT(str(errorOf([&] { system.Subsystems(); })), HasSubstr("is not open"));
    system.Open();
    EXPECT_EQ(switchObject.Name(), "LightSwitch[0]");

    // Closing a level closes the levels below it. Each error names the highest closed level: with
    // the server closed, even an object reports the server.
    network.Close();
    EXPECT_FALSE(system.IsOpen()) << "closing a network closes its system";
    EXPECT_EQ(network.Name(), "Demo") << "a closed network still has a name";
    EXPECT_THAT(str(errorOf([&] { network.Systems(); })), HasSubstr("network \"Demo\" is not open"));

    server.Close();
    EXPECT_THAT(str(errorOf([&] { switchObject.Name(); })), HasSubstr("Object Server is not open"));
    EXPECT_THAT(str(errorOf([&] { server.Networks(); })), HasSubstr("Object Server is not open"));
}

TEST_F(LookupTest, ServerSettingsApplyOnlyWhileClosed)
{
    // setRemote is refused while the server is open, but setConnectionInterface is accepted at
    // once.
    EXPECT_THAT(str(errorOf([&] { server.setRemote(true); })), HasSubstr("open"));
    server.setConnectionInterface(server.NetworkInterfaces().Item("LON1"));
    EXPECT_EQ(server.ConnectionInterface().Name(), "LON1");
    server.Close();
    // Settings made while the server is closed take effect on the next Open and read back after
    // it.
    server.setRemote(true);
    server.setConnectionFlags(0x10);
    server.Open();
    EXPECT_TRUE(server.Remote());
    EXPECT_EQ(server.ConnectionFlags(), 0x10);
    // Only interfaces the server lists can be found, and "LON2" is not one of them.
    EXPECT_THAT(str(errorOf([&] { server.NetworkInterfaces().Item("LON2"); })), HasSubstr("\"LON2\""));
}

TEST_F(LookupTest, NetworkMarkedUnreachableCannotBeOpened)
{
    network.Close();
    // With the network closed and marked, Open refuses it.
    network.setFailsToOpen(true);
    EXPECT_THAT(str(errorOf([&] { network.Open(); })), HasSubstr("cannot be opened"));
    // After the server reopens, the network is fetched again by name, so the mark seen is the one
    // read from storage.
    server.Close();
    server.Open();
    lns::Network again = server.Networks().Item("Demo");
    EXPECT_TRUE(again.failsToOpen()) << "the mark is kept in the database";
    again.setFailsToOpen(false);
    again.Open();
    EXPECT_TRUE(again.IsOpen());
}

class PersistenceTest : public DemoNetworkTest
{
protected:
    // A second server on the same database, with the demo network open.
    static lns::System openDemo(lns::ObjectServer &other)
    {
        // Each level refuses access while the level above it is closed, so the server, network
        // "Demo" and its first system are opened in that order.
        other.Open();
        lns::Network net = other.Networks().Item("Demo");
        net.Open();
        lns::System sys = net.Systems().Item(1);
        sys.Open();
        return sys;
    }
};

TEST_F(PersistenceTest, ChangesReachASecondServerAndSurviveReopening)
{
    system.setInterfaceFilePath("/srv/lonworks/import");
    lns::ComponentApp app = object(19).componentApps().Add("Tool", "Vendor.Tool", 28);
    app.setCommandId(13);
    app.setDescription("Configure");
    app.setStandardCommand(true);
    const int handle = device().Handle();
    device().setName("MRV renamed");

    // A separate server on the same database sees the changes while the first server is still
    // open.
    lns::ObjectServer second;
    const lns::System seen = openDemo(second);
    EXPECT_EQ(seen.InterfaceFilePath(), "/srv/lonworks/import");
    // The device is found under its new name, with the handle it had before the rename.
    const lns::AppDevice renamed = seen.Subsystems().Item(1).AppDevices().Item("MRV renamed");
    EXPECT_EQ(renamed.Handle(), handle);
    const lns::ComponentApp seenApp = renamed.Interface().lonmarkObjects().Item(19).componentApps().Item("Tool");
    EXPECT_EQ(seenApp.ProgId(), "Vendor.Tool");
    EXPECT_EQ(seenApp.ObjectClassId(), 28);
    EXPECT_EQ(seenApp.CommandId(), 13);
    EXPECT_EQ(seenApp.Description(), "Configure");
    EXPECT_TRUE(seenApp.StandardCommand());

    // Closing both servers and opening a third shows that the data outlasts every connection.
    server.Close();
    second.Close();
    lns::ObjectServer third;
    EXPECT_EQ(openDemo(third).Subsystems().Item(1).AppDevices().Item(1).Handle(), handle);
}

TEST_F(PersistenceTest, ExtensionRecordsKeepTheirOrderAndValuesExactly)
{
    struct Record
    {
        QString name, value1, value2, value3;
    };
    // The values hold backslashes, tabs, a CR LF pair, quotes, a "%1" placeholder, leading and
    // trailing blanks, non-ASCII letters and the euro sign, and each must come back unchanged. Two
    // names differ only in letter case, and both records are kept.
    const QList<Record> records = {
        {"TARVIN_Matrix_1", "9FF3A1050A060400\\22003\\Blind\\1\\1.0\\", "In0\\1\\2\\0\\1\\", "Out0\\1\\2\\0\\255\\0\\1\\"},
        {"TARVIN_Matrix", "9FF3A1050A060400\\22003\\Blind\\1\\1.0\\", "", ""},
        {"tarvin_matrix", "  blanks kept  ", "\\\\server\\share\\", "tab\there"},
        {"Ümlaut", "äöü ß €", "line\r\nbreak", "'quotes' \"and\" %1"},
    };
    lns::Extensions extensions = object(20).Extensions();
    for (const Record &record : records) {
        lns::ExtensionRecord added = extensions.Add(record.name);
        added.setValue1(record.value1);
        added.setValue2(record.value2);
        added.setValue3(record.value3);
    }
    // A duplicate is refused only when the name matches exactly, as this one does.
    EXPECT_THAT(str(errorOf([&] { extensions.Add("TARVIN_Matrix"); })), HasSubstr("already"));

    lns::ObjectServer second;
    const lns::Extensions seen =
        openDemo(second).Subsystems().Item(1).AppDevices().Item(1).Interface().lonmarkObjects().Item(20).Extensions();
    // The second server reads the records in the order the loop added them.
    ASSERT_EQ(seen.Count(), records.size());
    for (int i = 0; i < records.size(); ++i) {
        const lns::ExtensionRecord record = seen.Item(i + 1);
        EXPECT_EQ(record.Name(), records[i].name);
        EXPECT_EQ(record.Value1(), records[i].value1) << i;
        EXPECT_EQ(record.Value2(), records[i].value2) << i;
        EXPECT_EQ(record.Value3(), records[i].value3) << i;
    }
    EXPECT_EQ(seen.Item("TARVIN_Matrix").Value1(), records[1].value1) << "names compare exactly";

    // Removing record 2 shifts the later ones down: "tarvin_matrix" moves from position 3 to 2,
    // and a re-added record goes to position 4 with empty values.
    extensions.Remove("TARVIN_Matrix");
    ASSERT_EQ(extensions.Count(), 3);
    EXPECT_EQ(extensions.Item(2).Name(), "tarvin_matrix") << "the others keep their order";
    EXPECT_EQ(extensions.Add("TARVIN_Matrix").Value1(), "") << "a new record is empty and goes last";
    EXPECT_EQ(extensions.Item(4).Name(), "TARVIN_Matrix");
}

TEST_F(PersistenceTest, ComponentApplicationsLiveOnEveryLevel)
{
    lns::DeviceTemplate deviceTemplate = system.TemplateLibrary().deviceTemplates().Item(1);
    // Five owners each get the same two applications: the server, the system, a device template,
    // one of that template's objects and one of the demo device's objects. This shows that their
    // lists are separate.
    const QList<lns::ComponentApps> levels = {
        server.componentApps(), system.componentApps(), deviceTemplate.componentApps(),
        deviceTemplate.Interface().lonmarkObjects().Item("BlindsSwitch[0]").componentApps(),
        object(6).componentApps()};
    for (lns::ComponentApps apps : levels) {
        apps.Add("First", "A.B", 7);
        lns::ComponentApp second = apps.Add("Second", "A.B", 28);
        second.setVersion("1.1");
        second.setManufacturerID("1045409");
        // A duplicate name is refused even when it comes with a different program ID.
        EXPECT_THAT(str(errorOf([&] { apps.Add("First", "C.D", 7); })), HasSubstr("already"));
    }
    for (lns::ComponentApps apps : levels) {
        ASSERT_EQ(apps.Count(), 2);
        EXPECT_EQ(apps.Item(2).Version(), "1.1");
        EXPECT_EQ(apps.Item("Second").ManufacturerID(), "1045409");
        // Removing position 1 leaves "Second" as the only item, now at position 1.
        apps.Remove(1);
        EXPECT_EQ(apps.IndexedItem(1).Name(), "Second");
    }
    EXPECT_EQ(deviceTemplate.Interface().lonmarkObjects().Item("BlindsSwitch[1]").componentApps().Count(), 0)
        << "each object has its own applications";
}

TEST_F(PersistenceTest, ItemByProgramIdFindsTheFirstTemplateWithExactlyThatId)
{
    lns::DeviceTemplates templates = system.TemplateLibrary().deviceTemplates();
    // The lookup walks the templates in order and returns the first whose program ID matches
    // exactly.
    lns::DeviceTemplate first = templates.ItemByProgramId("9FF3A1050A060400");
    EXPECT_EQ(first.Name(), "61407300");
    EXPECT_EQ(first.ProgramId(), "9FF3A1050A060400");

    // The copy has the same program ID only after the interface file is imported; the lookup still
    // returns the older template because it comes first.
    lns::DeviceTemplate copy = templates.Add("61407300 (1)");
    EXPECT_EQ(copy.ProgramId(), "") << "a new template has no program ID";
    copy.ImportInterfaceFile(system.InterfaceFilePath() + "/61407300.XIF");
    EXPECT_TRUE(templates.ItemByProgramId("9FF3A1050A060400") == first);

    // Program IDs compare with letter case, so the lower-case form is not found, and an empty ID
    // is refused outright. A template that devices were made from cannot be removed, while the
    // unused copy can.
    EXPECT_THAT(str(errorOf([&] { templates.ItemByProgramId("9ff3a1050a060400"); })), HasSubstr("9ff3a1050a060400"));
    EXPECT_THAT(str(errorOf([&] { templates.ItemByProgramId(""); })), HasSubstr("program ID"));
    EXPECT_THAT(str(errorOf([&] { templates.Remove("61407300"); })), HasSubstr("Devices were made"));
    templates.Remove("61407300 (1)");
    EXPECT_EQ(templates.Count(), 1);
}

TEST_F(PersistenceTest, ANewDeviceGetsACopyOfTheTemplateInterfaceWithDefaults)
{
    lns::DeviceTemplate deviceTemplate = system.TemplateLibrary().deviceTemplates().Item(1);
    lns::AppDevices devices = system.Subsystems().Item(1).AppDevices();
    // The new device is built from the template. It gets its own handle, a link back to the
    // template, and an interface that is not the demo device's but has the same 24 objects and 62
    // variables.
    lns::AppDevice added = devices.Add("MRV 2", deviceTemplate);
    EXPECT_NE(added.Handle(), device().Handle());
    EXPECT_TRUE(added.deviceTemplate() == deviceTemplate);
    EXPECT_THAT(str(errorOf([&] { devices.Add("MRV 2", deviceTemplate); })), HasSubstr("already"));

    const lns::Interface fresh = added.Interface();
    EXPECT_FALSE(fresh == device().Interface());
    EXPECT_EQ(fresh.lonmarkObjects().Count(), 24);
    EXPECT_EQ(fresh.NetworkVariables().Count(), 62);
    const lns::ConfigProperty shade = fresh.lonmarkObjects().Item(19).ConfigProperties().Item("AnnualShade");
    // Properties start at the template default: twelve elements, each with the 24-digit pattern
    // shown.
    EXPECT_EQ(shade.databaseValue(), QString("0003FFFFFFFFFFFFFFFFFC00").repeated(12));
    // Extension records are not copied, so the new interface starts with none.
    EXPECT_EQ(fresh.lonmarkObjects().Item(1).Extensions().Count(), 0);

    devices.Remove("MRV 2");
    EXPECT_EQ(devices.Count(), 1);
    // A handle to a removed device fails on any read and says the device no longer exists.
    EXPECT_THAT(str(errorOf([&] { added.Name(); })), HasSubstr("no longer exists"));
}

TEST(StatementError, ADatabaseThatCannotTakeTheWriteHasItsOwnNumber)
{
    const struct
    {
        const char *code;
        qint32 number;
    } cases[] = {
        {"8", lns::Error::kNotWritable},    // attempt to write a readonly database
        {"1032", lns::Error::kNotWritable}, // read-only: the file was moved
        {"13", lns::Error::kNotWritable},   // database or disk is full
        {"778", lns::Error::kNotWritable},  // a write failed: a size limit, a failing disk
        {"266", lns::Error::kFailure},      // a read failed
        {"19", lns::Error::kFailure},       // a constraint
        {"5", lns::kDatabaseBusy},          // another connection holds the lock
        {"517", lns::kDatabaseBusy},        // busy, its snapshot out of date
        {"6", lns::kDatabaseBusy},          // a table locked
        {"", lns::Error::kFailure},
    };
    // The native error code text of the QSqlError chooses the number. Read-only, full-disk and
    // write-failure codes give kNotWritable, lock codes give kDatabaseBusy, and anything else,
    // including an empty code, gives kFailure; every message carries the same prefix.
    for (const auto &c : cases) {
        const lns::Error error =
            lns::detail::statementError(QSqlError(QStringLiteral("driver"), QStringLiteral("database"),
                                                  QSqlError::StatementError, QString::fromLatin1(c.code)));
        EXPECT_EQ(error.number(), c.number) << c.code;
        EXPECT_THAT(str(error.message()), HasSubstr("Network database error")) << c.code;
    }
}

TEST_F(LookupTest, AWriteTheDiskRefusesIsReportedAsTheDatabaseNotWritable)
{
    // With a file size limit of 0 the database file cannot grow, so the insert must fail and be
    // reported as kNotWritable rather than as a general failure.
    testsupport::FileSizeLimit noRoom(0);
    try {
        system.Extensions().Add(QStringLiteral("Refused"));
        ADD_FAILURE() << "the write went through";
    } catch (const lns::Error &error) {
        EXPECT_EQ(error.number(), lns::Error::kNotWritable) << str(error.message());
    }
}

TEST_F(LookupTest, AWriteAnotherProgramHoldsOffIsReportedAsBusyAndKeepsNothing)
{
    lns::ObjectServer other; // a second connection, as another program has
    other.Open();
    const int before = system.Extensions().Count();
    // A zero busy timeout makes a blocked statement fail at once instead of waiting for the other
    // connection.
    lns::setBusyTimeout(system, 0);
    // The other server's transaction has written, so it holds the database until the lambda
    // returns; the system's write made inside it must fail as busy.
    other.inOneTransaction([&] {
        other.Networks().Add(QStringLiteral("Held"));
        try {
            system.Extensions().Add(QStringLiteral("Refused"));
            ADD_FAILURE() << "the write went through";
        } catch (const lns::Error &error) {
            EXPECT_EQ(error.number(), lns::kDatabaseBusy) << str(error.message());
        }
    });
    // The refused write left nothing behind, and once the other transaction ends the same kind of
    // write goes through.
    EXPECT_EQ(system.Extensions().Count(), before);
    system.Extensions().Add(QStringLiteral("Later"));
    EXPECT_EQ(system.Extensions().Count(), before + 1) << "the lock given back, the write goes through";
}

// The number of the lns::Error the call throws; 0 when it throws none.
qint32 errorNumberOf(const std::function<void()> &call)
{
    // Only lns::Error is caught; any other exception passes on to the test.
    try {
        call();
    } catch (const lns::Error &error) {
        return error.number();
    }
    return 0;
}

// Each statement waiting out the whole wait again would keep the user's
// window locked for a wait per statement: once the database was found held,
// the calls after it fail at once until one finds it free, and then it is
// waited for as before.
TEST_F(LookupTest, ADatabaseFoundHeldIsNotWaitedForAgainUntilItIsFree)
{
    const int before = system.Extensions().Count();
    lns::setBusyTimeout(system, 0);
    {
        // The other program's exclusive hold blocks reads too: with a zero timeout even Count()
        // fails as busy.
        testsupport::OtherProgramHoldsDatabase other(QStringLiteral("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(other.held);
        EXPECT_EQ(errorNumberOf([&] { system.Extensions().Count(); }), lns::kDatabaseBusy);
        // Worked number: any later call that waited out the 120 s timeout would take at least 120
        // s, well over the 60 s bound checked below.
        lns::setBusyTimeout(system, 120 * 1000); // a wait long enough to see
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(errorNumberOf([&] { device().Name(); }), lns::kDatabaseBusy);
        EXPECT_EQ(errorNumberOf([&] { system.Extensions().Add(QStringLiteral("Refused")); }), lns::kDatabaseBusy);
        EXPECT_LT(clock.elapsed(), 60 * 1000) << "the calls waited for the other program again";
    }
    // With the holder gone out of scope the database is free, and a read and a write both succeed
    // without beginUserAction.
    EXPECT_EQ(device().Name(), QStringLiteral("MRV 1"));
    system.Extensions().Add(QStringLiteral("Later"));
    EXPECT_EQ(system.Extensions().Count(), before + 1);
}

// The calls of one action of the user fail at once after the first found
// the database held; the user's next action waits its own wait again, once.
// The other program lets go during that wait, and the action goes through.
TEST_F(LookupTest, EachActionOfTheUserWaitsForAHeldDatabaseOnce)
{
    lns::setBusyTimeout(system, 1000);
    auto other = std::make_unique<testsupport::OtherProgramHoldsDatabase>(QStringLiteral("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(other->held);
    bool otherLetsGo = false;
    // The hook releases the other program's hold only after otherLetsGo is set, so until then each
    // 1 s wait runs out.
    testsupport::WaitForHeldDatabase waiting(system, [&] {
        if (otherLetsGo)
            other.reset();
    });

    EXPECT_EQ(errorNumberOf([&] { system.Extensions().Count(); }), lns::kDatabaseBusy);
    // The first call of the action waited once and failed; the next call of the same action fails
    // without waiting, so the count stays at 1.
    EXPECT_EQ(waiting.waits(), 1);
    EXPECT_EQ(errorNumberOf([&] { device().Name(); }), lns::kDatabaseBusy);
    EXPECT_EQ(waiting.waits(), 1) << "a later call of the same action waited again";

    // A new user action may wait once more: during that wait the hook releases the hold, the read
    // succeeds and the count reaches 2.
    server.beginUserAction();
    otherLetsGo = true;
    QString name;
    EXPECT_EQ(errorNumberOf([&] { name = device().Name(); }), 0) << "the next action did not wait for the database";
    EXPECT_EQ(name, QStringLiteral("MRV 1"));
    EXPECT_EQ(waiting.waits(), 2);

    // With the database free no wait starts, so the count stays at 2.
    server.beginUserAction(); // with the database free: nothing to wait for
    EXPECT_EQ(device().Name(), QStringLiteral("MRV 1"));
    EXPECT_EQ(waiting.waits(), 2);
}

// A transaction whose commit the disk refuses half-way: the server reads on
// as before it, and writes again once there is room.
TEST_F(LookupTest, ACommitCutOffByASizeLimitLeavesTheServerWorking)
{
    const QString database = dataDir.filePath(QStringLiteral("lns/network-database.sqlite"));
    const int before = system.Extensions().Count();
    // Worked number: 100 records of 4000 characters add about 400,000 characters, far more than a
    // file held at its current size can take.
    const auto growTheDatabase = [&] {
        for (int i = 0; i < 100; ++i)
            system.Extensions().Add(QStringLiteral("Grown %1").arg(i)).setValue1(QString(4000, QLatin1Char('x')));
    };
    {
        // The limit is the file's present size, so reads go on but the commit cannot grow the
        // file.
        testsupport::FileSizeLimit full(QFileInfo(database).size());
        try {
            server.inOneTransaction(growTheDatabase);
            ADD_FAILURE() << "the write went through";
        } catch (const lns::Error &error) {
            EXPECT_EQ(error.number(), lns::Error::kNotWritable) << str(error.message());
        }
        // None of the transaction shows afterwards, and reads still work under the limit.
        EXPECT_EQ(system.Extensions().Count(), before);
        EXPECT_EQ(device().Name(), QStringLiteral("MRV 1"));
    }
    // The limit ends with the block, and a single write succeeds again.
    system.Extensions().Add(QStringLiteral("Later"));
    EXPECT_EQ(system.Extensions().Count(), before + 1);
}

// A rollback that does not come about would leave the connection inside the
// failed transaction: what it wrote would still show, every other program
// would find the database locked, and no transaction could begin again. The
// server opens its connection again instead.
TEST_F(LookupTest, ARollbackThatFailsLeavesNothingOfTheTransactionAndTheServerWorking)
{
    const int before = system.Extensions().Count();
    {
        // The throw inside the transaction makes the server roll back, and this hook refuses that
        // rollback; refused() confirms that the refusal took place.
        testsupport::RefusedRollback refused(system);
        EXPECT_THROW(server.inOneTransaction([&] {
            system.Extensions().Add(QStringLiteral("Dropped"));
            throw lns::Error(QStringLiteral("a later step failed"));
        }),
                     lns::Error);
        ASSERT_TRUE(refused.refused());
    }
    // Neither the added record nor a lock outlasts the refused rollback.
    EXPECT_EQ(system.Extensions().Count(), before) << "nothing of the failed transaction shows";

    lns::ObjectServer other; // another program, which does not wait
    other.Open();
    // The other server does not wait, so any lock left behind would make its write fail at once.
    lns::setBusyTimeout(other.Networks(), 0);
    EXPECT_NO_THROW(other.Networks().Add(QStringLiteral("Other"))) << "the database is not left locked";

    system.Extensions().Add(QStringLiteral("Later"));
    EXPECT_EQ(system.Extensions().Count(), before + 1);
    // The two networks are "Demo" and "Other", the one the second server added, read here through
    // the first server.
    EXPECT_EQ(server.Networks().Count(), 2);
}

// A caller that passes over a refused write inside a transaction does not
// get the rest of it committed: the transaction fails whole, as the
// database not writable, and nothing of it lands.
TEST_F(LookupTest, ATransactionWhoseWriteTheDiskRefusedLandsNotAtAll)
{
    try {
        testsupport::FileSizeLimit noRoom(0);
        // Under the size limit of 0, each Add inside the transaction is refused.
        server.inOneTransaction([&] {
            // Each refusal passed over, as a send passes over a value the
            // device refused.
            for (const QString &name : {QStringLiteral("First"), QStringLiteral("Second")}) {
                try {
                    system.Extensions().Add(name);
                } catch (const lns::Error &) {
                }
            }
        });
        // The body swallowed every refusal and returned normally, yet inOneTransaction must still
        // throw kNotWritable.
        ADD_FAILURE() << "the transaction went through";
    } catch (const lns::Error &error) {
        EXPECT_EQ(error.number(), lns::Error::kNotWritable) << str(error.message());
    }
    // Neither refused record may appear anywhere in the list.
    const lns::Extensions extensions = system.Extensions();
    for (int i = 1; i <= extensions.Count(); ++i)
        EXPECT_FALSE(extensions.Item(i).Name() == QStringLiteral("First") || extensions.Item(i).Name() == QStringLiteral("Second"));
    // Once the limit is gone, writes land again.
    system.Extensions().Add(QStringLiteral("Later"));
    EXPECT_EQ(system.Extensions().Item(QStringLiteral("Later")).Name(), QStringLiteral("Later"));
}
