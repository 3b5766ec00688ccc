/*
 * Tests DescriptionLoader against the demo network with its simulated device, checking what each
 * call leaves on the device and in the database. SetUp opens the server, network, system and
 * device in turn and builds one loader that every test shares. Each test follows the same order:
 * loaderFor calls ShowForm for a controller, LoadDescriptionFile reads a copy of a shipped
 * description (fileWith, optionally with one replacement), and Write sends it to a list of
 * controllers. Results are read back through deviceHex, objectKey and systemDescriptions, prompts
 * through the scripted seams, and snapshot() compared before and after shows when a refused or
 * failed write changed nothing. A parameterised suite injects database faults, and the last test
 * races a second program that loads the same file.
 */
#include "pages/statemachine/descriptionloader.h"
#include "pages/statemachine/shippeddescriptions.h"

#include "datapoints/datapointui.h"
#include "texts/textservice.h"
#include "lns/demonetwork.h"
#include "lns/devicesimulation.h"
#include "testsupport.h"

#include <QFile>
#include <QProcess>

#include <functional>
#include <memory>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace mrv;

namespace {

const QString kInterfaceFolder = QStringLiteral(MRV_SOURCE_DIR "/data/interface");
// Positions of the first blind controller and the first light controller in the device's LonMark
// objects; loaderFor derives ShowForm's last argument from them.
constexpr int kBlindController0 = 19;
constexpr int kLightController0 = 23;

// Gives an empty array when the shipped file cannot be opened, so a missing file shows up as a
// failed contains check or as a file the loader refuses.
QByteArray shippedBytes(const QString &name)
{
    QFile file(kInterfaceFolder + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DescriptionLoaderTest : public ::testing::Test
{
public:
    // Order matters: texts are loaded first because tests compare GetText results, the demo
    // network must exist before the server opens, and each level is opened before its children are
    // read.
    void SetUp() override
    {
        LoadLanguage(QStringLiteral(MRV_SOURCE_DIR "/data/Language"));
        lns::ensureDemoNetwork(server, kInterfaceFolder);
        server.Open();
        network = server.Networks().Item(lns::kDemoNetworkName);
        network.Open();
        system = network.Systems().Item(1);
        system.Open();
        device = system.Subsystems().Item(lns::kDemoSubsystemName).AppDevices().Item(lns::kDemoDeviceName);
        loader = std::make_unique<DescriptionLoader>(nullptr, system);
    }

    // Looks the object up afresh on every call, so each read sees the current database and device
    // state.
    lns::LonMarkObject controller(int position) const { return device.Interface().lonmarkObjects().Item(position); }

    // A copy of a shipped file in the data directory, with one replacement.
    QString fileWith(const QString &shipped, const QByteArray &from = {}, const QByteArray &to = {})
    {
        // The EXPECT makes sure the replacement really hit; without it, a case would silently test
        // the unchanged file. replace() changes every occurrence.
        QByteArray bytes = shippedBytes(shipped);
        if (!from.isEmpty()) {
            EXPECT_TRUE(bytes.contains(from)) << from.toStdString();
            bytes.replace(from, to);
        }
        // Copies go under files/ with the shipped name, so each call for the same file overwrites
        // the previous copy.
        const QString path = dataDir.filePath(QStringLiteral("files/") + shipped);
        testsupport::writeFile(path, bytes);
        return path;
    }

    // What the device and the database hold of the controllers and the system.
    QString snapshot() const
    {
        // Concatenates, for positions 19 to 24, the hex of four device properties and each object
        // extension's name and first value, then every system extension with all three values;
        // equal snapshots mean nothing reached the device or the database.
        QString text;
        for (int position = kBlindController0; position <= 24; ++position) {
            const lns::LonMarkObject object = controller(position);
            for (const char *name : {"InputState", "TransitCondition", "OutputState", "RecHeartbeat"})
                text += QString::fromLatin1(device.simulation().propertyOnDevice(object.Name(), QLatin1String(name)).toHex());
            for (const ExtensionTexts &r : readExtensionList(object.Extensions()))
                text += r.Name + r.Value1;
        }
        for (const ExtensionTexts &r : readExtensionList(system.Extensions()))
            text += r.Name + r.Value1 + r.Value2 + r.Value3;
        return text;
    }

    QString deviceHex(int position, const char *property) const
    {
        // Upper-case hex, so results compare directly with the literal strings in the tests.
        return QString::fromLatin1(
            device.simulation().propertyOnDevice(controller(position).Name(), QLatin1String(property)).toHex().toUpper());
    }

    QString objectKey(int position) const
    {
        // Empty when the controller has no matrix record, which is how tests check that nothing
        // was recorded.
        const auto record = GetMatrixExtension(readExtensionList(controller(position).Extensions()));
        return record ? record->Value1 : QString();
    }

    ExtensionList systemDescriptions() const
    {
        ExtensionList found;
        // Keeps only the system records whose names start with TARVIN_Matrix_, so unrelated system
        // extensions do not count.
        for (const ExtensionTexts &r : readExtensionList(system.Extensions())) {
            if (r.Name.startsWith(QStringLiteral("TARVIN_Matrix_")))
                found.append(r);
        }
        return found;
    }

    DescriptionLoader &loaderFor(int position)
    {
        // Positions below 23 pass 19 and the rest pass 23: for example, 21 gives 19 and 24 gives
        // 23.
        loader->ShowForm(controller(position), true, true, position < kLightController0 ? 19 : 23);
        return *loader;
    }

    // Members are destroyed in reverse order, so the loader goes before the system it was built
    // with, and dataDir and seams outlast every database object.
    testsupport::TempDataDir dataDir;
    testsupport::ScriptedSeams seams;
    lns::ObjectServer server;
    lns::Network network;
    lns::System system;
    lns::AppDevice device;
    std::unique_ptr<DescriptionLoader> loader;
};

TEST_F(DescriptionLoaderTest, ShippedFileLoadsIntoTwoControllersAndReadsBack)
{
    DescriptionLoader &l = loaderFor(kBlindController0);
    // With no file loaded yet, the information line shows text 32.
    EXPECT_EQ(l.MatrixInfo(), GetText(32));
    l.LoadDescriptionFile(fileWith(QStringLiteral("BlindController.ini")));
    // On failure the message lists every prompt shown, so the reason for the refusal can be seen.
    ASSERT_FALSE(l.FilePath().isEmpty()) << seams.prompts.texts().join('|').toStdString();
    EXPECT_TRUE(l.FileInfo().contains(QStringLiteral("Blind standard")));
    EXPECT_TRUE(l.WriteEnabled());

    // A null object sits between the two targets; it is skipped, and position 20 is not in the
    // list, so only 19 and 21 get a key.
    const DescriptionWriteResult result = l.Write({controller(19), lns::LonMarkObject(), controller(21)});
    EXPECT_EQ(result.status, DescriptionWriteResult::Status::Written);
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());

    // The key joins parts of the file's information with backslashes, the controller name among
    // them, and ends with a backslash.
    const QString key = QStringLiteral("9FF3A1050A060400\\22003\\Blind standard\\1\\1.0\\");
    EXPECT_EQ(objectKey(19), key);
    EXPECT_EQ(objectKey(21), key);
    EXPECT_EQ(objectKey(20), QString());
    // Two controllers share one description, so the system holds exactly one record for it.
    ASSERT_EQ(systemDescriptions().size(), 1);
    EXPECT_EQ(systemDescriptions().first().Name, QStringLiteral("TARVIN_Matrix_1"));
    EXPECT_EQ(systemDescriptions().first().Value1, key);
    // The state fields are looked up by index and key: input 0 and output 1 come back with the
    // file's names.
    EXPECT_EQ(GetInputStateField(systemDescriptions(), 0, key), QStringLiteral("Wind alarm"));
    EXPECT_EQ(GetOutputStateField(systemDescriptions(), 1, key), QStringLiteral("Wind protection"));

    // Element 0 of each property on the device, from the file's first entries.
    EXPECT_TRUE(deviceHex(21, "InputState").startsWith(QStringLiteral("2240" "43160000" "42C80000")));
    EXPECT_TRUE(deviceHex(21, "TransitCondition").startsWith(QStringLiteral("00" "400000000000" "01")));
    EXPECT_TRUE(deviceHex(21, "OutputState").startsWith(QStringLiteral("00FF0000000001" "0000")));
    // RecHeartbeat is compared whole, not only by its first element.
    EXPECT_EQ(deviceHex(21, "RecHeartbeat"), QStringLiteral("7801" "7801" "FF00" "FF00"));
    // Both targets receive identical transition tables.
    EXPECT_EQ(deviceHex(19, "TransitCondition"), deviceHex(21, "TransitCondition"));
    EXPECT_TRUE(l.MatrixInfo().contains(QStringLiteral("Blind standard")));
}

TEST_F(DescriptionLoaderTest, LoadingTheSameDescriptionAgainAddsNoSecondSystemRecord)
{
    // The second pass finds the record the first one wrote and reuses it instead of adding a
    // second record.
    for (int position : {19, 20}) {
        DescriptionLoader &l = loaderFor(position);
        l.LoadDescriptionFile(fileWith(QStringLiteral("BlindController.ini")));
        EXPECT_EQ(l.Write({controller(position)}).status, DescriptionWriteResult::Status::Written);
    }
    EXPECT_EQ(systemDescriptions().size(), 1);
    EXPECT_FALSE(objectKey(20).isEmpty());
}

const QString kBlindKey = QStringLiteral("9FF3A1050A060400\\22003\\Blind standard\\1\\1.0\\");

TEST_F(DescriptionLoaderTest, ASystemRecordLandsWholeOrNotAtAll)
{
    DescriptionLoader &l = loaderFor(kBlindController0);
    l.LoadDescriptionFile(fileWith(QStringLiteral("BlindController.ini")));
    {
        // The output list cannot be written: the key and the inputs must not stay either.
        testsupport::DatabaseWriteFault fault(QStringLiteral("extensions"), QStringLiteral("value3"));
        // The fault lasts only to the end of the block, so the checks below read the database
        // without it.
        EXPECT_NE(l.Write({controller(19)}).status, DescriptionWriteResult::Status::Written);
    }
    EXPECT_TRUE(systemDescriptions().isEmpty());
    EXPECT_EQ(objectKey(19), QString());
}

TEST_F(DescriptionLoaderTest, ARecordCutOffWhileItWasWrittenIsWrittenOverByTheNextLoad)
{
    // What a kill between the key and the lists left of the first load.
    for (const bool withInputs : {false, true}) {
        // Each pass seeds a partly written system record: the key alone, or the key and the
        // inputs.
        SCOPED_TRACE(withInputs ? "cut off after the inputs" : "cut off after the key");
        system.Extensions().Add(QStringLiteral("TARVIN_Matrix_1")).setValue1(kBlindKey);
        if (withInputs)
            system.Extensions().Item(QStringLiteral("TARVIN_Matrix_1")).setValue2(QStringLiteral("Wind alarm\\1\\"));
        DescriptionLoader &l = loaderFor(kBlindController0);
        l.LoadDescriptionFile(fileWith(QStringLiteral("BlindController.ini")));
        EXPECT_EQ(l.Write({controller(19)}).status, DescriptionWriteResult::Status::Written);
        // No box appears: the partial record is written over, not reported as a conflicting
        // description.
        EXPECT_TRUE(seams.prompts.boxes.isEmpty()) << seams.prompts.texts().join('|').toStdString();
        ASSERT_EQ(systemDescriptions().size(), 1);
        EXPECT_EQ(systemDescriptions().first().Name, QStringLiteral("TARVIN_Matrix_1"));
        EXPECT_EQ(GetOutputStateField(systemDescriptions(), 1, kBlindKey), QStringLiteral("Wind protection"));
        EXPECT_EQ(objectKey(19), kBlindKey);
        // Both records are removed so the next pass starts from an empty database.
        system.Extensions().Remove(QStringLiteral("TARVIN_Matrix_1"));
        controller(19).Extensions().Remove(QStringLiteral("TARVIN_Matrix"));
    }
}

TEST_F(DescriptionLoaderTest, IdentityMismatchLeavesNoFile)
{
    DescriptionLoader &l = loaderFor(kBlindController0);
    // A light controller file chosen for a blind controller fails the identity check at selection.
    l.LoadDescriptionFile(fileWith(QStringLiteral("LightController.ini")));
    EXPECT_TRUE(l.FilePath().isEmpty());
    EXPECT_FALSE(l.WriteEnabled());
    ASSERT_EQ(seams.prompts.boxes.size(), 1);
    // The box joins text 39 and text 22 with a space and shows the critical icon.
    EXPECT_EQ(seams.prompts.boxes.first().text, GetText(39) + QLatin1Char(' ') + GetText(22));
    EXPECT_EQ(seams.prompts.boxes.first().icon, platform::MsgIcon::Critical);
}

// Every refusal of a faulty file comes before anything is written.
TEST_F(DescriptionLoaderTest, FaultyFilesAreRefusedBeforeAnythingIsWritten)
{
    // Each case makes one replacement in the shipped blind file and expects exactly one box with
    // the given message; for instance, 4 where a field allows 0 to 3 is refused.
    const struct
    {
        const char *name;
        QByteArray from, to;
        QString message; // "" when the file is refused only at Write
        // Information-section faults are refused when the file is chosen, leaving no path; the
        // rest pass selection and are refused at Write with status Refused.
        bool refusedAtSelection;
    } cases[] = {
        {"condition spilling into the next input", "I0=0,1,", "I0=0,4,",
         fileCheckMessage("TransitCondition", "0", 2, 0, "Allowed: 0 to 3."), false},
        {"output state byte cut to 8 bits", "I1=1,0,3,200,", "I1=1,0,3,456,",
         fileCheckMessage("OutputState", "1", 4, 0, "Allowed: 0 to 255."), false},
        {"input state field that fails its encoding", "I0=34,2,0,0,150,100,0,3,60,65535,",
         "I0=34,2,0,0,150,100,0,3,60,65536,", fileCheckMessage("InputState", "0", 10, 0, "Allowed: 0 to 65535."), false},
        {"empty controller name", "Controllername=Blind standard", "Controllername=",
         fileCheckMessage("Information", "Controllername", 0, 0, GetText(1382)), true},
        {"empty controller revision", "Controllerrevision=1", "Controllerrevision=",
         fileCheckMessage("Information", "Controllerrevision", 0, 0, "The revision is empty."), true},
        {"backslash in the revision", "Controllerrevision=1", "Controllerrevision=1\\a",
         fileCheckMessage("Information", "Controllerrevision"), true},
        {"controller name longer than a key part may be", "Controllername=Blind standard",
         "Controllername=" + QByteArray(150, 'n'), fileCheckMessage("Information", "Controllername", 0, 149), true},
        {"empty name of the first input", "I0=Wind alarm\\", "I0=\\",
         fileCheckMessage("InputStateName", "0", 1, 0, GetText(1382)), false},
        {"empty name of an output state", "I1=Wind protection\\", "I1=\\",
         fileCheckMessage("OutputStateName", "1", 1, 0, GetText(1382)), false},
        {"input name without its end", "I0=Wind alarm\\1\\2\\1\\1\\\r", "I0=Wind alarm\r",
         fileCheckMessage("InputStateName", "0", 1), false},
        {"picture beyond the tree's pictures", "I1=Brightness\\3\\", "I1=Brightness\\9\\",
         fileCheckMessage("InputStateName", "1", 2, 0, "Allowed: 0 to 6."), false},
        {"input type no page shows", "I1=Brightness\\3\\4\\8\\", "I1=Brightness\\3\\4\\14\\",
         fileCheckMessage("InputStateName", "1", 4, 0, "Allowed: 0 to 13."), false},
        {"input type beyond a byte of an input in use", "I1=Brightness\\3\\4\\8\\", "I1=Brightness\\3\\4\\300\\",
         fileCheckMessage("InputStateName", "1", 4, 0, "Allowed: 0 to 13."), false},
        {"input type beyond a byte of an unused input", "I14=255\\0\\0\\255\\0\\\r", "I14=255\\0\\0\\300\\0\\\r",
         fileCheckMessage("InputStateName", "14", 4, 0, "Allowed: 0 to 255."), false},
        {"transition to a state the description lacks",
         "I0=0,1," + QByteArray("0,").repeated(23) + "1,\r", "I0=0,1," + QByteArray("0,").repeated(23) + "30,\r",
         fileCheckMessage("TransitCondition", "0", 26, 0, "Allowed: 0, 1, 2, 3, 4, 5, 6, 7, 8, 255."), false},
        {"entry longer than its record allows", "I0=34,2,0,0,150,", "I0=34,2,0,0," + QByteArray(150, '0') + "150,",
         fileCheckMessage("InputState", "0", 0, 149), false},
    };
    // Taken once before all cases: each case is compared against it, so no case may leave anything
    // written, even on top of an earlier case.
    const QString before = snapshot();
    for (const auto &c : cases) {
        // Cleared per case, so the count of one box holds for each case on its own.
        seams.prompts.boxes.clear();
        DescriptionLoader &l = loaderFor(kBlindController0);
        l.LoadDescriptionFile(fileWith(QStringLiteral("BlindController.ini"), c.from, c.to));
        EXPECT_EQ(l.FilePath().isEmpty(), c.refusedAtSelection) << c.name;
        if (!c.refusedAtSelection) {
            // Two targets, so a refusal cannot come after the first controller has already been
            // written.
            EXPECT_EQ(l.Write({controller(19), controller(20)}).status, DescriptionWriteResult::Status::Refused) << c.name;
        }
        ASSERT_EQ(seams.prompts.boxes.size(), 1) << c.name;
        EXPECT_EQ(seams.prompts.boxes.first().text, c.message) << c.name << ": " << seams.prompts.boxes.first().text.toStdString();
        EXPECT_EQ(snapshot(), before) << c.name;
    }
}

TEST_F(DescriptionLoaderTest, ConflictingDescriptionIsRefusedWithText40)
{
    DescriptionLoader &l = loaderFor(kBlindController0);
    l.LoadDescriptionFile(fileWith(QStringLiteral("BlindController.ini")));
    // The first load records the description, so the second file, which differs only in one input
    // name, conflicts with that record.
    ASSERT_EQ(l.Write({controller(19)}).status, DescriptionWriteResult::Status::Written);

    DescriptionLoader &again = loaderFor(20);
    again.LoadDescriptionFile(fileWith(QStringLiteral("BlindController.ini"), "I2=Sun protection", "I2=Sunshade"));
    // Taken after the second selection, so the comparison covers only what Write might change.
    const QString before = snapshot();
    // Only the input states are chosen: the check still refuses the file.
    for (int index : {1, 2, 3})
        again.SetWriteChoice(index, false);
    EXPECT_EQ(again.Write({controller(20)}).status, DescriptionWriteResult::Status::Refused);
    ASSERT_EQ(seams.prompts.boxes.size(), 1);
    EXPECT_EQ(seams.prompts.boxes.first().text, GetText(40));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DescriptionLoaderTest, ControllerWhosePropertiesFailGetsNoRecord)
{
    DescriptionLoader &l = loaderFor(kBlindController0);
    l.LoadDescriptionFile(fileWith(QStringLiteral("BlindController.ini")));
    // Only the next device write fails, so position 20 is still written and recorded.
    device.simulation().failNext(lns::DeviceOperation::CpWrite); // the first target's InputState
    const DescriptionWriteResult result = l.Write({controller(19), controller(20)});
    EXPECT_EQ(result.status, DescriptionWriteResult::Status::Failed);
    EXPECT_EQ(objectKey(19), QString());
    EXPECT_FALSE(objectKey(20).isEmpty());
    // recorded lists only the controllers that got their record; position 19 is left out because
    // its property write failed.
    EXPECT_EQ(result.recorded, QList<lns::LonMarkObject>{controller(20)});
    EXPECT_EQ(systemDescriptions().size(), 1);
    // The write stays enabled after a partial failure.
    EXPECT_TRUE(l.WriteEnabled()); // the user may try again
}

TEST_F(DescriptionLoaderTest, TargetWithoutTheChosenPropertiesGetsNoRecord)
{
    DescriptionLoader &l = loaderFor(kBlindController0);
    l.LoadDescriptionFile(fileWith(QStringLiteral("BlindController.ini")));
    // Position 2 has none of the state machine properties, so writing to it fails while position
    // 19 still succeeds.
    const lns::LonMarkObject lightSwitch = controller(2); // holds none of the state machine properties
    const DescriptionWriteResult result = l.Write({controller(19), lightSwitch});
    EXPECT_EQ(result.status, DescriptionWriteResult::Status::Failed);
    EXPECT_EQ(result.recorded, QList<lns::LonMarkObject>{controller(19)});
    EXPECT_FALSE(GetMatrixExtension(readExtensionList(lightSwitch.Extensions())));
}

TEST_F(DescriptionLoaderTest, FullDatabaseIsToldBeforeAnythingIsWritten)
{
    // Each filled record holds 24 input and 24 output entries, so every slot is full.
    const QString inputs = QStringLiteral("In\\1\\1\\0\\1\\").repeated(24);
    const QString outputs = QStringLiteral("Out\\1\\1\\0\\1\\0\\1\\").repeated(24);
    // Fills every system record slot from 1 to kMaxSystemRecords, so the new description has
    // nowhere to go.
    for (int n = 1; n <= kMaxSystemRecords; ++n) {
        lns::ExtensionRecord record = system.Extensions().Add(systemRecordName(n));
        record.setValue1(QStringLiteral("key %1\\").arg(n));
        record.setValue2(inputs);
        record.setValue3(outputs);
    }
    const QString before = snapshot();
    DescriptionLoader &l = loaderFor(kBlindController0);
    l.LoadDescriptionFile(fileWith(QStringLiteral("BlindController.ini")));
    EXPECT_EQ(l.Write({controller(19)}).status, DescriptionWriteResult::Status::Refused);
    ASSERT_EQ(seams.prompts.boxes.size(), 1);
    // Text 1361 with %1 replaced by 100; the refusal comes before any device write, as the
    // unchanged snapshot shows.
    EXPECT_EQ(seams.prompts.boxes.first().text, GetText(1361, {QStringLiteral("%1"), QStringLiteral("100")}));
    EXPECT_TRUE(seams.prompts.boxes.first().text.contains(QStringLiteral("100")));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DescriptionLoaderTest, UntickedTransitionsWriteNoRecord)
{
    DescriptionLoader &l = loaderFor(kBlindController0);
    l.LoadDescriptionFile(fileWith(QStringLiteral("BlindController.ini")));
    // The device value before Write, so the test can check that unticking choice 1 leaves it
    // alone.
    const QString transitions = deviceHex(19, "TransitCondition");
    l.SetWriteChoice(1, false);
    EXPECT_EQ(l.Write({controller(19)}).status, DescriptionWriteResult::Status::Written);
    EXPECT_EQ(deviceHex(19, "TransitCondition"), transitions);
    // The input states still reach the device, yet with the transitions left out neither the
    // object key nor a system record is written.
    EXPECT_TRUE(deviceHex(19, "InputState").startsWith(QStringLiteral("2240")));
    EXPECT_EQ(objectKey(19), QString());
    EXPECT_TRUE(systemDescriptions().isEmpty());
}

TEST_F(DescriptionLoaderTest, WritesWhatWasCheckedEvenWhenTheFileChangesOnDisk)
{
    DescriptionLoader &l = loaderFor(kBlindController0);
    const QString path = fileWith(QStringLiteral("BlindController.ini"));
    l.LoadDescriptionFile(path);
    // Another program rewrites the file between selection and Write.
    testsupport::writeFile(path, shippedBytes(QStringLiteral("LightController.ini")));
    EXPECT_EQ(l.Write({controller(19)}).status, DescriptionWriteResult::Status::Written);
    EXPECT_TRUE(objectKey(19).contains(QStringLiteral("22003\\Blind standard")));
}

TEST_F(DescriptionLoaderTest, FileSelectionRemembersTheFolder)
{
    DescriptionLoader &l = loaderFor(kBlindController0);
    const QString path = fileWith(QStringLiteral("BlindController.ini"));
    // The scripted dialog answers the first SelectFile with the path and the second with a cancel.
    seams.dialogs.answers = {path, std::nullopt};
    l.SelectFile();
    EXPECT_EQ(l.FilePath(), path);
    EXPECT_EQ(seams.dialogs.titles.first(), GetText(1324));
    l.SelectFile(); // cancelled
    // A cancelled selection clears the chosen file and disables writing.
    EXPECT_TRUE(l.FilePath().isEmpty());
    EXPECT_FALSE(l.WriteEnabled());
}

TEST_F(DescriptionLoaderTest, ShippedDescriptionsLoadIntoEveryDemoControllerOnce)
{
    // The first call loads all six demo controllers; the second finds every one loaded and returns
    // 0, keeping one system record per description, two in all.
    EXPECT_EQ(loadShippedDescriptions(server, kInterfaceFolder), 6);
    EXPECT_TRUE(objectKey(22).contains(QStringLiteral("22003\\Blind standard")));
    EXPECT_TRUE(objectKey(24).contains(QStringLiteral("22005\\Light standard")));
    EXPECT_EQ(systemDescriptions().size(), 2);
    EXPECT_EQ(loadShippedDescriptions(server, kInterfaceFolder), 0);
    EXPECT_EQ(systemDescriptions().size(), 2);
}

// A file far larger than any description is refused by its size, with the
// message of a file that is none, before it is read: reading it whole would
// end the program. So is a FIFO, which would hold the program in open().
TEST_F(DescriptionLoaderTest, AFileLargerThanAnyDescriptionOrNoRegularFileIsRefusedUnread)
{
    // Inserts a padding section of kMaxFileSize bytes before [Global], so the whole file is larger
    // than the limit while still being a valid description otherwise.
    const QString padded = fileWith(QStringLiteral("BlindController.ini"), "[Global]",
                                    "[Padding]\r\nP=" + QByteArray(DescriptionFile::kMaxFileSize, 'p') + "\r\n[Global]");
    const QString huge = dataDir.filePath(QStringLiteral("files/huge.ini"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // qint64(4) << 30 is 4,294,967,296 bytes, a 4 GiB file.
        ASSERT_TRUE(file.resize(qint64(4) << 30)) << "a sparse file takes no room on the disk";
    }
    const QString fifo = dataDir.filePath(QStringLiteral("files/fifo.ini"));
    // Creates a named pipe, readable and writable by the owner only, in place of a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : {padded, huge, fifo}) {
        seams.prompts.boxes.clear();
        DescriptionLoader &l = loaderFor(kBlindController0);
        l.LoadDescriptionFile(path);
        EXPECT_TRUE(l.FilePath().isEmpty()) << path.toStdString();
        // Each of the three paths yields the single prompt made of text 21 and text 22.
        EXPECT_EQ(seams.prompts.texts(), QStringList{GetText(21) + QLatin1Char(' ') + GetText(22)}) << path.toStdString();
    }
}

// One way the network database refuses the loader's write.
struct RefusedWrite
{
    const char *name;
    // The description's values are on both controllers already, its
    // records lost: only the records need writing.
    bool loadedBefore;
    // Returns an object whose lifetime is the fault; shared_ptr<void> lets the different fault
    // types share one field.
    std::function<std::shared_ptr<void>()> fault;
    std::function<QString()> reason; // what the box says of the database's reason
};

// Lets googletest print a case by its name.
void PrintTo(const RefusedWrite &c, std::ostream *os)
{
    *os << c.name;
}

class RefusedWriteTest : public DescriptionLoaderTest, public ::testing::WithParamInterface<RefusedWrite>
{
};

// The database refuses the first controller's write: neither controller
// changes, neither runs a description the records do not know, the user
// hears the database's reason, and once the database takes writes again the
// same load goes through.
TEST_P(RefusedWriteTest, LeavesEveryControllerAsItWasAndTellsWhy)
{
    const RefusedWrite &c = GetParam();
    // The first write puts the values on both controllers; removing its system and object records
    // leaves only the records to write.
    if (c.loadedBefore) {
        DescriptionLoader &l = loaderFor(kBlindController0);
        l.LoadDescriptionFile(fileWith(QStringLiteral("BlindController.ini")));
        ASSERT_EQ(l.Write({controller(19), controller(20)}).status, DescriptionWriteResult::Status::Written);
        system.Extensions().Remove(systemDescriptions().first().Name);
        for (int position : {19, 20})
            controller(position).Extensions().Remove(kObjectRecordName);
    }
    DescriptionLoader &l = loaderFor(kBlindController0);
    l.LoadDescriptionFile(fileWith(QStringLiteral("BlindController.ini")));
    // Taken after selection, so only the failing Write is compared against it.
    const QString before = snapshot();
    DescriptionWriteResult result;
    {
        // The fault ends with this block, before the checks and before the retry at the end of the
        // test.
        const std::shared_ptr<void> fault = c.fault();
        result = l.Write({controller(19), controller(20)});
    }
    EXPECT_EQ(result.status, DescriptionWriteResult::Status::Failed);
    EXPECT_TRUE(result.recorded.isEmpty());
    EXPECT_EQ(snapshot(), before);
    // The refusal starts with text 1380 naming both controllers, joined by a comma and a space,
    // followed by a space and then the database's reason.
    const QString told = GetText(1380, {QStringLiteral("%1"), controller(19).Name() + QStringLiteral(", ")
                                                               + controller(20).Name()});
    EXPECT_TRUE(result.refusal.startsWith(told + QLatin1Char(' '))) << result.refusal.toStdString();
    EXPECT_TRUE(result.refusal.contains(c.reason())) << result.refusal.toStdString();
    l.ShowWriteRefusal(result);
    // ShowWriteRefusal shows exactly the refusal text and nothing else.
    EXPECT_EQ(seams.prompts.texts(), QStringList{result.refusal});

    ASSERT_TRUE(l.WriteEnabled()) << "the user may try again";
    // With the fault gone, the same loader writes both controllers and one system record.
    EXPECT_EQ(l.Write({controller(19), controller(20)}).status, DescriptionWriteResult::Status::Written);
    EXPECT_EQ(objectKey(19), kBlindKey);
    EXPECT_EQ(objectKey(20), kBlindKey);
    EXPECT_EQ(systemDescriptions().size(), 1);
}

// Four cases: a general database write fault and a zero file size limit, each with and without the
// values already on the controllers; each test takes its name from the case.
INSTANTIATE_TEST_SUITE_P(
    Loader, RefusedWriteTest,
    ::testing::Values(
        RefusedWrite{"TheSystemRecordCannotBeAdded", false,
                     [] { return std::make_shared<testsupport::DatabaseWriteFault>(QStringLiteral("extensions")); },
                     [] { return QStringLiteral("(test)"); }},
        RefusedWrite{"TheDiskIsFull", false, [] { return std::make_shared<testsupport::FileSizeLimit>(0); },
                     [] { return GetText(1381); }},
        RefusedWrite{"OnlyTheControllerRecordsFail", true,
                     [] {
                         return std::make_shared<testsupport::DatabaseWriteFault>(QStringLiteral("extensions"),
                                                                                  QStringLiteral("value1"));
                     },
                     [] { return QStringLiteral("(test)"); }},
        RefusedWrite{"TheDiskIsFullWithTheValuesOnTheControllers", true,
                     [] { return std::make_shared<testsupport::FileSizeLimit>(0); }, [] { return GetText(1381); }}),
    [](const ::testing::TestParamInfo<RefusedWrite> &info) { return std::string(info.param.name); });

// Two programs load the same description into controllers of one network
// at the same moment: whichever records it first, the other finds it, so
// the system holds it once and every controller names it.
TEST_F(DescriptionLoaderTest, TwoProgramsLoadingAtOnceRecordTheDescriptionOnce)
{
    const QString path = fileWith(QStringLiteral("BlindController.ini"));
    // Opens its own server, network and system, as a separate program would, and reports whether
    // its Write succeeded.
    const auto load = [&](lns::ObjectServer &own, const QList<int> &positions) {
        own.Open();
        lns::Network net = own.Networks().Item(lns::kDemoNetworkName);
        net.Open();
        lns::System sys = net.Systems().Item(1);
        sys.Open();
        const lns::LonMarkObjects objects = sys.Subsystems()
                                                .Item(lns::kDemoSubsystemName)
                                                .AppDevices()
                                                .Item(lns::kDemoDeviceName)
                                                .Interface()
                                                .lonmarkObjects();
        QList<lns::LonMarkObject> targets;
        for (int position : positions)
            targets.append(objects.Item(position));
        DescriptionLoader ownLoader(nullptr, sys);
        ownLoader.ShowForm(targets.first(), true, true, kBlindController0);
        ownLoader.LoadDescriptionFile(path);
        return ownLoader.Write(targets).status == DescriptionWriteResult::Status::Written;
    };
    // The race is repeated so that, over the rounds, either program may record the description
    // first.
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        QProcess other;
        // The other program's error output is forwarded, while its standard output stays readable
        // for the start signal.
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(QStringLiteral(OTHER_LOADER_PATH), {path, QStringLiteral("21"), QStringLiteral("22")});
        // Both programs have the network open, then load at the same moment.
        ASSERT_TRUE(other.waitForReadyRead(-1));
        other.write("g");
        other.closeWriteChannel();
        // A server of its own, apart from the fixture's, so this side works as a second client of
        // the database.
        lns::ObjectServer own;
        const bool writtenHere = load(own, {19, 20});
        // As long as a busy machine takes; the test run's time limit ends a hung program.
        ASSERT_TRUE(other.waitForFinished(-1));
        ASSERT_EQ(other.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(other.exitCode(), 0) << "the other program loaded its controllers";
        EXPECT_TRUE(writtenHere);
        EXPECT_TRUE(seams.prompts.boxes.isEmpty()) << seams.prompts.texts().join('|').toStdString();
        // Whoever recorded first, the other reused that record, so all four controllers carry the
        // same key.
        ASSERT_EQ(systemDescriptions().size(), 1);
        for (int position = 19; position <= 22; ++position)
            EXPECT_EQ(objectKey(position), kBlindKey) << position;

        // Each round removes the records so the next round races from an empty database.
        system.Extensions().Remove(systemDescriptions().first().Name);
        for (int position = 19; position <= 22; ++position)
            controller(position).Extensions().Remove(kObjectRecordName);
    }
}

} // namespace
