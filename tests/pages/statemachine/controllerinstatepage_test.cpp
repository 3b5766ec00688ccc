#include "pagetest.h"

#include "naming/connectionstate.h"
#include "pages/statemachine/controllerinstatepage.h"
#include "pages/statemachine/shippeddescriptions.h"
#include "texts/textservice.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

const QString kInterfaceFolder = QStringLiteral(MRV_SOURCE_DIR "/data/interface");
const QString kBlindKey = QStringLiteral("9FF3A1050A060400\\22003\\Blind standard\\1\\1.0\\");
constexpr int kBlindController1 = 20;
constexpr int kLightController0 = 23;
constexpr int kGenericInput = 11; // carries a receive heartbeat of 300 s
constexpr int kAutoTimerInput = 9;

// The input state page's logic on the demo device, whose controllers run the
// shipped descriptions; the second device "Hall" runs none.
class ControllerInStatePageTest : public PageTest
{
public:
    void SetUp() override
    {
        PageTest::SetUp();
        // The mode edit converts through the mode names.
        LoadLanguage(QStringLiteral(MRV_SOURCE_DIR "/data/Language"));
        textService().gTextInvalid = GetText(992);
        ASSERT_EQ(loadShippedDescriptions(server, kInterfaceFolder), 6);
        connectionState().gSystem = system;
        attach(page);
    }
    void TearDown() override
    {
        resetConnectionState();
        PageTest::TearDown();
    }
    QStringList elements(const lns::AppDevice &device, int position) const
    {
        const QByteArray bytes = device.simulation().propertyOnDevice(object(device, position).Name(), "InputState");
        QStringList all;
        for (int at = 0; at + 19 <= bytes.size(); at += 19)
            all.append(QString::fromLatin1(bytes.mid(at, 19).toHex().toUpper()));
        return all;
    }

    qint16 autoTimerUnit = -1;
    ControllerInStatePage page{host, &autoTimerUnit};
};

TEST_F(ControllerInStatePageTest, WriteSendsTheOneElementToControllersOfTheSameDescriptionOnly)
{
    page.ShowForm(object(kBlindController0), true, true, kGenericInput, kBlindKey);
    ASSERT_EQ(page.state().InputType(), InputType::Generic);
    EXPECT_TRUE(ui.events.contains("title Manual command"));
    const QStringList before = elements(office, kBlindController0);
    const QStringList lightBefore = elements(office, kLightController0);
    const QStringList hallBefore = elements(hall, kBlindController0);
    host.ticked = {object(kBlindController0), lns::LonMarkObject(), object(kLightController0),
                   object(kBlindController1), object(hall, kBlindController0)};

    page.state().setEditText(InputTag::Value2, QStringLiteral("5"));
    page.controlEdited(InputTag::Value2);
    page.Write();

    EXPECT_EQ(boxTexts(), (QStringList{GetText(48, {"%1", object(kLightController0).Name()}),
                                       object(hall, kBlindController0).Name() + " : " + GetText(32)}));
    QStringList expected = before;
    expected[kGenericInput] = before[kGenericInput].left(12) + "40A00000" + before[kGenericInput].mid(20);
    EXPECT_EQ(elements(office, kBlindController0), expected);
    EXPECT_EQ(elements(office, kBlindController1)[kGenericInput], expected[kGenericInput]);
    EXPECT_EQ(elements(office, kLightController0), lightBefore);
    EXPECT_EQ(elements(hall, kBlindController0), hallBefore);
    EXPECT_EQ(ui.events.last(), "buttons R-X-");
}

// Write refuses an entry it cannot encode and sends nothing; the edit stays.
// A generic value at its invalid position is named in the status bar as any
// refused entry; a value that does not convert says "Convert error" in the
// status with the error mark, so that no earlier success stands there, and
// a box says what failed.
TEST_F(ControllerInStatePageTest, AnEntryWriteCannotEncodeIsRefusedAndTheEditKept)
{
    int terminalLoadInput = -1;
    for (int input = 0; input < 24 && terminalLoadInput < 0; ++input) {
        page.ShowForm(object(kBlindController0), true, true, input, kBlindKey);
        if (page.state().InputType() == InputType::TerminalLoad)
            terminalLoadInput = input;
    }
    ASSERT_GE(terminalLoadInput, 0) << "the description has no terminal load input";
    const struct
    {
        const char *name;
        int input;
        QString entry;
        QString status;
        bool errorMark;
        QStringList boxes;
    } cases[] = {
        {"a generic value at its invalid position", kGenericInput, GetText(992), GetText(1375, {"%1", boxCaption(49)}),
         false, {}},
        {"a terminal load that is no number", terminalLoadInput, QStringLiteral("ab"), GetText(931), true,
         {GetText(931)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        page.ShowForm(object(kBlindController0), true, true, c.input, kBlindKey);
        const QStringList before = elements(office, kBlindController0);
        host.ticked = {object(kBlindController0)};
        host.statusTexts.clear();
        host.errorMarks.clear();
        seams.prompts.boxes.clear();

        page.state().setEditText(InputTag::Value1, c.entry);
        page.markEdited(1);
        page.Write();

        EXPECT_EQ(boxTexts(), c.boxes);
        ASSERT_FALSE(host.statusTexts.isEmpty());
        EXPECT_EQ(host.statusTexts.last(), c.status);
        EXPECT_EQ(host.errorMarks.contains(true), c.errorMark);
        EXPECT_EQ(elements(office, kBlindController0), before);
        EXPECT_TRUE(page.buttons().write);
    }
}

// After a failed read nothing of the element is held, and its receive
// heartbeat has no box: only a read can give it. A value no box of the input
// shows is named by the page.
TEST_F(ControllerInStatePageTest, AnEditAfterAFailedReadAsksForARead)
{
    struct Case
    {
        int input;
        int edited;
        // Whether the first value not read has a box (the source selector).
        bool selectorShown;
    };
    for (const Case &c : {Case{kGenericInput, InputTag::Value2, true},
                          Case{kAutoTimerInput, ControllerInStatePage::FadeUnit, false}}) {
        office.simulation().setUnreachable(true);
        page.ShowForm(object(kBlindController0), true, true, c.input, kBlindKey);
        office.simulation().setUnreachable(false);
        host.ticked = {object(kBlindController0)};
        const QStringList before = elements(office, kBlindController0);
        page.controlEdited(c.edited);
        page.Write();
        const QString expected = c.selectorShown ? GetText(1378, {"%1", boxCaption(43)})
                                                 : GetText(1385, {"%1", page.state().StateName()});
        ASSERT_FALSE(host.statusTexts.isEmpty());
        EXPECT_EQ(host.statusTexts.last(), expected) << c.input;
        EXPECT_EQ(elements(office, kBlindController0), before) << c.input;
    }
}

TEST_F(ControllerInStatePageTest, WritingAnAutoTimerInputSetsTheAutoTimerUnit)
{
    autoTimerUnit = 1;
    page.ShowForm(object(kBlindController0), true, true, kAutoTimerInput, kBlindKey);
    ASSERT_EQ(page.state().InputType(), InputType::AutoTimer);
    host.ticked = {object(kBlindController0)};

    page.state().values().fadeUnit = 0;
    page.controlEdited(ControllerInStatePage::FadeUnit);
    page.Write();

    EXPECT_EQ(autoTimerUnit, 0);
    EXPECT_TRUE(elements(office, kBlindController0)[kAutoTimerInput].startsWith(QStringLiteral("FE00")));
}

TEST_F(ControllerInStatePageTest, AnObjectWithoutTheDescriptionRecordsShowsNothing)
{
    connectionState().gSystem = lns::System();
    page.ShowForm(object(kBlindController0), true, true, 0, kBlindKey);
    EXPECT_EQ(page.state().InputType(), InputType::NotInUse);
    EXPECT_TRUE(ui.events.contains("shown"));
}

} // namespace
