/*
 * Tests the registration dialog and the removal dialog against MainWindowDouble over the fixture's
 * Object Server. DialogTest sets up Demo and Other with the plug-in's applications and leaves both
 * networks closed. The removal dialog is modal, so removeWhenShown queues a zero-delay timer that
 * runs inside its event loop. That timer records what the dialog shows, selects networks, clicks
 * remove and then closes the dialog. plugInAppsIn counts two things on a network: the plug-in's
 * apps on its system and every component app on its device templates.
 */
#include "host/dlgremovepluginlnsdb.h"
#include "host/fregisterplugin.h"
#include "host/networkremoval.h"
#include "host/pluginwindow.h"
#include "host/registration.h"
#include "mainwindow/globals.h"
#include "texts/plugininfo.h"
#include "texts/producttitle.h"
#include "netregfixture.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace mrv;

namespace {

// The main window as the dialogs need it: its Object Server and the end of
// the program. With gone set it has been closed and has no Object Server.
class MainWindowDouble final : public PlugInWindow
{
public:
    // Holds a reference only, so the server must outlive this window.
    explicit MainWindowDouble(lns::ObjectServer &server)
        : m_server(server)
    {
    }
    // Setting gone makes this throw an lns::Error, which the removal dialog test uses to make
    // loading fail.
    lns::ObjectServer &LcaOS() override
    {
        if (gone)
            throw lns::Error("The main window has been closed.");
        return m_server;
    }
    void ProcessDeviceCommand(const QList<lns::AppDevice> &, const CommandTableEntry &) override {}
    void ProcessLonMarkObjectCommand(const QList<lns::LonMarkObject> &, const CommandTableEntry &) override {}
    void EndPlugIn() override { ++ended; }
    bool treeIsEmpty() const override { return true; }
    void setWaitCursor(bool) override {}
    bool isVisible() const override { return false; }
    void setVisible(bool) override {}
    bool isMinimized() const override { return false; }
    bool isMaximized() const override { return false; }
    void setMinimized(bool) override {}
    qint32 pixels(Edge) const override { return 0; }
    void setPixels(Edge, qint32) override {}

    bool gone = false;
    int ended = 0;

private:
    lns::ObjectServer &m_server;
};

// Reports a missing child by its object name and returns null in that case.
template <class T>
T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(name);
    EXPECT_TRUE(found) << name;
    return found;
}

// What the removal dialog showed while it was up.
struct RemovalSeen
{
    QString title;
    QString label;
    QStringList networks;
    QStringList buttons;
    bool stillSelected = true;
    bool buttonsEnabled = false;
};

// Once the modal removal dialog is up: notes what it shows, removes the
// plug-in from the networks named, and closes it.
void removeWhenShown(RemovalSeen &seen, const QStringList &select)
{
    // A zero-delay timer fires once the next event loop runs, here the modal dialog's exec. It
    // captures seen by reference, so the caller's RemovalSeen must live until then.
    QTimer::singleShot(0, [&seen, select] {
        auto *dialog = qobject_cast<dlgRemovePluginLnsDb *>(QApplication::activeModalWidget());
        // Closes whatever modal widget is up, so the loop returns instead of waiting forever.
        if (!dialog) {
            ADD_FAILURE() << "the removal dialog is not up";
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        seen.title = dialog->windowTitle();
        seen.label = child<QLabel>(dialog, "Label1")->text();
        auto *list = child<QListWidget>(dialog, "listNetworks");
        auto *remove = child<QPushButton>(dialog, "btnRemove");
        auto *ok = child<QPushButton>(dialog, "btnOk");
        seen.buttons = {remove->text(), ok->text()};
        for (int i = 0; i < list->count(); ++i) {
            seen.networks.append(list->item(i)->text());
            list->item(i)->setSelected(select.contains(list->item(i)->text()));
        }
        remove->click();
        // Read after the remove click, to show that removing deselects the network.
        seen.stillSelected = !list->selectedItems().isEmpty();
        seen.buttonsEnabled = remove->isEnabled() && ok->isEnabled() && list->isEnabled();
        ok->click();
    });
}

// Demo and Other, each with the plug-in's applications, both closed.
class DialogTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        // Resets globals after the base setup, so gRegistering starts cleared for each test.
        NetworkTest::SetUp();
        resetGlobals();
        registerIn(openSystem("Demo"));
        // Gives Other one component app with the plug-in's name and prog id, so both networks hold
        // plug-in apps.
        openSystem("Other").componentApps().Add(kComponentName, kPlugInProgId, 7);
        server.Networks().Item("Demo").Close();
        server.Networks().Item("Other").Close();
    }
    void TearDown() override
    {
        resetGlobals();
        NetworkTest::TearDown();
    }

    int plugInAppsIn(const QString &network)
    {
        server.Open();
        lns::System system = openSystem(network);
        int count = 0;
        const lns::ComponentApps onSystem = system.componentApps();
        // Collections are indexed from 1 up to Count.
        for (int i = 1; i <= onSystem.Count(); ++i)
            count += IsPlugInApp(onSystem.Item(i).Name()) ? 1 : 0;
        const lns::DeviceTemplates templates = system.TemplateLibrary().deviceTemplates();
        for (int t = 1; t <= templates.Count(); ++t)
            count += templates.Item(t).componentApps().Count();
        server.Networks().Item(network).Close();
        return count;
    }

    MainWindowDouble window{server};
};

TEST_F(DialogTest, TheRegistrationDialogRegistersDeregistersAndEndsTheProgram)
{
    // Constructing the dialog sets gRegistering.
    fRegisterPlugIn dialog(window);
    EXPECT_TRUE(globals().gRegistering);
    EXPECT_EQ(dialog.windowTitle(), ProductTitle());
    auto *registerButton = child<QPushButton>(&dialog, "bRegister");
    auto *deregisterButton = child<QPushButton>(&dialog, "bDeregister");
    auto *exitButton = child<QPushButton>(&dialog, "bExit");
    EXPECT_EQ(registerButton->text(), GetText(851));
    EXPECT_EQ(deregisterButton->text(), GetText(852));
    EXPECT_EQ(exitButton->text(), GetText(853));
    dialog.show();

    registerButton->click();
    EXPECT_EQ(CRegistry().MachineSetting(PlugInRegistryKey(), QString()), kPlugInProgId);
    EXPECT_EQ(seams.prompts.texts(), QStringList{GetText(626, {"%1", kPlugInProgId})});

    RemovalSeen seen;
    // Queued before the click, because deregistering opens the modal removal dialog and the click
    // returns only after it closes.
    removeWhenShown(seen, {"Other"});
    deregisterButton->click();

    EXPECT_TRUE(CRegistry().MachineSetting(PlugInRegistryKey(), QString()).isEmpty());
    EXPECT_EQ(seams.prompts.texts().last(), GetText(621, {"%1", ProductTitle()}));
    EXPECT_EQ(seen.title, GetText(1263, {"%1", "VANTO418"}));
    EXPECT_EQ(seen.label, GetText(1262));
    EXPECT_EQ(seen.buttons, (QStringList{GetText(1261), GetText(834)}));
    EXPECT_EQ(seen.networks, (QStringList{"Demo", "Other"}));
    EXPECT_FALSE(seen.stillSelected) << "a network is deselected once the plug-in is removed from it";
    EXPECT_TRUE(seen.buttonsEnabled);
    EXPECT_FALSE(server.IsOpen()) << "the removal dialog closes the Object Server";
    EXPECT_EQ(plugInAppsIn("Other"), 0);
    // Demo keeps its one app because only Other was selected.
    EXPECT_EQ(plugInAppsIn("Demo"), 1) << "only the selected network";
    EXPECT_TRUE(registerButton->isEnabled() && deregisterButton->isEnabled() && exitButton->isEnabled());
    EXPECT_EQ(window.ended, 0);

    // Exit hides the dialog and calls EndPlugIn on the window once.
    exitButton->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(window.ended, 1) << "closing the dialog ends the program";
}

TEST_F(DialogTest, RemovingWithNothingSelectedChangesNothing)
{
    dlgRemovePluginLnsDb dialog(window);
    RemovalSeen seen;
    // Nothing is selected before remove is clicked, so both networks keep their apps and no box
    // appears.
    removeWhenShown(seen, {});
    dialog.exec();
    EXPECT_TRUE(seen.buttonsEnabled);
    EXPECT_EQ(plugInAppsIn("Demo"), 1);
    EXPECT_EQ(plugInAppsIn("Other"), 1);
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());
}

TEST_F(DialogTest, ARemovalDialogThatCannotLoadSaysWhyAndCloses)
{
    window.gone = true;
    dlgRemovePluginLnsDb dialog(window);
    // When LcaOS throws, exec returns Rejected without the dialog staying visible. The single box
    // shows source, description and number.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(seams.prompts.boxes.size(), 1);
    EXPECT_EQ(seams.prompts.boxes[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(seams.prompts.boxes[0].title, "MRV - Controller");
    EXPECT_EQ(seams.prompts.boxes[0].text, "LNS Object Server: The main window has been closed. (1)")
        << "source, description and number";
}

} // namespace
