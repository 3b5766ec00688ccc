/*
 * Tests how LNSPlugInAPI queues, checks and dispatches the commands a host sends, and how
 * registration runs through it. The table test sends each row's commands between setBatch(1) and
 * setBatch(0). It then compares five results with the row: the error thrown, the calls that
 * reached FakeWindow, the message boxes, the queued list and the progress statuses. The other
 * tests show more cases. Without a batch, each SendCommand runs the whole list again. A failed
 * registration still clears gRegistering and the wait cursor. A registration of nothing is
 * reported as error 20006, and an empty batch does nothing.
 */
#include "host/commandprocessing.h"
#include "naming/commandtable.h"
#include "host/lnspluginapi.h"
#include "texts/automationerror.h"
#include "pluginfixture.h"

#include <gmock/gmock.h>

using namespace mrv;

namespace {

// The arguments of one SendCommand call.
struct Send
{
    qint32 command;
    qint16 classId;
    QString path;
};

struct ProcessingRun
{
    const char *name;
    QList<Send> sends;            // sent in one batch
    qint32 error;                 // what the batch put fails with, 0 for none
    QStringList calls;            // what reached the main window
    QStringList boxes;            // "icon: text" of the message boxes
    QStringList listed;           // the call list afterwards
    QStringList statuses;         // what the progress window said
};

// Folds icon and text into one string so a row can list its boxes as plain text; only Critical
// reads "stop".
QString boxText(const testsupport::RecordedBox &box)
{
    const QString icon = box.icon == platform::MsgIcon::Critical ? "stop" : "info";
    return icon + ": " + box.text;
}

const QString kDevice1 = "Subsystem 1/MRV 1";
const QString kDevice2 = "Subsystem 1/MRV 2";
const QString kSwitch2 = "Subsystem 1/MRV 1/BlindsSwitch[2]";
// The progress window opens with this text and keeps it unless the host registers.
const QString kInit = "Initializing plug-in . . .";

using ProcessingTest = PlugInTest;

TEST_F(ProcessingTest, Runs)
{
    // Class 7 rows are dispatched with record label "device template" and class 28 rows with
    // "BlindsSwitch[0]". In the repeat row, three sends with the third equal to the first leave
    // two entries queued and one box joining texts 1233 and 1234.
    const ProcessingRun runs[] = {
        {"Register runs the registration and nothing else",
         {{50, 7, kDevice1}}, 0, {"register"}, {}, {kDevice1}, {kInit, "Registering plug-in . . ."}},
        {"a device goes to the device command with record 0",
         {{13, 7, "Demo/" + kDevice1}}, 0, {"devices device template: MRV 1"}, {}, {"Demo/" + kDevice1}, {kInit}},
        {"an object goes to the object command with record 1",
         {{13, 28, kSwitch2}}, 0, {"objects BlindsSwitch[0]: BlindsSwitch[2]"}, {}, {kSwitch2}, {kInit}},
        {"an unknown command", {{12, 7, kDevice1}}, 20003, {}, {}, {kDevice1}, {kInit}},
        {"a known command on another class", {{13, 0, kDevice1}}, 20004, {}, {}, {kDevice1}, {kInit}},
        {"a repeated device is dropped once with one message",
         {{13, 7, kDevice1}, {13, 7, kDevice2}, {13, 7, kDevice1}}, 0,
         {"devices device template: MRV 1, MRV 2"}, {"info: Deleted from list. Only once."}, {kDevice1, kDevice2},
         {kInit}},
        {"from the first record of another class on nothing joins",
         {{13, 7, kDevice1}, {13, 28, kSwitch2}, {13, 7, kDevice2}}, 0, {"devices device template: MRV 1"},
         {"info: Please select either devices or objects."}, {kDevice1}, {kInit}},
        {"a missing device", {{13, 7, "Subsystem 1/Nobody"}}, 20005, {}, {}, {"Subsystem 1/Nobody"}, {kInit}},
        {"a missing device after the first fails before any dispatch",
         {{13, 7, kDevice1}, {13, 7, "Subsystem 1/Nobody"}}, 20005, {}, {}, {kDevice1, "Subsystem 1/Nobody"},
         {kInit}},
        {"a part is read after its colon",
         {{13, 7, "Subsystem 1/Device: MRV 1"}}, 0, {"devices device template: MRV 1"}, {},
         {"Subsystem 1/Device: MRV 1"}, {kInit}},
        {"a part with nothing after its colon is taken whole",
         {{13, 7, "Subsystem 1/MRV 1:"}}, 20005, {}, {}, {"Subsystem 1/MRV 1:"}, {kInit}},
        {"another command id of the same class is no repeat and goes with the first record",
         {{13, 7, kDevice1}, {99, 7, kDevice1}, {99, 7, kDevice2}}, 0,
         {"devices device template: MRV 1, MRV 1, MRV 2"}, {}, {kDevice1, kDevice1, kDevice2}, {kInit}},
    };
    for (const ProcessingRun &run : runs) {
        SCOPED_TRACE(run.name);
        // The command queue lives in the context, so each row starts from an empty list instead of
        // the previous row's commands.
        resetPlugInContext();
        window.calls.clear();
        seams.prompts.boxes.clear();
        pump.statuses.clear();
        pump.caption.clear();
        bool registeringSeen = false;
        // Replaces the fixture's counting loader and drops the catalogue builder, so neither
        // counter changes in this test.
        context().loadMainWindow = [this] { return &window; };
        context().buildFeatureCatalogue = nullptr;
        // Notes gRegistering while the stub runs, to show the flag is set during registration and
        // cleared afterwards.
        context().RegisterComponentApps = [&](fProgress &) {
            registeringSeen = globals().gRegistering;
            window.calls.append("register");
        };

        LNSPlugInAPI plugIn;
        plugIn.setNetworkName("Demo");
        // Batch 1 only collects the commands; setting it back to 0 runs them and throws
        // AutomationError if the run fails.
        plugIn.setBatch(1);
        for (const Send &send : run.sends)
            plugIn.SendCommand(send.command, send.classId, send.path);
        qint32 error = 0;
        try {
            plugIn.setBatch(0);
        } catch (const AutomationError &e) {
            error = e.number();
            EXPECT_EQ(e.source(), plugIn.Name());
            // Only the not-found error is checked for a description, text 623.
            if (error == 20005) {
                EXPECT_EQ(e.description(), "Object not found.");
            }
        }
        EXPECT_EQ(error, run.error);
        EXPECT_EQ(window.calls, run.calls);
        QStringList boxes;
        for (const auto &box : seams.prompts.boxes) {
            boxes.append(boxText(box));
            EXPECT_EQ(box.title, "VANTO418 - 9FF3A1050A060400");
        }
        EXPECT_EQ(boxes, run.boxes);
        QStringList listed;
        for (const QueuedCommand &command : context().gCommands)
            listed.append(command.objectName);
        EXPECT_EQ(listed, run.listed);
        EXPECT_EQ(pump.statuses, run.statuses);
        EXPECT_EQ(pump.caption, plugIn.Name()) << "the progress window is captioned with the plug-in's name";
        // The flag must have been seen exactly when the row expected the registration and nothing
        // else.
        EXPECT_EQ(registeringSeen, run.calls == QStringList{"register"});
        EXPECT_FALSE(globals().gRegistering);
        // Passes if no top-level widget is an fProgress.
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                    std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                 [](QWidget *w) { return qobject_cast<fProgress *>(w); }))
            << "the progress window is gone";
    }
}

// With no batch, each SendCommand runs at once over the whole queue. The first command is an
// object, so the later device is refused with the prompt, and the switch is dispatched a second
// time.
TEST_F(ProcessingTest, TheFirstCommandDecidesForTheWholeRun)
{
    LNSPlugInAPI plugIn;
    plugIn.setNetworkName("Demo");
    plugIn.SendCommand(13, 28, kSwitch2);
    plugIn.SendCommand(13, 7, kDevice1);
    EXPECT_THAT(seams.prompts.texts(), ::testing::ElementsAre("Please select either devices or objects."));
    EXPECT_EQ(window.calls,
              (QStringList{"objects BlindsSwitch[0]: BlindsSwitch[2]", "objects BlindsSwitch[0]: BlindsSwitch[2]"}))
        << "every run dispatches the whole list again";

    // Sending the switch again removes the duplicate with one message and keeps one entry queued.
    plugIn.SendCommand(13, 28, kSwitch2);
    EXPECT_EQ(seams.prompts.texts().last(), "Deleted from list. Only once.");
    EXPECT_EQ(context().gCommands.size(), 1);
}

TEST_F(ProcessingTest, ARegistrationThatFailsDoesNotLeaveTheFlagSet)
{
    // The stub throws an lns::Error, which is expected to reach the host as an AutomationError
    // carrying the same description.
    context().RegisterComponentApps = [](fProgress &) { throw lns::Error("no network"); };
    LNSPlugInAPI plugIn;
    plugIn.setBatch(1);
    plugIn.SendCommand(50, 0, QString());
    try {
        plugIn.setBatch(0);
        ADD_FAILURE() << "the failure reaches the host";
    } catch (const AutomationError &error) {
        EXPECT_EQ(error.source(), plugIn.Name()) << "the host sees an automation error of the plug-in";
        EXPECT_EQ(error.description(), "no network");
    }
    EXPECT_FALSE(globals().gRegistering);
    // The last recorded wait-cursor change must be off.
    EXPECT_EQ(window.cursor.last(), false) << "the wait cursor is gone with the progress window";
}

TEST_F(ProcessingTest, ARegistrationInWhichEveryEntryFailsIsReportedToTheHost)
{
    LNSPlugInAPI plugIn;
    plugIn.setNetworkName("Demo");
    for (CommandTableEntry &entry : gCommandTable())
        entry.RegisterAt = 0; // names no collection: every entry fails with text 862
    plugIn.setBatch(1);
    plugIn.SendCommand(50, 0, QString());
    try {
        plugIn.setBatch(0);
        ADD_FAILURE() << "a registration that registered nothing is no success";
    } catch (const AutomationError &error) {
        EXPECT_EQ(error.number(), 20006);
        EXPECT_EQ(error.source(), plugIn.Name());
    }
    EXPECT_FALSE(globals().gRegistering);
}

// setBatch(0) with an empty queue neither throws, nor dispatches, nor shows a progress window.
TEST_F(ProcessingTest, AnEmptyCallListRunsNothing)
{
    LNSPlugInAPI plugIn;
    EXPECT_NO_THROW(plugIn.setBatch(0));
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_TRUE(pump.statuses.isEmpty());
}

} // namespace
