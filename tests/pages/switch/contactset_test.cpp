/*
 * Covers the contact-set codec and the page that edits the six one-byte entries of the
 * "ContactSetAssignment" property on the holder object. ContactSetEntryOf maps a byte to the list
 * entry shown, and ContactSetHex maps an element, a chosen entry and the light flag back to a
 * byte. The page cases put six bytes on the simulated device and show the page. They then pick
 * entries with chooseEntry and compare the per-element hex from GetDisplayedValueAsHex, or the
 * device's bytes after Write, against the expected layout.
 */
#include "pages/switch/contactset.h"
#include "pagetest.h"
#include "texts/textservice.h"

using mrv::ContactSetPage;

namespace {

TEST(ContactSetCodecs, ElementsEntriesAndTheLightCode)
{
    struct Read
    {
        const char *hex;
        int entry;
    };
    // Only 01 to 04 map to the entry of the same number; every other byte in the table, including
    // 05, 07 and FF, yields 0.
    for (const Read &c : {Read{"00", 0}, Read{"01", 1}, Read{"04", 4}, Read{"05", 0}, Read{"07", 0}, Read{"FF", 0}})
        EXPECT_EQ(mrv::ContactSetEntryOf(c.hex), c.entry) << c.hex;

    struct Written
    {
        int element, entry;
        bool light;
        const char *hex;
    };
    // Entry 0 or -1 gives FF, unless the light flag is set on element 4 or 5, which then gives 05.
    // Element 4 with light gives 05 even for entry 2, element 3 ignores the flag, and element 5
    // without light writes its entry.
    for (const Written &c : {Written{0, 0, false, "FF"}, Written{0, -1, false, "FF"}, Written{2, 3, false, "03"},
                             Written{3, 4, true, "04"}, Written{4, 2, true, "05"}, Written{5, -1, true, "05"},
                             Written{5, 1, false, "01"}})
        EXPECT_EQ(mrv::ContactSetHex(c.element, c.entry, c.light), c.hex) << c.element << " " << c.entry;
}

class ContactSetTest : public PageTest
{
public:
    void SetUp() override
    {
        PageTest::SetUp();
        mrv::textService().gTexts[1300] = QStringLiteral("Contactset-assignment");
        mrv::textService().gTexts[41] = QStringLiteral("Motor");
        attach(page);
    }
    lns::ConfigProperty assignment(const lns::AppDevice &device) const
    {
        // The assignment lives on the object at kHolderPosition of the given device, so each
        // helper below addresses that object.
        return object(device, ContactSetPage::kHolderPosition).ConfigProperties().Item("ContactSetAssignment");
    }
    void putOnDevice(const lns::AppDevice &device, const char *hex)
    {
        // Writes all six bytes from index 0 through the config property, so the device starts each
        // case with a known assignment.
        assignment(device).WriteRawValues(0, 6, QByteArray::fromHex(hex));
    }
    QString onDevice(const lns::AppDevice &device) const
    {
        const QString holder = object(device, ContactSetPage::kHolderPosition).Name();
        // Reads the bytes the simulated device holds, as upper-case hex, so checks see what
        // reached the device rather than what the page shows.
        return QString::fromLatin1(device.simulation().propertyOnDevice(holder, "ContactSetAssignment").toHex().toUpper());
    }
    QList<int> entries() const
    {
        QList<int> shown;
        for (int e = 0; e < ContactSetPage::kContactSets; ++e)
            shown << page.entry(e);
        return shown;
    }
    void show() { page.ShowForm(object(office, ContactSetPage::kHolderPosition), true, true); }
    ContactSetPage page{host};
};

// The contact sets the user did not choose go back as read, also where the
// lists show them as not assigned or the light layout stands for them.
TEST_F(ContactSetTest, TheLayoutFollowsContactSetsFiveAndSix)
{
    struct Case
    {
        const char *device;
        QList<int> entries;
        bool light;
    };
    // The light flag follows set six: 05 there turns it on, and sets five and six then show -1
    // whatever set five holds. A lone 05 in set five shows -1 but leaves light off, and 07 shows
    // as entry 0.
    const QList<Case> cases = {
        {"010203040102", {1, 2, 3, 4, 1, 2}, false},
        {"000701020505", {0, 0, 1, 2, -1, -1}, true},
        {"010101010501", {1, 1, 1, 1, -1, 1}, false},
        {"010101010105", {1, 1, 1, 1, -1, -1}, true},
    };
    for (const Case &c : cases) {
        putOnDevice(office, c.device);
        show();
        EXPECT_EQ(entries(), c.entries) << c.device;
        EXPECT_EQ(page.useLight(), c.light) << c.device;
        EXPECT_FALSE(page.buttons().write) << c.device;
        // Only set three is chosen, so the expected hex is the device string with characters 4 and
        // 5 replaced by 04.
        page.chooseEntry(2, 4);
        QString written;
        for (int e = 0; e < ContactSetPage::kContactSets; ++e)
            written += page.GetDisplayedValueAsHex(1, e);
        EXPECT_EQ(written, QString::fromLatin1(c.device).replace(4, 2, "04")) << c.device;
    }
}

TEST_F(ContactSetTest, UntickingTheLightBoxLeavesSetsFiveAndSixUnassigned)
{
    putOnDevice(office, "010203040505");
    show();
    // Unticking the light box enables Write and makes sets five and six FF until the user chooses
    // an entry for them, as set six then does.
    page.setUseLight(false);
    EXPECT_TRUE(page.buttons().write);
    EXPECT_EQ(page.GetDisplayedValueAsHex(1, 4) + page.GetDisplayedValueAsHex(1, 5), "FFFF");
    page.chooseEntry(5, 3);
    EXPECT_EQ(page.GetDisplayedValueAsHex(1, 5), "03");
}

TEST_F(ContactSetTest, EveryTickedDeviceGetsTheSameSixBytes)
{
    putOnDevice(office, "010203040102");
    putOnDevice(hall, "040404040404");
    show();
    // The empty object in the ticked list is skipped. The office actuator and the hall central
    // object each get the page's six bytes, so the hall's own bytes are overwritten rather than
    // merged.
    host.ticked = {object(office, kLightActuator0), {}, object(hall, kCentralObject)};
    page.chooseEntry(0, 4);
    page.Write();
    EXPECT_EQ(onDevice(office), "040203040102");
    EXPECT_EQ(onDevice(hall), "040203040102");
    EXPECT_FALSE(page.buttons().write);
    // A write that reached every target clears item 1's change flag along with the Write button.
    EXPECT_FALSE(page.cpItems().Item(1).Changed());
}

// After a failed read the lists the user left alone hold no value to send.
TEST_F(ContactSetTest, AfterAFailedReadAnUnchosenContactSetSendsNothing)
{
    putOnDevice(office, "010203040102");
    // The failed read leaves the lists unchosen, so after choosing set one only, the device keeps
    // its bytes.
    office.simulation().failNext(lns::DeviceOperation::CpRead);
    show();
    host.ticked = {object(office, kLightActuator0)};
    page.chooseEntry(0, 4);
    host.statusTexts.clear();
    page.Write();
    EXPECT_EQ(onDevice(office), "010203040102");
    ASSERT_FALSE(host.statusTexts.isEmpty());
    // The last status text is message 1376 built with "%1" left in place and "Motor 2" as the
    // second argument; "Motor" comes from text 41 set in SetUp.
    EXPECT_EQ(host.statusTexts.last(), mrv::GetText(1376, {QStringLiteral("%1"), QStringLiteral("Motor 2")}));
    EXPECT_TRUE(page.cpItems().Item(1).Changed());
}

TEST_F(ContactSetTest, WithoutTickedRowsNothingIsSentAndTheChangeStays)
{
    putOnDevice(office, "010203040102");
    show();
    page.chooseEntry(0, 4);
    // With no ticked object there is no target, so the device bytes, the Write button and item 1's
    // change flag all stay as they were.
    host.ticked = {};
    page.Write();
    EXPECT_EQ(onDevice(office), "010203040102");
    EXPECT_TRUE(page.buttons().write);
    EXPECT_TRUE(page.cpItems().Item(1).Changed());
}

} // namespace
