/*
 * Tests the blind actuator configuration page and its codecs. The parameterised suite runs the
 * time box and preferred angle conversions once with "." and once with "," as the decimal
 * separator, and each expected text passes through local(). The property codecs turn the hex
 * strings of SlatAngleSettings, RunTimes and RunTimeCorrections into values and back again. The
 * page tests put hex values on simulated devices, show the office actuator, edit the boxes and
 * call Write, then read back what reached each device. marks() reports which property items are
 * flagged as changed, and the write button stays enabled while any of them is pending.
 */
#include "pages/actuator/actrblindconfig.h"
#include "lns/devicesimulation.h"
#include "pagetest.h"
#include "platform/locale.h"
#include "texts/textservice.h"

#include <optional>

using namespace mrv;

namespace {

// Runs a table in both notations: the point, and the comma in place of it.
class BlindConfigCodecs : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        // The invalid text is fixed here, so the Invalid cases below do not depend on any loaded
        // texts.
        textService().gTextInvalid = QStringLiteral("Invalid");
        platform::setDecimalSeparator(GetParam());
    }
    void TearDown() override { platform::setDecimalSeparator(QStringLiteral(".")); }
    // Only the point is replaced, so texts without one, such as 2000 or Invalid, read the same in
    // both notations.
    QString local(QString text) const { return text.replace(QLatin1Char('.'), GetParam()); }
};

TEST_P(BlindConfigCodecs, TimeBoxesCutClampAndKeepTheInvalidText)
{
    struct Case
    {
        const char *typed;
        int ticksBefore, maxTicks, maxLength;
        const char *text;
        int ticks;
    };
    // These cases bear out 0.03 s per tick: 255 ticks show as 7.65 and 66 as 1.98. A typed time is
    // cut to maxLength characters (1.23456 becomes 1.234, which is 41 ticks), and the fraction of
    // a tick is dropped (12.3456/0.03 = 411.5 gives 411). A value above maxTicks becomes the end
    // of the range with its text rewritten, and a negative value becomes zero.
    for (const Case &c : {Case{"0.05", 0, 60000, 7, "0.05", 1}, Case{"2000", 0, 60000, 7, "1800.00", 60000},
                          Case{"7.68", 0, 255, 5, "7.65", 255}, Case{"-", 66, 60000, 7, "1.98", 66},
                          Case{"-1", 66, 60000, 7, "0.00", 0}, Case{"12.3456", 0, 60000, 7, "12.3456", 411},
                          Case{"1.23456", 0, 255, 5, "1.234", 41}, Case{"Invalid", 66, 60000, 7, "Invalid", 66},
                          Case{"", 66, 60000, 7, "", 66}})
    {
        // A lone minus shows the previous ticks as seconds. The invalid text and an empty box keep
        // both their text and their ticks.
        const TimeBoxState state = SyncSecondsWithTicks(local(c.typed), c.ticksBefore, c.maxTicks, c.maxLength);
        EXPECT_EQ(state.text, local(c.text)) << c.typed;
        EXPECT_EQ(state.ticks, c.ticks) << c.typed;
    }
    // Halves round to the even neighbour, so 12.5 gives 12 and 13.5 gives 14. Anything outside
    // -128 to 127, and anything that is not a number, is refused, while the invalid text means the
    // angle is not set.
    for (const auto &[text, angle] : std::initializer_list<std::pair<const char *, int>>{
             {"Invalid", kPreferredNotSet}, {"-1", -1}, {"12.5", 12}, {"13.5", 14}, {"127", 127}, {"128", kPreferredRefused},
             {"-129", kPreferredRefused}, {"abc", kPreferredRefused}, {"1e30", kPreferredRefused}})
        EXPECT_EQ(PreferredAngleOfText(local(text)), angle) << text;
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, BlindConfigCodecs, ::testing::Values(QStringLiteral("."), QStringLiteral(",")));

TEST(BlindConfigProperties, DecodeAndEncode)
{
    // As these pairs show, three signed one-byte angles come before a two-byte value. A string of
    // the wrong length, or one with non-hex digits, gives no value.
    EXPECT_EQ(DecodeSlatAngleSettings("48B81E003A"), (SlatAngles{72, -72, 30, 58}));
    EXPECT_EQ(DecodeSlatAngleSettings("7F7FFFEA60"), (SlatAngles{127, 127, -1, 60000}));
    EXPECT_EQ(DecodeSlatAngleSettings("48B81E00"), std::nullopt);
    EXPECT_EQ(DecodeSlatAngleSettings("48B81E00ZZ"), std::nullopt);
    EXPECT_EQ(EncodeSlatAngleSettings({72, -72, 30, 58}), "48B81E003A");
    EXPECT_EQ(EncodeSlatAngleSettings({-128, 127, -1, 60000}), "807FFFEA60");

    EXPECT_EQ(DecodeRunTimes("27102710"), (RunTimeValues{10000, 10000}));
    EXPECT_EQ(DecodeRunTimes("FFFF0001"), (RunTimeValues{65535, 1}));
    EXPECT_EQ(EncodeRunTimes({60000, 66}), "EA600042");
    EXPECT_EQ(DecodeRunTimes("2710"), std::nullopt);

    // Corrections are four unsigned bytes, so 80 stays 128 here, unlike in an angle.
    EXPECT_EQ(DecodeRunTimeCorrections("0001FF80"), (RunTimeCorrectionValues{0, 1, 255, 128}));
    EXPECT_EQ(EncodeRunTimeCorrections({0, 1, 255, 128}), "0001FF80");
    EXPECT_EQ(DecodeRunTimeCorrections(""), std::nullopt);
}

class ActrBlindConfigTest : public PageTest
{
public:
    void SetUp() override
    {
        PageTest::SetUp();
        textService().gTextInvalid = GetText(992);
        attach(page);
    }
    lns::LonMarkObject officeActuator() const { return object(office, kBlindActuator0); }
    lns::LonMarkObject hallActuator() const { return object(hall, kBlindActuator0); }
    // The bytes held by the simulated device come back as upper-case hex, so they compare directly
    // with the encoded strings.
    QString onDevice(const lns::AppDevice &device, const char *property) const
    {
        return QString::fromLatin1(
            device.simulation().propertyOnDevice(object(device, kBlindActuator0).Name(), property).toHex().toUpper());
    }
    void putOnDevice(const lns::AppDevice &device, const char *property, const char *hex)
    {
        object(device, kBlindActuator0).ConfigProperties().Item(QLatin1String(property)).setValue(hex);
    }
    void putDefaults(const lns::AppDevice &device)
    {
        putOnDevice(device, "SlatAngleSettings", "48B81E003A");
        putOnDevice(device, "RunTimes", "27102710");
        putOnDevice(device, "RunTimeCorrections", "00000000");
    }
    void show() { page.ShowForm(officeActuator(), true, true); }
    // The tests below show that the second item follows RunTimes and the third follows
    // RunTimeCorrections.
    QList<bool> marks()
    {
        return {page.cpItems().Item(1).Changed(), page.cpItems().Item(2).Changed(), page.cpItems().Item(3).Changed()};
    }
    ActrBlindConfigPage page{host};
};

TEST_F(ActrBlindConfigTest, ShowDisplaysTheActuatorsValues)
{
    putDefaults(office);
    putOnDevice(office, "RunTimes", "FFFF0042");
    show();
    EXPECT_EQ(page.maxAngle().text(), "72");
    EXPECT_EQ(page.minAngle().text(), "-72");
    EXPECT_EQ(page.preferredAngleText(), "30");
    // time(2) shows the last slat value: 58 ticks × 0.03 = 1.74.
    EXPECT_EQ(page.time(2).text(), "1.74");
    EXPECT_EQ(page.time(0).text(), "1800.00") << "a time beyond the range shows its end";
    EXPECT_EQ(page.time(0).storedTicks(), 60000);
    EXPECT_EQ(page.time(1).text(), "1.98");
    EXPECT_EQ(page.correction(3).text(), "0.00");
    EXPECT_EQ(marks(), (QList<bool>{false, false, false}));
    EXPECT_FALSE(page.buttons().write);
}

TEST_F(ActrBlindConfigTest, EachEditSendsOnlyItsProperty)
{
    putDefaults(office);
    show();
    host.ticked = {officeActuator()};

    // 0.05 s is one tick, so only the second correction byte becomes 01.
    page.correction(1).textEdited("0.05");
    EXPECT_EQ(page.correction(1).text(), "0.05");
    EXPECT_EQ(marks(), (QList<bool>{false, false, true}));
    putOnDevice(office, "RunTimes", "00010001");
    page.Write();
    EXPECT_EQ(onDevice(office, "RunTimeCorrections"), "00010000");
    EXPECT_EQ(onDevice(office, "RunTimes"), "00010001") << "RunTimes was not changed, so not sent";
    EXPECT_FALSE(page.buttons().write);

    page.maxAngle().textEdited("127");
    EXPECT_EQ(page.maxAngle().text(), "127") << "kept as typed";
    page.maxAngle().commit();
    EXPECT_EQ(page.maxAngle().text(), GetText(992)) << "the top of the range is the invalid value";
    page.minAngle().textEdited("100");
    page.preferredAngleTextChanged("-1");
    page.preferredAngleChanged();
    // Stepping up takes time(2) from 58 to 59 ticks, which is the 3B at the end of the sent
    // settings. 7F, 64 and FF carry the maximum 127, the minimum 100 and the preferred -1.
    page.time(2).stepUp();
    page.Write();
    EXPECT_EQ(onDevice(office, "SlatAngleSettings"), "7F64FF003B") << "a minimum above the maximum goes as it is";

    // Stepping down takes time(0) from 10000 to 9999 (270F), while time(1) keeps 2710.
    page.time(0).stepDown();
    page.Write();
    EXPECT_EQ(onDevice(office, "RunTimes"), "270F2710") << "the page's own values of RunTimes";
}

TEST_F(ActrBlindConfigTest, AnAngleOutOfRangeIsRefusedAndNeverSent)
{
    putDefaults(office);
    show();
    host.ticked = {officeActuator()};
    page.maxAngle().textEdited("200");
    EXPECT_EQ(page.maxAngle().text(), "200") << "kept as typed";
    EXPECT_TRUE(page.maxAngle().refused());
    EXPECT_EQ(page.maxAngle().storedAngle(), 72);
    EXPECT_FALSE(page.maxAngle().check()) << "leaving it gives way to the stored angle, still refused";
    EXPECT_EQ(page.maxAngle().text(), "72");
    EXPECT_TRUE(page.maxAngle().check()) << "the next attempt to leave succeeds";

    page.preferredAngleTextChanged("127");
    page.time(2).stepUp();
    page.Write();
    EXPECT_EQ(onDevice(office, "SlatAngleSettings"), "48B81E003A") << "a refused preferred angle blocks the write";
    EXPECT_TRUE(ui.events.contains("focus refused entry"));
    // The invalid text is accepted and goes out as 7F, together with the stepped time 3B.
    page.preferredAngleTextChanged(GetText(992));
    page.Write();
    EXPECT_EQ(onDevice(office, "SlatAngleSettings"), "48B87F003B");
}

// The invalid text in a time box is no time: the field keeps the value read
// from the device and nothing is marked for sending.
TEST_F(ActrBlindConfigTest, TheInvalidTextInATimeBoxKeepsTheReadValue)
{
    putDefaults(office);
    show();
    host.ticked = {officeActuator()};
    page.time(0).textEdited(GetText(992));
    EXPECT_EQ(page.time(0).text(), GetText(992));
    EXPECT_EQ(page.time(0).storedTicks(), 10000);
    EXPECT_EQ(marks(), (QList<bool>{false, false, false}));
    // 10 s becomes 333 ticks (14D), while time(0) keeps the 10000 (2710) read from the device.
    page.time(1).textEdited("10");
    page.Write();
    EXPECT_EQ(onDevice(office, "RunTimes"), "2710014D");
}

// Every ticked actuator is attempted; the failed send leaves the items
// marked, so the offered retry sends them again.
TEST_F(ActrBlindConfigTest, AFailedTargetKeepsTheItemsMarkedForTheRetry)
{
    putDefaults(office);
    putDefaults(hall);
    show();
    hall.simulation().setUnreachable(true);
    // The empty object in the list does not stop the office write, while the unreachable hall
    // stays pending.
    host.ticked = {hallActuator(), lns::LonMarkObject(), officeActuator()};
    // 60 s is 2000 ticks, which is the 07D0 in RunTimes.
    page.time(0).textEdited("60");
    page.Write();
    EXPECT_EQ(onDevice(office, "RunTimes"), "07D02710");
    EXPECT_TRUE(page.buttons().write);
    EXPECT_EQ(marks(), (QList<bool>{false, true, false}));

    hall.simulation().setUnreachable(false);
    seams.prompts.boxes.clear();
    page.Write();
    EXPECT_EQ(onDevice(hall, "RunTimes"), "07D02710");
    EXPECT_FALSE(page.buttons().write);
    EXPECT_EQ(marks(), (QList<bool>{false, false, false}));
}

// Of two changed properties only the one whose send failed stays marked; the
// retry does not send again what already arrived.
TEST_F(ActrBlindConfigTest, OnlyTheItemThatFailedStaysMarked)
{
    putDefaults(office);
    show();
    host.ticked = {officeActuator()};
    page.time(0).textEdited("60");
    // 1 s is 33 ticks, which sends 21 as the first correction byte.
    page.correction(0).textEdited("1");
    office.simulation().failNext(lns::DeviceOperation::CpWrite); // RunTimes goes first
    page.Write();
    EXPECT_EQ(onDevice(office, "RunTimes"), "27102710");
    EXPECT_EQ(onDevice(office, "RunTimeCorrections"), "21000000");
    EXPECT_EQ(marks(), (QList<bool>{false, true, false}));
    EXPECT_TRUE(page.buttons().write);

    putOnDevice(office, "RunTimeCorrections", "05000000"); // changed on the device meanwhile
    page.Write();
    EXPECT_EQ(onDevice(office, "RunTimes"), "07D02710");
    EXPECT_EQ(onDevice(office, "RunTimeCorrections"), "05000000");
    EXPECT_EQ(marks(), (QList<bool>{false, false, false}));
}

TEST_F(ActrBlindConfigTest, WithNoRowTickedNothingIsSentAndTheEditStays)
{
    putDefaults(office);
    show();
    // With nothing ticked, the edit stays marked and the write button stays enabled.
    host.ticked = {};
    page.correction(0).textEdited("1");
    page.Write();
    EXPECT_EQ(onDevice(office, "RunTimeCorrections"), "00000000");
    EXPECT_EQ(marks(), (QList<bool>{false, false, true}));
    EXPECT_TRUE(page.buttons().write);
}

} // namespace
