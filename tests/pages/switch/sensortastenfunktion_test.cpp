/*
 * Tests the key function page of the first blind switch, whose KeyCommands property on
 * nvoSblndSwitch_1 holds three four-byte rows of function, setting and rotation. The codec test
 * pins KeyCommandToTexts and KeyCommandToHex for both decimal separators. The fixture's enterRow
 * fills one row through selectFunction and the setting and rotation edits. Every write sends all
 * three rows together to each ticked switch, so the tests read the whole property back and expect
 * refused or missing entries to leave the device unchanged.
 */
#include "pages/switch/sensortastenfunktion.h"
#include "switchpagetest.h"
#include "platform/locale.h"

#include <optional>
#include <tuple>

using mrv::KeyCommandTexts;
using mrv::KeyFunctionPage;

namespace {

TEST_F(SwitchPageTest, KeyCommandCodecs)
{
    struct Decoded
    {
        const char *raw;
        std::optional<KeyCommandTexts> texts;
    };
    // The setting byte is twice the shown value and the rotation word fifty times it: C8 is 100,
    // FF38 (-200) is -4, E700 (-6400) is -128 and 189C (6300) is 126; rotations beyond that range,
    // raw settings above 200, FF and 7FFF show Invalid, and odd raw settings round to even (01
    // gives 0, 03 gives 2).
    for (const Decoded &c : {Decoded{"03C8FF38", KeyCommandTexts{"SET_UP", "100", "-4"}},
                             Decoded{"FFFF7FFF", KeyCommandTexts{"SET_NUL", "Invalid", "Invalid"}},
                             Decoded{"0A000000", KeyCommandTexts{"SET_NUL", "0", "0"}},
                             Decoded{"00010000", KeyCommandTexts{"SET_OFF", "0", "0"}},
                             Decoded{"00030000", KeyCommandTexts{"SET_OFF", "2", "0"}},
                             Decoded{"00C90000", KeyCommandTexts{"SET_OFF", "Invalid", "0"}},
                             Decoded{"0000E700", KeyCommandTexts{"SET_OFF", "0", "-128"}},
                             Decoded{"0000E6FF", KeyCommandTexts{"SET_OFF", "0", "Invalid"}},
                             Decoded{"0000189C", KeyCommandTexts{"SET_OFF", "0", "126"}},
                             Decoded{"000018A6", KeyCommandTexts{"SET_OFF", "0", "Invalid"}},
                             Decoded{"0000", std::nullopt}, Decoded{"0000XY00", std::nullopt}})
        EXPECT_EQ(mrv::KeyCommandToTexts(c.raw), c.texts) << c.raw;

    for (const char *separator : {".", ","}) {
        platform::setDecimalSeparator(QString::fromLatin1(separator));
        struct Encoded
        {
            KeyCommandTexts texts;
            const char *raw;
        };
        // Encoding raises negative settings to 0, sends FF for settings above 100 or non-numbers,
        // sends 7FFF for rotations outside -128 to 126 or non-numbers, and sends FF for an empty
        // function; either separator gives the same bytes.
        for (const Encoded &c : {Encoded{{"SET_DOWN", "100", "0"}, "02C80000"},
                                 Encoded{{"SET_STOP", "0", "0"}, "04000000"},
                                 Encoded{{"SET_UP", "100", "-4"}, "03C8FF38"},
                                 Encoded{{"SET_NUL", "Invalid", "Invalid"}, "FFFF7FFF"},
                                 Encoded{{"SET_ON", "101", "127"}, "01FF7FFF"},
                                 Encoded{{"SET_ON", "-3", "-129"}, "01007FFF"},
                                 Encoded{{"SET_ON", "", "abc"}, "01FF7FFF"},
                                 Encoded{{"", "50", "126"}, "FF64189C"}})
            EXPECT_EQ(mrv::KeyCommandToHex(c.texts), c.raw) << c.raw << separator;
    }
}

class KeyFunctionTest : public SwitchPageTest
{
public:
    void SetUp() override
    {
        SwitchPageTest::SetUp();
        platform::setDecimalSeparator(QStringLiteral("."));
        attach(page);
    }
    QString onDevice(const lns::AppDevice &device) const
    {
        return QString::fromLatin1(
            device.simulation().propertyOnDevice("nvoSblndSwitch_1", "KeyCommands").toHex().toUpper());
    }
    void show() { page.ShowForm(object(office, kBlindSwitch0), true, true); }
    void enterRow(int row, int function, const QString &setting, const QString &rotation)
    {
        page.selectFunction(row, function);
        page.setting(row).textEdited(setting);
        page.rotation(row).textEdited(rotation);
    }
    KeyFunctionPage page{host};
};

TEST_F(KeyFunctionTest, ShowsTheFirstBlindSwitchsThreeCommands)
{
    show();
    // The holder is variable 12, and item 1 points one past it, at 13.
    EXPECT_EQ(page.holderNvIndex(), 12);
    EXPECT_EQ(page.cpItems().Item(1).NvIndex(), 13);
    EXPECT_EQ(ui.events.filter("title"), QStringList({"title Key function"}));
    for (int row = 0; row < KeyFunctionPage::kRows; ++row)
        EXPECT_EQ(page.rowTexts(row), (KeyCommandTexts{"SET_NUL", "Invalid", "Invalid"})) << row;
    EXPECT_FALSE(page.buttons().write);
    EXPECT_FALSE(page.cpItems().Item(1).Changed());
}

TEST_F(KeyFunctionTest, TheThreeRowsAreWrittenTogetherAndReadBack)
{
    show();
    host.ticked = {object(office, kBlindSwitch0), object(hall, kBlindSwitch0)};
    // Functions 2, 4 and 3 come out as the bytes 02, 04 and 03, which the codec reads as SET_DOWN,
    // SET_STOP and SET_UP.
    enterRow(0, 2, "100", "0");
    enterRow(1, 4, "0", "0");
    enterRow(2, 3, "100", "0");
    ASSERT_TRUE(page.buttons().write);
    page.ReturnPressed();
    EXPECT_EQ(onDevice(office), "02C8000004000000" "03C80000");
    EXPECT_EQ(onDevice(hall), "02C8000004000000" "03C80000");
    EXPECT_FALSE(page.buttons().write);

    // Read returns what was written and leaves Write off.
    page.Read();
    EXPECT_EQ(page.rowTexts(2), (KeyCommandTexts{"SET_UP", "100", "0"}));
    EXPECT_FALSE(page.buttons().write);

    page.selectFunction(1, 1); // only row 1 changes; all three go
    page.Write();
    EXPECT_EQ(onDevice(office), "02C8000001000000" "03C80000");
}

TEST_F(KeyFunctionTest, TheInvalidPositionsAreWrittenAsNotSet)
{
    show();
    host.ticked = {object(office, kBlindSwitch0)};
    // -1 and 127 lie just below the setting range and just above the rotation range; commit turns
    // both into Invalid, which is written as FF and 7FFF.
    enterRow(0, 3, "50", "10");
    page.setting(0).textEdited("-1");
    page.rotation(0).textEdited("127");
    page.setting(0).commit();
    page.rotation(0).commit();
    EXPECT_EQ(page.setting(0).text(), "Invalid");
    EXPECT_EQ(page.rotation(0).text(), "Invalid");
    page.Write();
    EXPECT_EQ(onDevice(office).left(8), "03FF7FFF");
}

TEST_F(KeyFunctionTest, UpAndDownWrapThroughTheInvalidPositions)
{
    show();
    // Rotation wraps from 126 to Invalid to -128, and setting wraps from 0 to Invalid to 100.
    mrv::InvalidPositionPair &rotation = page.rotation(1);
    mrv::InvalidPositionPair &setting = page.setting(1);
    rotation.textEdited("126");
    setting.textEdited("0");
    QStringList seen;
    rotation.stepUp();
    seen << rotation.text();
    rotation.stepUp();
    seen << rotation.text();
    setting.stepDown();
    seen << setting.text();
    setting.stepDown();
    seen << setting.text();
    EXPECT_EQ(seen, QStringList({"Invalid", "-128", "Invalid", "100"}));
}

TEST_F(KeyFunctionTest, ARefusedEntryIsNeverWrittenByEnterOrByWrite)
{
    show();
    host.ticked = {object(office, kBlindSwitch0)};
    enterRow(0, 1, "20", "5");
    page.Write();
    const QString before = onDevice(office);
    // The first row is 01, then 28 for setting 20, then 00FA (250) for rotation 5.
    ASSERT_EQ(before.left(8), "012800FA");

    // Each pass refuses one field, setting 150 in row 0 and rotation -200 in row 2; Return and
    // Write each only focus the refused box, which gives four focus events over two passes, and
    // the fields are reset before the next pass.
    for (const auto &[row, setting, rotation] : {std::tuple{0, "150", "5"}, std::tuple{2, "20", "-200"}}) {
        page.setting(row).textEdited(setting);
        page.rotation(row).textEdited(rotation);
        EXPECT_TRUE(page.hasRefusedEntry()) << row;
        page.ReturnPressed();
        page.Write();
        EXPECT_EQ(onDevice(office), before) << "the device keeps its value";
        page.setting(row).textEdited("20");
        page.rotation(row).textEdited("5");
    }
    EXPECT_EQ(ui.events.count("focus refused entry"), 4);
}

// After a read that failed, a row whose function nobody chose has no value
// to send: the write is refused rather than putting "not set" over the
// device's commands, and the edit stays marked for a later Write.
TEST_F(KeyFunctionTest, ARowWithoutAFunctionIsRefusedAfterAFailedRead)
{
    show();
    host.ticked = {object(office, kBlindSwitch0)};
    enterRow(0, 2, "100", "0");
    enterRow(1, 4, "0", "0");
    enterRow(2, 3, "100", "0");
    page.Write();
    const QString before = onDevice(office);
    ASSERT_EQ(before, "02C8000004000000" "03C80000");

    page.Leave();
    // The next configuration read fails, so the page shown again has no function in row 0.
    office.simulation().failNext(lns::DeviceOperation::CpRead);
    show();
    ASSERT_EQ(page.function(0), -1);
    page.selectFunction(1, 1);
    ASSERT_TRUE(page.buttons().write);
    // The write is refused because rows 0 and 2 have no value; the device keeps its commands, a
    // status text appears, and the edit stays marked with Write still on.
    page.Write();
    EXPECT_EQ(onDevice(office), before);
    const QString unread = host.statusTexts.last();
    EXPECT_TRUE(unread.endsWith(mrv::GetText(1376).mid(2))) << unread.toStdString();
    EXPECT_TRUE(page.cpItems().Item(1).Changed());
    EXPECT_TRUE(page.buttons().write);

    // Functions alone leave the empty boxes beside them without a value.
    page.selectFunction(0, 2);
    page.selectFunction(2, 3);
    page.Write();
    EXPECT_EQ(onDevice(office), before);
    // The refusal repeats with the same status text.
    EXPECT_EQ(host.statusTexts.last(), unread);

    // With all three rows filled, the write goes out and row 1 becomes 01.
    enterRow(0, 2, "100", "0");
    enterRow(1, 1, "0", "0");
    enterRow(2, 3, "100", "0");
    page.Write();
    EXPECT_EQ(onDevice(office).mid(8, 2), "01") << host.statusTexts.join('|').toStdString();
    EXPECT_FALSE(page.cpItems().Item(1).Changed());
}

} // namespace
