/*
 * Tests the control sequence page for a light switch, which edits three configuration properties:
 * ContactType and SwitchBehaviour on the LightSwitch object, and SendAfterReset on its nvoSwitch
 * output. The codec test pins how each property's hex maps to the option buttons, the combination
 * box and the three-state check box. The page is attached in SetUp and shown by show on the office
 * device, by default on the third light switch, whose properties sit on LightSwitch[2] and
 * nvoSwitch_3.
 */
#include "pages/switch/lsteuerung.h"
#include "switchpagetest.h"

using mrv::BehaviourDisplay;
using mrv::BehaviourOption;
using mrv::ContactOption;
using mrv::LightSwitchSequencePage;
using mrv::SendAfterResetState;

namespace {

constexpr int kLightSwitch1 = 2; // collection position, Index 1
constexpr int kLightSwitch3 = 4;

TEST_F(SwitchPageTest, ControlSequenceCodecs)
{
    struct Behaviour
    {
        const char *raw;
        BehaviourDisplay display;
    };
    // Behaviour codes do not follow combination order: 00 is the plain switch at index 0, then 02,
    // 05, 03 and 06 are indexes 1 to 4, 01 is the push button, and 04 or FF match nothing.
    for (const Behaviour &c : {Behaviour{"00", {BehaviourOption::Switch, 0}},
                               Behaviour{"01", {BehaviourOption::PushButton, -1}},
                               Behaviour{"02", {BehaviourOption::Switch, 1}}, Behaviour{"05", {BehaviourOption::Switch, 2}},
                               Behaviour{"03", {BehaviourOption::Switch, 3}}, Behaviour{"06", {BehaviourOption::Switch, 4}},
                               Behaviour{"04", {BehaviourOption::None, -1}}, Behaviour{"FF", {BehaviourOption::None, -1}}}) {
        EXPECT_EQ(mrv::SwitchBehaviourDisplay(c.raw), c.display) << c.raw;
        // Only recognised values are encoded back; None and a switch without a combination both
        // give FF.
        if (c.display.option != BehaviourOption::None) {
            EXPECT_EQ(mrv::SwitchBehaviourHex(c.display), c.raw) << c.raw;
        }
    }
    EXPECT_EQ(mrv::SwitchBehaviourHex({BehaviourOption::None, -1}), "FF");
    EXPECT_EQ(mrv::SwitchBehaviourHex({BehaviourOption::Switch, -1}), "FF");

    EXPECT_EQ(mrv::ContactTypeDisplay("00"), ContactOption::NormallyOpen);
    EXPECT_EQ(mrv::ContactTypeDisplay("01"), ContactOption::NormallyClosed);
    // An unknown contact byte gives no option.
    EXPECT_EQ(mrv::ContactTypeDisplay("07"), std::nullopt);
    EXPECT_EQ(mrv::ContactTypeHex(ContactOption::NormallyOpen), "00");
    EXPECT_EQ(mrv::ContactTypeHex(ContactOption::None), "01");

    EXPECT_EQ(mrv::SendAfterResetDisplay("01"), SendAfterResetState::Ticked);
    EXPECT_EQ(mrv::SendAfterResetDisplay("02"), SendAfterResetState::Grayed);
    // A grayed box writes 01, the same as a ticked one.
    EXPECT_EQ(mrv::SendAfterResetHex(SendAfterResetState::Grayed), "01");
    EXPECT_EQ(mrv::SendAfterResetHex(SendAfterResetState::Unticked), "00");

    // Position 2 ends its entries with nviManSwitch1, and position 0 ends them with nviFeedback.
    EXPECT_EQ(mrv::CombinationEntries(2), QStringList({"Switch", "Switch AND nviManSwitch1", "Switch NAND nviManSwitch1",
                                                       "Switch OR nviManSwitch1", "Switch NOR nviManSwitch1"}));
    EXPECT_TRUE(mrv::CombinationEntries(0).last().endsWith("nviFeedback"));
}

class LightSwitchSequenceTest : public SwitchPageTest
{
public:
    void SetUp() override
    {
        SwitchPageTest::SetUp();
        attach(page);
    }
    QString onDevice(const char *holder, const char *property) const
    {
        return QString::fromLatin1(office.simulation().propertyOnDevice(holder, property).toHex().toUpper());
    }
    void show(int position = kLightSwitch3) { page.ShowForm(object(office, position), true, true); }
    LightSwitchSequencePage page{host};
};

TEST_F(LightSwitchSequenceTest, ShowsAndWritesTheThreePropertiesOfTheShownSwitch)
{
    show();
    EXPECT_EQ(ui.events.filter("title"), QStringList({"title Control sequence"}));
    EXPECT_EQ(page.contact(), ContactOption::NormallyOpen);
    EXPECT_EQ(page.behaviour(), (BehaviourDisplay{BehaviourOption::Switch, 0}));
    EXPECT_EQ(page.sendAfterReset(), SendAfterResetState::Unticked);
    EXPECT_TRUE(page.combinationEntries().last().endsWith("nviManSwitch1"));
    EXPECT_EQ(page.GetDisplayedCpItems(), &page.cpItems());

    host.ticked = {object(office, kLightSwitch3)};
    page.chooseContact(ContactOption::NormallyClosed);
    page.chooseCombination(3);
    // Normally closed, combination 3 (OR) and a ticked send-after-reset give 01, 03 and 01 in a
    // single Return.
    page.setSendAfterReset(true);
    ASSERT_TRUE(page.buttons().write);
    page.ReturnPressed();
    EXPECT_EQ(onDevice("LightSwitch[2]", "ContactType") + onDevice("LightSwitch[2]", "SwitchBehaviour")
                  + onDevice("nvoSwitch_3", "SendAfterReset"),
              "010301");
    EXPECT_FALSE(page.buttons().write);
}

TEST_F(LightSwitchSequenceTest, ChoosingTheSwitchAfterThePushButtonStartsAtThePlainSwitch)
{
    show();
    // The push button disables the combination and shows as 01.
    page.chooseBehaviour(BehaviourOption::PushButton);
    EXPECT_FALSE(page.combinationEnabled());
    EXPECT_EQ(page.GetDisplayedValueAsHex(2, 0), "01");
    // A combination chosen while the box is off is not kept: back on the switch, the box starts at
    // index 0, which is 00.
    page.chooseCombination(4);
    page.chooseBehaviour(BehaviourOption::Switch);
    EXPECT_TRUE(page.combinationEnabled());
    EXPECT_EQ(page.GetDisplayedValueAsHex(2, 0), "00");
}

TEST_F(LightSwitchSequenceTest, UnknownValuesShowAsTheyMayAndAreNotMarked)
{
    // The first light switch is shown, and then raw values are displayed directly: 07 for the
    // contact, 04 for the behaviour and 02 for send-after-reset.
    show(kLightSwitch1);
    page.chooseContact(ContactOption::NormallyClosed);
    page.DisplayValue("07", 1, 1);
    page.DisplayValue("04", 2, 1);
    page.DisplayValue("02", 3, 1);
    EXPECT_EQ(page.contact(), ContactOption::NormallyClosed) << "the options keep their state";
    EXPECT_EQ(page.behaviour(), BehaviourDisplay{});
    EXPECT_FALSE(page.combinationEnabled());
    EXPECT_EQ(page.sendAfterReset(), SendAfterResetState::Grayed);
    EXPECT_EQ(page.GetDisplayedValueAsHex(2, 0), "FF");
    // Displayed values mark nothing, while unticking the box by hand marks item 3.
    EXPECT_FALSE(page.cpItems().Item(3).Changed());
    page.setSendAfterReset(false);
    EXPECT_TRUE(page.cpItems().Item(3).Changed());
}

} // namespace
