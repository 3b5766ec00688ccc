/*
 * Tests the checks and encodings of description file entries. EncodeDescriptionEntry packs one
 * comma-separated entry of a section into the upper-case hex of its element, or returns an empty
 * string when there is none. CheckEntry returns the 1-based number of the first field that breaks
 * its rule, or 0. Parameterised tables pin worked examples for both functions. Tests on the
 * shipped blind and light descriptions, and on byte arrays read through
 * DescriptionFile::fromBytes, cover the record key, the lists and firstFaultyEntry, which reports
 * section, entry, field and limit.
 */
#include "pages/statemachine/descriptionfile.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using namespace mrv;

namespace {

// Repeats field count times, e.g. repeated("0,", 3) gives "0,0,0,".
QString repeated(const QString &field, int count)
{
    return field.repeated(count);
}

// 13 InputState fields with three of them set.
QString inputStateEntry(const QString &lengthSignedOffset, const QString &units)
{
    // The first argument fills fields 2 to 4 and the second fills fields 11 to 13. For example,
    // OffsetAbove4Bits puts 16 into field 4.
    return QStringLiteral("34,%1,0,0,0,0,0,65535,%2,").arg(lengthSignedOffset, units);
}

QString transitEntry(const QString &firstFour)
{
    // Builds 26 fields: 5 in field 1, the given four conditions in fields 2 to 5, twenty zero
    // conditions, and 7 in field 26. That makes 24 conditions in all.
    return QStringLiteral("5,") + firstFour + repeated(QStringLiteral("0,"), 20) + QStringLiteral("7,");
}

struct EncodingCase
{
    const char *name;
    DescriptionSection section;
    QString entry;
    QString expected;
};

void PrintTo(const EncodingCase &c, std::ostream *os)
{
    *os << c.name;
}

class Encoding : public ::testing::TestWithParam<EncodingCase>
{
};

// Compares as std::string so that a mismatch prints both texts readably.
TEST_P(Encoding, GivesThePackedElement)
{
    const EncodingCase &c = GetParam();
    EXPECT_EQ(EncodeDescriptionEntry(c.section, c.entry).toStdString(), c.expected.toStdString());
}

// Worked traces from this table. RecHeartbeat 254 stays FE03, but 254.4, 255, 300 and -1 all give
// FF00, so the first field is judged before rounding; 253.5 and 2.5 round half to even, to FE and
// 02. Transit conditions take two bits each, four to a byte: 3, 0, 1, 2 give 11 00 01 10 = C6,
// with the first and last fields as whole bytes. InputState packs 2, 1, 5 as 010 1 0101 = 55,
// writes 1.5 and -2 as single floats 3FC00000 and C0000000, writes 300 as 012C, and packs 1, 1, 1
// as 0001 01 01 = 15. The OutputState angle 20000 becomes 4650 (18000), -20000 becomes B9B1
// (-17999), and 32767 stays 7FFF.
INSTANTIATE_TEST_SUITE_P(
    Examples, Encoding,
    ::testing::Values(
        EncodingCase{"RecHeartbeat254", DescriptionSection::RecHeartbeat, "254,3,", "FE03"},
        EncodingCase{"RecHeartbeat254Point4", DescriptionSection::RecHeartbeat, "254.4,0,", "FF00"},
        EncodingCase{"RecHeartbeat255", DescriptionSection::RecHeartbeat, "255,0,", "FF00"},
        EncodingCase{"RecHeartbeat300", DescriptionSection::RecHeartbeat, "300,0,", "FF00"},
        EncodingCase{"RecHeartbeatMinus1", DescriptionSection::RecHeartbeat, "-1,0,", "FF00"},
        EncodingCase{"RecHeartbeatHalfToEven", DescriptionSection::RecHeartbeat, "253.5,2.5,", "FE02"},
        EncodingCase{"TransitConditionsOfInputs0To3", DescriptionSection::TransitCondition,
                     transitEntry(QStringLiteral("3,0,1,2,")), "05C60000000000" "07"},
        EncodingCase{"InputStateDescriptorAndUnits", DescriptionSection::InputState,
                     QStringLiteral("34,2,1,5,1.5,-2,0,10,20,300,1,1,1,"),
                     "2255" "3FC00000" "C0000000" "00000000" "0A" "14" "012C" "15"},
        EncodingCase{"OutputStateAngleAbove", DescriptionSection::OutputState, "1,0,3,200,20000,1,0,9,",
                     "010003C8" "4650" "010009"},
        EncodingCase{"OutputStateAngleBelow", DescriptionSection::OutputState, "1,0,3,200,-20000,1,0,9,",
                     "010003C8" "B9B1" "010009"},
        EncodingCase{"OutputStateAngleInvalid", DescriptionSection::OutputState, "1,0,3,200,32767,1,0,9,",
                     "010003C8" "7FFF" "010009"},
        EncodingCase{"NameSectionsHaveNoElement", DescriptionSection::InputStateName, "Wind\\1\\2\\1\\1\\", ""},
        EncodingCase{"FieldNotNumeric", DescriptionSection::RecHeartbeat, "x,0,", ""}),
    [](const auto &info) { return std::string(info.param.name); });

struct CheckCase
{
    const char *name;
    DescriptionSection section;
    QString entry;
    int failingField; // 0: good
};

void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.name;
}

class EntryCheck : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(EntryCheck, NamesTheFailingField)
{
    const CheckCase &c = GetParam();
    // Field numbers count from 1. A missing entry fails field 1, a missing final comma fails the
    // last field (13), an extra field fails at its own number (14), and trailing text without a
    // comma fails as the next field.
    EXPECT_EQ(CheckEntry(c.section, c.entry), c.failingField);
}

// A 13-field InputState entry that passes. The cases below change one field of it at a time.
const QString kGoodInputState = QStringLiteral("34,2,0,0,150,100,0,3,60,65535,0,0,0,");

INSTANTIATE_TEST_SUITE_P(
    Fields, EntryCheck,
    ::testing::Values(
        CheckCase{"InputStateGood", DescriptionSection::InputState, kGoodInputState, 0},
        CheckCase{"MissingEntry", DescriptionSection::InputState, "", 1},
        CheckCase{"LastDelimiterMissing", DescriptionSection::InputState, kGoodInputState.chopped(1), 13},
        CheckCase{"FourteenthField", DescriptionSection::InputState, kGoodInputState + "1,", 14},
        CheckCase{"TextAfterLastField", DescriptionSection::RecHeartbeat, "1,2,x", 3},
        CheckCase{"NotNumeric", DescriptionSection::InputState, "34,2,0,0,abc,100,0,3,60,65535,0,0,0,", 5},
        // Each field must fit the bits of its encoding.
        CheckCase{"SelectorAboveByte", DescriptionSection::InputState, "256,2,0,0,0,0,0,3,60,65535,0,0,0,", 1},
        CheckCase{"SelectorNegative", DescriptionSection::InputState, "-1,2,0,0,0,0,0,3,60,65535,0,0,0,", 1},
        CheckCase{"LengthCodeAbove3Bits", DescriptionSection::InputState, inputStateEntry("8,0,0", "0,0,0"), 2},
        CheckCase{"SignedFlagAbove1", DescriptionSection::InputState, inputStateEntry("2,2,0", "0,0,0"), 3},
        CheckCase{"OffsetAbove4Bits", DescriptionSection::InputState, inputStateEntry("2,0,16", "0,0,0"), 4},
        CheckCase{"ValueBeyondSingle", DescriptionSection::InputState, "34,2,0,0,1e39,0,0,3,60,65535,0,0,0,", 5},
        CheckCase{"DelayAboveByte", DescriptionSection::InputState, "34,2,0,0,0,0,0,300,60,65535,0,0,0,", 8},
        CheckCase{"HeartbeatAbove16Bits", DescriptionSection::InputState, "34,2,0,0,0,0,0,3,60,65536,0,0,0,", 10},
        CheckCase{"HeartbeatOf40000", DescriptionSection::InputState, "34,2,0,0,0,0,0,3,60,40000,0,0,0,", 0},
        CheckCase{"ModeAbove4Bits", DescriptionSection::InputState, inputStateEntry("2,0,0", "16,0,0"), 11},
        CheckCase{"FadeUnitAbove2Bits", DescriptionSection::InputState, inputStateEntry("2,0,0", "0,0,4"), 13},
        CheckCase{"TransitGood", DescriptionSection::TransitCondition, transitEntry("3,0,1,2,"), 0},
        CheckCase{"ConditionSpillingIntoNextInput", DescriptionSection::TransitCondition, transitEntry("4,0,0,0,"), 2},
        CheckCase{"ConditionOf255", DescriptionSection::TransitCondition, transitEntry("0,0,0,255,"), 5},
        // The to-state moves into the place of input 23's condition.
        CheckCase{"TransitWith25Fields", DescriptionSection::TransitCondition,
                  "5," + repeated("0,", 23) + "7,", 25},
        CheckCase{"TransitWith25FieldsEndsEarly", DescriptionSection::TransitCondition,
                  "5," + repeated("0,", 23) + "1,", 26},
        CheckCase{"ToStateAboveByte", DescriptionSection::TransitCondition,
                  "5," + repeated("0,", 24) + "256,", 26},
        CheckCase{"OutputStateByteAbove255", DescriptionSection::OutputState, "1,0,3,300,0,1,0,9,", 4},
        CheckCase{"OutputStateAngleClamped", DescriptionSection::OutputState, "1,0,3,200,-20000,1,0,9,", 0},
        CheckCase{"RecHeartbeatNextStateAboveByte", DescriptionSection::RecHeartbeat, "10,256,", 2},
        CheckCase{"InputNameGood", DescriptionSection::InputStateName, "Wind\\1\\2\\1\\1\\", 0},
        CheckCase{"InputNamePictureAbove6", DescriptionSection::InputStateName, "Wind\\7\\2\\1\\1\\", 2},
        CheckCase{"UnusedInputAnyPicture", DescriptionSection::InputStateName, "255\\200\\0\\255\\0\\", 0},
        CheckCase{"InputInUseFlag2", DescriptionSection::InputStateName, "Wind\\1\\2\\1\\2\\", 5},
        // An empty name would end the record's list early for every reader.
        CheckCase{"InputNameEmpty", DescriptionSection::InputStateName, "\\1\\2\\1\\1\\", 1},
        CheckCase{"OutputNameEmpty", DescriptionSection::OutputStateName, "\\1\\2\\1\\0\\0\\1\\", 1},
        // No page shows an input of type 14 or above.
        CheckCase{"InputInUseOfType14", DescriptionSection::InputStateName, "Wind\\1\\2\\14\\1\\", 4},
        CheckCase{"InputOfType13", DescriptionSection::InputStateName, "Window\\1\\2\\13\\1\\", 0},
        CheckCase{"UnusedInputOfType14", DescriptionSection::InputStateName, "Spare\\1\\2\\14\\0\\", 0},
        CheckCase{"OutputNameGood", DescriptionSection::OutputStateName, "Up\\1\\2\\1\\16777215\\1\\1\\", 0},
        CheckCase{"OutputBackColourTooLarge", DescriptionSection::OutputStateName,
                  "Up\\1\\2\\1\\16777216\\1\\1\\", 5},
        CheckCase{"OutputTextColour2", DescriptionSection::OutputStateName, "Up\\1\\2\\1\\0\\2\\1\\", 6}),
    [](const auto &info) { return std::string(info.param.name); });

// Every check guards its encoding: an entry that passes encodes to a full element.
TEST(EntryCheckAndEncoding, AnEntryThatPassesAlwaysEncodes)
{
    // The widest value of each field still passes and encodes, including single-float extremes,
    // 65535 in the 16-bit heartbeat field and -2147483648 in the clamped output angle.
    const QList<QPair<DescriptionSection, QString>> entries{
        {DescriptionSection::InputState, "255,7,1,15,-3.4e38,3.4e38,0,255,255,65535,15,3,3,"},
        {DescriptionSection::TransitCondition, "255," + repeated("3,", 24) + "255,"},
        {DescriptionSection::OutputState, "255,255,255,255,-2147483648,255,255,255,"},
        {DescriptionSection::RecHeartbeat, "0,255,"}};
    for (const auto &[section, entry] : entries) {
        ASSERT_EQ(CheckEntry(section, entry), 0) << entry.toStdString();
        EXPECT_FALSE(EncodeDescriptionEntry(section, entry).isEmpty()) << entry.toStdString();
    }
}

QString shippedFile(const char *name)
{
    return QStringLiteral(MRV_SOURCE_DIR "/data/interface/") + QLatin1String(name);
}

// A name entry's fifth field of "1" marks the input as in use, and its fourth field is the input
// type. QStringList::value returns an empty string for a missing index, so a short entry counts as
// not in use. Each file must use every type from 0 to 13.
TEST(ShippedDescriptions, PassEveryCheckAndUseEveryInputType)
{
    for (const char *name : {"BlindController.ini", "LightController.ini"}) {
        const std::optional<DescriptionFile> file = DescriptionFile::read(shippedFile(name));
        ASSERT_TRUE(file) << name;
        EXPECT_FALSE(file->firstFaultyEntry()) << name;
        QSet<int> types;
        for (int i = 0; i < 24; ++i) {
            const QStringList fields = file->entry(DescriptionSection::InputStateName, i).split(QLatin1Char('\\'));
            if (fields.value(4) == QLatin1String("1"))
                types.insert(fields.value(3).toInt());
        }
        for (int type = 0; type <= 13; ++type)
            EXPECT_TRUE(types.contains(type)) << name << " type " << type;
    }
}

// Every output state a shipped description uses drives its controller's
// own kind of output: a blind controller's a blind (type 1, SNVT_setting), a
// light controller's a light (type 2, SNVT_switch); a state not in use has
// neither. The state's element fits that type: slat tracking only for
// blinds, a light's drive command as value and state.
TEST(ShippedDescriptions, GiveEveryOutputStateTheOutputTypeOfItsController)
{
    const struct
    {
        const char *name;
        const char *controllerType;
        int outputType;
    } files[] = {{"BlindController.ini", "22003", 1}, {"LightController.ini", "22005", 2}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        const std::optional<DescriptionFile> file = DescriptionFile::read(shippedFile(f.name));
        ASSERT_TRUE(file);
        ASSERT_EQ(file->value(QStringLiteral("Interface"), QStringLiteral("Controllertype"), 59), f.controllerType);
        for (int i = 0; i < 24; ++i) {
            SCOPED_TRACE(i);
            const QStringList name = file->entry(DescriptionSection::OutputStateName, i).split(QLatin1Char('\\'));
            const QStringList element = file->entry(DescriptionSection::OutputState, i).split(QLatin1Char(','));
            ASSERT_GE(name.size(), 7);
            ASSERT_GE(element.size(), 8);
            // A state whose seventh name field is not "1" counts as not in use, and its name and
            // type fields must both be "255".
            if (name[6] != QLatin1String("1")) {
                EXPECT_EQ(name[0], "255");
                EXPECT_EQ(name[3], "255");
                continue;
            }
            EXPECT_EQ(name[3].toInt(), f.outputType) << name[0].toStdString();
            // The second element field is the action. On a light, actions 1 to 4 (slat tracking)
            // are refused, and action 0 limits fields 3 to 5. On a blind, action 0 only limits
            // field 3 to at most 5.
            const int action = element[1].toInt();
            if (f.outputType == 2) {
                EXPECT_FALSE(action >= 1 && action <= 4) << name[0].toStdString() << ": slat tracking on a light";
                if (action == 0) {
                    EXPECT_LE(element[2].toInt(), 200) << name[0].toStdString();
                    EXPECT_LE(element[3].toInt(), 1) << name[0].toStdString();
                    EXPECT_EQ(element[4], "0") << name[0].toStdString();
                }
            } else if (action == 0) {
                EXPECT_LE(element[2].toInt(), 5) << name[0].toStdString() << ": a setting function";
            }
        }
    }
}

TEST(DescriptionFileReading, BuildsKeyAndListsFromTheFile)
{
    const DescriptionFile file = DescriptionFile::fromBytes(
        "[Interface]\r\nProgId=9FF3A1050A060400\r\nControllertype=22003\r\n"
        "[Information]\r\nControllername=Blind\r\nControllerrevision=2\r\n"
        "[InputStateName]\r\nI0=Wind\\1\\2\\1\\1\\\r\nI1=255\\0\\0\\255\\0\\\r\n");
    const DescriptionRecord record = file.descriptionRecord();
    // The key is ProgId, controller type, name and revision, each followed by a backslash, with
    // "1.0\" appended by the reader. The input list concatenates the name entries in order, and a
    // missing OutputStateName section leaves the output list empty.
    EXPECT_EQ(record.key, QStringLiteral("9FF3A1050A060400\\22003\\Blind\\2\\1.0\\"));
    EXPECT_TRUE(record.inputList.startsWith(QStringLiteral("Wind\\1\\2\\1\\1\\255\\0\\0\\255\\0\\")));
    EXPECT_TRUE(record.outputList.isEmpty());
}

QByteArray shippedBlindBytes()
{
    QFile source(shippedFile("BlindController.ini"));
    // Returns an empty array when the file cannot be opened, so each case's contains assertion
    // fails instead of testing nothing.
    return source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
}

// Ending on "\r" makes the replacement hit only the whole I0 line. It holds 26 fields: from-state
// 0, 24 conditions and to-state 1.
const QByteArray kTransition0 = "I0=0,1," + QByteArray("0,").repeated(23) + "1,\r";
const QByteArray kTransition1 = "I1=1,2,";

TEST(DescriptionFileReading, NamesTheFirstFaultySectionEntryAndField)
{
    const struct
    {
        const char *name;
        QByteArray from, to;
        DescriptionSection section;
        int entry, field, limit;
    } cases[] = {
        // The to-state 255 stands where input 23's condition belongs.
        {"transition losing a field", "I57=255," + QByteArray("0,").repeated(24) + "255,",
         "I57=255," + QByteArray("0,").repeated(23) + "255,", DescriptionSection::TransitCondition, 57, 25, 0},
        {"transition to a state beyond 23", kTransition0, "I0=0,1," + QByteArray("0,").repeated(23) + "30,\r",
         DescriptionSection::TransitCondition, 0, 26, 0},
        {"transition to a state not in use", kTransition0, "I0=0,1," + QByteArray("0,").repeated(23) + "9,\r",
         DescriptionSection::TransitCondition, 0, 26, 0},
        {"transition from a state not in use", kTransition1, "I1=12,2,", DescriptionSection::TransitCondition, 1, 1,
         0},
        {"entry longer than its record allows", "I0=34,2,0,0,150,", "I0=34,2,0,0," + QByteArray(150, '0') + "150,",
         DescriptionSection::InputState, 0, 0, 149},
    };
    // Read once and copied for each case, so the replacements never add up.
    const QByteArray shipped = shippedBlindBytes();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = shipped;
        ASSERT_TRUE(bytes.contains(c.from));
        bytes.replace(c.from, c.to);
        const std::optional<EntryFault> fault = DescriptionFile::fromBytes(bytes).firstFaultyEntry();
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->section, c.section);
        EXPECT_EQ(fault->entry, c.entry);
        EXPECT_EQ(fault->field, c.field);
        EXPECT_EQ(fault->limit, c.limit);
    }
}

TEST(DescriptionFileReading, AnEntryOfExactlyTheLimitIsRead)
{
    QByteArray bytes = shippedBlindBytes();
    // Padding the fifth field with 113 leading zeros makes the entry after "I0=" exactly 149
    // characters: 9 + 113 + 27. The field's value is still 150.
    const QByteArray entry = "I0=34,2,0,0," + QByteArray(113, '0') + "150,100,0,3,60,65535,0,0,0,";
    ASSERT_EQ(entry.size() - 3, 149);
    bytes.replace("I0=34,2,0,0,150,", "I0=34,2,0,0," + QByteArray(113, '0') + "150,");
    const DescriptionFile file = DescriptionFile::fromBytes(bytes);
    // The entry is read whole, padding included, and one character under the length that failed
    // above still passes every check.
    EXPECT_EQ(file.entry(DescriptionSection::InputState, 0), QString::fromLatin1(entry.mid(3)));
    EXPECT_FALSE(file.firstFaultyEntry());
}

} // namespace
