/*
 * Drives the main window on the demo network through the switch sensor pages the way a user would,
 * with mouse and key events. It checks both the widgets and the bytes the simulated device ends up
 * holding. Each test selects a tree row by node name, takes the visible page through the page
 * template, edits it with type or click, and then reads a property or network variable back from
 * the simulation as upper-case hex. SetUp has to run before any selection, because it fixes the
 * invalid text and a dot decimal separator, registers the switch pages and then opens the first
 * demo device.
 */
#include "datapoints/updown.h"
#include "texts/textservice.h"
#include "pages/switch/formfacadedir.h"
#include "pages/switch/formbsensorinout.h"
#include "pages/switch/formlsensorinout.h"
#include "pages/switch/formlsteuerung.h"
#include "pages/switch/formsensortastenfunktion.h"
#include "pages/switch/sensortastenfunktion.h"
#include <QComboBox>
#include <QRadioButton>
#include "pages/switch/formsteps.h"
#include "pages/switch/lsensorinout.h"
#include "datapoints/spinedit.h"
#include <QCheckBox>
#include "platform/locale.h"
#include "treewindowfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace mrv;
using treetest::DemoNetwork;
using treetest::TreeWindowTest;

namespace {

// The main window on the demo device with the switch pages registered.
class SwitchSensorWindowTest : public TreeWindowTest
{
protected:
    void SetUp() override
    {
        TreeWindowTest::SetUp();
        // Later expectations compare against "Invalid" and decimals with a dot, so both are fixed
        // here, before any page is built.
        textService().gTextInvalid = GetText(992);
        platform::setDecimalSeparator(QStringLiteral("."));
        registerSwitchPages();
        // Opens the first demo device last, once the texts, the separator and the pages are in
        // place.
        window->ProcessDeviceCommand({demo->first}, {});
    }
    template <class Window>
    Window *page() const
    {
        // Gives null when the visible page is of another type, which the tests catch with
        // ASSERT_NE before using it.
        return dynamic_cast<Window *>(visiblePage());
    }
    QString property(const QString &holder, const QString &name) const
    {
        // Reads the property straight from the simulated device, not from the page, so it shows
        // only what a write actually sent; for example, 12 comes back as "0C".
        return QString::fromLatin1(demo->first.simulation().propertyOnDevice(holder, name).toHex().toUpper());
    }
    // A click on the indicator of an option or check box, which alone takes clicks.
    static void click(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    static void type(QLineEdit *box, const QString &text)
    {
        // Selecting everything first makes the keys replace the current text, such as "Invalid",
        // instead of appending to it.
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};

TEST_F(SwitchSensorWindowTest, TheHeartbeatRowsOpenTheirPagesOnTheirSwitches)
{
    struct Row
    {
        const char *node;
        const char *window;
        const char *holder;
        const char *property;
        const char *caption;
    };
    // Both send rows use the formSteps page and the receive row uses formRecHrtBt, but all three
    // are reached as HeartbeatWindow.
    for (const Row &row : {Row{"BSeSndHrtbt01000", "formSteps", "nvoSblndSwitch_2", "SendHeartbeat", "&Send heartbeat (s)"},
                           Row{"LSeSndHrtbt02000", "formSteps", "nvoSwitch_3", "SendHeartbeat", "&Send heartbeat (s)"},
                           Row{"LSeRecHrtbt02000", "formRecHrtBt", "nviSwitchFb_3", "FeedbackTimeout",
                               "Receiverheartbeat (s)"}}) {
        SCOPED_TRACE(row.node);
        select(row.node);
        auto *shown = page<HeartbeatWindow>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->objectName(), row.window);
        EXPECT_EQ(shown->lblSteps()->text(), row.caption);
        EXPECT_EQ(shown->txtSteps()->text(), "Invalid");
        EXPECT_FALSE(shown->btnWrite()->isEnabled());
        // Typing 12 moves the spin value to 12; Return then sends it as the byte 0C and leaves
        // Write disabled because nothing is pending.
        type(shown->txtSteps(), "12");
        EXPECT_EQ(shown->spinSteps()->value(), 12);
        QTest::keyClick(shown->txtSteps(), Qt::Key_Return);
        EXPECT_EQ(property(row.holder, row.property), "0C");
        EXPECT_FALSE(shown->btnWrite()->isEnabled());
    }
}

TEST_F(SwitchSensorWindowTest, EnterOnARefusedHeartbeatKeepsItRedAndSendsNothing)
{
    select("LSeSndHrtbt02000");
    auto *shown = page<HeartbeatWindow>();
    ASSERT_NE(shown, nullptr);
    QLineEdit *box = shown->txtSteps();
    // 30 is first sent for real, as 1E, so there is a known value that the refused entry must not
    // replace.
    type(box, "30");
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(property("nvoSwitch_3", "SendHeartbeat"), "1E");
    // 255 lies above the 254 limit, so the box turns red.
    type(box, "255");
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 0, 0));
    // Neither Return nor a Write click sends the refused value; the device keeps 1E and the box
    // keeps the typed text.
    QTest::keyClick(box, Qt::Key_Return);
    QTest::mouseClick(shown->btnWrite(), Qt::LeftButton);
    EXPECT_EQ(property("nvoSwitch_3", "SendHeartbeat"), "1E");
    EXPECT_EQ(box->text(), "255");
}

TEST_F(SwitchSensorWindowTest, TheLightSwitchRowShowsItsOutputByAutoPollAndSendsItsFeedback)
{
    select("LSeInOut02000");
    auto *shown = page<formLSensorInOut>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->lblSensorOut()->text(), "nvoSwitch_3");
    EXPECT_EQ(shown->lblSensorFb()->text(), "nviSwitchFb_3");
    EXPECT_EQ(shown->lblSensorOutValue()->text(), "0, Off");
    EXPECT_TRUE(shown->lblAll()->text().endsWith("\\Watch/operate"));

    QCheckBox *autoPoll = shown->autoPollBox();
    ASSERT_NE(autoPoll, nullptr);
    EXPECT_EQ(autoPoll->objectName(), "chkAutoPoll");
    // The monitor update below reaches the output label only once auto-poll is ticked.
    QTest::mouseClick(autoPoll, Qt::LeftButton);
    // The simulation is driven first so that the device holds C902, then the update for variable
    // 10 is delivered the way the window receives it.
    demo->first.simulation().drive(10, QByteArray::fromHex("C902"));
    window->NvMonitorUpdate(10, "c9\t2", lns::MonitorInfo{10, demo->first.Handle()});
    // 0xC9 is 201, above the 200 limit, and state 2 is neither Off nor On, so the raw numbers show
    // on the colour for an invalid output.
    EXPECT_EQ(shown->lblSensorOutValue()->text(), "201, 2");
    EXPECT_EQ(shown->lblSensorOutValue()->palette().color(QPalette::Window), QColor(255, 128, 128));

    // 50.5 percent is stored as position 101, twice the percentage.
    SpinEdit *percent = shown->SpinEditSettingPercent();
    percent->textBox()->selectAll();
    QTest::keyClicks(percent->textBox(), "50.5");
    EXPECT_EQ(percent->GetSpinValue(), 101);
    EXPECT_TRUE(shown->btnWrite()->isEnabled());
    QTest::mouseClick(shown->btnWrite(), Qt::LeftButton);
    // The feedback goes to variable 6 as 65 for the level and 00 for the untouched Off state.
    EXPECT_EQ(QString::fromLatin1(demo->first.simulation().variable(6).toHex().toUpper()), "6500");
}

// An output update under auto poll shows the output only: the feedback the
// user typed stays in its edits and is what Write sends.
TEST_F(SwitchSensorWindowTest, AnOutputUpdateLeavesTheTypedFeedbackAlone)
{
    select("LSeInOut02000");
    auto *shown = page<formLSensorInOut>();
    ASSERT_NE(shown, nullptr);
    QTest::mouseClick(shown->autoPollBox(), Qt::LeftButton);
    SpinEdit *percent = shown->SpinEditSettingPercent();
    SpinEdit *state = shown->SpinEditSettingOnOff();
    type(percent->textBox(), "20");
    QTest::mouseClick(state->upDown()->upButton(), Qt::LeftButton);
    ASSERT_EQ(state->GetTextValue(), "On");

    // The output changes to C801 while the edits hold 20 and On; the label follows the output, but
    // the edits keep what was typed.
    demo->first.simulation().drive(10, QByteArray::fromHex("C801"));
    window->NvMonitorUpdate(10, "c8\t1", lns::MonitorInfo{10, demo->first.Handle()});
    EXPECT_EQ(shown->lblSensorOutValue()->text(), "100, On");
    EXPECT_EQ(percent->GetTextValue(), "20");
    EXPECT_EQ(state->GetTextValue(), "On");
    QTest::mouseClick(shown->btnWrite(), Qt::LeftButton);
    // 20 percent is position 40, which is 0x28, and On is 01.
    EXPECT_EQ(QString::fromLatin1(demo->first.simulation().variable(6).toHex().toUpper()), "2801");
}

TEST_F(SwitchSensorWindowTest, TheBlindSwitchRowShowsItsCommandByAutoPoll)
{
    // The output is driven before the row is selected, so the page shows it at once: 03 as SET_UP,
    // FF as 127.5 and 7FFF (32767) divided by 50 as 655.34, on grey.
    demo->first.simulation().drive(13, QByteArray::fromHex("03FF7FFF"));
    select("BSeInOut01000");
    auto *shown = page<formBSensorInOut>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->lblSensorOut()->text(), "nvoSblndSwitch_2");
    EXPECT_EQ(shown->lblSensorOutValue()->text(), "SET_UP 127.5 655.34");
    EXPECT_EQ(shown->lblSensorOutValue()->palette().color(QPalette::Window), QColor(192, 192, 192));
    // The page only shows the command, so Write stays disabled, even after the update below.
    EXPECT_FALSE(shown->btnWrite()->isEnabled());

    QTest::mouseClick(shown->autoPollBox(), Qt::LeftButton);
    // C8 shows as 100.0, and the label takes the same colour the light switch page used for its
    // out-of-range output.
    demo->first.simulation().drive(13, QByteArray::fromHex("06C80000"));
    window->NvMonitorUpdate(13, "6\tc8\t0\t0", lns::MonitorInfo{13, demo->first.Handle()});
    EXPECT_EQ(shown->lblSensorOutValue()->text(), "SET_NUL 100.0 0.00");
    EXPECT_EQ(shown->lblSensorOutValue()->palette().color(QPalette::Window), QColor(255, 128, 128));
    EXPECT_FALSE(shown->btnWrite()->isEnabled());
}

TEST_F(SwitchSensorWindowTest, TheKeyFunctionRowWritesAllThreeRows)
{
    select("BSeTastenfunktion00000");
    auto *shown = page<formSensorTastenfunktion>();
    ASSERT_NE(shown, nullptr);
    // Each of the three rows starts with SET_NUL and Invalid boxes.
    EXPECT_EQ(shown->cboSensorFunction(0)->currentText(), "SET_NUL");
    EXPECT_EQ(shown->txtSetting(0)->text(), "Invalid");
    EXPECT_EQ(shown->txtRotation(2)->text(), "Invalid");
    EXPECT_TRUE(shown->lblAll()->text().endsWith("\\Key function"));

    QComboBox *function = shown->cboSensorFunction(1);
    function->setFocus();
    // Changing only the function is enough to enable Write.
    QTest::keyClick(function, Qt::Key_Up); // SET_STATE
    EXPECT_TRUE(shown->btnWrite()->isEnabled());
    type(shown->txtSetting(1), "40");
    // 300 is outside the rotation range, so the box turns red and the Return below sends nothing.
    type(shown->txtRotation(1), "300");
    EXPECT_EQ(shown->txtRotation(1)->palette().color(QPalette::Base), QColor(255, 0, 0));
    QTest::keyClick(shown->txtRotation(1), Qt::Key_Return);
    const auto onDevice = [this] { return property("nvoSblndSwitch_1", "KeyCommands"); };
    EXPECT_EQ(onDevice(), "FFFF7FFFFFFF7FFFFFFF7FFF") << "a refused entry is not written";
    type(shown->txtRotation(1), "-2");
    QTest::keyClick(shown->txtRotation(1), Qt::Key_Return);
    // With -2, all three rows go out in one property write: row 1 becomes 05, then 50 for setting
    // 40 (twice 40 is 80, 0x50), then FF9C for -2 (fifty times gives -100 as 16 bits); the other
    // rows stay FFFF7FFF.
    EXPECT_EQ(onDevice(), "FFFF7FFF0550FF9CFFFF7FFF");
}

TEST_F(SwitchSensorWindowTest, TheSequenceRowSetsContactBehaviourAndSendAfterReset)
{
    select("LSeSequence02000");
    auto *shown = page<formLSteuerung>();
    ASSERT_NE(shown, nullptr);
    // The shown switch starts as a normally open plain switch with five combinations and nothing
    // to write.
    EXPECT_TRUE(shown->optNormOpen()->isChecked());
    EXPECT_TRUE(shown->optSwitch()->isChecked());
    EXPECT_EQ(shown->cboSteuerung()->count(), 5);
    EXPECT_EQ(shown->cboSteuerung()->itemText(4), "Switch NOR nviManSwitch1");
    EXPECT_EQ(shown->chkSendAfterReset()->text(), "Send nvoSwitch after reset");
    EXPECT_FALSE(shown->btnWrite()->isEnabled());

    // Choosing the push button disables the combination box and its labels.
    click(shown->optPushButton());
    EXPECT_FALSE(shown->cboSteuerung()->isEnabled());
    EXPECT_FALSE(shown->lblSteuerung(0)->isEnabled());
    click(shown->optNormClosed());
    EXPECT_TRUE(shown->optNormClosed()->isChecked());
    EXPECT_FALSE(shown->optNormOpen()->isChecked());
    click(shown->chkSendAfterReset());
    EXPECT_TRUE(shown->chkSendAfterReset()->isChecked());
    // Return on the check box writes all three properties: contact 01 for normally closed,
    // behaviour 01 for the push button and SendAfterReset 01.
    QTest::keyClick(shown->chkSendAfterReset(), Qt::Key_Return);
    EXPECT_EQ(property("LightSwitch[2]", "ContactType") + property("LightSwitch[2]", "SwitchBehaviour")
                  + property("nvoSwitch_3", "SendAfterReset"),
              "010101");
    // Going back to the switch re-enables the combinations at the plain switch, index 0.
    click(shown->optSwitch());
    EXPECT_TRUE(shown->cboSteuerung()->isEnabled());
    EXPECT_EQ(shown->cboSteuerung()->currentIndex(), 0);
}

} // namespace
