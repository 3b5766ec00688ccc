/*
 * Checks that a page's Write sends back the bytes it read for every field the user left alone, and
 * that it refuses, without sending, an entry a box rejects or a value the page only partly knows,
 * reporting each outcome in the status bar. Each test builds a table of cases whose lambdas choose
 * the tree row, the raw hex to put on the device, the edit made through real clicks and keys, and
 * the hex expected afterwards. A Holder says where a case's value lives, and the fixture's
 * putOnDevice and onDevice turn it into a configuration property or a device variable. Every loop
 * keeps the same order: put the value, read it back, open the page, tick the targets, settle the
 * layout, edit, write and compare; each case after the first starts the program again, so no page
 * or edit carries over.
 */
#include "statemachine/statemachinewindow.h"

#include "conversions/mutils.h"
#include "datapoints/datetimefield.h"
#include "datapoints/nvtable.h"
#include "datapoints/spinedit.h"
#include "datapoints/updown.h"
#include "pages/controller/formcontrollerinout.h"
#include "pages/pageframe.h"
#include "pages/pagewindow.h"
#include "pages/statemachine/formcontrollerinstate.h"
#include "pages/statemachine/formcontrolleroutstate.h"
#include "pages/statemachine/outputstateelement.h"
#include "pages/tables/formjvd.h"
#include "pages/tables/formlnf1.h"
#include "texts/textservice.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <vector>

using mrv::GetText;
using mrv::OperationControl;
using mrv::SpinEdit;
using mrv::UpDown;
using platform::MsgResult;

namespace {

// Object positions, used as Holder::object and by the property helpers.
constexpr int kBlindActuator0 = 10;
constexpr int kCentralObject = 18;
constexpr int kBlindSwitch0 = 6;
constexpr int kBlindController0 = statemachinetest::kBlindController0;
// One input state element is 19 bytes, which is 38 hex characters, so element n starts at hex
// character 38 * n; element 5 starts at 190.
constexpr int kInputStateBytes = 19;
// Device variable indices, used as Holder::member with no property, so the value is driven and
// read as a variable rather than as a configuration property.
constexpr int kLightSwitch0Feedback = 4;
constexpr int kBlindActuator0Command = 16;
constexpr int kLightActuator0Command = 24;
constexpr int kBlindManualSwitch0 = 44;
constexpr int kLuxAstro0 = 32;
constexpr int kLightManualSwitch0 = 56;

// Where a page's value lives on the device: a property of an object, of
// one of its variables (by member number), or a variable itself.
struct Holder
{
    // Object position; putOnDevice and onDevice ignore it when property is null, because the
    // variable is found by member alone.
    int object = 0;
    int member = 0; // 0: the object's own property
    const char *property = nullptr; // none: the device variable `member`
};

// Puts and reads raw hex on the simulated device for a Holder, finds a page's controls by object
// name, and drives them through the base fixtures' clicks and keys, so the cases' lambdas can
// reach all of this through the public using declarations.
class WriteWhatIsShown : public statemachinetest::StateMachineWindows
{
public:
    // What the cases' steps do on the page.
    using ProgramWindowTest::click;
    using ProgramWindowTest::clickAt;
    using ProgramWindowTest::clickDown;
    using ProgramWindowTest::clickRead;
    using ProgramWindowTest::clickUp;
    using ProgramWindowTest::device;
    using ProgramWindowTest::seams;
    using ProgramWindowTest::key;
    using ProgramWindowTest::typeInto;
    using StateMachineWindows::inputRow;
    using StateMachineWindows::outputRow;
    using StateMachineWindows::rowKey;

    // The configuration property the holder names: taken from the object itself when member is 0,
    // otherwise from the object's network variable with that member number.
    lns::ConfigProperty propertyOf(const Holder &holder) const
    {
        const lns::ConfigProperties properties = holder.member == 0
            ? object(holder.object).ConfigProperties()
            : object(holder.object).NetworkVariables().Item(holder.member).ConfigProperties();
        return properties.Item(QString::fromLatin1(holder.property));
    }
    // Writes the hex as raw bytes, straight to the device variable when the holder has no
    // property, otherwise over the property's whole dimension from index 0.
    void putOnDevice(const Holder &holder, const QString &hex)
    {
        const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
        if (!holder.property) {
            device().drive(holder.member, bytes);
            return;
        }
        lns::ConfigProperty property = propertyOf(holder);
        property.WriteRawValues(0, property.Dimension(), bytes);
    }
    // Gives the held value as upper-case hex so it compares directly with the cases' literals;
    // variables come from variableOnDevice, properties are read in the packed raw hex format.
    QString onDevice(const Holder &holder) const
    {
        if (!holder.property)
            return variableOnDevice(holder.member);
        lns::ConfigProperty property = propertyOf(holder);
        property.setFormatType(QStringLiteral("RAW_HEX_PACKED"));
        return property.Value().toUpper();
    }
public:
    // The input state property with element `input` replaced.
    QString inputStatesWith(int input, const QString &element) const
    {
        QString all = propertyOnDevice(kBlindController0, "InputState");
        // Element `input` spans 2 * 19 = 38 characters from 38 * input; input 3, for example,
        // replaces characters 114 to 151 and leaves every other element as the device holds it.
        return all.replace(2 * kInputStateBytes * input, 2 * kInputStateBytes, element);
    }
    // The output state property with element `state` replaced.
    QString outputStatesWith(int state, const QString &element) const
    {
        QString all = propertyOnDevice(kBlindController0, "OutputState");
        // Same scheme as the input states, with the output element's size from
        // mrv::kOutputStateBytes.
        return all.replace(2 * mrv::kOutputStateBytes * state, 2 * mrv::kOutputStateBytes, element);
    }
    // A missing child fails the current test without stopping it and yields nullptr.
    template <class Control = QWidget>
    static Control *control(QWidget *page, const char *name)
    {
        auto *found = page->findChild<Control *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static SpinEdit *spinEdit(QWidget *page, const char *name) { return control<SpinEdit>(page, name); }
    // The text box inside the named SpinEdit, or nullptr when that SpinEdit is missing.
    static QLineEdit *spinBox(QWidget *page, const char *name)
    {
        SpinEdit *edit = spinEdit(page, name);
        return edit ? edit->textBox() : nullptr;
    }
    // The SpinEdit of an operation control on a controller input/output page; a page of any other
    // type fails the check and yields nullptr.
    static SpinEdit *operationEdit(QWidget *page, OperationControl control)
    {
        auto *operation = dynamic_cast<mrv::ControllerInOutWindow *>(page);
        EXPECT_NE(operation, nullptr);
        return operation ? operation->spinEdit(control) : nullptr;
    }
    // The SpinEdit with the given tag on an output state page; another page type fails the check
    // and yields nullptr.
    static SpinEdit *outputEdit(QWidget *page, qint16 tag)
    {
        auto *output = dynamic_cast<mrv::formControllerOutState *>(page);
        EXPECT_NE(output, nullptr);
        return output ? output->spinEdit(tag) : nullptr;
    }
    // True when the box's base colour is pure red (255, 0, 0), the look the tests expect of a
    // refused entry and rule out before anything was read.
    static bool shownRed(const QLineEdit *box) { return box->palette().color(QPalette::Base) == QColor(255, 0, 0); }

public:
    // Picks an entry as a user would: the click opens the popup, processEvents lets it show, and
    // activated is emitted by hand because setCurrentIndex never emits that signal on its own; the
    // popup is then closed.
    void choose(QComboBox *box, int index)
    {
        click(box);
        QApplication::processEvents();
        Q_EMIT box->activated(index);
        box->setCurrentIndex(index);
        box->hidePopup();
    }
    // Types the text, then presses Tab, so leaving the box takes the entry; a missing SpinEdit
    // gets no keys at all.
    void typeIntoSpinEdit(QWidget *page, const char *name, const QString &text)
    {
        if (QLineEdit *box = spinBox(page, name)) {
            typeInto(box, text);
            key(box, Qt::Key_Tab);
        }
    }
    // The float as 8 hex characters of single precision, the form in which the cases put times and
    // values into input state elements.
    static QString hexOf(float value) { return mrv::SingleToHex8(value); }
    // Input state element `input` as the device holds it.
    QString inputStateOnDevice(int input) const
    {
        // Element `input` of the input state property: 38 hex characters starting at 38 * input.
        return propertyOnDevice(kBlindController0, "InputState").mid(2 * kInputStateBytes * input, 2 * kInputStateBytes);
    }
    // A click into a cell of the slat grid, the value typed and Return.
    void typeIntoSlatCell(QWidget *page, int row, int column, const QString &text)
    {
        auto *table = dynamic_cast<mrv::formLNF1 *>(page);
        ASSERT_NE(table, nullptr);
        QTableWidget *grid = table->flgSun();
        // Clicks the centre of the cell below the header rows, so data row 0 is the first row
        // under them; the typed text then goes to the column's editor and Return takes it.
        clickAt(grid->viewport(),
                grid->visualRect(grid->model()->index(mrv::formLNF1::kHeaderRows + row, column)).center());
        typeInto(table->editorText(column), text);
        key(table->editorText(column), Qt::Key_Return);
    }
    // A click on a cell of the shading diagram (row 1 to 24, visible column 0 to 47).
    void clickShadeCell(QWidget *page, int row, int column)
    {
        auto *shading = dynamic_cast<mrv::formJVD *>(page);
        ASSERT_NE(shading, nullptr);
        const mrv::ShadeLayout layout = shading->Picture1()->layout();
        // Centres of a 48 by 24 grid: column c gives x = (2c + 1) * width / 96 and row r gives y =
        // (2r - 1) * height / 48; row 1, column 0 on a 960 by 480 picture is the point (10, 10).
        clickAt(shading->Picture1(),
                QPoint((2 * column + 1) * layout.width() / 96, (2 * row - 1) * layout.height() / 48));
    }
};

// The device holds bytes the page cannot show (beyond a box's range,
// finer than its rounding); the user edits one field through its control
// and writes: every other field goes back as it was read.
TEST_F(WriteWhatIsShown, FieldsTheUserDidNotEditGoBackAsRead)
{
    // One case: the tree row to open, where its value lives, the hex put there first, the edit
    // made through the page, and the hex expected after Write, computed from what the device held.
    struct Case
    {
        const char *name;
        std::function<QString(WriteWhatIsShown &)> row;
        Holder holder;
        std::function<QString(WriteWhatIsShown &)> held;
        std::function<void(WriteWhatIsShown &, QWidget *page)> edit;
        std::function<QString(const QString &held)> written;
    };
    // fixed and row wrap a constant in a lambda of the case's signature, for cases that need no
    // fixture state to find their hex or their row.
    const auto fixed = [](const char *hex) { return [hex](WriteWhatIsShown &) { return QString::fromLatin1(hex); }; };
    const auto row = [](const char *key) { return [key](WriteWhatIsShown &) { return QString::fromLatin1(key); }; };
    // Wind values of 700000 m/s: far beyond the boxes' range.
    const QString wind = "22" "40" + hexOf(700000) + hexOf(700000) + "00000000" "03" "3C" "FFFF" "00";
    // wind fills one 38 character element: two bytes, two floats of 700000, eight zeros, then at
    // character 28 the byte the delay case raises from 03 to 04, then four more bytes.
    const std::vector<Case> cases = {
        {"delta: a length beyond 100 % and its half percent", row("BAcDelta00000"),
         {kBlindActuator0, 0, "DeltaSettings"}, fixed("C980"),
         [](WriteWhatIsShown &t, QWidget *page) { t.clickDown(control<UpDown>(page, "spinDeltaAngle")); },
         [](const QString &) { return QStringLiteral("C97D"); }},
        {"timing: the factory zeros beside the pause", row("BAcTiming00000"),
         {kBlindActuator0, 0, "ManualOperationTiming"}, fixed("00000000000000"),
         [](WriteWhatIsShown &t, QWidget *page) { t.typeIntoSpinEdit(page, "SpinEditPauseTime", "0.5"); },
         [](const QString &) { return QStringLiteral("000000000001F4"); }},
        {"summer time: a 90 s shift, hour 24 and week nibble F beside the end month", row("NodUhrzeit00000"),
         {kCentralObject, 0, "SummerTime"}, fixed("0000005A02180000" "3F00030000AA00"),
         [](WriteWhatIsShown &t, QWidget *page) {
             t.click(control(page, "cmdSummerWinter"));
             t.typeIntoSpinEdit(page, "SpinEditEndMonth", "11");
         },
         [](const QString &) { return QStringLiteral("0000005A02180000" "3F00030000BA00"); }},
        {"key functions: a half percent setting beside the rotation", row("BSeTastenfunktion00000"),
         {kBlindSwitch0, 1, "KeyCommands"}, fixed("0215000004000000" "03C80000"),
         [](WriteWhatIsShown &t, QWidget *page) {
             // A plain line edit, not a SpinEdit, so Tab is pressed by hand to leave it and have
             // the entry taken.
             t.typeInto(control<QLineEdit>(page, "txtRotation_0"), "5");
             t.key(control<QLineEdit>(page, "txtRotation_0"), Qt::Key_Tab);
         },
         [](const QString &) { return QStringLiteral("021500FA04000000" "03C80000"); }},
        {"input state: wind values beyond the range beside the delay",
         [](WriteWhatIsShown &t) { return t.inputRow(0); }, {kBlindController0, 0, "InputState"},
         [wind](WriteWhatIsShown &t) { return t.inputStatesWith(0, wind); },
         [](WriteWhatIsShown &t, QWidget *page) { t.clickUp(t.spinEdit(page, "SpinEditDelay")->upDown()); },
         [wind](const QString &held) {
             // wind is captured const, so it is copied before replace; element 0 of held becomes
             // wind with the byte at character 28 raised from 03 to 04, and every other element
             // stays.
             QString element = wind;
             return QString(held).replace(0, 2 * kInputStateBytes, element.replace(28, 2, "04"));
         }},
        {"receive heartbeat: a next state beyond the description beside the time-out",
         [](WriteWhatIsShown &t) { return t.rowKey(QStringLiteral("BCoTypeRecHB")); },
         {kBlindController0, 0, "RecHeartbeat"}, fixed("F030" "F002" "1E04" "FFFF"),
         [](WriteWhatIsShown &t, QWidget *page) { t.typeIntoSpinEdit(page, "SpinEditWind0", "20"); },
         [](const QString &) { return QStringLiteral("EB30" "F002" "1E04" "FFFF"); }},
        {"light actuator: a state beyond on beside the level", row("LAcInOut00000"),
         {0, kLightActuator0Command, nullptr}, fixed("E602"),
         [](WriteWhatIsShown &t, QWidget *page) { t.typeIntoSpinEdit(page, "SpinEditSettingPercent", "50"); },
         [](const QString &) { return QStringLiteral("6402"); }},
        {"light actuator: a level beyond 100 % beside the state", row("LAcInOut00000"),
         {0, kLightActuator0Command, nullptr}, fixed("E600"),
         [](WriteWhatIsShown &t, QWidget *page) { t.clickUp(t.spinEdit(page, "SpinEditSettingOnOff")->upDown()); },
         [](const QString &) { return QStringLiteral("E601"); }},
        {"blind actuator: a setting beyond 100 % and a rotation beyond 360 degrees beside the function",
         row("BAcInOut00000"), {0, kBlindActuator0Command, nullptr}, fixed("00E64700"),
         [](WriteWhatIsShown &t, QWidget *page) { t.clickUp(t.spinEdit(page, "SpinEditFunction")->upDown()); },
         [](const QString &) { return QStringLiteral("01E64700"); }},
        {"blind actuator: a function beyond SET_STATE and a rotation beyond 360 degrees beside the setting",
         row("BAcInOut00000"), {0, kBlindActuator0Command, nullptr}, fixed("09E64700"),
         [](WriteWhatIsShown &t, QWidget *page) { t.typeIntoSpinEdit(page, "SpinEditSetting", "50"); },
         [](const QString &) { return QStringLiteral("09644700"); }},
        {"blind parameters: a turn time beyond 1800 s beside the maximum angle", row("BAcBehangparameter00000"),
         {kBlindActuator0, 0, "SlatAngleSettings"}, fixed("48B81EFFFF"),
         [](WriteWhatIsShown &t, QWidget *page) { t.clickDown(control<UpDown>(page, "spinMaxAngle")); },
         [](const QString &) { return QStringLiteral("47B81EFFFF"); }},
        {"blind parameters: a run time down beyond 1800 s beside the run time up", row("BAcBehangparameter00000"),
         {kBlindActuator0, 0, "RunTimes"}, fixed("2710FFFF"),
         [](WriteWhatIsShown &t, QWidget *page) { t.clickUp(control<UpDown>(page, "spinLen1")); },
         [](const QString &) { return QStringLiteral("2711FFFF"); }},
        {"blind controller: a setting beyond 100 % and a rotation beyond 360 degrees beside the function",
         row("BCoInOut00000"), {0, kBlindManualSwitch0, nullptr}, fixed("03C94E21"),
         [](WriteWhatIsShown &t, QWidget *page) { t.clickUp(operationEdit(page, OperationControl::Function)->upDown()); },
         [](const QString &) { return QStringLiteral("04C94E21"); }},
        {"blind controller: an elevation beyond 360 degrees beside the brightness", row("BCoInOut00000"),
         {0, kLuxAstro0, nullptr}, fixed("0064" "4E21" "0001"),
         [](WriteWhatIsShown &t, QWidget *page) { t.clickUp(operationEdit(page, OperationControl::Lux0)->upDown()); },
         [](const QString &) { return QStringLiteral("0065" "4E21" "0001"); }},
        {"light controller: a value beyond 100 % beside the state", row("LCoInOut00000"),
         {0, kLightManualSwitch0, nullptr}, fixed("C901"),
         [](WriteWhatIsShown &t, QWidget *page) {
             t.clickDown(operationEdit(page, OperationControl::SettingOnOff)->upDown());
         },
         [](const QString &) { return QStringLiteral("C900"); }},
        {"light switch: a level beyond 100 % beside the state", row("LSeInOut00000"),
         {0, kLightSwitch0Feedback, nullptr}, fixed("C901"),
         [](WriteWhatIsShown &t, QWidget *page) { t.clickDown(t.spinEdit(page, "SpinEditSettingOnOff")->upDown()); },
         [](const QString &) { return QStringLiteral("C900"); }},
        {"output state: a setting beyond 100 % and a rotation beyond 360 degrees beside the delay",
         [](WriteWhatIsShown &t) { return t.outputRow(2); }, {kBlindController0, 0, "OutputState"},
         [](WriteWhatIsShown &t) { return t.outputStatesWith(2, QStringLiteral("02" "00" "03C94E21" "00" "00" "05")); },
         [](WriteWhatIsShown &t, QWidget *page) { t.clickUp(outputEdit(page, mrv::OutputTag::Delay)->upDown()); },
         [](const QString &held) {
             // Output element 2 of held with only its last byte raised from 05 to 06 by the
             // delay's up click; the other elements and fields stay as read.
             return QString(held).replace(2 * mrv::kOutputStateBytes * 2, 2 * mrv::kOutputStateBytes,
                                          QStringLiteral("02" "00" "03C94E21" "00" "00" "06"));
         }},
        {"contact sets: 00 and 07 not assigned and 05 for the light actuators beside contact set 3",
         row("DevContactSet00000"), {kBlindActuator0, 0, "ContactSetAssignment"}, fixed("000701020505"),
         [](WriteWhatIsShown &t, QWidget *page) { t.choose(control<QComboBox>(page, "cboContactSet2"), 4); },
         [](const QString &) { return QStringLiteral("000704020505"); }},
        {"slat table: invalid angles and a length of 30.5 % beside an angle typed into the grid",
         row("DevLNF300000"), {kCentralObject, 0, "SlatTrackingTable3"},
         fixed("7F5A3D10" "7F7F3D7F" "7F7F3D7F" "7F7F3D7F" "7F7F3D7F" "7F7F3D7F" "7F7F3D7F" "7F7F3D7F" "7F7F3D7F"
               "7F7F3D7F"),
         [](WriteWhatIsShown &t, QWidget *page) {
             auto *table = dynamic_cast<mrv::formLNF1 *>(page);
             ASSERT_NE(table, nullptr);
             QTableWidget *grid = table->flgSun();
             t.clickAt(grid->viewport(),
                       grid->visualRect(grid->model()->index(mrv::formLNF1::kHeaderRows, 3)).center());
             // -45 as a signed byte is 256 - 45 = 211 = D3, expected at hex character 6, which is
             // byte 3 of the first four-byte row.
             t.typeInto(table->editorText(3), QStringLiteral("-45"));
             t.key(table->editorText(3), Qt::Key_Return);
         },
         [](const QString &held) { return QString(held).replace(6, 2, QStringLiteral("D3")); }},
    };
    bool first = true;
    for (const Case &c : cases) {
        // std::exchange turns first off and returns its old value, so only the cases after the
        // first start the program again.
        if (!std::exchange(first, false))
            startProgram(0);
        // The hex is read back after being put, so the expected value is built from the device's
        // own form of it.
        putOnDevice(c.holder, c.held(*this));
        const QString held = onDevice(c.holder);
        auto *page = dynamic_cast<mrv::PageWindow *>(openPage(c.row(*this)));
        ASSERT_NE(page, nullptr) << c.name;
        // The write then goes to the first target only, as in the other window tests.
        onlyFirstTargetTicked();
        // Lays out the page now, so the clicks that use widget geometry land where the controls
        // are.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        c.edit(*this, page);
        // The edit must have counted as a change, or the Write below would test nothing.
        ASSERT_TRUE(page->btnWrite()->isEnabled()) << c.name;
        clickWrite();
        // The status text rides along so a refused write shows why.
        EXPECT_EQ(onDevice(c.holder), c.written(held)) << c.name << ": " << statusText().toStdString();
        // Text 933 is the one the refusal tests require to be absent; every write here must show
        // it.
        EXPECT_TRUE(statusText().contains(GetText(933))) << c.name << ": " << statusText().toStdString();
    }
}

// An entry a box refuses (typed through the keyboard), or a box that never
// held a value after a read failed: Write sends nothing, says nothing of
// success, names the box and keeps the edit.
TEST_F(WriteWhatIsShown, ARefusedEntryOrABoxWithoutAValueSendsNothing)
{
    // One case: the row, where its value lives, whether the page's first read fails, the edit with
    // the box expected to keep its text, and the refusal expected in the status bar.
    struct Case
    {
        const char *name;
        std::function<QString(WriteWhatIsShown &)> row;
        Holder holder;
        // True opens the page while the device is unreachable, so the page never holds a read
        // value.
        bool failRead;
        // Edits the page; gives the box whose entry stays and what it holds.
        std::function<std::pair<QLineEdit *, QString>(WriteWhatIsShown &, QWidget *page)> edit;
        // The refusal the status bar shows, and the caption it names; none:
        // the numeric edit's own.
        int refusalText;
        QString boxName;
    };
    const auto row = [](const char *key) { return [key](WriteWhatIsShown &) { return QString::fromLatin1(key); }; };
    // Types into a SpinEdit and leaves it with Tab; the SpinEdit's box must still show the typed
    // text after Write.
    const auto typed = [](const char *name, const char *text) {
        return [name, text](WriteWhatIsShown &t, QWidget *page) {
            t.typeIntoSpinEdit(page, name, QString::fromLatin1(text));
            return std::pair{spinBox(page, name), QString::fromLatin1(text)};
        };
    };
    // Types into a plain line edit without leaving it, so Write itself has to take the entry.
    const auto typedPair = [](const char *name, const char *text) {
        return [name, text](WriteWhatIsShown &t, QWidget *page) {
            auto *box = control<QLineEdit>(page, name);
            t.typeInto(box, QString::fromLatin1(text));
            return std::pair{box, QString::fromLatin1(text)};
        };
    };
    // Every input state case holds the same property of the first blind controller.
    const Holder inputStates{kBlindController0, 0, "InputState"};
    const std::vector<Case> cases = {
        {"input state: a wind value of 70000", [](WriteWhatIsShown &t) { return t.inputRow(0); }, inputStates, false,
         typed("SpinEditValue1", "70000"), 1375, QString()},
        {"input state: a brightness of 999", [](WriteWhatIsShown &t) { return t.inputRow(1); }, inputStates, false,
         typed("SpinEditValue1", "999"), 1375, QString()},
        {"input state: scene number 300", [](WriteWhatIsShown &t) { return t.inputRow(3); }, inputStates, false,
         typed("SpinEditValue2", "300"), 1375, QString()},
        {"input state: a delay of 300", [](WriteWhatIsShown &t) { return t.inputRow(0); }, inputStates, false,
         typed("SpinEditDelay", "300"), 1375, QString()},
        {"input state: a generic value set to invalid", [](WriteWhatIsShown &t) { return t.inputRow(11); },
         inputStates, false,
         [](WriteWhatIsShown &t, QWidget *page) {
             QLineEdit *box = spinBox(page, "SpinEditValue2");
             // Typing nothing empties the box before the keys below.
             t.typeInto(box, QString());
             QTest::keyClick(box, 'I', Qt::ShiftModifier); // Shift, I, Shift released
             QTest::keyClicks(box, QStringLiteral("nvalid"));
             t.key(box, Qt::Key_Tab);
             // The text the box must keep after the refused Write.
             return std::pair{box, QStringLiteral("Invalid")};
         },
         1375, QString()},
        {"input state after a failed read again: a wind value alone",
         [](WriteWhatIsShown &t) { return t.inputRow(0); }, inputStates, false,
         [](WriteWhatIsShown &t, QWidget *page) {
             // This page opened with a good read; only this later read fails, and reachability
             // comes back before the entry, so nothing but the page's own state can stop the send.
             t.device().setUnreachable(true);
             t.clickRead();
             t.device().setUnreachable(false);
             t.typeIntoSpinEdit(page, "SpinEditValue1", QStringLiteral("5"));
             // The box expected to be named (caption 43) and to keep its text is the source box,
             // not the one typed into.
             QLineEdit *source = spinBox(page, "SpinEditNvSel");
             return std::pair{source, source->text()};
         },
         1378, mrv::boxCaption(43)},
        {"receive heartbeat: a time-out of 300",
         [](WriteWhatIsShown &t) { return t.rowKey(QStringLiteral("BCoTypeRecHB")); },
         {kBlindController0, 0, "RecHeartbeat"}, false, typed("SpinEditWind0", "300"), 1375, QString()},
        {"summer time: a shift of 7000", row("NodUhrzeit00000"), {kCentralObject, 0, "SummerTime"}, false,
         [](WriteWhatIsShown &t, QWidget *page) {
             t.click(control(page, "cmdSummerWinter"));
             t.typeIntoSpinEdit(page, "SpinEditDeltaTime", "7000");
             return std::pair{spinBox(page, "SpinEditDeltaTime"), QStringLiteral("7000")};
         },
         1375, mrv::boxCaption(163)},
        {"facade orientation: 400", row("BCoEinstellungenFassade00000"),
         {kBlindController0, 0, "FacadeOrientation"}, false, typedPair("txtSteps", "400"), 1375, mrv::boxCaption(1208)},
        {"key functions: a setting of 300", row("BSeTastenfunktion00000"), {kBlindSwitch0, 1, "KeyCommands"}, false,
         typedPair("txtSetting_0", "300"), 1375, mrv::boxCaption(88)},
        {"key functions after a failed read: the three functions alone", row("BSeTastenfunktion00000"),
         {kBlindSwitch0, 1, "KeyCommands"}, true,
         [](WriteWhatIsShown &t, QWidget *page) {
             // Chooses index 2 in each of the three function boxes; the setting box was never read
             // and stays empty.
             for (int row = 0; row < 3; ++row)
                 t.choose(control<QComboBox>(page, QStringLiteral("cboSensorFunction_%1").arg(row).toLatin1()), 2);
             return std::pair{control<QLineEdit>(page, "txtSetting_0"), QString()};
         },
         1376, mrv::boxCaption(88)},
        {"light switch after a failed read: the state alone", row("LSeInOut02000"), {0, kLightSwitch0Feedback, nullptr},
         true,
         [](WriteWhatIsShown &t, QWidget *page) {
             // Only the state changes; the percent box never got a value and must stay empty.
             t.clickUp(t.spinEdit(page, "SpinEditSettingOnOff")->upDown());
             return std::pair{spinBox(page, "SpinEditSettingPercent"), QString()};
         },
         1376, QStringLiteral("(value)")},
        {"receive heartbeat after a failed read: a next state alone",
         [](WriteWhatIsShown &t) { return t.rowKey(QStringLiteral("BCoTypeRecHB")); },
         {kBlindController0, 0, "RecHeartbeat"}, true,
         [](WriteWhatIsShown &t, QWidget *page) {
             // Right after the failed read the box shows 0 but must not be red, since nothing was
             // refused yet.
             EXPECT_EQ(spinBox(page, "SpinEditWind0")->text(), "0");
             EXPECT_FALSE(shownRed(spinBox(page, "SpinEditWind0"))) << "no red box before anything was read";
             t.choose(control<QComboBox>(page, "cboWind0"), 0);
             return std::pair{spinBox(page, "SpinEditWind0"), QStringLiteral("0")};
         },
         1378, QString()},
        {"light actuator: a level of 101", row("LAcInOut00000"), {0, kLightActuator0Command, nullptr}, false,
         typed("SpinEditSettingPercent", "101"), 1375, QString()},
        {"light actuator after a failed read: the state alone", row("LAcInOut00000"),
         {0, kLightActuator0Command, nullptr}, true,
         [](WriteWhatIsShown &t, QWidget *page) {
             t.clickUp(t.spinEdit(page, "SpinEditSettingOnOff")->upDown());
             return std::pair{spinBox(page, "SpinEditSettingPercent"), QString()};
         },
         1376, QStringLiteral("(value)")},
        {"blind actuator: a rotation of 400", row("BAcInOut00000"), {0, kBlindActuator0Command, nullptr}, false,
         typed("SpinEditRotation", "400"), 1375, QString()},
        {"blind actuator after a failed read: the function alone", row("BAcInOut00000"),
         {0, kBlindActuator0Command, nullptr}, true,
         [](WriteWhatIsShown &t, QWidget *page) {
             // Only the function is typed; the setting box never held a value.
             t.typeIntoSpinEdit(page, "SpinEditFunction", "SET_ON");
             return std::pair{spinBox(page, "SpinEditSetting"), QString()};
         },
         1376, QStringLiteral("(setting)")},
        {"blind parameters: a preferred angle of 200", row("BAcBehangparameter00000"),
         {kBlindActuator0, 0, "SlatAngleSettings"}, false, typed("SpinEditPrefAngle", "200"), 1375, QString()},
        {"blind parameters after a failed read: the preferred angle alone", row("BAcBehangparameter00000"),
         {kBlindActuator0, 0, "SlatAngleSettings"}, true,
         [](WriteWhatIsShown &t, QWidget *page) {
             t.typeIntoSpinEdit(page, "SpinEditPrefAngle", "10");
             auto *box = control<QLineEdit>(page, "txtMaxAngle");
             // The max angle box keeps whatever the failed read left in it.
             return std::pair{box, box->text()};
         },
         1376, mrv::boxCaption(1115)},
        {"blind controller: the function SET_UPP", row("BCoInOut00000"), {0, kBlindManualSwitch0, nullptr}, false,
         [](WriteWhatIsShown &t, QWidget *page) {
             // The function box gets an unknown name and Tab, so the entry is taken and refused.
             QLineEdit *box = operationEdit(page, OperationControl::Function)->textBox();
             t.typeInto(box, QStringLiteral("SET_UPP"));
             t.key(box, Qt::Key_Tab);
             return std::pair{box, QStringLiteral("SET_UPP")};
         },
         1375, QString()},
        {"light controller after a failed read: the state alone", row("LCoInOut00000"),
         {0, kLightManualSwitch0, nullptr}, true,
         [](WriteWhatIsShown &t, QWidget *page) {
             // The state is raised while the percent box holds nothing, and that box must stay
             // empty.
             t.clickUp(operationEdit(page, OperationControl::SettingOnOff)->upDown());
             return std::pair{operationEdit(page, OperationControl::SettingPercent)->textBox(), QString()};
         },
         1376, mrv::GetNvName(100, true) + QStringLiteral(" (value)")},
        {"output state: a setting of 101", [](WriteWhatIsShown &t) { return t.outputRow(2); },
         {kBlindController0, 0, "OutputState"}, false,
         [](WriteWhatIsShown &t, QWidget *page) {
             // 101 is typed into the setting and taken by Tab.
             QLineEdit *box = outputEdit(page, mrv::OutputTag::Setting)->textBox();
             t.typeInto(box, QStringLiteral("101"));
             t.key(box, Qt::Key_Tab);
             return std::pair{box, QStringLiteral("101")};
         },
         1375, QString()},
        {"output state after a failed read: the delay alone", [](WriteWhatIsShown &t) { return t.outputRow(2); },
         {kBlindController0, 0, "OutputState"}, true,
         [](WriteWhatIsShown &t, QWidget *page) {
             t.clickUp(outputEdit(page, mrv::OutputTag::Delay)->upDown());
             // The delay changed, but the function box is the one expected to keep its text and be
             // left unwritten.
             QLineEdit *function = outputEdit(page, mrv::OutputTag::Function)->textBox();
             return std::pair{function, function->text()};
         },
         1376, QString()},
    };
    bool first = true;
    for (const Case &c : cases) {
        if (!std::exchange(first, false))
            startProgram(0);
        // before is read ahead of any page, so the device must still hold it after the refused
        // Write.
        const QString before = onDevice(c.holder);
        // Every value the page reads fails.
        device().setUnreachable(c.failRead);
        auto *page = dynamic_cast<mrv::PageWindow *>(openPage(c.row(*this)));
        // Reachable again before any edit, so nothing arriving proves the page held the send back.
        device().setUnreachable(false);
        ASSERT_NE(page, nullptr) << c.name;
        onlyFirstTargetTicked();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const auto [box, entry] = c.edit(*this, page);
        ASSERT_NE(box, nullptr) << c.name;
        // Drops message boxes seen so far, so the last check covers only what the Write shows.
        seams.prompts.boxes.clear();
        // An edit that left Write off is written through the frame, the way the other routes reach
        // it.
        if (page->btnWrite()->isEnabled())
            clickWrite();
        else
            page->frame().Write(); // as Return or Yes in the question about unsent changes do
        // Lets any queued work of the Write run before the checks.
        QApplication::processEvents();
        EXPECT_EQ(onDevice(c.holder), before) << c.name;
        EXPECT_FALSE(statusText().contains(GetText(933))) << c.name;
        // Everything of the refusal text but its first two characters must end the status; the
        // box's name is checked on its own below.
        EXPECT_TRUE(statusText().endsWith(GetText(c.refusalText).mid(2))) << c.name << ": " << statusText().toStdString();
        const auto *edit = qobject_cast<SpinEdit *>(box->parentWidget());
        // With no name in the case, the caption of the SpinEdit around the box is expected, taken
        // from its label.
        const QString name = c.boxName.isEmpty() && edit ? mrv::boxCaption(edit->label()->text()) : c.boxName;
        EXPECT_FALSE(name.isEmpty()) << c.name;
        EXPECT_TRUE(statusText().contains(name)) << c.name << ": " << statusText().toStdString();
        // The refused entry stays in the box for the user to correct.
        EXPECT_EQ(box->text(), entry) << c.name;
        // A refusal is shown only in the status bar, never in a message box.
        EXPECT_TRUE(boxTexts().isEmpty()) << c.name << ": " << boxTexts().join('|').toStdString();
    }
}

// The numeric edits refuse a decimal comma where the locale has a point;
// the refused entry is not sent as the number before it.
TEST_F(WriteWhatIsShown, ANumericEditWithARefusedEntrySendsNothing)
{
    // Runs on the program as the fixture started it, with no startProgram of its own.
    auto *page = dynamic_cast<mrv::PageWindow *>(openPage(QStringLiteral("LAcInOut00000")));
    ASSERT_NE(page, nullptr);
    const int nvIndex = 24; // the light actuator's command input
    const QString before = variableOnDevice(nvIndex);
    QLineEdit *box = spinBox(page, "SpinEditSettingPercent");
    ASSERT_NE(box, nullptr);
    // A decimal comma where the locale has a point; Tab makes the box take and refuse it.
    typeInto(box, QStringLiteral("50,25"));
    key(box, Qt::Key_Tab);
    EXPECT_TRUE(shownRed(box));
    // Called on the frame, so the send is tried whether or not the button is on.
    page->frame().Write();
    EXPECT_EQ(variableOnDevice(nvIndex), before);
    EXPECT_FALSE(statusText().contains(GetText(933)));
    // The whole status is text 1375 with %1 filled by "(value)", the name this box goes by.
    EXPECT_EQ(statusText(), GetText(1375, {QStringLiteral("%1"), QStringLiteral("(value)")}));
    // The box keeps the refused text instead of falling back to the number before it.
    EXPECT_EQ(box->text(), "50,25");
}

// A page whose read failed holds only part of its value once the user
// changes a part of it: Write sends nothing and names what holds no value,
// until a read succeeds or the user has set all of it.
TEST_F(WriteWhatIsShown, APageWithoutAReadSendsNothingUntilItHoldsAllOfItsValue)
{
    // One case: the row and holder, what to put first, the edit after a failed read with the
    // caption its refusal names, then the steps that make the value whole and the hex expected
    // after them.
    struct Case
    {
        const char *name;
        const char *row;
        Holder holder;
        // Hex put on the device first; null keeps what the device already holds.
        const char *held;
        // The failed read and the edit after it.
        std::function<void(WriteWhatIsShown &, QWidget *page)> editWithoutRead;
        QString boxName;
        // What makes the whole value known again, and the value then written.
        std::function<void(WriteWhatIsShown &, QWidget *page)> completeAndEdit;
        std::function<QString(const QString &held)> written;
    };
    // Ten four-byte rows, 80 hex characters; only the first row differs from the rest.
    const char *slatTable = "7F5A3D10" "7F7F3D7F" "7F7F3D7F" "7F7F3D7F" "7F7F3D7F" "7F7F3D7F" "7F7F3D7F" "7F7F3D7F"
                            "7F7F3D7F" "7F7F3D7F";
    const std::vector<Case> cases = {
        {"shading after a failed read: one painted cell", "BCoEinstellungenJVD00000",
         {kBlindController0, 0, "AnnualShade"}, nullptr,
         [](WriteWhatIsShown &t, QWidget *page) {
             // The page first reads well, then a read fails, so the painted cell is the only part
             // of the value the page knows.
             t.device().setUnreachable(true);
             t.clickRead();
             t.device().setUnreachable(false);
             t.clickShadeCell(page, 1, 0);
         },
         mrv::boxCaption(984),
         [](WriteWhatIsShown &t, QWidget *page) {
             // cmdShadeAll comes before the cell; the expected result is 144 bytes, 80 followed by
             // 286 zeros, so only the top bit of the first byte is set.
             t.click(dynamic_cast<mrv::formJVD *>(page)->cmdShadeAll());
             t.clickShadeCell(page, 1, 0);
         },
         [](const QString &) { return QStringLiteral("80") + QString(286, QLatin1Char('0')); }},
        {"slat table after a failed read again: a cell edited before it and one after", "DevLNF300000",
         {kCentralObject, 0, "SlatTrackingTable3"}, slatTable,
         [](WriteWhatIsShown &t, QWidget *page) {
             t.typeIntoSlatCell(page, 0, 3, QStringLiteral("-45"));
             // One No is queued for the prompt the read raises while the -45 edit is still
             // pending.
             t.seams.prompts.answers = {MsgResult::No};
             t.device().setUnreachable(true);
             t.clickRead();
             t.device().setUnreachable(false);
             // This cell is typed after the failed read, while the page holds only part of the
             // table.
             t.typeIntoSlatCell(page, 1, 3, QStringLiteral("-40"));
         },
         mrv::boxCaption(GetText(947) + ' ' + GetText(1151) + " 1"),
         [](WriteWhatIsShown &t, QWidget *page) {
             t.seams.prompts.answers = {MsgResult::No};
             // A read that succeeds, again answered No, before the second cell is typed once more.
             t.clickRead();
             t.typeIntoSlatCell(page, 1, 3, QStringLiteral("-40"));
         },
         [](const QString &held) { return QString(held).replace(14, 2, QStringLiteral("D8")); }},
    };
    bool first = true;
    for (const Case &c : cases) {
        if (!std::exchange(first, false))
            startProgram(0);
        if (c.held)
            putOnDevice(c.holder, QString::fromLatin1(c.held));
        const QString held = onDevice(c.holder);
        auto *page = dynamic_cast<mrv::PageWindow *>(openPage(QString::fromLatin1(c.row)));
        ASSERT_NE(page, nullptr) << c.name;
        onlyFirstTargetTicked();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        // The first Write must send nothing, show text 1376 naming boxName, and leave Write on.
        c.editWithoutRead(*this, page);
        ASSERT_TRUE(page->btnWrite()->isEnabled()) << c.name;
        clickWrite();
        EXPECT_EQ(onDevice(c.holder), held) << c.name;
        EXPECT_EQ(statusText(), GetText(1376, {QStringLiteral("%1"), c.boxName})) << c.name;
        EXPECT_TRUE(page->btnWrite()->isEnabled()) << c.name << ": the edit stays to be sent";

        // After the value is whole again the same route must write it and show text 933 alone.
        c.completeAndEdit(*this, page);
        clickWrite();
        EXPECT_EQ(onDevice(c.holder), c.written(held)) << c.name << ": " << statusText().toStdString();
        EXPECT_EQ(statusText(), GetText(933)) << c.name;
    }
}

// The kind of timer of a time-of-day input sets values 1 and 2; value 3,
// the third time, goes back as read even where it holds a fraction of a
// second the picker cannot show.
TEST_F(WriteWhatIsShown, TheKindOfTimerLeavesTheThirdTimeAsRead)
{
    // One case: the first two times put on the device, the timer option clicked, and the end
    // expected afterwards.
    struct Case
    {
        const char *name;
        float begin;
        float end;
        // Index of the optTimer button: 0 point in time, 1 range, 2 always, as the case names give
        // them.
        int option;
        float writtenEnd;
    };
    // Begin is 25200 each time; option 0 makes the range a point with end 25210, option 1 makes
    // the point 25210 a range ending 25211, and option 2 writes 0 for both begin and end.
    const std::vector<Case> cases = {
        {"point in time from a range", 25200, 72000, 0, 25210},
        {"range from a point in time", 25200, 25210, 1, 25211},
        {"always from a range", 25200, 72000, 2, 0},
    };
    const Holder inputStates{kBlindController0, 0, "InputState"};
    bool first = true;
    for (const Case &c : cases) {
        if (!std::exchange(first, false))
            startProgram(0);
        QString element = inputStateOnDevice(5);
        // Hex characters 4 to 27 are values 1 to 3, one 8 character float each; value 3 gets
        // 3600.5 s, a fraction the picker cannot show.
        element.replace(4, 24, hexOf(c.begin) + hexOf(c.end) + hexOf(3600.5F));
        putOnDevice(inputStates, inputStatesWith(5, element));
        auto *page = dynamic_cast<mrv::formControllerInState *>(openPage(inputRow(5)));
        ASSERT_NE(page, nullptr) << c.name;
        onlyFirstTargetTicked();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        // Only the timer option is clicked; the times are set by that choice alone.
        clickMark(page->optTimer(c.option));
        ASSERT_TRUE(page->btnWrite()->isEnabled()) << c.name;
        clickWrite();
        // With option 2 the begin is expected as 0 as well; the third time must come back as
        // 3600.5 in every case.
        const float writtenBegin = c.option == 2 ? 0 : c.begin;
        EXPECT_EQ(inputStateOnDevice(5).mid(4, 24), hexOf(writtenBegin) + hexOf(c.writtenEnd) + hexOf(3600.5F))
            << c.name;
        EXPECT_EQ(statusText(), GetText(933)) << c.name;
    }
}

// A time of day beyond the day (value 3 = 90000 s) is no time the pickers
// can show: the page says so instead of reporting success, shows none of the
// element shown before, and nothing of it can be written.
TEST_F(WriteWhatIsShown, AnInputStateThePageCannotShowIsSaidSoAndNotWritten)
{
    const Holder inputStates{kBlindController0, 0, "InputState"};
    QString element = inputStateOnDevice(5);
    // Hex character 20 starts value 3 of element 5 (4 + 2 * 8); 90000 s lies beyond a day's 86400.
    element.replace(20, 8, hexOf(90000));
    putOnDevice(inputStates, inputStatesWith(5, element));
    // The device's form of the value, which must still be there at the end.
    const QString held = onDevice(inputStates);

    // The element shown before has a third time the user could move.
    ASSERT_NE(openPage(inputRow(6)), nullptr);
    // Row 6 was shown first, so element 6's times must not linger on the page for row 5.
    auto *page = dynamic_cast<mrv::formControllerInState *>(openPage(inputRow(5)));
    ASSERT_NE(page, nullptr);
    onlyFirstTargetTicked();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    // 1008 is the status of the read that succeeds later; it must not appear for a time the page
    // cannot show.
    EXPECT_NE(statusText(), GetText(1008));
    // The status must end in text 1379, apart from its first two characters.
    EXPECT_TRUE(statusText().endsWith(GetText(1379).mid(2))) << statusText().toStdString();
    // None of the three time pickers or timer options may be visible to the page.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(page->dtpTime(i)->isVisibleTo(page)) << i;
        EXPECT_FALSE(page->optTimer(i)->isVisibleTo(page)) << i;
    }
    // With nothing shown, nothing can be edited or written, and the device keeps its value.
    EXPECT_FALSE(page->btnWrite()->isEnabled());
    EXPECT_EQ(onDevice(inputStates), held);

    // Once the device holds a time the page can show, a read shows it.
    element.replace(20, 8, hexOf(3600));
    // Value 3 becomes 3600 s, a time within the day.
    putOnDevice(inputStates, inputStatesWith(5, element));
    // A read now succeeds: the status is 1008 and the third picker shows 01:00.
    clickRead();
    EXPECT_EQ(statusText(), GetText(1008));
    EXPECT_TRUE(page->dtpTime(2)->isVisibleTo(page));
    EXPECT_EQ(page->dtpTime(2)->time(), QTime(1, 0));
}

} // namespace
