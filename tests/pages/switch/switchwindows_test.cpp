/*
 * Drives the switch and device pages through the program's window by clicks, typing and key
 * presses, then checks what each page shows and what bytes the simulated device holds afterwards.
 * SwitchWindow adds helpers on top of ProgramWindowTest: picking combo entries by keyboard,
 * clicking option indicators, reading properties back as upper-case hex, and seeding properties
 * and monitored values. ClockWindow adds helpers for the central object's summer-time rule. The
 * tests cover values written from typing and arrows, entries shown as refused and never written,
 * questions when leaving or reading with unsent changes, and status and page texts fitting in both
 * languages.
 */
#include "datapoints/spinedit.h"
#include "datapoints/updown.h"
#include "pages/pageframe.h"
#include "pages/switch/contactset.h"
#include "pages/switch/formbsensorinout.h"
#include "pages/switch/formcontactset.h"
#include "pages/switch/formfacadedir.h"
#include "pages/switch/formlsensorinout.h"
#include "pages/switch/formlsteuerung.h"
#include "pages/switch/formsensortastenfunktion.h"
#include "pages/switch/formsteps.h"
#include "pages/switch/formtime.h"
#include "programwindow.h"
#include "texts/textservice.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

#include <functional>
#include <string>

using namespace mrv;
using platform::MsgResult;
using programwindow::ProgramWindowTest;

namespace {

// Object positions on the device, passed to setProperty and propertyOnDevice by the clock and
// facade tests.
constexpr int kCentralObject = 18;
constexpr int kBlindController0 = 19;
// The base colour a page gives an edit whose entry it refuses; tests check it before showing that
// Return or Write leaves the device unchanged.
const QColor kRefusedBackground(255, 0, 0);

// The switch and device pages in the program's window.
class SwitchWindow : public ProgramWindowTest
{
protected:
    // Opens the combo box's list with a click, walks to the entry with the
    // arrow keys and takes it with Enter.
    void choose(QComboBox *combo, int entry)
    {
        // The list must be open before keys reach it; Home first makes the number of Down presses
        // equal the entry index whatever row was current.
        click(combo);
        QAbstractItemView *list = combo->view();
        ASSERT_TRUE(list->isVisible()) << combo->objectName().toStdString();
        QTest::keyClick(list, Qt::Key_Home);
        for (int row = 0; row < entry; ++row)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        // Enter must close the list, and the index check catches a walk that ended on another row.
        ASSERT_FALSE(list->isVisible());
        ASSERT_EQ(combo->currentIndex(), entry) << combo->objectName().toStdString();
    }
    // A click on the indicator of an option or check box.
    void tick(QAbstractButton *button)
    {
        // Clicking six pixels from the left edge at half height targets the indicator rather than
        // the button's text.
        clickAt(button, QPoint(6, button->height() / 2));
    }
    QString propertyOf(const QString &holder, const char *name) const
    {
        // Reads the property's raw bytes from the simulated device as upper-case hex, so a single
        // byte of 13 comes back as "0D".
        return QString::fromLatin1(device().propertyOnDevice(holder, QString::fromLatin1(name)).toHex().toUpper());
    }
    void setProperty(int objectPosition, const char *name, int elements, const char *hex)
    {
        // Writes the hex bytes into the object's configuration property starting at element 0;
        // elements is the count of array entries, e.g. 6 one-byte assignments or 3 four-byte key
        // commands.
        object(objectPosition).ConfigProperties().Item(QString::fromLatin1(name)).WriteRawValues(
            0, elements, QByteArray::fromHex(hex));
    }
    // A property of the object's network variable with that member index.
    void setNvProperty(int objectPosition, int member, const char *name, int elements, const char *hex)
    {
        object(objectPosition).NetworkVariables().Item(member).ConfigProperties().Item(QString::fromLatin1(name))
            .WriteRawValues(0, elements, QByteArray::fromHex(hex));
    }
    void monitorUpdate(int nvIndex, const char *hex)
    {
        // Sets the variable on the device first, then hands the window the same bytes as
        // tab-separated hex fields with the monitor info, so a later Read and the update agree.
        const QByteArray bytes = QByteArray::fromHex(hex);
        device().drive(nvIndex, bytes);
        QStringList fields;
        for (const char byte : bytes)
            fields << QString::number(static_cast<quint8>(byte), 16);
        window->NvMonitorUpdate(nvIndex, fields.join(QLatin1Char('\t')), lns::MonitorInfo{nvIndex, demo->first.Handle()});
    }
};

// --- Light and blind switch operation ---------------------------------------

TEST_F(SwitchWindow, TheLightSwitchPageSendsTheFeedbackTypedAndClicked)
{
    // Variable 10 feeds the output label and 6 takes the feedback; C801 shows as "100, On" because
    // the first byte counts half percents (0xC8 = 200).
    device().drive(10, QByteArray::fromHex("C801"));
    device().drive(6, QByteArray::fromHex("0000"));
    auto *page = open<formLSensorInOut>("LSeInOut02000");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->lblSensorOut()->text(), "nvoSwitch_3");
    EXPECT_EQ(page->lblSensorFb()->text(), "nviSwitchFb_3");
    EXPECT_EQ(page->lblSensorOutValue()->text(), "100, On");

    typeInto(page->SpinEditSettingPercent()->textBox(), "50.5");
    // The feedback starts Off from the 00 driven into variable 6, so one step up gives On.
    clickUp(page->SpinEditSettingOnOff()->upDown());
    EXPECT_EQ(page->SpinEditSettingOnOff()->GetTextValue(), "On");
    clickWrite();
    // 50.5 half percents is 101 = 0x65, followed by 01 for On.
    EXPECT_EQ(variableOnDevice(6), "6501");
    // A successful write leaves nothing unsent, so Write turns off.
    EXPECT_FALSE(page->btnWrite()->isEnabled());
}

// Under auto poll an output update shows the output only: the feedback the
// user typed stays in its edits and is what Write sends.
TEST_F(SwitchWindow, AnOutputUpdateLeavesTheTypedFeedbackAlone)
{
    device().drive(6, QByteArray::fromHex("0000"));
    auto *page = open<formLSensorInOut>("LSeInOut02000");
    ASSERT_NE(page, nullptr);
    tick(page->autoPollBox());
    ASSERT_TRUE(page->autoPollBox()->isChecked());
    typeInto(page->SpinEditSettingPercent()->textBox(), "20");
    clickUp(page->SpinEditSettingOnOff()->upDown());

    // The update reaches only the output label and tints its background; the edits keep the 20 and
    // On typed before it.
    monitorUpdate(10, "C902");
    EXPECT_EQ(page->lblSensorOutValue()->text(), "201, 2");
    EXPECT_EQ(page->lblSensorOutValue()->palette().color(QPalette::Window), QColor(255, 128, 128));
    EXPECT_EQ(page->SpinEditSettingPercent()->GetTextValue(), "20");
    EXPECT_EQ(page->SpinEditSettingOnOff()->GetTextValue(), "On");
    clickWrite();
    // 20 × 2 = 40 = 0x28 and On is 01, so the typed values are sent, not the update's.
    EXPECT_EQ(variableOnDevice(6), "2801");
}

TEST_F(SwitchWindow, TheBlindSwitchPageWatchesItsCommand)
{
    // 03FF7FFF shows as SET_UP 127.5 655.34: 0xFF = 255 half percents, and 0x7FFF = 32767 in steps
    // of 0.02.
    device().drive(13, QByteArray::fromHex("03FF7FFF"));
    auto *page = open<formBSensorInOut>("BSeInOut01000");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->lblSensorOut()->text(), "nvoSblndSwitch_2");
    EXPECT_EQ(page->lblSensorOutValue()->text(), "SET_UP 127.5 655.34");
    // The page only watches this variable, so there is nothing to write.
    EXPECT_FALSE(page->btnWrite()->isEnabled());

    tick(page->autoPollBox());
    monitorUpdate(13, "06C80000");
    EXPECT_EQ(page->lblSensorOutValue()->text(), "SET_NUL 100.0 0.00");
    EXPECT_EQ(page->lblSensorOutValue()->palette().color(QPalette::Window), QColor(255, 128, 128));
    // Auto poll is switched off again so the next value arrives only through Read.
    tick(page->autoPollBox());
    device().drive(13, QByteArray::fromHex("02C80000"));
    clickRead();
    EXPECT_EQ(page->lblSensorOutValue()->text(), "SET_DOWN 100.0 0.00");
}

// --- Heartbeats, key functions, control sequence ----------------------------

TEST_F(SwitchWindow, TheHeartbeatPagesWriteTheirSwitchsProperty)
{
    struct Row
    {
        const char *node;
        const char *window;
        const char *holder;
        const char *property;
    };
    // Three pages open as HeartbeatWindow, two of them named formSteps; each writes one byte into
    // a property of a different holder.
    for (const Row &row : {Row{"BSeSndHrtbt01000", "formSteps", "nvoSblndSwitch_2", "SendHeartbeat"},
                           Row{"LSeSndHrtbt02000", "formSteps", "nvoSwitch_3", "SendHeartbeat"},
                           Row{"LSeRecHrtbt02000", "formRecHrtBt", "nviSwitchFb_3", "FeedbackTimeout"}}) {
        SCOPED_TRACE(row.node);
        auto *page = open<HeartbeatWindow>(row.node);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), row.window);
        typeInto(page->txtSteps(), "12");
        // 12 typed plus one step up makes 13, written as 0D.
        clickUp(page->spinSteps());
        EXPECT_EQ(page->txtSteps()->text(), "13");
        clickWrite();
        EXPECT_EQ(propertyOf(row.holder, row.property), "0D");

        // 255 is refused and Return then writes nothing, while 30 is taken and written as 1E.
        typeInto(page->txtSteps(), "255");
        EXPECT_EQ(page->txtSteps()->palette().color(QPalette::Base), kRefusedBackground);
        key(page->txtSteps(), Qt::Key_Return);
        EXPECT_EQ(propertyOf(row.holder, row.property), "0D") << "a refused entry is not written";
        typeInto(page->txtSteps(), "30");
        key(page->txtSteps(), Qt::Key_Return);
        EXPECT_EQ(propertyOf(row.holder, row.property), "1E");
    }
}

TEST_F(SwitchWindow, TheKeyFunctionPageWritesAllThreeRows)
{
    // Three four-byte commands; the first reads back as SET_DOWN with setting 0xC8, shown as 100.
    setNvProperty(6, 1, "KeyCommands", 3, "02C8000004000000" "03C80000");
    auto *page = open<formSensorTastenfunktion>("BSeTastenfunktion00000");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->cboSensorFunction(0)->currentText(), "SET_DOWN");
    EXPECT_EQ(page->txtSetting(0)->text(), "100");

    choose(page->cboSensorFunction(1), 5); // SET_STATE
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    typeInto(page->txtSetting(1), "40");
    // 300 is refused, so the Return after it leaves the three commands on the device as they were.
    typeInto(page->txtRotation(1), "300");
    EXPECT_EQ(page->txtRotation(1)->palette().color(QPalette::Base), kRefusedBackground);
    key(page->txtRotation(1), Qt::Key_Return);
    EXPECT_EQ(propertyOf("nvoSblndSwitch_1", "KeyCommands"), "02C8000004000000" "03C80000");
    typeInto(page->txtRotation(1), "-2");
    // -2 and one step down give -3; row two goes out as 05 50 FF6A: SET_STATE, 0x50 = 80 half
    // percents for 40, and 0xFF6A = -150 steps of 0.02 for -3.
    clickDown(page->spinRotation(1));
    clickWrite();
    EXPECT_EQ(propertyOf("nvoSblndSwitch_1", "KeyCommands"), "02C80000" "0550FF6A" "03C80000");
}

// After a read that failed no row shows a function; changing one row must
// not put "not set" over the device's other commands.
TEST_F(SwitchWindow, AKeyRowWithoutAFunctionIsNotWritten)
{
    setNvProperty(6, 1, "KeyCommands", 3, "02C8000004000000" "03C80000");
    // The next configuration-property read fails, so the page opens with no values and every
    // function box at index -1.
    device().failNext(lns::DeviceOperation::CpRead);
    auto *page = open<formSensorTastenfunktion>("BSeTastenfunktion00000");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->cboSensorFunction(0)->currentIndex(), -1);
    choose(page->cboSensorFunction(1), 1);
    // Write keeps the device's commands, reports text 1376 in the status and stays on, since the
    // change is still unsent.
    clickWrite();
    EXPECT_EQ(propertyOf("nvoSblndSwitch_1", "KeyCommands"), "02C8000004000000" "03C80000");
    // mid(2) drops the text's first two characters, which the status replaces with the box's name.
    EXPECT_TRUE(statusText().endsWith(GetText(1376).mid(2))) << statusText().toStdString();
    EXPECT_TRUE(page->btnWrite()->isEnabled());

    // The queued No answers the question Read asks about the unsent change, after which the read
    // fills row 0 from the device.
    answer({MsgResult::No});
    clickRead();
    EXPECT_EQ(page->cboSensorFunction(0)->currentText(), "SET_DOWN");
}

// A status that names a box shows the box's whole name at the program's
// size, in both languages: where the panel is too narrow, the message after
// the name is shortened, never the name.
class LongBoxNameStatus : public SwitchWindow, public testing::WithParamInterface<int>
{
};

TEST_P(LongBoxNameStatus, KeepsTheNameWhole)
{
    // The parameter picks the language the program starts in.
    startProgram(GetParam());
    device().failNext(lns::DeviceOperation::CpRead);
    auto *page = open<formSensorTastenfunktion>("BSeTastenfunktion00000");
    ASSERT_NE(page, nullptr);
    choose(page->cboSensorFunction(0), 1);
    clickWrite();
    // Handles pending layout requests so the status panel has its final width before it is
    // measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    const QString message = GetText(1376).mid(2); // all after the box's name
    ASSERT_TRUE(statusText().endsWith(message)) << statusText().toStdString();
    // Cutting the message off the end leaves the box's name part of the status.
    const QString name = statusText().chopped(message.size());
    ASSERT_TRUE(name.startsWith(boxCaption(1169) + QStringLiteral(" - "))) << statusText().toStdString();
    const QString shown = window->shownStatusText();
    // The shown text keeps the whole name and a colon; the rest is either the full status or,
    // after its last character is dropped, a start of it.
    EXPECT_TRUE(shown.startsWith(name + QLatin1Char(':'))) << shown.toStdString();
    EXPECT_TRUE(shown == statusText() || statusText().startsWith(shown.chopped(1))) << shown.toStdString();
    const QLabel *panel = window->statusPanel();
    // Measured in pixels with the panel's own font, the shown text must fit the panel's contents.
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(shown), panel->contentsRect().width()) << shown.toStdString();
    EXPECT_TRUE(window->statusBar()->rect().contains(panel->geometry())) << "the panel lies inside the status bar";
    const QProgressBar *progress = window->progressBar();
    ASSERT_TRUE(progress->isVisible());
    EXPECT_LT(panel->geometry().right(), progress->geometry().left()) << "the text ends before the progress bar";

    // Only when MRV_RENDER_DIR is set, a picture of the window is saved for each language; mkpath
    // creates the folder first.
    if (qEnvironmentVariableIsSet("MRV_RENDER_DIR")) {
        const QString folder = qEnvironmentVariable("MRV_RENDER_DIR");
        QDir().mkpath(folder);
        EXPECT_TRUE(programwindow::saveWindowPicture(
            window, folder + QStringLiteral("/long-box-name-status-%1.png").arg(GetParam())));
    }
}

// Parameters 0 and 1 run as English and German, named so by the generator.
INSTANTIATE_TEST_SUITE_P(Languages, LongBoxNameStatus, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(info.param == 0 ? "English" : "German");
                         });

TEST_F(SwitchWindow, TheSequencePageSetsContactBehaviourAndSendAfterReset)
{
    // Both properties at 00 open the page with normally open and switch selected.
    setProperty(4, "ContactType", 1, "00");
    setProperty(4, "SwitchBehaviour", 1, "00");
    auto *page = open<formLSteuerung>("LSeSequence02000");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->optNormOpen()->isChecked());
    EXPECT_TRUE(page->optSwitch()->isChecked());
    // Entry 4 joins text 96, set to "Switch" by the fixture, with NOR nviManSwitch1.
    EXPECT_EQ(page->cboSteuerung()->itemText(4), GetText(96) + " NOR nviManSwitch1");

    tick(page->optPushButton());
    // Push button takes the sequence list out of use.
    EXPECT_FALSE(page->cboSteuerung()->isEnabled());
    tick(page->optNormClosed());
    tick(page->chkSendAfterReset());
    // The check box's state after the click is read rather than assumed, and the expected
    // SendAfterReset byte follows it.
    const bool reset = page->chkSendAfterReset()->isChecked();
    clickWrite();
    // Contact type 01 for normally closed, behaviour 01 for push button, then 01 or 00 for send
    // after reset.
    EXPECT_EQ(propertyOf("LightSwitch[2]", "ContactType") + propertyOf("LightSwitch[2]", "SwitchBehaviour")
                  + propertyOf("nvoSwitch_3", "SendAfterReset"),
              QString("0101") + (reset ? "01" : "00"));

    tick(page->optSwitch());
    // Back on switch, list entry 3 is written as behaviour 03.
    choose(page->cboSteuerung(), 3);
    clickWrite();
    EXPECT_EQ(propertyOf("LightSwitch[2]", "SwitchBehaviour"), "03");
}

// Return in an option or in the closed list writes what the page holds.
TEST_F(SwitchWindow, ReturnInAnOptionOrTheListWritesTheSequencePage)
{
    setProperty(4, "ContactType", 1, "00");
    setProperty(4, "SwitchBehaviour", 1, "00");
    auto *page = open<formLSteuerung>("LSeSequence02000");
    ASSERT_NE(page, nullptr);

    tick(page->optNormClosed());
    // Return in an option writes at once and leaves nothing unsent.
    key(page->optNormClosed(), Qt::Key_Return);
    EXPECT_EQ(propertyOf("LightSwitch[2]", "ContactType"), "01");
    EXPECT_FALSE(page->btnWrite()->isEnabled());

    choose(page->cboSteuerung(), 3);
    // Taking an entry only changes the page; the Return after it writes 03.
    EXPECT_EQ(propertyOf("LightSwitch[2]", "SwitchBehaviour"), "00") << "taking an entry alone writes nothing";
    key(page->cboSteuerung(), Qt::Key_Return);
    EXPECT_EQ(propertyOf("LightSwitch[2]", "SwitchBehaviour"), "03");
}

// --- Device pages -----------------------------------------------------------

TEST_F(SwitchWindow, TheContactSetPageSwitchesTheLayoutAndWritesTheAssignment)
{
    // Six one-byte assignments, 01 02 03 04 05 05, seeded at the page's holder.
    setProperty(ContactSetPage::kHolderPosition, "ContactSetAssignment", 6, "010203040505");
    auto *page = open<formContactSet>("DevContactSet00000");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->lblAll()->text(), demo->first.Name() + "\\" + GetText(1300));
    EXPECT_EQ(page->cboContactSet(2)->currentText(), "BlindsActuator[2]");
    EXPECT_TRUE(page->chkUseLight()->isChecked());
    // With light in use the box for the fifth contact is hidden.
    EXPECT_TRUE(page->cboContactSet(4)->isHidden());

    // Clearing light shows box 4 and hides the light actuator names.
    tick(page->chkUseLight());
    EXPECT_FALSE(page->cboContactSet(4)->isHidden());
    EXPECT_TRUE(page->lblLightActName(3)->isHidden());
    choose(page->cboContactSet(5), 2);
    choose(page->cboContactSet(0), 0);
    clickWrite();
    // FF020304FF02: box 0's entry 0 as FF, boxes 1 to 3 unchanged, box 4 as FF after the layout
    // switch, and box 5's entry 2 as 02.
    EXPECT_EQ(propertyOnDevice(ContactSetPage::kHolderPosition, "ContactSetAssignment"), "FF020304FF02");
    EXPECT_FALSE(page->btnWrite()->isEnabled());
}

TEST_F(SwitchWindow, TheFacadePageWritesTheTypedAndTheArrowedOrientation)
{
    // 7FFF is shown as text 992, the text the last test uses for a value that cannot be shown.
    setProperty(kBlindController0, "FacadeOrientation", 1, "7FFF");
    auto *page = open<formFacadeDir>("BCoEinstellungenFassade00000");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->txtSteps()->text(), GetText(992));
    // 400 is refused, and Return then leaves 7FFF on the device.
    typeInto(page->txtSteps(), "400");
    EXPECT_EQ(page->txtSteps()->palette().color(QPalette::Base), kRefusedBackground);
    key(page->txtSteps(), Qt::Key_Return);
    EXPECT_EQ(propertyOnDevice(kBlindController0, "FacadeOrientation"), "7FFF");

    typeInto(page->txtSteps(), "0");
    // One step down from 0 shows text 992; a second Down and one spin step down then reach 358.
    key(page->txtSteps(), Qt::Key_Down);
    EXPECT_EQ(page->txtSteps()->text(), GetText(992));
    key(page->txtSteps(), Qt::Key_Down);
    clickDown(page->spinSteps());
    EXPECT_EQ(page->txtSteps()->text(), "358");
    clickWrite();
    // 358 goes out as 0x45EC = 17900, steps of 0.02 degrees.
    EXPECT_EQ(propertyOnDevice(kBlindController0, "FacadeOrientation"), "45EC");
}

TEST_F(SwitchWindow, LeavingTheFacadePageWithUnsentChangesAsks)
{
    struct Case
    {
        MsgResult answer;
        bool leaves;
        const char *device;
    };
    // No leaves without writing, Cancel stays with 90 still typed, Yes writes 90 as 0x1194 = 4500
    // = 90 / 0.02 and leaves.
    for (const Case c : {Case{MsgResult::No, true, "7FFF"}, Case{MsgResult::Cancel, false, "7FFF"},
                         Case{MsgResult::Yes, true, "1194"}}) {
        // Each round reseeds the device so a previous case's write does not carry over.
        setProperty(kBlindController0, "FacadeOrientation", 1, "7FFF");
        auto *page = open<formFacadeDir>("BCoEinstellungenFassade00000");
        ASSERT_NE(page, nullptr);
        typeInto(page->txtSteps(), "90");
        answer({c.answer});
        openPage("BCo00000");
        EXPECT_EQ(!page->isVisible(), c.leaves) << int(c.answer);
        EXPECT_EQ(propertyOnDevice(kBlindController0, "FacadeOrientation"), c.device) << int(c.answer);
        // After Cancel the page is left with No so every round ends on a closed page.
        if (!c.leaves) {
            EXPECT_EQ(page->txtSteps()->text(), "90");
            answer({MsgResult::No});
            openPage("BCo00000");
        }
        ASSERT_FALSE(page->isVisible());
    }
}

// --- The device clock -------------------------------------------------------

class ClockWindow : public SwitchWindow
{
protected:
    formTime *openClock(const char *rule)
    {
        // Seeds the central object's SummerTime rule and, if the summer section is folded away,
        // opens it so its edits are visible.
        setProperty(kCentralObject, "SummerTime", 1, rule);
        auto *page = open<formTime>("NodUhrzeit00000");
        if (page && page->summerSection()->isHidden())
            click(page->cmdSummerWinter());
        return page;
    }
    QString ruleOnDevice() const { return propertyOnDevice(kCentralObject, "SummerTime"); }
    // end picks a field's second box, as for the day range.
    QLineEdit *box(formTime *page, DeviceTimePage::Tag tag, bool end = false) const
    {
        return page->edit(tag, end)->textBox();
    }
};

TEST_F(ClockWindow, TheShiftTypedIsWrittenWithTheRestOfTheRule)
{
    // 0x0E10 = 3600 seconds shows as a shift of 60, and the high nibble of 3A as begin month 3.
    auto *page = openClock("00000E10020200003A00020000AA00");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->edit(DeviceTimePage::DeltaTime)->GetTextValue(), "60");
    EXPECT_EQ(page->edit(DeviceTimePage::BeginMonth)->GetTextValue(), "3");
    EXPECT_EQ(page->edit(DeviceTimePage::BeginWeek)->GetTextValue(), GetText(169));
    EXPECT_FALSE(page->btnWrite()->isEnabled());
    typeInto(box(page, DeviceTimePage::DeltaTime), "30");
    clickUp(page->edit(DeviceTimePage::EndMonth)->upDown());
    clickWrite();
    // 30 goes out as 0x0708 = 1800 and the end month's nibble moves from A to B; every other byte
    // is kept.
    EXPECT_EQ(ruleOnDevice(), "00000708020200003A00020000BA00");
}

// Values no box can show go back as they were read: only the field the user
// edited changes.
TEST_F(ClockWindow, AnEditChangesOnlyItsOwnField)
{
    // 0xFFFFF1F0 is -3600 and 0A holds month 0; only that nibble changes, to 4.
    auto *page = openClock("FFFFF1F0020200000A07020000AA00");
    ASSERT_NE(page, nullptr);
    typeInto(box(page, DeviceTimePage::BeginMonth), "4");
    clickWrite();
    EXPECT_EQ(ruleOnDevice(), "FFFFF1F0020200004A07020000AA00");
}

// The presets' month, week and weekday bytes make no day of the year: after a
// switch of the form they are refused until days are entered.
TEST_F(ClockWindow, SwitchingTheFormRefusesDaysTheDeviceCannotTake)
{
    auto *page = openClock("00000E10020200003A00020000AA00");
    ASSERT_NE(page, nullptr);
    // The day boxes are filled from the presets' bytes, which make no day, so they are refused at
    // once.
    click(page->cmdChangeType());
    QLineEdit *begin = box(page, DeviceTimePage::Days, false);
    QLineEdit *end = box(page, DeviceTimePage::Days, true);
    ASSERT_TRUE(begin->isVisible());
    EXPECT_EQ(begin->palette().color(QPalette::Base), kRefusedBackground);
    // Write with a refused entry writes nothing, puts focus on the refused box and stays on.
    clickWrite();
    EXPECT_EQ(ruleOnDevice(), "00000E10020200003A00020000AA00");
    EXPECT_TRUE(begin->hasFocus());
    EXPECT_TRUE(page->btnWrite()->isEnabled());

    typeInto(begin, "90");
    typeInto(end, "300");
    clickWrite();
    // Day 90 goes out as 0x005A and day 300 as 0x012C in place of the month and week bytes, and
    // the byte after the shift turns from 02 to 00.
    EXPECT_EQ(ruleOnDevice(), "00000E1000020000005A020000012C");
}

// After a switch of the form the day boxes refuse the presets' bytes; the
// page's own ways out still work then, also with a refused entry typed into
// one: the presets, switching back, and Read (after the question).
TEST_F(ClockWindow, PresetsSwitchingBackAndReadReplaceRefusedDays)
{
    const char *onDevice = "00000708020200003A00020000AA00";
    enum class Way { Presets, SwitchBack, Read };
    struct Case
    {
        const char *name;
        Way way;
        const char *typed;
        const char *written; // "" when Write stays off
    };
    // written is tested with *c.written, so the empty string means Write must stay off and nothing
    // is checked on the device.
    for (const Case &c : {Case{"presets", Way::Presets, nullptr, "00000E10020200003A00020000AA00"},
                          Case{"presets over a typed day", Way::Presets, "400", "00000E10020200003A00020000AA00"},
                          Case{"switching back", Way::SwitchBack, nullptr, onDevice},
                          Case{"switching back over a typed day", Way::SwitchBack, "400", onDevice},
                          Case{"Read", Way::Read, nullptr, ""},
                          Case{"Read over a typed day", Way::Read, "400", ""}}) {
        SCOPED_TRACE(c.name);
        // A fresh program for each case keeps every way out from starting on the previous case's
        // state.
        startProgram(0);
        auto *page = openClock(onDevice);
        ASSERT_NE(page, nullptr);
        click(page->cmdChangeType());
        QLineEdit *begin = box(page, DeviceTimePage::Days, false);
        ASSERT_TRUE(begin->isVisible());
        ASSERT_EQ(begin->palette().color(QPalette::Base), kRefusedBackground);
        if (c.typed)
            typeInto(begin, c.typed);
        ASSERT_TRUE(page->frame().hasRefusedEntry());

        // Clearing recorded prompts lets the Read case count only the question Read itself asks.
        seams.prompts.boxes.clear();
        switch (c.way) {
        case Way::Presets: click(page->btnFactoryPresets()); break;
        case Way::SwitchBack: click(page->cmdChangeType()); break;
        case Way::Read:
            answer({MsgResult::No});
            clickRead();
            EXPECT_EQ(boxTexts().size(), 1) << "Read asks about the unsent change";
            break;
        }
        EXPECT_FALSE(page->frame().hasRefusedEntry());
        EXPECT_FALSE(begin->isVisible());
        EXPECT_TRUE(box(page, DeviceTimePage::BeginMonth)->isVisible());
        // The presets leave a change to write, switching back writes the device's rule again, and
        // Read leaves nothing unsent.
        EXPECT_EQ(page->btnWrite()->isEnabled(), *c.written != 0);
        if (*c.written) {
            clickWrite();
            EXPECT_EQ(ruleOnDevice(), c.written);
        }
    }
}

// --- Both languages at the window's size -----------------------------------

// Every page of the family, in English and German, shows its texts whole,
// and its value boxes hold the widest value they can show.
TEST_F(SwitchWindow, EveryPageShowsItsTextsWholeInBothLanguages)
{
    struct Page
    {
        const char *node;
        std::function<QList<QPair<QLineEdit *, QString>>(QWidget *)> widest;
    };
    // The text a value box shows for a value it cannot show.
    const auto invalid = [] { return GetText(992); };
    // Each page pairs its edits with the widest texts they must show; a null function only checks
    // that no control is cut.
    const QList<Page> pages = {
        {"LSeInOut02000", [&](QWidget *w) {
             auto *page = static_cast<formLSensorInOut *>(w);
             return QList<QPair<QLineEdit *, QString>>{{page->SpinEditSettingPercent()->textBox(), "100.5"},
                                                       {page->SpinEditSettingPercent()->textBox(), invalid()},
                                                       {page->SpinEditSettingOnOff()->textBox(), invalid()}};
         }},
        {"BSeInOut01000", nullptr},
        {"BSeSndHrtbt01000", [&](QWidget *w) {
             return QList<QPair<QLineEdit *, QString>>{{static_cast<HeartbeatWindow *>(w)->txtSteps(), invalid()}};
         }},
        {"LSeRecHrtbt02000", [&](QWidget *w) {
             return QList<QPair<QLineEdit *, QString>>{{static_cast<HeartbeatWindow *>(w)->txtSteps(), invalid()}};
         }},
        {"BSeTastenfunktion00000", [&](QWidget *w) {
             auto *page = static_cast<formSensorTastenfunktion *>(w);
             return QList<QPair<QLineEdit *, QString>>{{page->txtSetting(0), invalid()}, {page->txtRotation(2), invalid()},
                                                       {page->txtRotation(1), "-128"}};
         }},
        {"LSeSequence02000", nullptr},
        {"DevContactSet00000", nullptr},
        {"BCoEinstellungenFassade00000", [&](QWidget *w) {
             return QList<QPair<QLineEdit *, QString>>{{static_cast<formFacadeDir *>(w)->txtSteps(), invalid()}};
         }},
        {"NodUhrzeit00000", [&](QWidget *w) {
             auto *page = static_cast<formTime *>(w);
             QList<QPair<QLineEdit *, QString>> boxes{{page->edit(DeviceTimePage::DeltaTime)->textBox(), "-60"},
                                                      {page->edit(DeviceTimePage::EndWeek)->textBox(), GetText(169)},
                                                      {page->edit(DeviceTimePage::EndWeek)->textBox(), invalid()},
                                                      {page->edit(DeviceTimePage::Days, true)->textBox(), "43520"}};
             // The seven texts 64 to 70 are also checked in the begin-day box.
             for (int day = 64; day <= 70; ++day)
                 boxes.append({page->edit(DeviceTimePage::BeginDay)->textBox(), GetText(day)});
             return boxes;
         }},
    };
    for (int language : {0, 1}) {
        startProgram(language);
        for (const Page &entry : pages) {
            SCOPED_TRACE(QStringLiteral("%1 in language %2").arg(entry.node).arg(language).toStdString());
            QWidget *page = openPage(entry.node);
            ASSERT_NE(page, nullptr);
            // The clock page's summer section is opened so its edits are laid out and measured.
            if (auto *clock = dynamic_cast<formTime *>(page))
                click(clock->cmdSummerWinter());
            // An empty list means no control on the page has its text cut.
            EXPECT_EQ(programwindow::cutControls(page), QStringList());
            if (!entry.widest)
                continue;
            for (const auto &[box, text] : entry.widest(page))
                EXPECT_TRUE(programwindow::fitsIn(box, text)) << box->objectName().toStdString() << " " << text.toStdString();
        }
    }
}

} // namespace
