/*
 * Tests of formInfo, the page that shows an object's path and, in its enable variants, a check box
 * that reads and sets the object's state on the simulated demo device. Each test loads the page
 * through the main window of the TreeWindowTest fixture, calls one of its show operations with the
 * write and read rights, and then checks the label, the check box, the busy flag, the request
 * bytes the device received and the status bar. InitForms between two shows unloads the page so
 * the next show starts fresh.
 */
#include "mainwindow/forminfo.h"
#include "treewindowfixture.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace mrv;
using treetest::DemoNetwork;
using treetest::TreeWindowTest;

namespace {

class InfoPageTest : public TreeWindowTest
{
protected:
    // Each call asks the main window for the page by name through loadPage.
    formInfo &page() { return window->loadPage<formInfo>("formInfo"); }
    lns::LonMarkObject at(int position) const { return DemoNetwork::object(demo->first, position); }
    // A network variable of the first object, the node object.
    lns::NetworkVariable nodeVariable(int item) const { return at(1).NetworkVariables().Item(item); }
    bool checkBoxShown()
    {
        // The check box counts as offered only when it and both shapes are visible.
        return page().chkEnabled()->isVisible() && page().Shape1()->isVisible() && page().Shape2()->isVisible();
    }
    // What the device last took as object request: index (2 bytes) and request.
    QByteArray lastRequest() const { return demo->first.simulation().variable(0); }
};

TEST_F(InfoPageTest, PlainShowsGiveThePathOnly)
{
    // A plain show writes the path as device, backslash, object, in bold, with the same text as
    // tooltip.
    page().ShowNode(at(1));
    EXPECT_EQ(page().lblAll()->text(), "MRV 1\\NodeObject");
    EXPECT_EQ(page().lblAll()->toolTip(), "MRV 1\\NodeObject");
    EXPECT_TRUE(page().lblAll()->font().bold());
    EXPECT_FALSE(checkBoxShown());
    // The plain variant has no check box and stays busy, so clicks do nothing.
    EXPECT_TRUE(page().busy());

    window->InitForms();
    // A device show has no object part and no tooltip.
    page().ShowDevice(at(14));
    EXPECT_EQ(page().lblAll()->text(), "MRV 1");
    EXPECT_EQ(page().lblAll()->toolTip(), "");
}

TEST_F(InfoPageTest, TheEnableVariantReadsTheObjectsStateFromTheDevice)
{
    // The two flags are the write and read rights, in that order, as the rights test shows.
    page().ShowSensorEnabled(at(7), true, true);
    QCheckBox *box = page().chkEnabled();
    EXPECT_EQ(page().lblAll()->text(), "MRV 1\\BlindsSwitch[1]");
    // The check box text carries an & for its shortcut; the tooltip is the same text without it.
    EXPECT_EQ(box->text(), "Object \"MRV 1\\BlindsSwitch[1]\" &enabled");
    EXPECT_EQ(box->toolTip(), "Object \"MRV 1\\BlindsSwitch[1]\" enabled");
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_TRUE(checkBoxShown());
    EXPECT_TRUE(box->isEnabled());
    // A successful read clears busy, so the check box takes clicks.
    EXPECT_FALSE(page().busy());
    // The request the device received for this object.
    EXPECT_EQ(lastRequest(), QByteArray::fromHex("000602"));
    // The busy cursor is off again once the read ends.
    EXPECT_EQ(seams.cursor.changes.last(), false);
}

TEST_F(InfoPageTest, ADisabledObjectShowsUnticked)
{
    // The device is set to disabled before the show, so the read finds that state.
    at(11).setObjectRequest(lns::LonMarkObject::RqDisabled);
    page().ShowActorEnabled(at(11), true, true);
    EXPECT_EQ(page().chkEnabled()->checkState(), Qt::Unchecked);
    EXPECT_EQ(lastRequest(), QByteArray::fromHex("000A02")) << "the second blind actuator is object 10";
}

TEST_F(InfoPageTest, TheRightsDecideWhatTheCheckBoxOffers)
{
    // Read without write: the box is shown with the device's state but cannot be changed.
    page().ShowControllerEnabled(at(20), false, true);
    EXPECT_TRUE(checkBoxShown());
    EXPECT_FALSE(page().chkEnabled()->isEnabled());
    EXPECT_EQ(page().chkEnabled()->checkState(), Qt::Checked);

    window->InitForms();
    const QByteArray before = lastRequest();
    // Write without read: no box at all, and no request reaches the device.
    page().ShowControllerEnabled(at(21), true, false);
    EXPECT_FALSE(checkBoxShown());
    EXPECT_EQ(lastRequest(), before) << "nothing is asked without the right to read";
    EXPECT_EQ(page().lblAll()->text(), "MRV 1\\BlindController2");
}

TEST_F(InfoPageTest, ClickingDisablesAndEnablesTheObject)
{
    page().ShowActorEnabled(at(15), true, true);
    // A click on a ticked box disables the object on the device.
    page().chkEnabled()->click();
    EXPECT_EQ(at(15).ObjectRequest(), lns::LonMarkObject::RqDisabled);
    EXPECT_EQ(window->statusText(), "Data sent successfully");
    // The send runs over a two-step progress bar that ends full.
    EXPECT_EQ(window->progressBar()->value(), window->progressBar()->maximum());
    EXPECT_EQ(window->progressBar()->maximum(), 2);

    // A second click enables the object again.
    page().chkEnabled()->click();
    EXPECT_EQ(at(15).ObjectRequest(), lns::LonMarkObject::RqEnable);

    window->InitForms();
    // After the page is reloaded, the next show reads the state the device now holds.
    at(15).setObjectRequest(lns::LonMarkObject::RqDisabled);
    page().ShowActorEnabled(at(15), true, true);
    EXPECT_EQ(page().chkEnabled()->checkState(), Qt::Unchecked);
}

TEST_F(InfoPageTest, AnUnreachableDeviceLeavesOnlyThePath)
{
    // The device can no longer be reached, so the read fails.
    demo->first.simulation().setUnreachable(true);
    page().ShowSensorEnabled(at(3), true, true);
    EXPECT_EQ(page().lblAll()->text(), "MRV 1\\LightSwitch[1]");
    EXPECT_FALSE(checkBoxShown());
    EXPECT_TRUE(page().busy());
    // The busy cursor is turned off on failure too.
    EXPECT_EQ(seams.cursor.changes.last(), false);

    // The click handler is called directly, since a hidden box cannot be clicked.
    page().chkEnabled_Click();
    EXPECT_NE(window->statusText(), "Send data . . .") << "a busy page ignores clicks";
}

TEST_F(InfoPageTest, AFailedRequestIsMarkedInTheStatusBar)
{
    page().ShowSensorEnabled(at(3), true, true);
    // Only the next object request fails; the device stays reachable.
    demo->first.simulation().failNext(lns::DeviceOperation::ObjectRequest);
    page().chkEnabled()->click();
    EXPECT_EQ(window->statusText(), "Error during send");
    EXPECT_EQ(window->stateIconNumber(), 3);
    // A failed send marks the page busy again, which blocks further clicks.
    EXPECT_TRUE(page().busy());
    EXPECT_EQ(at(3).ObjectRequest(), lns::LonMarkObject::RqEnable);
    // The box is set back to what the device holds, here still enabled.
    EXPECT_EQ(page().chkEnabled()->checkState(), Qt::Checked) << "the device's state, not the user's choice";

    window->SetStatusBarText("after");
    page().chkEnabled()->click();
    // The status text is left alone, showing that the second click did nothing.
    EXPECT_EQ(window->statusText(), "after") << "further clicks wait for the next show";
    EXPECT_EQ(page().chkEnabled()->checkState(), Qt::Checked);
}

TEST_F(InfoPageTest, TheNodeObjectsVariablesGetTheStatusFormats)
{
    lns::NetworkVariable request = nodeVariable(1);
    lns::NetworkVariable status = nodeVariable(2);
    // Both variables start in a raw format, and the status variable with a poll interval of 10.
    request.setDsFormatType("RAW_HEX");
    status.setDsFormatType("RAW_HEX");
    status.setDsPollInterval(10);
    // Showing the enable variant sets the two variables to their formats, monitor tags 45 and 1,
    // no polling and no pause.
    page().ShowSensorEnabled(at(2), true, true);
    EXPECT_EQ(request.DsFormatType(), "SNVT_obj_request");
    EXPECT_EQ(request.DsMonitorTag(), 45);
    EXPECT_EQ(status.DsFormatType(), "SNVT_obj_status");
    EXPECT_EQ(status.DsMonitorTag(), 1);
    EXPECT_EQ(status.DsPollInterval(), 0);
    EXPECT_FALSE(status.DsPause());

    window->InitForms();
    // Once the format is right, a changed tag is not reset by the next show.
    request.setDsMonitorTag(99);
    page().ShowSensorEnabled(at(2), true, true);
    EXPECT_EQ(request.DsMonitorTag(), 99) << "a variable in the right format is left alone";
}

// A catalogue from the host may hold "Enabled" rows; they open the enable variant.
TEST_F(InfoPageTest, AnEnabledRowOfTheCatalogueOpensTheEnableVariant)
{
    // Adds a row for the Enabled node of blinds switches.
    globals().gFeatures->Add("BSeEnabled&&", "Enabled", LINE_PASSIVE, LINE_ACTIVE, 4, "", "BSe&&");
    window->ProcessDeviceCommand({demo->first}, {});
    // Selecting the node opens the enable variant of the page.
    select("BSeEnabled02000");
    formInfo *shown = dynamic_cast<formInfo *>(visiblePage());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->chkEnabled()->checkState(), Qt::Checked);
    shown->chkEnabled()->click();
    // Clicking the box disables the object at position 8, the one the node stands for.
    EXPECT_EQ(at(8).ObjectRequest(), lns::LonMarkObject::RqDisabled);
}

} // namespace
