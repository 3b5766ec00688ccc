/*
 * Tests the reading of interface (.XIF) files. programIdOfLine turns a program ID line into a
 * 16-character ID. The shipped file's objects, variables and configuration properties are checked
 * against tables through the demo system's template and device. ImportInterfaceFile is driven with
 * edited copies to check that each fault is refused with a message naming the file, while the
 * template keeps what it held before. Every import needs a matching companion beside the .XIF;
 * writeXif writes one with lns::companionContent unless asked not to. A repeated import keeps the
 * component applications of objects whose names remain.
 */
#include "lnsfixture.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

std::string str(const QString &text)
{
    return text.toStdString();
}

// There is no error check here: a file that cannot be opened gives an empty array, and the editing
// tests then fail their contains assertions.
QByteArray shippedXif()
{
    QFile file(QStringLiteral(MRV_SOURCE_DIR "/data/interface/61407300.XIF"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

TEST(ProgramIdLine, FieldsGiveTheProgramId)
{
    // The first eight hex fields form the ID, and anything after them is ignored. For a text ID,
    // zero bytes become blanks and the result is padded to 16 characters. For example,
    // 41:00:43:44:45:46:47:00 gives A, a blank, CDEFG, a blank, then eight padding blanks.
    const struct
    {
        const char *line;
        const char *programId;
    } cases[] = {
        {"9F:F3:A1:05:0A:06:04:00 62 24 96", "9FF3A1050A060400"},
        {"9f:f3:a1:05:0a:06:04:00", "9ff3a1050a060400"}, // the case as written
        {"80-00-0C-50-3C-03-04-19", "80000C503C030419"}, // any separator
        {"41:42:43:44:45:46:47:48", "ABCDEFGH        "}, // a text ID below "8"
        {"41:00:43:44:45:46:47:00 1 2 3", "A CDEFG         "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lns::programIdOfLine(QString::fromLatin1(c.line)), QString::fromLatin1(c.programId)) << c.line;
    // Fewer than eight fields, or a field that is not hex, throws lns::Error.
    EXPECT_THROW(lns::programIdOfLine("9F:F3:A1:05"), lns::Error);
    EXPECT_THROW(lns::programIdOfLine("9F:F3:A1:05:0A:06:04:0G"), lns::Error);
}

class ShippedInterfaceTest : public DemoNetworkTest
{
public:
    // Looks up the template in the demo system's library by the shipped program ID, so these
    // checks read the template, not the device.
    lns::Interface templateInterface() const
    {
        return system.TemplateLibrary().deviceTemplates().ItemByProgramId("9FF3A1050A060400").Interface();
    }
};

TEST_F(ShippedInterfaceTest, ObjectsFollowTheDeviceLayout)
{
    // Each row describes a run of objects of one kind: the 1-based position of the first one, how
    // many follow, their profile number and the first one's name. Index() is 0-based, hence the
    // minus one below.
    const struct
    {
        int firstPosition;
        int count;
        int profile;
        const char *firstName;
    } kinds[] = {
        {1, 1, 0, "NodeObject"},           {2, 4, 20012, "LightSwitch[0]"},   {6, 4, 20010, "BlindsSwitch[0]"},
        {10, 4, 20011, "BlindsActuator[0]"}, {14, 4, 3040, "LightActuator[0]"}, {18, 1, 20014, "MeteoCentral"},
        {19, 4, 22003, "BlindController0"}, {23, 2, 22005, "LightController0"},
    };
    const lns::LonMarkObjects objects = templateInterface().lonmarkObjects();
    ASSERT_EQ(objects.Count(), 24);
    for (const auto &kind : kinds) {
        EXPECT_EQ(objects.Item(kind.firstPosition).Name(), kind.firstName);
        for (int k = 0; k < kind.count; ++k) {
            const lns::LonMarkObject object = objects.Item(kind.firstPosition + k);
            EXPECT_EQ(object.ProfileNumber(), kind.profile) << kind.firstName << " + " << k;
            EXPECT_EQ(object.Index(), kind.firstPosition + k - 1);
            EXPECT_EQ(object.ProgrammaticName(), object.Name());
            // Objects of one kind number corresponding variables alike.
            const lns::NetworkVariables own = object.NetworkVariables();
            const lns::NetworkVariables first = objects.Item(kind.firstPosition).NetworkVariables();
            ASSERT_EQ(own.Count(), first.Count());
            for (int i = 1; i <= own.Count(); ++i)
                EXPECT_EQ(own.Item(i).LonMarkMemberIndex(), first.Item(i).LonMarkMemberIndex());
        }
    }
    // Later members of each run must also resolve by name, not just the first of each kind.
    for (const char *name : {"BlindsSwitch[3]", "LightSwitch[2]", "BlindController3", "LightController1",
                             "BlindsActuator[1]", "LightActuator[3]"})
        EXPECT_NO_THROW(objects.Item(QString::fromLatin1(name))) << name;
}

TEST_F(ShippedInterfaceTest, NetworkVariablesFollowTheDeviceTable)
{
    // Item takes a 1-based position, so variable index N is read as Item(N + 1); bytes is the
    // value length the variable reports.
    const struct
    {
        int index;
        const char *name;
        int bytes;
        bool input;
    } rows[] = {
        {0, "nviRequest", 3, true},        {1, "nviTimeSet", 7, true},          {2, "nvoStatus", 6, false},
        {4, "nviSwitchFb_1", 2, true},     {11, "nvoSwitch_4", 2, false},       {12, "nvoSblndSwitch_1", 4, false},
        {19, "nviSetpointPos_4", 4, true}, {20, "nvoSetpointFb_1", 4, false},   {27, "nviLampValue_4", 2, true},
        {28, "nvoLampValueFb_1", 2, false}, {32, "nviLuxAstro0", 6, true},      {35, "nviWindSpeed1", 2, true},
        {36, "nviScene0", 2, true},        {39, "nviOccup1", 1, true},          {40, "nviTerminalLoad0", 2, true},
        {42, "nviService", 5, true},       {43, "nvoService", 5, false},        {44, "nviManSwitch", 4, true},
        {46, "nvoSetPoint", 4, false},     {55, "nvoSetPoint3", 4, false},      {56, "nviManSwitchLi", 2, true},
        {58, "nvoSetpointLi", 2, false},   {61, "nvoSetpointLi1", 2, false},
    };
    const lns::NetworkVariables variables = templateInterface().NetworkVariables();
    ASSERT_EQ(variables.Count(), 62);
    for (const auto &row : rows) {
        const lns::NetworkVariable nv = variables.Item(row.index + 1);
        EXPECT_EQ(nv.Index(), row.index);
        EXPECT_EQ(nv.Name(), row.name);
        EXPECT_EQ(nv.byteLength(), row.bytes) << row.name;
        EXPECT_EQ(nv.isInput(), row.input) << row.name;
    }
    // The node object's request and status come first, as the info page expects.
    const lns::NetworkVariables node = templateInterface().lonmarkObjects().Item(1).NetworkVariables();
    EXPECT_EQ(node.Item(1).typeName(), "SNVT_obj_request");
    EXPECT_EQ(node.Item(2).typeName(), "SNVT_obj_status");
}

TEST_F(ShippedInterfaceTest, EveryCatalogueIdentitySitsOnItsHolders)
{
    // holder: an object position (class 28) or a device NV index (class 22);
    // the identity is found on each of `count` consecutive holders.
    const struct
    {
        const char *name;
        int holderClass;
        int firstHolder;
        int count;
        int typeIndex;
        int dimension;
        int byteLength;
    } identities[] = {
        {"KeyCommands", 22, 12, 4, 1, 3, 4},       {"SlatAngleSettings", 28, 10, 4, 2, 1, 5},
        {"SlatAngleLimits", 28, 10, 4, 2, 1, 23},  {"RunTimes", 28, 10, 4, 3, 1, 4},
        {"DeltaSettings", 28, 10, 4, 4, 1, 2},     {"ManualOperationTiming", 28, 10, 4, 5, 1, 7},
        {"SwitchBehaviour", 28, 2, 4, 6, 1, 1},    {"ContactType", 28, 2, 4, 8, 1, 1},
        {"ContactSetAssignment", 28, 10, 1, 10, 6, 1}, {"SendHeartbeat", 22, 8, 8, 11, 1, 1},
        {"FeedbackTimeout", 22, 4, 4, 12, 1, 1},   {"SendAfterReset", 22, 8, 4, 13, 1, 1},
        {"LampSendAfterReset", 28, 18, 1, 13, 4, 1}, {"RunTimeCorrections", 28, 10, 4, 15, 1, 4},
        {"AnnualShade", 28, 19, 6, 16, 1, 144},    {"FacadeOrientation", 28, 19, 4, 17, 1, 2},
        {"SlatTrackingTable1", 28, 18, 1, 18, 10, 4}, {"SlatTrackingTable4", 28, 18, 1, 21, 10, 4},
        {"TransitCondition", 28, 19, 6, 22, 200, 8}, {"InputState", 28, 19, 6, 23, 24, 19},
        {"OutputState", 28, 19, 6, 26, 24, 9},     {"LampDefaultValue", 28, 18, 1, 27, 4, 2},
        {"RecHeartbeat", 28, 19, 6, 28, 4, 2},     {"SummerTime", 28, 18, 1, 154, 1, 15},
    };
    // Reads the device's own interface rather than the template's.
    const lns::Interface device = this->device().Interface();
    for (const auto &identity : identities) {
        for (int k = 0; k < identity.count; ++k) {
            const int holder = identity.firstHolder + k;
            // Class 28 holders are 1-based object positions and are passed as they are, while
            // class 22 holders are 0-based variable indices and need the plus one. For example,
            // KeyCommands, with first holder 12 and count 4, is looked for on Item(13) to
            // Item(16).
            const lns::ConfigProperties properties = identity.holderClass == 28
                                                         ? device.lonmarkObjects().Item(holder).ConfigProperties()
                                                         : device.NetworkVariables().Item(holder + 1).ConfigProperties();
            bool found = false;
            // A holder passes when any one of its properties matches type index, dimension, byte
            // length and name all at once; the loop stops at the first match.
            for (int i = 1; i <= properties.Count() && !found; ++i) {
                const lns::ConfigProperty cp = properties.Item(i);
                found = cp.TypeIndex() == identity.typeIndex && cp.Dimension() == identity.dimension
                        && cp.ByteLength() == identity.byteLength && cp.Name() == identity.name;
            }
            EXPECT_TRUE(found) << identity.name << " on holder " << holder;
        }
    }
    const lns::ConfigProperties own = device.ConfigProperties();
    ASSERT_GE(own.Count(), 1) << "the device has properties of its own";
    // Properties of the device itself report the interface as their parent, held in the variant
    // that Parent() returns.
    EXPECT_TRUE(std::holds_alternative<lns::Interface>(own.Parent()));
    EXPECT_EQ(device.lonmarkObjects().Item(11).ConfigProperties().Count(), 6) << "only actuator 0 holds the contact sets";
    // Object 6 is BlindsSwitch[0]. The KeyCommands on its first variable is read from the database
    // copy.
    EXPECT_EQ(device.lonmarkObjects().Item(6).NetworkVariables().Item(1).ConfigProperties().Item("KeyCommands").databaseValue(),
              "FFFF7FFFFFFF7FFFFFFF7FFF");
}

// An interface file in a temporary folder, with a companion that matches it
// unless a case says otherwise.
class InterfaceImportTest : public DemoNetworkTest
{
public:
    // Each call overwrites the same TEST.XIF and removes the old companion first, so a case
    // without a companion cannot pick up one that an earlier case left.
    QString writeXif(const QByteArray &text, bool withCompanion = true)
    {
        const QString path = dataDir.filePath("files/TEST.XIF");
        testsupport::writeFile(path, text);
        QFile::remove(lns::companionPathOf(path));
        if (withCompanion)
            testsupport::writeFile(lns::companionPathOf(path), lns::companionContent(text, "TEST.XIF"));
        return path;
    }

    // Imports the shipped file into a new template and adds one application to BlindsSwitch[0], so
    // later checks can tell whether a refused or repeated import kept it.
    lns::DeviceTemplate importedTemplate()
    {
        lns::DeviceTemplate imported = system.TemplateLibrary().deviceTemplates().Add("Imported");
        imported.ImportInterfaceFile(writeXif(shippedXif()));
        imported.Interface().lonmarkObjects().Item("BlindsSwitch[0]").componentApps().Add("App", "X.Y", 28);
        return imported;
    }
};

TEST_F(InterfaceImportTest, AFaultyFileIsRefusedAndTheTemplateStaysAsItWas)
{
    const struct
    {
        // Each fault turns the first occurrence of from in the shipped text into to; expected is a
        // fragment that the error message must contain.
        const char *name;
        QByteArray from;
        QByteArray to;
        const char *expected;
    } faults[] = {
        {"program ID not hex", "9F:F3:A1", "9G:F3:A1", "line 5"},
        {"counts disagree", " 62 24 96", " 62 24 97", "announces"},
        {"variables out of order", "NV 5 IN", "NV 6 IN", "NV index order"},
        {"default of the wrong length", "SNVT_obj_request 000000", "SNVT_obj_request 0000", "3 byte(s)"},
        {"member names a missing variable", "MEMBER 0 1 0", "MEMBER 0 1 99", "NV index"},
        {"variable in two objects", "MEMBER 1 2 4", "MEMBER 1 2 0", "already belongs"},
        {"property on a missing object", "CP OBJ:17 13", "CP OBJ:40 13", "names no declared object"},
        {"unknown declaration", "MEMBER 0 1 0", "MEMBR 0 1 0", "unknown declaration"},
        {"missing field", "OBJ 0 0 NodeObject NodeObject", "OBJ 0 0 NodeObject", "expected \"OBJ"},
        {"bad direction", "NV 0 IN", "NV 0 INOUT", "IN or OUT"},
    };
    lns::DeviceTemplate imported = importedTemplate();
    for (const auto &fault : faults) {
        QByteArray text = shippedXif();
        ASSERT_TRUE(text.contains(fault.from)) << fault.name;
        // Only the first occurrence is changed; QByteArray::replace with two byte arrays would
        // change every one.
        text.replace(text.indexOf(fault.from), fault.from.size(), fault.to);
        // Every edited file still gets a matching companion, so only the edit is at fault. Because
        // the template already holds the good import, the checks below prove that a refused file
        // leaves the program ID, counts and the added application untouched.
        const QString message = errorOf([&] { imported.ImportInterfaceFile(writeXif(text)); });
        EXPECT_THAT(str(message), HasSubstr(fault.expected)) << fault.name;
        EXPECT_THAT(str(message), HasSubstr("TEST.XIF")) << fault.name;
        EXPECT_EQ(imported.ProgramId(), "9FF3A1050A060400") << fault.name;
        EXPECT_EQ(imported.Interface().lonmarkObjects().Count(), 24) << fault.name;
        EXPECT_EQ(imported.Interface().NetworkVariables().Count(), 62) << fault.name;
        EXPECT_EQ(imported.Interface().lonmarkObjects().Item("BlindsSwitch[0]").componentApps().Count(), 1) << fault.name;
    }
}

TEST_F(InterfaceImportTest, ALongDefaultIsReadAndALongFaultIsQuotedShort)
{
    const QByteArray from = "CP DEV 201 1 2 4 0100 FirmwareVersion";
    // 30000 bytes give 60000 hex digits, which replace the short default while the declared length
    // rises from 2 to 30000.
    const QByteArray longDefault = QByteArray(30000, 'A').toHex().toUpper();
    QByteArray text = shippedXif();
    ASSERT_TRUE(text.contains(from));
    text.replace(from, "CP DEV 201 1 30000 4 " + longDefault + " FirmwareVersion");
    lns::DeviceTemplate imported = system.TemplateLibrary().deviceTemplates().Add("Imported");
    ASSERT_NO_THROW(imported.ImportInterfaceFile(writeXif(text)));
    EXPECT_EQ(imported.Interface().ConfigProperties().Item("FirmwareVersion").databaseValue(), QString::fromLatin1(longDefault));

    // Keeping 59999 digits and adding G keeps the length but puts a non-hex digit at the very end.
    // The message must still stay under 300 characters, so the long value is quoted cut short.
    text.replace(longDefault, longDefault.left(59999) + "G");
    const QString message = errorOf([&] { imported.ImportInterfaceFile(writeXif(text)); });
    EXPECT_THAT(str(message), HasSubstr("hex digits"));
    EXPECT_LT(message.size(), 300) << "the value is cut in the message";
}

TEST_F(InterfaceImportTest, TheCompanionFileMustBeThereAndMatch)
{
    // A fresh template has no program ID and no objects, and each refused import below must leave
    // it so.
    lns::DeviceTemplate fresh = system.TemplateLibrary().deviceTemplates().Add("Fresh");
    EXPECT_THAT(str(errorOf([&] { fresh.ImportInterfaceFile(writeXif(shippedXif(), false)); })),
                HasSubstr("has no companion file"));

    const QString path = writeXif(shippedXif());
    QByteArray edited = shippedXif();
    // Editing the .XIF after its companion was written makes the pair disagree, which is reported
    // as another version.
    edited.replace("NodeObject NodeObject", "NodeObject Node");
    testsupport::writeFile(path, edited);
    EXPECT_THAT(str(errorOf([&] { fresh.ImportInterfaceFile(path); })), HasSubstr("another version"));

    testsupport::writeFile(lns::companionPathOf(path), "not a companion\r\n");
    EXPECT_THAT(str(errorOf([&] { fresh.ImportInterfaceFile(path); })), HasSubstr("not a companion file"));
    // TEST.TXT is refused for its extension; MISSING.XIF is refused because it cannot be read.
    EXPECT_THAT(str(errorOf([&] { fresh.ImportInterfaceFile(dataDir.filePath("files/TEST.TXT")); })), HasSubstr(".XIF"));
    EXPECT_THAT(str(errorOf([&] { fresh.ImportInterfaceFile(dataDir.filePath("files/MISSING.XIF")); })),
                HasSubstr("cannot be read"));

    EXPECT_EQ(fresh.ProgramId(), "");
    EXPECT_EQ(fresh.Interface().lonmarkObjects().Count(), 0);

    // Writing the companion again from the edited file makes the pair match, so the import
    // succeeds and the renamed node object appears.
    lns::writeCompanionFile(path, lns::companionPathOf(path));
    fresh.ImportInterfaceFile(path);
    EXPECT_EQ(fresh.Interface().lonmarkObjects().Item(1).Name(), "Node");
}

TEST_F(InterfaceImportTest, ImportingAgainKeepsTheApplicationsOfObjectsThatRemain)
{
    lns::DeviceTemplate imported = importedTemplate();
    QByteArray renamed = shippedXif();
    // Only BlindsSwitch[1] is renamed. Its application must not move to the new name, while the
    // one on the unchanged BlindsSwitch[0] stays.
    renamed.replace("BlindsSwitch[1] BlindsSwitch[1]", "BlindsSwitch[1] UpperBlinds");
    imported.Interface().lonmarkObjects().Item("BlindsSwitch[1]").componentApps().Add("Gone", "X.Y", 28);
    imported.ImportInterfaceFile(writeXif(renamed));
    const lns::LonMarkObjects objects = imported.Interface().lonmarkObjects();
    EXPECT_EQ(objects.Item("BlindsSwitch[0]").componentApps().Item(1).Name(), "App");
    EXPECT_EQ(objects.Item("UpperBlinds").componentApps().Count(), 0);
    EXPECT_EQ(objects.Count(), 24);
}
