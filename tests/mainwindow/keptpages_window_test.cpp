// A page's object outlives its window, in the whole program's window: each
// page change unloads the page's window, and the next click on one of its
// rows loads a new window over the same object, which still holds what the
// page read and wrote before: the slat tracking table's rows, the clock's
// rule form, the actuator's slat angle limits, the delta settings, the last
// heartbeat time taken. What a showing held of the user's, the key commands
// of another switch and what another switch's controls showed are not
// carried to the next showing.
#include "programwindow.h"
#include "readstart.h"

#include "connectionhooks.h"

#include "datapoints/spinedit.h"
#include "lns/busydatabase.h"
#include "lns/devicesimulation.h"
#include "mainwindow/ftree.h"
#include "pages/actuator/formactrdelta.h"
#include "pages/actuator/formactrinout.h"
#include "pages/actuator/formlactrinout.h"
#include "pages/pagewindow.h"
#include "pages/statemachine/formcontrolleroutstate.h"
#include "pages/statemachine/outputstateelement.h"
#include "pages/switch/formsensortastenfunktion.h"
#include "pages/switch/formlsteuerung.h"
#include "pages/switch/formsteps.h"
#include "pages/switch/formtime.h"
#include "pages/tables/formlnf1.h"
#include "texts/textservice.h"
#include "keyboard.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <tuple>

#include <gtest/gtest.h>

using programwindow::ProgramWindowTest;

namespace {

const QString kDeviceRoot = QStringLiteral("Dev00000");
const QString kTable1 = QStringLiteral("DevLNF100000");
const QString kTable2 = QStringLiteral("DevLNF200000");
const QString kClock = QStringLiteral("NodUhrzeit00000");
const QString kLamp = QStringLiteral("LAcInOut00000");
constexpr int kLampCommandNv = 24;
constexpr int kCentralObject = 18;
constexpr int kBlindActuator0 = 10;
constexpr int kBlindCommandNv = 16;

class KeptPages : public ProgramWindowTest
{
protected:
    // Types an angle the first row's cell does not hold yet into table 1 and
    // writes it: the table on the device changes.
    void writeANewAngle(mrv::formLNF1 *page, QString &angle)
    {
        angle = cells(page).at(3) == QStringLiteral("7") ? QStringLiteral("8") : QStringLiteral("7");
        typeIntoCell(page, 0, 3, angle);
        const QString before = propertyOnDevice(kCentralObject, "SlatTrackingTable1");
        clickWrite();
        ASSERT_NE(propertyOnDevice(kCentralObject, "SlatTrackingTable1"), before) << "the Write reached nothing";
    }
    // The forty cells of the table as the grid shows them, row by row.
    static QStringList cells(const mrv::formLNF1 *page)
    {
        QStringList shown;
        for (int row = 0; row < 10; ++row) {
            for (int column = 0; column < 4; ++column)
                shown.append(page->flgSun()->item(row + mrv::formLNF1::kHeaderRows, column)->text());
        }
        return shown;
    }
    static QStringList zeros() { return QStringList(40, QStringLiteral("0")); }

    // The user clicks another page's row: the page shown before is unloaded
    // and its window goes.
    void showAnotherPage(QPointer<QWidget> shownBefore)
    {
        ASSERT_NE(openPage(kDeviceRoot), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(shownBefore.isNull()) << "the window of the page left is still there";
    }

    // Types into cell (row, column) of the grid and commits it with Enter.
    void typeIntoCell(mrv::formLNF1 *page, int row, int column, const QString &text)
    {
        QTableWidget *grid = page->flgSun();
        const QRect cell = grid->visualRect(grid->model()->index(row + mrv::formLNF1::kHeaderRows, column));
        clickAt(grid->viewport(), cell.center());
        testsupport::pressKey(text, keyboardLayout);
        testsupport::pressKey(QStringLiteral("Enter"), keyboardLayout);
    }

    // "Update automatically" ticked, where it is not yet.
    void watch(mrv::PageWindow *page)
    {
        ASSERT_NE(page->autoPollBox(), nullptr);
        if (!page->autoPollBox()->isChecked())
            click(page->autoPollBox());
        ASSERT_TRUE(page->autoPollBox()->isChecked());
    }

    // The device's application sets the lamp's command, and the poll runs
    // until the server has reported it.
    void lampCommandReported(const char *hex)
    {
        device().drive(kLampCommandNv, QByteArray::fromHex(hex));
        QSignalSpy updates(&window->LcaOS(), &lns::ObjectServer::NvMonitorUpdate);
        const auto reported = [&] {
            for (const QList<QVariant> &update : std::as_const(updates)) {
                if (update.at(0).toInt() == kLampCommandNv)
                    return true;
            }
            return false;
        };
        for (int tick = 0; tick < 100 && !reported(); ++tick)
            window->LcaOS().pollTick();
        ASSERT_TRUE(reported()) << "the lamp's command is not monitored";
    }
    // The keys of the tree rows whose key begins so, top to bottom.
    QStringList rowKeys(const QString &prefix) const
    {
        QStringList keys;
        for (QTreeWidgetItemIterator it(tree->trvObjects()); *it; ++it) {
            const QString key = mrv::ftree::keyOf(*it);
            if (key.startsWith(prefix))
                keys.append(key);
        }
        return keys;
    }
    // The key of the first tree row whose key begins so.
    QString firstRowKey(const QString &prefix) const
    {
        const QStringList keys = rowKeys(prefix);
        if (keys.isEmpty()) {
            ADD_FAILURE() << "no row " << prefix.toStdString();
            return {};
        }
        return keys.first();
    }
};

// Table 2 shown after table 1 with its read failing shows table 1's rows:
// the rows read are the page's, for all four tables, through the unload.
TEST_F(KeptPages, TheSlatTableShowsTheRowsOfAnotherTableItReadWhenItsReadFails)
{
    auto *first = open<mrv::formLNF1>(kTable1);
    ASSERT_NE(first, nullptr);
    const QStringList table1 = cells(first);
    ASSERT_NE(table1, zeros());

    device().failNext(lns::DeviceOperation::CpRead);
    auto *second = open<mrv::formLNF1>(kTable2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(mrv::GetText(983) + QStringLiteral(" 2"), second->lblAll()->text().section(QLatin1Char('\\'), -1));
    EXPECT_EQ(cells(second), table1);
}

// Table 1 written, another page, table 1 again with its read failing: the
// grid shows the rows written, which the device holds.
TEST_F(KeptPages, TheSlatTableShowsTheRowsWrittenAtItsNextShowingWhenItsReadFails)
{
    QPointer<QWidget> window1 = open<mrv::formLNF1>(kTable1);
    auto *page = qobject_cast<mrv::formLNF1 *>(window1.data());
    ASSERT_NE(page, nullptr);
    QString angle;
    ASSERT_NO_FATAL_FAILURE(writeANewAngle(page, angle));
    const QStringList written = cells(page);
    ASSERT_EQ(written.at(3), angle);

    showAnotherPage(window1);
    device().setUnreachable(true);
    auto *again = open<mrv::formLNF1>(kTable1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(cells(again), written);
    EXPECT_FALSE(again->btnWrite()->isEnabled()) << "what the failed read shows is no edit";
}

// The same where another program takes the database just as the next
// showing's read begins, before the table is found on the device: the grid
// shows the rows written, and a cell edited then holds Write back, as every
// cell the read left unread holds nothing to send.
TEST_F(KeptPages, TheSlatTableShowsTheRowsWrittenAtItsNextShowingWhenAnotherProgramStopsItsRead)
{
    QPointer<QWidget> window1 = open<mrv::formLNF1>(kTable1);
    auto *page = qobject_cast<mrv::formLNF1 *>(window1.data());
    ASSERT_NE(page, nullptr);
    QString angle;
    ASSERT_NO_FATAL_FAILURE(writeANewAngle(page, angle));
    const QString written = propertyOnDevice(kCentralObject, "SlatTrackingTable1");
    const QStringList shown = cells(page);

    showAnotherPage(window1);
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    std::unique_ptr<testsupport::OtherProgramHoldsDatabase> other;
    testsupport::AtStatement atRead(demo->first, programwindow::readStartOf(0, programwindow::looksUpCentralObject),
                                    [&] { other = std::make_unique<testsupport::OtherProgramHoldsDatabase>(
                                              QStringLiteral("BEGIN EXCLUSIVE")); });
    auto *again = open<mrv::formLNF1>(kTable1);
    other.reset();
    ASSERT_TRUE(atRead.ran()) << "the read never began";
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(statusText(), mrv::GetText(1009));
    EXPECT_EQ(cells(again), shown);
    EXPECT_FALSE(again->btnWrite()->isEnabled()) << "what the failed read shows is no edit";

    typeIntoCell(again, 1, 3, angle);
    clickWrite();
    const QString firstCell = mrv::GetText(947) + QLatin1Char(' ') + mrv::GetText(1151) + QStringLiteral(" 1");
    EXPECT_EQ(statusText(), mrv::GetText(1376, {QStringLiteral("%1"), firstCell}));
    EXPECT_EQ(propertyOnDevice(kCentralObject, "SlatTrackingTable1"), written);
    EXPECT_TRUE(again->btnWrite()->isEnabled()) << "the edit is no longer marked";
}

// The clock page keeps the form of the summer time rule it showed last: a
// switch of the user's is there at the next showing, in the boxes its new
// window shows and in what a Write would send, when the read fails then.
TEST_F(KeptPages, TheClockKeepsTheRuleFormTheUserChose)
{
    QPointer<QWidget> window1 = open<mrv::formTime>(kClock);
    auto *page = qobject_cast<mrv::formTime *>(window1.data());
    ASSERT_NE(page, nullptr);
    if (page->summerSection()->isHidden())
        click(page->cmdSummerWinter());
    const bool dayOfYear = page->edit(mrv::DeviceTimePage::Days)->isVisibleTo(page->summerSection());
    click(page->cmdChangeType());
    ASSERT_EQ(page->edit(mrv::DeviceTimePage::Days)->isVisibleTo(page->summerSection()), !dayOfYear);

    answer({platform::MsgResult::No}); // the switch is not to be sent
    showAnotherPage(window1);
    device().setUnreachable(true);
    auto *again = open<mrv::formTime>(kClock);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->page().dayOfYear(), !dayOfYear);
    EXPECT_EQ(again->edit(mrv::DeviceTimePage::Days)->isVisibleTo(again->summerSection()), !dayOfYear);
    EXPECT_EQ(again->edit(mrv::DeviceTimePage::BeginMonth)->isVisibleTo(again->summerSection()), dayOfYear);
}

// A level the user entered and dropped at the page change held the device's
// values back at that showing only: at the next, whose read fails and so
// shows nothing over the box, the box shows what monitoring delivers.
TEST_F(KeptPages, AnEntryHeldAtOneShowingHoldsNothingBackAtTheNext)
{
    device().drive(kLampCommandNv, QByteArray::fromHex("C801"));
    QPointer<QWidget> window1 = open<mrv::formLActrInOut>(kLamp);
    auto *page = qobject_cast<mrv::formLActrInOut *>(window1.data());
    ASSERT_NE(page, nullptr);
    watch(page);
    QLineEdit *level = page->SpinEditSettingPercent()->textBox();
    typeInto(level, QStringLiteral("30"));
    testsupport::pressKey(QStringLiteral("Tab"), keyboardLayout);
    ASSERT_TRUE(page->btnWrite()->isEnabled()) << "the level left its box as no edit";
    lampCommandReported("1400");
    ASSERT_EQ(level->text(), QStringLiteral("30")) << "the entry did not hold the device's value back";

    answer({platform::MsgResult::No}); // the entry is not to be sent
    showAnotherPage(window1);
    device().setUnreachable(true);
    auto *again = open<mrv::formLActrInOut>(kLamp);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->SpinEditSettingPercent()->textBox()->text(), QString()) << "the read did not fail";
    device().setUnreachable(false);
    watch(again);
    lampCommandReported("2800");
    EXPECT_EQ(again->SpinEditSettingPercent()->textBox()->text(), QStringLiteral("20"));
    EXPECT_FALSE(again->btnWrite()->isEnabled()) << "a monitored value is no edit";
}

// What a page read is its object's until the next read: a page shown, then
// another page, then the page again with its read failing shows what it read
// before, or acts on it. Each row's device holds values unlike those a new
// page object starts with.
class KeptStates;
struct KeptState
{
    const char *name;
    QString rowPrefix; // the page's first tree row
    // Before each showing: what the device holds.
    std::function<void(KeptStates &)> onDevice;
    // What the user sees of the kept state on the page's window.
    std::function<QString(KeptStates &, mrv::PageWindow *)> shown;
    // Whether the page keeps it; false: each showing starts afresh.
    bool kept = true;
};

void PrintTo(const KeptState &state, std::ostream *os)
{
    *os << state.name;
}

class KeptStates : public KeptPages, public testing::WithParamInterface<KeptState>
{
public:
    // The blind actuator's command input, after a click on "Turn to max.
    // angle"; the device held SET_OFF before.
    QString maxAngleCommand(mrv::PageWindow *page)
    {
        auto *inOut = dynamic_cast<mrv::formActrInOut *>(page);
        if (!inOut)
            return QString();
        if (inOut->chkEnableSetOff()->isChecked())
            click(inOut->chkEnableSetOff());
        click(inOut->btnMaxAngle());
        return variableOnDevice(kBlindCommandNv);
    }
    // The user empties the box and leaves it with Tab: the box shows the
    // last text it took.
    QString emptiedAndLeft(QLineEdit *box)
    {
        click(box);
        key(box, Qt::Key_A, Qt::ControlModifier);
        key(box, Qt::Key_Delete);
        testsupport::pressKey(QStringLiteral("Tab"), keyboardLayout);
        return box->text();
    }
    void setCommand(const char *hex) { device().drive(kBlindCommandNv, QByteArray::fromHex(hex)); }
    void setProperty(int position, const char *name, const char *value)
    {
        object(position).ConfigProperties().Item(QString::fromLatin1(name)).setValue(QString::fromLatin1(value));
    }
};

QString stepsText(KeptStates &test, mrv::PageWindow *page)
{
    auto *steps = dynamic_cast<mrv::HeartbeatWindow *>(page);
    return steps ? test.emptiedAndLeft(steps->txtSteps()) : QString();
}

const KeptState kKeptStates[] = {
    {"SlatAngleLimitsOfTheActuator", QStringLiteral("BAcInOut"),
     [](KeptStates &test) {
         test.setProperty(kBlindActuator0, "SlatAngleLimits", "4b0005180518003900000000140302583c0a28012c000a"); // 75 and 0 degrees
         test.setCommand("00FF7FFF");
     },
     [](KeptStates &test, mrv::PageWindow *page) { return test.maxAngleCommand(page); }},
    {"DeltaLengthAndAngle", QStringLiteral("BAcDelta"),
     [](KeptStates &test) { test.setProperty(kBlindActuator0, "DeltaSettings", "652A"); }, // 50 % and 42 degrees
     [](KeptStates &, mrv::PageWindow *page) {
         auto *delta = dynamic_cast<mrv::formActrDelta *>(page);
         return delta ? delta->txtDeltaPos()->text() + QLatin1Char('/') + delta->txtDeltaAngle()->text() : QString();
     }},
    {"SendHeartbeat", QStringLiteral("BSeSndHrtbt"), {}, stepsText},
    {"ReceiveHeartbeat", QStringLiteral("LSeRecHrtbt"), {}, stepsText},
    // The page serves four switches: a failed read must leave nothing of
    // another switch's commands to be written.
    {"KeyFunctionTextsStartAfresh", QStringLiteral("BSeTastenfunktion"), {},
     [](KeptStates &test, mrv::PageWindow *page) {
         auto *keys = dynamic_cast<mrv::formSensorTastenfunktion *>(page);
         return keys ? test.emptiedAndLeft(keys->txtSetting(0)) : QString();
     },
     false},
};

TEST_P(KeptStates, ANextShowingWhoseReadFailsShowsWhatThePageKept)
{
    const KeptState &state = GetParam();
    const QString row = firstRowKey(state.rowPrefix);
    if (state.onDevice)
        state.onDevice(*this);
    QPointer<QWidget> window1 = openPage(row);
    auto *first = dynamic_cast<mrv::PageWindow *>(window1.data());
    ASSERT_NE(first, nullptr);
    const QString read = state.shown(*this, first);
    ASSERT_FALSE(read.isEmpty());

    showAnotherPage(window1);
    if (state.onDevice)
        state.onDevice(*this);
    device().failNext(lns::DeviceOperation::CpRead, 10);
    auto *again = dynamic_cast<mrv::PageWindow *>(openPage(row));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(state.shown(*this, again), state.kept ? read : QString());
}

INSTANTIATE_TEST_SUITE_P(Pages, KeptStates, testing::ValuesIn(kKeptStates),
                         [](const testing::TestParamInfo<KeptState> &info) { return std::string(info.param.name); });

// What a page's controls show belongs to its window: each showing loads a
// new window, whose controls start as they are made. A page shown for one
// object, then for another of the same kind with its read failing, shows
// nothing of the first. Each row runs in English and in German.
class FreshControls;
struct FreshWindow
{
    const char *name;
    QString rowPrefix; // the page's tree rows, one per object
    int rowKeyLength;  // the length of their keys; 0: any
    int titleText;     // the title after "device\object\"; 0: the object's own
    // The user's choices on the page shown for the first object, beside
    // what it read.
    std::function<void(FreshControls &, mrv::PageWindow *)> choose;
    // What the page's own controls show.
    std::function<QString(mrv::PageWindow *)> shown;
    // What they show once the user has chosen.
    QString chosen;
    // What they show in a new window.
    QString made;
};

void PrintTo(const FreshWindow &row, std::ostream *os)
{
    *os << row.name;
}

class FreshControls : public KeptPages, public testing::WithParamInterface<std::tuple<FreshWindow, int>>
{
public:
    // A click where the option or check box takes it, its box or circle
    // and caption, however wide its layout stretches it.
    void clickOption(QAbstractButton *button)
    {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
        const QRect takes = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect, &option, button);
        clickAt(button, takes.center());
    }

protected:
    void SetUp() override { startProgram(std::get<1>(GetParam())); }
};

// The two option pairs by the options chosen, the combination list by its
// entry and whether it can be used, the box by its state.
QString sequenceControls(mrv::PageWindow *page)
{
    auto *sequence = dynamic_cast<mrv::formLSteuerung *>(page);
    if (!sequence)
        return QStringLiteral("another page");
    QStringList chosen;
    for (const QRadioButton *option : {sequence->optNormOpen(), sequence->optNormClosed(), sequence->optSwitch(),
                                       sequence->optPushButton()}) {
        if (option->isChecked())
            chosen.append(option->objectName());
    }
    const QComboBox *combination = sequence->cboSteuerung();
    return QStringLiteral("%1; entry %2, %3; after reset %4")
        .arg(chosen.join(QLatin1Char(',')), QString::number(combination->currentIndex()),
             combination->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"),
             QString::number(sequence->chkSendAfterReset()->checkState()));
}

// The option chosen and whether the learn-scene target row shows.
QString outputStateControls(mrv::PageWindow *page)
{
    auto *output = dynamic_cast<mrv::formControllerOutState *>(page);
    if (!output)
        return QStringLiteral("another page");
    QStringList chosen;
    for (int option = 0; option <= int(mrv::OutputAction::None); ++option) {
        if (output->optSource(option)->isChecked())
            chosen.append(QString::number(option));
    }
    return QStringLiteral("option %1; target row %2")
        .arg(chosen.join(QLatin1Char(',')),
             output->txtStateEdit()->isVisibleTo(output) ? QStringLiteral("shown") : QStringLiteral("hidden"));
}

const FreshWindow kFreshWindows[] = {
    // Two light switches: the first as read (its output sent after a reset)
    // with other options chosen.
    {"LightSwitchSequence", QStringLiteral("LSeSequence"), 0, 986,
     [](FreshControls &test, mrv::PageWindow *page) {
         auto *sequence = dynamic_cast<mrv::formLSteuerung *>(page);
         ASSERT_NE(sequence, nullptr);
         test.clickOption(sequence->optNormClosed());
         test.clickOption(sequence->optPushButton());
     },
     sequenceControls, QStringLiteral("optNormClosed,optPushButton; entry -1, off; after reset 2"),
     QStringLiteral("; entry -1, off; after reset 0")},
    // Two output states: the first set to learn a scene.
    {"OutputState", QStringLiteral("BCoTypeOutput"), 24, 0,
     [](FreshControls &test, mrv::PageWindow *page) {
         auto *output = dynamic_cast<mrv::formControllerOutState *>(page);
         ASSERT_NE(output, nullptr);
         test.clickOption(output->optSource(int(mrv::OutputAction::LearnScene)));
     },
     outputStateControls, QStringLiteral("option 0; target row shown"), QStringLiteral("option 5; target row hidden")},
};

TEST_P(FreshControls, AShowingWhoseReadFailsShowsNothingOfTheObjectShownBefore)
{
    const FreshWindow &row = std::get<0>(GetParam());
    QStringList rows = rowKeys(row.rowPrefix);
    if (row.rowKeyLength > 0)
        rows.removeIf([&row](const QString &key) { return key.size() != row.rowKeyLength; });
    ASSERT_GE(rows.size(), 2);
    auto *first = dynamic_cast<mrv::PageWindow *>(openPage(rows.at(0)));
    ASSERT_NE(first, nullptr);
    row.choose(*this, first);
    ASSERT_EQ(row.shown(first), row.chosen);
    const QString firstTitle = first->lblAll()->text();

    answer({platform::MsgResult::No}); // the choices are not to be sent
    device().failNext(lns::DeviceOperation::CpRead, 10);
    auto *second = dynamic_cast<mrv::PageWindow *>(openPage(rows.at(1)));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(statusText(), mrv::GetText(1009)) << "the read did not fail";
    EXPECT_NE(second->lblAll()->text(), firstTitle);
    if (row.titleText) {
        EXPECT_EQ(second->lblAll()->text().section(QLatin1Char('\\'), -1), mrv::GetText(row.titleText));
    }
    EXPECT_EQ(row.shown(second), row.made);
    EXPECT_FALSE(second->btnWrite()->isEnabled()) << "what a new window shows is no edit";
}

INSTANTIATE_TEST_SUITE_P(Pages, FreshControls, testing::Combine(testing::ValuesIn(kFreshWindows), testing::Values(0, 1)),
                         [](const testing::TestParamInfo<std::tuple<FreshWindow, int>> &info) {
                             return std::string(std::get<0>(info.param).name)
                                 + (std::get<1>(info.param) == 0 ? "English" : "German");
                         });

} // namespace
