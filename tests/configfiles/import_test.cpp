/*
 * Tests that import a configuration file exported from the demo device into the second device
 * "Hall" and check what the import leaves in the device, the network database and the system's
 * records. ConfigImportTest's SetUp fills the demo device with a pattern, exports it and keeps the
 * file's lines, so each test starts from a good file and may damage a copy of it. Three
 * parameterised suites cover files refused as a whole, a damaged part passed over while the rest
 * is restored, and controller descriptions that are not taken. The other tests cover failed device
 * writes, a database another program holds, a full disk, a repeated object block, a cancelled
 * dialog and a file chosen without an extension.
 */
#include "configfilesfixture.h"

#include "configfiles/configfile.h"
#include "connectionhooks.h"
#include "lns/busydatabase.h"
#include "platform/datadir.h"
#include "seededdata.h"
#include "texts/textservice.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>
#include <string_view>

using namespace mrv;

namespace {

// The last status text of an import that succeeded; failing tests check both that the last status
// differs and that this text never appeared at all.
const QString kSuccess = QStringLiteral("Import configuration success");

// Scans forward from `from` and returns the index of the first line that starts with the prefix,
// or -1 when none does, including when `from` is at or past the end.
qsizetype lineOf(const QStringList &lines, const QString &prefix, qsizetype from = 0)
{
    for (qsizetype i = from; i < lines.size(); ++i) {
        if (lines[i].startsWith(prefix))
            return i;
    }
    return -1;
}

// Reads the value the network database holds for the named property, not the value read from the
// device.
QString propertyValue(const lns::LonMarkObject &object, const QString &name)
{
    return object.ConfigProperties().Item(name).databaseValue();
}

} // namespace

class ConfigImportTest : public ConfigFilesTest
{
public:
    // Base SetUp runs first so the network and the scripted seams exist. Seed 1 makes the demo
    // device's values differ from Hall's, so an import has something to change. Clearing the boxes
    // and status texts after the export means lastBox() and statusTexts.last() report only what
    // the test's own import said.
    void SetUp() override
    {
        ConfigFilesTest::SetUp();
        fillWithPattern(office, 1);
        exported = filePath(QStringLiteral("office.tdc"));
        exportDevice(office, exported);
        lines = readLines(exported);
        seams.prompts.boxes.clear();
        window.statusTexts.clear();
    }

    // Works on a copy, so `lines` stays the good file for every case. Every call writes to the
    // same damaged.tdc, so a second call replaces the first file.
    QString damaged(const std::function<void(QStringList &)> &damage)
    {
        QStringList copy = lines;
        damage(copy);
        const QString path = filePath(QStringLiteral("damaged.tdc"));
        writeLines(path, copy);
        return path;
    }

    QString exported;
    QStringList lines;
};

TEST_F(ConfigImportTest, SecondDeviceReadsTheSameValuesAndDescriptions)
{
    const DescriptionRecord d = description(QStringLiteral("Office blinds"));
    recordOnSystem(1, d);
    recordOnObject(object(office, kBlindController0), d.key);
    exportDevice(office, exported);
    // Only the device's own values are kept here; the import must leave them as they were, while
    // the objects' values change.
    const QStringList hallDevice = snapshot(hall).filter(QStringLiteral("device."));
    // Without this difference, the equality after the import would prove nothing.
    ASSERT_NE(restorableValues(hall), restorableValues(office));

    importInto(hall, exported);

    EXPECT_EQ(restorableValues(hall), restorableValues(office));
    EXPECT_EQ(snapshot(hall).filter(QStringLiteral("device.")), hallDevice); // the device's own stay
    EXPECT_EQ(object(hall, kBlindController0).Extensions().Item(QStringLiteral("TARVIN_Matrix")).Value1(), d.key);
    // The key in the file matched system record 1, so no second record was added.
    EXPECT_EQ(system.Extensions().Count(), 1); // the description was already recorded
    EXPECT_EQ(window.statusTexts.last(), kSuccess);
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());
    EXPECT_EQ(seams.dialogs.titles.last(), QStringLiteral("Open device configuration file for import [Hall]"));
}

TEST_F(ConfigImportTest, UnknownDescriptionGetsTheFirstFreeSystemRecord)
{
    const DescriptionRecord d = description(QStringLiteral("New"));
    recordOnSystem(1, d);
    recordOnObject(object(office, kBlindController0), d.key);
    exportDevice(office, exported);
    // Removing the exported description's record makes its key unknown to the system; records 1
    // and 3 then get other descriptions, so number 2 is the first free one and the import must put
    // the description there.
    system.Extensions().Remove(systemRecordName(1));
    recordOnSystem(1, description(QStringLiteral("One")));
    recordOnSystem(3, description(QStringLiteral("Three")));

    importInto(hall, exported);

    EXPECT_EQ(system.Extensions().Item(systemRecordName(2)).Value1(), d.key);
    EXPECT_EQ(system.Extensions().Item(systemRecordName(2)).Value3(), d.outputList);
    EXPECT_EQ(object(hall, kBlindController0).Extensions().Item(QStringLiteral("TARVIN_Matrix")).Value1(), d.key);
    EXPECT_EQ(window.statusTexts.last(), kSuccess);
}

TEST_F(ConfigImportTest, ADescriptionRecordCutOffWhileItWasWrittenIsWrittenOverByTheImport)
{
    const DescriptionRecord d = description(QStringLiteral("Office blinds"));
    recordOnSystem(1, d);
    recordOnObject(object(office, kBlindController0), d.key);
    exportDevice(office, exported);
    // What a kill between the key and the lists left of the first recording.
    system.Extensions().Item(systemRecordName(1)).setValue2(QStringLiteral(""));
    system.Extensions().Item(systemRecordName(1)).setValue3(QStringLiteral(""));

    importInto(hall, exported);

    // One record, not two: the cut-off record with the same key is written over instead of a new
    // number being taken.
    EXPECT_EQ(system.Extensions().Count(), 1);
    EXPECT_EQ(system.Extensions().Item(systemRecordName(1)).Value2(), d.inputList);
    EXPECT_EQ(system.Extensions().Item(systemRecordName(1)).Value3(), d.outputList);
    EXPECT_EQ(object(hall, kBlindController0).Extensions().Item(QStringLiteral("TARVIN_Matrix")).Value1(), d.key);
    EXPECT_EQ(window.statusTexts.last(), kSuccess);
}

// One file the import must refuse: `damage` edits the good file's lines, and `message` is the
// expected box with %1 for the file's path.
struct RefusedCase
{
    const char *name;
    std::function<void(QStringList &)> damage;
    const char *message;
};

// Gives googletest the case name when it prints the parameter in a failure.
void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << c.name;
}

class RefusedFileTest : public ConfigImportTest, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedFileTest, ChangesNothing)
{
    // The whole snapshot covers both the device and the database, plus the system's records, so
    // equality afterwards means no part of the file was taken anywhere.
    const QStringList before = snapshot(hall);
    const QString path = damaged(GetParam().damage);
    importInto(hall, path);
    EXPECT_EQ(snapshot(hall), before);
    EXPECT_EQ(lastBox(), QString::fromUtf8(GetParam().message).arg(path));
    EXPECT_FALSE(window.statusTexts.contains(kSuccess));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFileTest,
    ::testing::Values(
        RefusedCase{"OtherMajorVersion", [](QStringList &l) { l[2] = QStringLiteral("Version 2.0"); },
                    "The file [%1] is not a valid configuration file of the plug-in VANTO418."},
        RefusedCase{"BeginMarkerWithTrailingBlank", [](QStringList &l) { l[3] += ' '; },
                    "The file [%1] is not a valid configuration file of the plug-in VANTO418."},
        RefusedCase{"NoEndMarker", [](QStringList &l) { l.removeLast(); },
                    "The file [%1] is not a valid configuration file of the plug-in VANTO418."},
        RefusedCase{"Empty", [](QStringList &l) { l.clear(); },
                    "The file [%1] is not a valid configuration file of the plug-in VANTO418."}),
    [](const auto &info) { return std::string(info.param.name); });

// The path was never written, so the read fails before anything is imported; this is told with its
// own box and status text.
TEST_F(ConfigImportTest, FileThatCannotBeReadChangesNothing)
{
    const QStringList before = snapshot(hall);
    const QString path = filePath(QStringLiteral("gone.tdc"));
    importInto(hall, path);
    EXPECT_EQ(snapshot(hall), before);
    EXPECT_EQ(lastBox(), QStringLiteral("Error during read from file [%1].").arg(path));
    EXPECT_EQ(window.statusTexts.last(), QStringLiteral("Error during importing configuration"));
}

// A damaged part of a valid file: that part stays as it was, the rest is
// restored, and the end warns that the file did not cover everything.
struct PartCase
{
    const char *name;
    std::function<void(QStringList &)> damage;
    int position;    // the LonMark object whose property must stay
    const char *property;
};

void PrintTo(const PartCase &c, std::ostream *os)
{
    *os << c.name;
}

class DamagedPartTest : public ConfigImportTest, public ::testing::WithParamInterface<PartCase>
{
};

// The damaged property is read from Hall before the import. RunTimes of the next actuator stands
// for the rest of the file and must come out equal to the demo device's.
TEST_P(DamagedPartTest, LeavesThePartAndRestoresTheRest)
{
    const lns::LonMarkObject target = object(hall, GetParam().position);
    const QString before = propertyValue(target, QString::fromUtf8(GetParam().property));
    const QString path = damaged(GetParam().damage);

    importInto(hall, path);

    // The damaged part must be passed over: its value stays what Hall had before.
    EXPECT_EQ(propertyValue(target, QString::fromUtf8(GetParam().property)), before);
    EXPECT_EQ(propertyValue(object(hall, kBlindActuator0 + 1), QStringLiteral("RunTimes")),
              propertyValue(object(office, kBlindActuator0 + 1), QStringLiteral("RunTimes")));
    // The warning box is the only sign of the damaged part; the status still reports success.
    EXPECT_EQ(lastBox(), QStringLiteral("Warning: The imported data from file %1 does not cover the complete "
                                        "device configuration set.")
                             .arg(path));
    EXPECT_EQ(window.statusTexts.last(), kSuccess);
}

namespace {

// Removes the line `element` places after the property's first element line; 0 removes that first
// line. For "[10 6 1]", with its six element lines, element 2 removes the third.
void removeElement(QStringList &l, const char *key, int element)
{
    l.removeAt(lineOf(l, QString::fromLatin1(key)) + element);
}

// Finds the object line with the 0-based index objectIndex, takes its block up to the next object
// line, and moves it to the end of the file, after the end marker. With objectIndex 1, the second
// object's block ends up past the marker.
void objectBlockAfterTheEnd(QStringList &l, int objectIndex)
{
    const qsizetype first = lineOf(l, QStringLiteral("Lonmark object ["));
    qsizetype start = first;
    for (int i = 0; i < objectIndex; ++i)
        start = lineOf(l, QStringLiteral("Lonmark object ["), start + 1);
    const qsizetype next = lineOf(l, QStringLiteral("Lonmark object ["), start + 1);
    const QStringList block = l.mid(start, next - start);
    l.remove(start, next - start);
    l += block;
}

} // namespace

// ElementNotHex and ElementOfOddLength overwrite the fourth element line (offset 3) of
// ContactSetAssignment. ElementTooShort gives RunTimes fewer hex digits than the exported line.
// PropertyMissingFromItsSection removes the one line of ContactType. In each case only the named
// property must keep its old value.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPartTest,
    ::testing::Values(
        PartCase{"MissingElementLine", [](QStringList &l) { removeElement(l, "[10 6 1]", 2); }, kBlindActuator0,
                 "ContactSetAssignment"},
        PartCase{"ElementNotHex", [](QStringList &l) { l[lineOf(l, "[10 6 1]") + 3] = "[10 6 1] 0G"; },
                 kBlindActuator0, "ContactSetAssignment"},
        PartCase{"ElementTooShort", [](QStringList &l) { l[lineOf(l, "[3 1 4]")] = "[3 1 4] 2710"; },
                 kBlindActuator0, "RunTimes"},
        PartCase{"ElementOfOddLength", [](QStringList &l) { l[lineOf(l, "[10 6 1]") + 3] = "[10 6 1] 123"; },
                 kBlindActuator0, "ContactSetAssignment"},
        PartCase{"PropertyMissingFromItsSection", [](QStringList &l) { removeElement(l, "[8 1 1]", 0); },
                 kLightSwitch0, "ContactType"},
        PartCase{"ObjectAfterTheEndMarker", [](QStringList &l) { objectBlockAfterTheEnd(l, 1); }, kLightSwitch0,
                 "SwitchBehaviour"}),
    [](const auto &info) { return std::string(info.param.name); });

// Database and device of one property, side by side.
QStringList databaseAndDevice(const lns::AppDevice &device)
{
    // One "database|device" string per configuration property of every object, using 1-based
    // indices as the collections' Item takes them.
    QStringList pairs;
    const lns::LonMarkObjects objects = device.Interface().lonmarkObjects();
    for (int o = 1; o <= objects.Count(); ++o) {
        const lns::ConfigProperties properties = objects.Item(o).ConfigProperties();
        for (int i = 1; i <= properties.Count(); ++i)
            pairs.append(properties.Item(i).databaseValue() + '|' + properties.Item(i).Value());
    }
    return pairs;
}

TEST_F(ConfigImportTest, FailedDeviceWriteEndsTheImportAsFailed)
{
    // The next two device writes fail; the box must give that count.
    hall.simulation().failNext(lns::DeviceOperation::CpWrite, 2);
    importInto(hall, exported);
    EXPECT_EQ(lastBox(), QStringLiteral("Error during import of configuration from file %1: 2 values could not be "
                                        "written into the device.")
                             .arg(exported));
    EXPECT_EQ(window.statusTexts.last(), QStringLiteral("Error during importing configuration"));
    EXPECT_FALSE(window.statusTexts.contains(kSuccess));
    EXPECT_TRUE(window.errorMarks.contains(true));
    // The database claims nothing the device does not hold.
    for (const QString &pair : databaseAndDevice(hall))
        EXPECT_EQ(pair.section('|', 0, 0), pair.section('|', 1, 1)) << pair.toStdString();
}

TEST_F(ConfigImportTest, ADatabaseThatCannotBeWrittenIsToldAsSuchNotAsTheDevice)
{
    {
        // A zero size limit makes every database write fail. The block ends before the checks, so
        // the limit is lifted before the box and the status are read.
        testsupport::FileSizeLimit noRoom(0); // the disk is full
        importInto(hall, exported);
    }
    EXPECT_EQ(lastBox(), QStringLiteral("Error during import of configuration from file %1: the network database could "
                                        "not be written (it is read-only or the disk is full).")
                             .arg(exported));
    EXPECT_EQ(window.statusTexts.last(), QStringLiteral("Error during importing configuration"));
}

// Another program's connection to the network database, holding it in a
// transaction that began with `begin` until it is destroyed.
class OtherProgramsHold
{
public:
    // Runs the given BEGIN and then a read, so that even a deferred BEGIN actually takes its lock.
    // `held` is true only when both statements run and the read returns a row.
    explicit OtherProgramsHold(const QString &begin)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(platform::dataPath(QStringLiteral("lns/network-database.sqlite")));
        db.open();
        QSqlQuery query(db);
        held = query.exec(begin) && query.exec(QStringLiteral("SELECT count(*) FROM networks")) && query.next();
    }
    // The inner block destroys the QSqlDatabase handle before removeDatabase, which Qt requires so
    // that the connection is no longer in use when it is removed.
    ~OtherProgramsHold()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(kConnection, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(kConnection);
    }
    bool held = false;

private:
    static inline const QString kConnection = QStringLiteral("another-program");
};

TEST_F(ConfigImportTest, ADatabaseAnotherProgramHoldsIsToldAsBusyAndNothingIsImported)
{
    // BEGIN IMMEDIATE holds the write lock, so the import cannot start writing. A plain BEGIN
    // followed by the read holds a read lock, so the import can write but not commit; both must
    // leave everything as before.
    const struct
    {
        const char *name;
        const char *begin;
    } holds[] = {
        {"writing", "BEGIN IMMEDIATE"}, // the import cannot begin
        {"reading", "BEGIN"},           // the import writes, but cannot commit
    };
    // With a zero busy timeout the import does not wait for the other connection; it fails at
    // once.
    lns::setBusyTimeout(system, 0); // the wait for the other program has run out
    const QStringList before = snapshot(hall);
    for (const auto &hold : holds) {
        SCOPED_TRACE(hold.name);
        seams.prompts.boxes.clear();
        {
            OtherProgramsHold other(QString::fromLatin1(hold.begin));
            ASSERT_TRUE(other.held);
            importInto(hall, exported);
        }
        EXPECT_EQ(lastBox(), QStringLiteral("Error during import of configuration from file %1: the network database "
                                            "is in use by another program. Nothing was imported; try again later.")
                                 .arg(exported));
        EXPECT_EQ(window.statusTexts.last(), QStringLiteral("Error during importing configuration"));
        EXPECT_EQ(snapshot(hall), before) << "neither the device nor the database took a part of the file";
    }
    // The same file imports fully once the hold is gone, which shows the hold was the only reason
    // for the failures above.
    importInto(hall, exported);
    EXPECT_EQ(window.statusTexts.last(), kSuccess) << "once the other program is done";
    EXPECT_EQ(restorableValues(hall), restorableValues(office));
}

// A database another program holds from the start ends the import at once,
// before a file is asked for, with the database's reason rather than a read
// error of a file the user never chose.
TEST_F(ConfigImportTest, ADatabaseHeldBeforeAFileIsChosenIsToldWithoutAskingForOne)
{
    lns::setBusyTimeout(system, 0); // the wait for the other program has run out
    const QStringList before = snapshot(hall);
    seams.dialogs.titles.clear();
    const lns::LonMarkObject first = object(hall, 1);
    {
        // The hold exists before the import is started. The answer is queued so that a dialog, if
        // one were shown, would get a file; the empty title list afterwards shows that none was
        // shown.
        testsupport::OtherProgramHoldsDatabase other(QStringLiteral("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(other.held);
        seams.dialogs.answers.push_back(exported);
        mrv::CImpExpConfig(system, window).ImportDeviceConfigFromFile(first);
    }
    EXPECT_TRUE(seams.dialogs.titles.isEmpty()) << "no file was asked for";
    EXPECT_EQ(lastBox(), QStringLiteral("Error during import of configuration: nothing was imported. The network "
                                        "database is in use by another program. Please try again later."));
    EXPECT_EQ(window.statusTexts.last(), QStringLiteral("Error during importing configuration"));
    EXPECT_EQ(snapshot(hall), before);
    // Empties the queue of the answer that was never used.
    seams.dialogs.answers.clear(); // the file the import never asked for
}

// A disk that fills while the import writes: nothing of it is kept. While
// the disk stays full, a database whose journal cannot be rolled back
// refuses reads with a message; once there is room, it reads as before.
TEST_F(ConfigImportTest, AnImportCutOffByASizeLimitKeepsNothingOfIt)
{
    // The limits are half, an eighth and 16384 bytes of the database file's size, so the import is
    // cut off at different points of its writing.
    const qint64 size = QFileInfo(dataDir.filePath(QStringLiteral("lns/network-database.sqlite"))).size();
    const QStringList before = snapshot(hall);
    for (const qint64 limit : {size / 2, size / 8, qint64(16384)}) {
        SCOPED_TRACE(QStringLiteral("%1 of %2 bytes").arg(limit).arg(size).toStdString());
        seams.prompts.boxes.clear();
        {
            testsupport::FileSizeLimit full(limit);
            importInto(hall, exported);
            // Under the limit a read may throw, because the journal cannot be rolled back yet; a
            // throw must carry a message. Once the scope ends, the snapshot below must match in
            // every case.
            try {
                EXPECT_EQ(snapshot(hall), before);
            } catch (const lns::Error &error) {
                EXPECT_FALSE(error.message().isEmpty()); // the journal cannot be rolled back yet
            }
        }
        EXPECT_EQ(lastBox(), QStringLiteral("Error during import of configuration from file %1: the network database "
                                            "could not be written (it is read-only or the disk is full).")
                                 .arg(exported));
        EXPECT_EQ(snapshot(hall), before);
    }
    // Without a limit the same file imports fully, so the failures came from the limit alone.
    importInto(hall, exported);
    EXPECT_EQ(window.statusTexts.last(), kSuccess);
    EXPECT_EQ(restorableValues(hall), restorableValues(office));
}

// The disk fills only when the import has come as far as the controllers:
// what it wrote into the objects before them goes too, so that the device
// and the database stay as they were rather than holding half of the file.
TEST_F(ConfigImportTest, ADiskThatFillsHalfWayThroughKeepsNothingOfTheImport)
{
    const QStringList before = snapshot(hall);
    {
        // The disk counts as full only when the import updates the device value of the property
        // named AnnualShade, that is, after it has already written the objects that come before
        // it.
        testsupport::DiskFullAtUpdate full(system, QStringLiteral("config_properties"), QStringLiteral("device_value"),
                                           QStringLiteral("NEW.name = 'AnnualShade'"));
        importInto(hall, exported);
    }
    // The expected box comes from the text service with the file's path inserted, not spelled out
    // here.
    EXPECT_EQ(lastBox(), GetText(1373, {QStringLiteral("%1"), exported}));
    EXPECT_EQ(window.statusTexts.last(), QStringLiteral("Error during importing configuration"));
    // Everything written before the disk filled must have been undone in both the device and the
    // database.
    EXPECT_EQ(snapshot(hall), before) << "neither the device nor the database kept the objects written first";

    importInto(hall, exported);
    EXPECT_EQ(window.statusTexts.last(), kSuccess) << "once there is room";
    EXPECT_EQ(restorableValues(hall), restorableValues(office));
}

// The limit that cut the first import off stays in place: the second is
// told that the database cannot be written, with the file it was to read,
// never as a read error of a file without a name.
TEST_F(ConfigImportTest, ASecondImportWhileTheDiskStaysFullIsToldAsTheDatabaseNotWritable)
{
    const qint64 size = QFileInfo(dataDir.filePath(QStringLiteral("lns/network-database.sqlite"))).size();
    for (const qint64 limit : {size / 2, size / 8, qint64(16384)}) {
        SCOPED_TRACE(QStringLiteral("%1 of %2 bytes").arg(limit).arg(size).toStdString());
        const lns::LonMarkObject first = object(hall, 1);
        // The limit stays in place for both imports in this pass. The first cuts the database off,
        // and the second, started with a chosen file, must be told that the database cannot be
        // written.
        testsupport::FileSizeLimit full(limit);
        importInto(hall, exported);
        seams.prompts.boxes.clear();
        seams.dialogs.answers = {exported};
        mrv::CImpExpConfig(system, window).ImportDeviceConfigFromFile(first);
        // Whether the database fails before the file is chosen or after it
        // depends on where the limit cut the first import off.
        const QStringList told{
            QStringLiteral("Error during import of configuration: nothing was imported. The network database could "
                           "not be written: it is read-only or the disk is full."),
            QStringLiteral("Error during import of configuration from file %1: the network database could not be "
                           "written (it is read-only or the disk is full).")
                .arg(exported)};
        // Either of the two texts is accepted; both name the database, and the second names the
        // file.
        EXPECT_TRUE(told.contains(lastBox())) << lastBox().toStdString();
        EXPECT_EQ(window.statusTexts.last(), QStringLiteral("Error during importing configuration"));
    }
}

TEST_F(ConfigImportTest, FailedWritesAndPassedOverPartsAreBothReported)
{
    hall.simulation().failNext(lns::DeviceOperation::CpWrite, 1);
    // One device write fails, and the file lacks ContactType's line: both must be told together in
    // one box, as the size check below confirms.
    const QString path = damaged([](QStringList &l) { removeElement(l, "[8 1 1]", 0); });
    importInto(hall, path);
    EXPECT_EQ(lastBox(), QStringLiteral("Error during import of configuration from file %1: 1 values could not be "
                                        "written into the device.\n\nWarning: The imported data from file %1 does "
                                        "not cover the complete device configuration set.")
                             .arg(path));
    EXPECT_EQ(seams.prompts.boxes.size(), 1);
}

// The format's rule: the first block of an object counts. The second is
// passed over, and the user is told.
TEST_F(ConfigImportTest, SecondBlockOfAnObjectIsIgnoredWithAWarning)
{
    const lns::LonMarkObject actuator = object(hall, kBlindActuator0);
    // Builds a second block for the actuator: a copy of its block with the RunTimes line changed,
    // appended before a new end marker, so that the file still ends validly.
    const QString path = damaged([&](QStringList &l) {
        const qsizetype start = lineOf(l, objectLinePrefix(actuator.ProgrammaticName()));
        const qsizetype next = lineOf(l, QStringLiteral("Lonmark object ["), start + 1);
        QStringList copy = l.mid(start, next - start);
        copy[lineOf(copy, QStringLiteral("[3 1 4] "))] = QStringLiteral("[3 1 4] 00010002");
        l.removeLast(); // the end marker
        l += copy;
        l.append(kConfigEndMarker);
    });
    importInto(hall, path);

    // Hall's RunTimes must equal the demo device's, which shows that the first block's value was
    // the one taken.
    EXPECT_EQ(propertyValue(actuator, QStringLiteral("RunTimes")),
              propertyValue(object(office, kBlindActuator0), QStringLiteral("RunTimes")));
    EXPECT_EQ(lastBox(), QStringLiteral("Object %1: the file holds its block more than once; only the first was read.")
                             .arg(actuator.Name()));
    EXPECT_EQ(window.statusTexts.last(), kSuccess);
}

// systemBefore sets up the system's records after the exported description's own record is
// removed. reason is the text number expected at the end of the box, or 0 to skip that check.
struct DescriptionCase
{
    const char *name;
    std::function<void(ConfigFilesTest &, const DescriptionRecord &)> systemBefore;
    std::function<void(QStringList &)> damage;
    int reason; // the text that says why the description was not taken; 0: none
};

void PrintTo(const DescriptionCase &c, std::ostream *os)
{
    *os << c.name;
}

class RefusedDescriptionTest : public ConfigImportTest, public ::testing::WithParamInterface<DescriptionCase>
{
public:
    void SetUp() override
    {
        // Only the SystemFull case seeds the full network; this runs before
        // ConfigImportTest::SetUp, so the fixture's export takes place on that network.
        if (GetParam().name == std::string_view("SystemFull"))
            seedFullSystem();
        ConfigImportTest::SetUp();
    }

    // The demo network with "Hall" and every system description number
    // taken, T1 to T100. Writing a hundred records takes long, so they are
    // written once and the network copied for each test.
    void seedFullSystem()
    {
        // The builder adds Hall to the demo network and writes descriptions T1 to T100 into system
        // numbers 1 to 100 in one transaction.
        testsupport::ensureDemoNetwork(server, QStringLiteral("demo+Hall+full-system"), [](lns::ObjectServer &builder) {
            lns::System system = testsupport::addDemoDevices(builder, {QStringLiteral("Hall")});
            builder.inOneTransaction([&system] {
                for (int n = 1; n <= 100; ++n)
                    writeSystemDescription(system, n, description(QStringLiteral("T%1").arg(n)));
            });
        });
    }
};

TEST_P(RefusedDescriptionTest, LeavesObjectAndSystemRecords)
{
    // The description is recorded and exported here, so `lines` is read again, since SetUp's lines
    // hold no description block.
    const DescriptionRecord d = description(QStringLiteral("Office blinds"));
    recordOnSystem(1, d);
    recordOnObject(object(office, kBlindController0), d.key);
    exportDevice(office, exported);
    lines = readLines(exported);
    // System record 1 is removed so that systemBefore alone decides what the system holds when the
    // import runs.
    system.Extensions().Remove(systemRecordName(1));
    GetParam().systemBefore(*this, d);
    const QString oldKey = description(QStringLiteral("Old")).key;
    // Hall's controller already holds another key; it must still hold it after the refused import.
    recordOnObject(object(hall, kBlindController0), oldKey);
    const QStringList before = snapshot(hall).filter(QStringLiteral("TARVIN"));
    const QString path = damaged(GetParam().damage);

    importInto(hall, path);

    // The filter keeps the description records of both Hall's objects and the system, and none of
    // them may change.
    EXPECT_EQ(snapshot(hall).filter(QStringLiteral("TARVIN")), before);
    EXPECT_TRUE(lastBox().startsWith(QStringLiteral("Warning: The imported data from file")));
    if (GetParam().reason != 0) {
        EXPECT_TRUE(lastBox().endsWith(QStringLiteral("Object %1: the controller description was not imported. %2")
                                           .arg(object(hall, kBlindController0).Name(), GetText(GetParam().reason))))
            << lastBox().toStdString();
    }
    // The refusal concerns only the description; the actuator's values are still imported.
    EXPECT_EQ(propertyValue(object(hall, kBlindActuator0), QStringLiteral("RunTimes")),
              propertyValue(object(office, kBlindActuator0), QStringLiteral("RunTimes")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDescriptionTest,
    ::testing::Values(
        DescriptionCase{"KeyRecordedWithOtherOutputs",
                        [](ConfigFilesTest &t, const DescriptionRecord &d) {
                            // The same key, recorded with a different output list, takes number 1,
                            // so the file's description conflicts with it.
                            DescriptionRecord other = d;
                            other.outputList.replace(QStringLiteral("Out 3"), QStringLiteral("Out three"));
                            t.recordOnSystem(1, other);
                        },
                        [](QStringList &) {}, 0},
        DescriptionCase{"SystemFull",
                        // The other ninety-nine numbers are taken from the start.
                        [](ConfigFilesTest &t, const DescriptionRecord &) {
                            // Puts T1 back on number 1, so all hundred numbers are taken and none
                            // is free for the file's description.
                            t.recordOnSystem(1, ConfigFilesTest::description(QStringLiteral("T1")));
                        },
                        [](QStringList &) {}, 0},
        DescriptionCase{"InputsCutShort", [](ConfigFilesTest &, const DescriptionRecord &) {},
                        [](QStringList &l) {
                            // Cuts the "[2] " line to half its length.
                            const qsizetype i = lineOf(l, QStringLiteral("[2] "));
                            l[i] = l[i].left(l[i].size() / 2);
                        },
                        0},
        DescriptionCase{"BlockCutShort", [](ConfigFilesTest &, const DescriptionRecord &) {},
                        [](QStringList &l) { l.removeAt(lineOf(l, QStringLiteral("[3] "))); }, 0},
        // Readable keys that the controller cannot run: the loader's refusals.
        DescriptionCase{"KeyOfAnotherProgram", [](ConfigFilesTest &, const DescriptionRecord &) {},
                        [](QStringList &l) {
                            // Changes one character of the key in the file; the box must end with
                            // text 38 as the reason.
                            const qsizetype i = lineOf(l, QStringLiteral("[1] "));
                            l[i].replace(QStringLiteral("9FF3A1050A060400"), QStringLiteral("9FF3A1050A060401"));
                        },
                        38},
        DescriptionCase{"KeyOfTheOtherControllerKind", [](ConfigFilesTest &, const DescriptionRecord &) {},
                        [](QStringList &l) {
                            const qsizetype i = lineOf(l, QStringLiteral("[1] "));
                            // Changes another part of the key; the expected reason is text 39.
                            l[i].replace(QStringLiteral("\\22003\\"), QStringLiteral("\\22005\\"));
                        },
                        39}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ConfigImportTest, CancelledOpenDialogStopsWhenTheUserSaysSo)
{
    const QStringList before = snapshot(hall);
    // The open dialog is cancelled; the one question asked is whether to end the import, and the
    // import stops with nothing changed.
    seams.dialogs.answers = {std::nullopt};
    CImpExpConfig(system, window).ImportDeviceConfigFromFile(object(hall, 3));
    EXPECT_EQ(seams.prompts.texts(), QStringList{"Do you wish to end importing configuration?"});
    EXPECT_EQ(window.statusTexts.last(), QStringLiteral("Import configuration stopped"));
    EXPECT_EQ(snapshot(hall), before);
}

// The user picked an existing file that has no extension: that file is read.
TEST_F(ConfigImportTest, ExistingFileWithoutExtensionIsReadAsChosen)
{
    const QString bare = filePath(QStringLiteral("office"));
    // The copy has no extension, and the import must read this file as chosen rather than look for
    // a name with an extension added.
    ASSERT_TRUE(QFile::copy(exported, bare));
    importInto(hall, bare);
    EXPECT_EQ(restorableValues(hall), restorableValues(office));
    EXPECT_EQ(window.statusTexts.last(), kSuccess);
}
