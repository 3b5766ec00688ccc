// "Update automatically" ticked, the device's values show in the page's boxes
// as they change, but never over what the user has entered and not yet sent:
// a box whose text the user changed, committed or not, keeps it, and Write
// sends what it shows. Once the entry is sent, or dropped at Read's question,
// the device's values show again. A box the user only clicked into keeps
// showing them, and a value shown so is no edit of the user's.
#include "datetimefieldfixture.h"

#include "datapoints/refusedcolour.h"
#include "datapoints/spinedit.h"
#include "pages/actuator/formactrinout.h"
#include "pages/actuator/formlactrinout.h"
#include "pages/controller/formcontrollerinout.h"
#include "pages/pagewindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QScopeGuard>
#include <QSignalSpy>

#include <cctype>
#include <functional>
#include <string>
#include <tuple>

namespace {

using datetimetest::DateTimeFieldWindow;
using datetimetest::kClockNvIndex;
using platform::MsgResult;

constexpr int kLampCommandNv = 24;
constexpr int kBlindCommandNv = 16;
constexpr int kManualSwitchNv = 44;
constexpr int kWind0Nv = 34;
constexpr int kScene0Nv = 36;
const QString kLampRow = QStringLiteral("LAcInOut00000");

// A row's name as a test name: its words run together, each capitalised.
std::string testName(const char *rowName)
{
    std::string name;
    bool upper = true;
    for (const char c : std::string(rowName)) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

class MonitoredEntry : public DateTimeFieldWindow
{
public:
    using DateTimeFieldWindow::clickInto;
    using DateTimeFieldWindow::clockPage;
    using DateTimeFieldWindow::pressKey;
    using ProgramWindowTest::click;
    using ProgramWindowTest::device;
    using ProgramWindowTest::open;
    using ProgramWindowTest::typeInto;
    // The poll runs until the server has reported the device's variable.
    void pollUntilReported(int nvIndex)
    {
        QSignalSpy updates(&window->LcaOS(), &lns::ObjectServer::NvMonitorUpdate);
        const auto reported = [&] {
            for (const QList<QVariant> &update : std::as_const(updates)) {
                if (update.at(0).toInt() == nvIndex)
                    return true;
            }
            return false;
        };
        for (int tick = 0; tick < 100 && !reported(); ++tick)
            window->LcaOS().pollTick();
        ASSERT_TRUE(reported()) << "variable " << nvIndex << " is not monitored";
    }
    void watch(mrv::PageWindow *page)
    {
        ASSERT_NE(page->autoPollBox(), nullptr);
        click(page->autoPollBox());
        ASSERT_TRUE(page->autoPollBox()->isChecked());
    }
    QLineEdit *timeText(mrv::formTime *page) const { return page->dtpTime()->findChild<QLineEdit *>(); }
    mrv::formLActrInOut *lampPage(const char *command)
    {
        device().drive(kLampCommandNv, QByteArray::fromHex(command));
        return open<mrv::formLActrInOut>(kLampRow);
    }

    // The page watched and the user's entry made in the box that shows the
    // monitored value: typed (over the whole time, on the clock), or with
    // nothing to type only clicked into.
    using Entry = std::pair<mrv::PageWindow *, QLineEdit *>;
    Entry clockEntry(const char *typed)
    {
        mrv::formTime *page = clockPage();
        if (!page)
            return {};
        watch(page);
        clickInto(page->dtpTime(), 0);
        if (typed) {
            pressKey(QStringLiteral("Ctrl+A"), testsupport::KeyboardLayout::Us);
            testsupport::typeKeys(QString::fromLatin1(typed));
        }
        return {page, timeText(page)};
    }
    Entry lampLevelEntry(const char *typed)
    {
        mrv::formLActrInOut *page = lampPage("C801");
        if (!page)
            return {};
        watch(page);
        QLineEdit *level = page->SpinEditSettingPercent()->textBox();
        if (typed)
            typeInto(level, QString::fromLatin1(typed));
        else
            click(level);
        return {page, level};
    }
};

// How the user ends the entry.
enum class Ending { WriteByAccessKey, WriteClicked, ReadAnsweredNo, Nothing };

struct Row
{
    const char *name;
    // Opens the page, ticks its "Update automatically" and makes the user's
    // entry; returns the page and the box that shows the monitored value.
    std::function<MonitoredEntry::Entry(MonitoredEntry &)> enter;
    int nvIndex;
    const char *deviceMeanwhile; // the value the device takes while the entry is made
    // What the box shows once the poll reported that value: the entry.
    const char *shownMeanwhile;
    // What the user types once the value has shown (nothing: none), and
    // what the box shows then.
    const char *typedAfter;
    const char *shownTyped;
    Ending ending;
    const char *onDevice; // after the ending
    // The device's next value, and what the box shows of it after the
    // ending: the device's values show again.
    const char *deviceAfter;
    const char *shownAfter;
};

void PrintTo(const Row &c, std::ostream *os)
{
    *os << c.name;
}

const Row kRows[] = {
    {"clock: a time typed over the running clock", [](MonitoredEntry &t) { return t.clockEntry("09:0"); },
     kClockNvIndex, "07E40C0106070F", "09:0:30", "5:04", "09:05:04", Ending::WriteByAccessKey,
     // the date as shown, the time as typed
     "07E40C01090504", "07E40C010B0000", "11:00:00"},
    {"clock: a time typed, then Read answered No", [](MonitoredEntry &t) { return t.clockEntry("09:05:04"); },
     kClockNvIndex, "07E40C0106070F", "09:05:04", nullptr, nullptr, Ending::ReadAnsweredNo, "07E40C0106070F",
     "07E40C010B0000", "11:00:00"},
    {"clock: the hours only clicked into", [](MonitoredEntry &t) { return t.clockEntry(nullptr); }, kClockNvIndex,
     "07E40C0106070F", "06:07:15", nullptr, nullptr, Ending::WriteClicked, "07E40C0106070F", "07E40C010B0000",
     "11:00:00"},
    {"light actuator: a level typed, not committed", [](MonitoredEntry &t) { return t.lampLevelEntry("3"); },
     kLampCommandNv, "1400", "3", "0", "30", Ending::WriteByAccessKey, "3C01", "2800", "20"},
    {"light actuator: a level typed, then Read answered No", [](MonitoredEntry &t) { return t.lampLevelEntry("30"); },
     kLampCommandNv, "1400", "30", nullptr, nullptr, Ending::ReadAnsweredNo, "1400", "2800", "20"},
    {"light actuator: a level refused as typed", [](MonitoredEntry &t) { return t.lampLevelEntry("3."); },
     kLampCommandNv, "1400", "3.", "5", "3.5", Ending::WriteClicked, "0701", "2800", "20"},
    {"light actuator: the level only clicked into", [](MonitoredEntry &t) { return t.lampLevelEntry(nullptr); },
     kLampCommandNv, "1400", "10", nullptr, nullptr, Ending::WriteClicked, "1400", "2800", "20"},
    // A command the device reports shows in the page's fields; it is no
    // edit that would hold back the next.
    {"blind actuator: the function only clicked into",
     [](MonitoredEntry &t) -> MonitoredEntry::Entry {
         t.device().drive(kBlindCommandNv, QByteArray::fromHex("04FF7FFF"));
         auto *page = t.open<mrv::formActrInOut>(QStringLiteral("BAcInOut00000"));
         if (!page)
             return {};
         t.watch(page);
         QLineEdit *function = page->SpinEditFunction()->textBox();
         t.click(function);
         return {page, function};
     },
     kBlindCommandNv, "03FF7FFF", "SET_UP", nullptr, nullptr, Ending::Nothing, "03FF7FFF", "02FF7FFF", "SET_DOWN"},
};

class MonitoredValues : public MonitoredEntry, public testing::WithParamInterface<Row>
{
};

TEST_P(MonitoredValues, NeverTakeThePlaceOfTheUsersEntry)
{
    const Row &row = GetParam();
    startStopped(0);
    const auto [page, box] = row.enter(*this);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(box, nullptr);
    const bool edited = row.typedAfter || row.ending == Ending::ReadAnsweredNo;
    const bool writeBefore = page->btnWrite()->isEnabled();

    device().drive(row.nvIndex, QByteArray::fromHex(row.deviceMeanwhile));
    pollUntilReported(row.nvIndex);
    EXPECT_EQ(box->text(), QString::fromLatin1(row.shownMeanwhile));
    EXPECT_EQ(page->btnWrite()->isEnabled(), writeBefore) << "a monitored value is no edit";
    if (row.typedAfter) {
        testsupport::typeKeys(QString::fromLatin1(row.typedAfter));
        EXPECT_EQ(box->text(), QString::fromLatin1(row.shownTyped));
    }

    seams.prompts.boxes.clear();
    switch (row.ending) {
    case Ending::WriteByAccessKey: pressAccessKey(page->btnWrite()); break;
    case Ending::WriteClicked:
        if (page->btnWrite()->isEnabled())
            clickWrite();
        break;
    case Ending::Nothing: break;
    case Ending::ReadAnsweredNo:
        answer({MsgResult::No});
        clickRead();
        EXPECT_EQ(boxTexts().size(), 1) << "Read asks about the entry";
        break;
    }
    EXPECT_EQ(variableOnDevice(row.nvIndex), QString::fromLatin1(row.onDevice));
    if (edited && row.ending != Ending::ReadAnsweredNo) {
        EXPECT_FALSE(page->btnWrite()->isEnabled()) << "the entry was sent";
    }

    device().drive(row.nvIndex, QByteArray::fromHex(row.deviceAfter));
    pollUntilReported(row.nvIndex);
    EXPECT_EQ(box->text(), QString::fromLatin1(row.shownAfter));
}

INSTANTIATE_TEST_SUITE_P(Table, MonitoredValues, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row> &info) { return testName(info.param.name); });

// The clock's date or its time edited, or refused, while "Update
// automatically" is ticked and the device's clock runs on: the other box goes
// on following the device, the edited one keeps what the user typed, and
// Write sends the entry with the other field as the device had it at the
// last update, not as it was when the entry began.
struct ClockRow
{
    const char *name;
    const char *clock; // the device's clock as the page opens
    bool intoDate;     // the user edits the date, else the time
    std::vector<const char *> keys;
    const char *entered; // what the edited box shows, and keeps, after the keys
    bool refused;        // the keys make no value: Write refuses them first
    std::vector<const char *> correction; // typed once the clock has run on
    const char *corrected;
    // The other box once the device's clock has run on 75 s, and 30 s more.
    const char *followed[2];
    const char *sent; // the clock on the device after Write
};

void PrintTo(const ClockRow &c, std::ostream *os)
{
    *os << c.name;
}

const ClockRow kClockRows[] = {
    {"the date typed, not committed", datetimetest::kClockOnDevice, true, {"click 0", "5"}, "5 Dec 2020", false, {},
     "5 Dec 2020", {"10:21:45", "10:22:15"}, "07E40C050A160F"},
    {"the date refused, then corrected", datetimetest::kClockOnDevice, true, {"click 1", "1", "3"}, "1 13 2020", true,
     {"1", "1"}, "1 Nov 2020", {"10:21:45", "10:22:15"}, "07E40B010A160F"},
    // 1 Dec 2020, 23:59:30: the date turns while the time is typed.
    {"the time typed across midnight", "07E40C01173B1E", false, {"click 0", "0", "9"}, "09:59:30", false, {},
     "09:59:30", {"2 Dec 2020", "2 Dec 2020"}, "07E40C02093B1E"},
};

class MonitoredClock : public MonitoredEntry, public testing::WithParamInterface<ClockRow>
{
protected:
    void typeIn(mrv::DateTimeField *box, const std::vector<const char *> &keys)
    {
        for (const char *key : keys) {
            const QString pressed = QString::fromLatin1(key);
            if (pressed.startsWith(QLatin1String("click ")))
                clickInto(box, pressed.mid(6).toInt());
            else
                pressKey(pressed, testsupport::KeyboardLayout::Us);
        }
    }
    // The device's clock runs on by the host's, which the test moves.
    QDateTime m_now = datetimetest::kHostNow;
};

TEST_P(MonitoredClock, TheFieldNotEditedFollowsTheDeviceAndIsWrittenAsShown)
{
    const ClockRow &row = GetParam();
    const QLocale saved;
    const auto restoreLocale = qScopeGuard([saved] { QLocale::setDefault(saved); });
    QLocale::setDefault(QLocale::c());
    startStopped(0);
    window->LcaOS().setClock([this] { return m_now; });
    m_clock = row.clock;
    mrv::formTime *page = clockPage();
    ASSERT_NE(page, nullptr);
    watch(page);
    mrv::DateTimeField *edited = row.intoDate ? page->dtpDate() : page->dtpTime();
    mrv::DateTimeField *other = row.intoDate ? page->dtpTime() : page->dtpDate();
    const QLineEdit *editedText = edited->findChild<QLineEdit *>();
    const QLineEdit *otherText = other->findChild<QLineEdit *>();

    typeIn(edited, row.keys);
    ASSERT_EQ(editedText->text(), QString::fromLatin1(row.entered));
    if (row.refused) {
        pressAccessKey(page->btnWrite());
        ASSERT_TRUE(edited->holdsRefusedEntry());
        ASSERT_EQ(variableOnDevice(kClockNvIndex), QString::fromLatin1(row.clock)) << "a refused entry was sent";
    }

    m_now = m_now.addSecs(75);
    pollUntilReported(kClockNvIndex);
    EXPECT_EQ(otherText->text(), QString::fromLatin1(row.followed[0]));
    EXPECT_EQ(editedText->text(), QString::fromLatin1(row.entered));
    EXPECT_EQ(edited->holdsRefusedEntry(), row.refused);

    typeIn(edited, row.correction);
    EXPECT_EQ(editedText->text(), QString::fromLatin1(row.corrected));
    m_now = m_now.addSecs(30);
    pollUntilReported(kClockNvIndex);
    EXPECT_EQ(otherText->text(), QString::fromLatin1(row.followed[1]));
    EXPECT_EQ(editedText->text(), QString::fromLatin1(row.corrected));

    pressAccessKey(page->btnWrite());
    EXPECT_EQ(variableOnDevice(kClockNvIndex), QString::fromLatin1(row.sent));
    EXPECT_FALSE(page->btnWrite()->isEnabled()) << "the entry was not sent";
}

INSTANTIATE_TEST_SUITE_P(Table, MonitoredClock, testing::ValuesIn(kClockRows),
                         [](const testing::TestParamInfo<ClockRow> &info) { return testName(info.param.name); });

// Monitoring delivers between any two keys of the user's: between the
// selection and the typing, and between an entry the box refuses and its
// correction. A value equal to what the box shows leaves the box as the user
// has it (text, selection, caret); a box that refuses what the user typed or
// emptied keeps it, with the rest of its item, until the user corrects it.
// Write then sends what the user typed.
struct KeysRow
{
    const char *name;
    // Opens the page with the device's value shown, ticks its "Update
    // automatically" and returns the box.
    std::function<MonitoredEntry::Entry(MonitoredEntry &)> open;
    int nvIndex;
    // The user's first keys in the box: its whole text selected, the text
    // emptied, or a character typed after it.
    enum class First { SelectAll, Empty, TypeAtEnd } first;
    const char *typedFirst; // after the end of the text
    const char *deviceMeanwhile;
    const char *shownMeanwhile;
    const char *selectedMeanwhile;
    // The correction: the whole text selected first, or typed straight on.
    bool selectBeforeTyping;
    const char *typed;
    const char *onDevice; // after Write by its access key
};

void PrintTo(const KeysRow &c, std::ostream *os)
{
    *os << c.name;
}

template <class Page>
MonitoredEntry::Entry openWatched(MonitoredEntry &t, const QString &row, int nvIndex, const char *value,
                                  const std::function<QLineEdit *(Page *)> &box)
{
    if (value)
        t.device().drive(nvIndex, QByteArray::fromHex(value));
    auto *page = t.open<Page>(row);
    if (!page)
        return {};
    t.watch(page);
    return {page, box(page)};
}

MonitoredEntry::Entry blindController(MonitoredEntry &t, int nvIndex, const char *value, mrv::OperationControl control)
{
    return openWatched<mrv::formControllerInOut>(
        t, QStringLiteral("BCoInOut00000"), nvIndex, value,
        [control](mrv::formControllerInOut *page) { return page->spinEdit(control)->textBox(); });
}

using First = KeysRow::First;
using C = mrv::OperationControl;

const KeysRow kKeysRows[] = {
    {"blind controller: the setting Invalid selected, reported again",
     [](MonitoredEntry &t) { return blindController(t, kManualSwitchNv, "03FF7FFF", C::Setting); }, kManualSwitchNv,
     First::SelectAll, nullptr, "03FF7FFF", "Invalid", "Invalid", false, "30", "033C7FFF"},
    {"blind controller: the setting mistyped, another command reported",
     [](MonitoredEntry &t) { return blindController(t, kManualSwitchNv, "03FF7FFF", C::Setting); }, kManualSwitchNv,
     First::TypeAtEnd, "3", "02FF7FFF", "Invalid3", "", true, "30", "033C7FFF"},
    {"blind controller: the wind speed mistyped, another speed reported",
     [](MonitoredEntry &t) { return blindController(t, kWind0Nv, nullptr, C::Wind0); }, kWind0Nv, First::TypeAtEnd,
     "3", "0064", "Invalid3", "", true, "30", "012C"},
    {"blind controller: the wind speed emptied, another speed reported",
     [](MonitoredEntry &t) { return blindController(t, kWind0Nv, nullptr, C::Wind0); }, kWind0Nv, First::Empty,
     nullptr, "0064", "", "", false, "30", "012C"},
    {"blind controller: a scene selected, reported again",
     [](MonitoredEntry &t) {
         return openWatched<mrv::formControllerInOut>(t, QStringLiteral("BCoInOut00000"), kScene0Nv, "010C",
                                                      [](mrv::formControllerInOut *page) { return page->txtScene(0); });
     },
     kScene0Nv, First::SelectAll, nullptr, "010C", "SC_LEARN 12", "SC_LEARN 12", false, "SC_RECALL 3", "0003"},
    {"light actuator: the level emptied, another level reported",
     [](MonitoredEntry &t) {
         return openWatched<mrv::formLActrInOut>(t, kLampRow, kLampCommandNv, "C801", [](mrv::formLActrInOut *page) {
             return page->SpinEditSettingPercent()->textBox();
         });
     },
     kLampCommandNv, First::Empty, nullptr, "1400", "", "", false, "30", "3C01"},
    {"blind actuator: the setting emptied, another command reported",
     [](MonitoredEntry &t) {
         return openWatched<mrv::formActrInOut>(t, QStringLiteral("BAcInOut00000"), kBlindCommandNv, "03FF7FFF",
                                                [](mrv::formActrInOut *page) { return page->SpinEditSetting()->textBox(); });
     },
     kBlindCommandNv, First::Empty, nullptr, "02FF7FFF", "", "", false, "30", "033C7FFF"},
    {"clock: the time selected whole, reported again",
     [](MonitoredEntry &t) -> MonitoredEntry::Entry {
         mrv::formTime *page = t.clockPage();
         if (!page)
             return {};
         t.watch(page);
         return {page, t.timeText(page)};
     },
     kClockNvIndex, First::SelectAll, nullptr, datetimetest::kClockOnDevice, "10:20:30", "10:20:30", false, "09:05:04",
     "07E40C01090504"},
};

class MonitoredBetweenKeys : public MonitoredEntry, public testing::WithParamInterface<KeysRow>
{
};

TEST_P(MonitoredBetweenKeys, LeaveTheUsersSelectionAndRefusedEntryAlone)
{
    const KeysRow &row = GetParam();
    startStopped(0);
    const auto [page, box] = row.open(*this);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(box, nullptr);

    if (auto *field = qobject_cast<mrv::DateTimeField *>(box->parentWidget()))
        clickInto(field, 0);
    else
        click(box);
    switch (row.first) {
    case First::SelectAll: pressKey(QStringLiteral("Ctrl+A"), testsupport::KeyboardLayout::Us); break;
    case First::Empty:
        pressKey(QStringLiteral("Ctrl+A"), testsupport::KeyboardLayout::Us);
        testsupport::pressKey(QStringLiteral("Backspace"));
        break;
    case First::TypeAtEnd:
        testsupport::pressKey(QStringLiteral("End"));
        testsupport::typeKeys(QString::fromLatin1(row.typedFirst));
        break;
    }
    const int caret = box->cursorPosition();

    device().drive(row.nvIndex, QByteArray::fromHex(row.deviceMeanwhile));
    pollUntilReported(row.nvIndex);
    EXPECT_EQ(box->text(), QString::fromLatin1(row.shownMeanwhile));
    EXPECT_EQ(box->selectedText(), QString::fromLatin1(row.selectedMeanwhile));
    EXPECT_EQ(box->cursorPosition(), caret);

    if (row.selectBeforeTyping)
        pressKey(QStringLiteral("Ctrl+A"), testsupport::KeyboardLayout::Us);
    testsupport::typeKeys(QString::fromLatin1(row.typed));
    EXPECT_EQ(box->text(), QString::fromLatin1(row.typed));
    pressAccessKey(page->btnWrite());
    EXPECT_EQ(variableOnDevice(row.nvIndex), QString::fromLatin1(row.onDevice));
    EXPECT_FALSE(page->btnWrite()->isEnabled()) << "the entry was sent";
}

INSTANTIATE_TEST_SUITE_P(Table, MonitoredBetweenKeys, testing::ValuesIn(kKeysRows),
                         [](const testing::TestParamInfo<KeysRow> &info) { return testName(info.param.name); });

// A box emptied and left gets its last text back, white on red, and holds
// nothing of the user's: the device's next value shows in it, in the normal
// colours, and no edit waits for Write.
struct EmptiedRow
{
    const char *name;
    std::function<MonitoredEntry::Entry(MonitoredEntry &)> open;
    int nvIndex;
    const char *shownWhenLeft;
    const char *deviceAfter;
    const char *shownAfter;
};

void PrintTo(const EmptiedRow &c, std::ostream *os)
{
    *os << c.name;
}

const EmptiedRow kEmptiedRows[] = {
    {"blind controller: the wind speed",
     [](MonitoredEntry &t) { return blindController(t, kWind0Nv, "0122", C::Wind0); }, kWind0Nv, "29", "01F4",
     "50"},
    {"light actuator: the level",
     [](MonitoredEntry &t) {
         return openWatched<mrv::formLActrInOut>(t, kLampRow, kLampCommandNv, "3A01", [](mrv::formLActrInOut *page) {
             return page->SpinEditSettingPercent()->textBox();
         });
     },
     kLampCommandNv, "29", "6401", "50"},
};

class EmptiedAndLeft : public MonitoredEntry, public testing::WithParamInterface<std::tuple<EmptiedRow, int>>
{
};

TEST_P(EmptiedAndLeft, FollowsTheDevice)
{
    const auto &[row, language] = GetParam();
    startStopped(language);
    const auto [page, box] = row.open(*this);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(box, nullptr);
    click(box);
    pressKey(QStringLiteral("Ctrl+A"), testsupport::KeyboardLayout::Us);
    testsupport::pressKey(QStringLiteral("Backspace"));
    testsupport::pressKey(QStringLiteral("Tab"));
    ASSERT_NE(QApplication::focusWidget(), box);
    ASSERT_EQ(box->text(), QString::fromLatin1(row.shownWhenLeft));
    ASSERT_EQ(box->palette().color(QPalette::Base), mrv::kRefusedBackground) << "the last text comes back red";

    device().drive(row.nvIndex, QByteArray::fromHex(row.deviceAfter));
    pollUntilReported(row.nvIndex);
    EXPECT_EQ(box->text(), QString::fromLatin1(row.shownAfter));
    EXPECT_NE(box->palette().color(QPalette::Base), mrv::kRefusedBackground);
    EXPECT_FALSE(page->btnWrite()->isEnabled()) << "nothing of the user's waits";
}

INSTANTIATE_TEST_SUITE_P(Table, EmptiedAndLeft,
                         testing::Combine(testing::ValuesIn(kEmptiedRows), testing::Values(0, 1)),
                         [](const testing::TestParamInfo<std::tuple<EmptiedRow, int>> &info) {
                             return testName(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) == 0 ? "_English" : "_German");
                         });

} // namespace
