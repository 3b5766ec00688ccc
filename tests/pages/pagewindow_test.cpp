/*
 * Tests how a page window and its page logic work with the main window. ProbePage shows one
 * network variable as normalized hex. ProbeWindow keeps that logic under its window's name, and
 * NumberedProbeWindow gives each Number its own name and so its own logic. The fixture opens a
 * window on the first device's object, feeds monitor updates through the main window, and builds
 * windows outside loading with a deleter that closes them first.
 */
#include "datapoints/datapointstate.h"
#include "conversions/mutils.h"
#include "pages/controller/formcontrollerinout.h"
#include "pages/featureframe.h"
#include "pages/pagewindow.h"
#include "treewindowfixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace mrv;
using treetest::DemoNetwork;
using treetest::TreeWindowTest;

namespace {

// This is the object index passed to DemoNetwork::object for the shown page.
constexpr int kLightSwitch0 = 2;
constexpr int kNvIndex = 4; // nviSwitchFb_1

// A page over one network variable of the shown object's device.
class ProbePage final : public FeaturePageFrame
{
public:
    explicit ProbePage(PageHost &host)
        : FeaturePageFrame(host, PageKind::NetworkVariables, WriteForm::NvSend)
    {
    }
    QString valueAsHex(int, int) override { return shown; }
    // Normalizing turns the monitor text "c8\t1" into "C801", the value the tests expect.
    void showValue(const QString &strValue, int, int) override { shown = NormalizeHexString(strValue); }
    QString shown;

protected:
    QString titleText() const override { return QStringLiteral("Probe"); }
    void InitItems() override { nvItems().Add(QStringLiteral("1"), kNvIndex, 2, QStringLiteral("RAW_HEX"), {}, {}, false); }
};

class ProbeWindow : public PageWindow
{
public:
    ProbeWindow(fMain &main, const QString &name)
        : PageWindow(main)
    {
        // keepPage finds or makes the logic under this name through the factory; probe points at
        // it for the tests.
        probe = &keepPage<ProbePage>(name, [](PageHost &host) { return std::make_unique<ProbePage>(host); });
        // This registers the box that autoPollBox returns; the first test clicks it to tick
        // auto-poll and again to clear it.
        addAutoPollBox(QStringLiteral("chkAllAutoPoll"), 0);
        translate();
    }
    ProbePage *probe = nullptr;
};

// Probe pages of their own names, each with its own logic.
template <int Number>
class NumberedProbeWindow final : public ProbeWindow
{
public:
    explicit NumberedProbeWindow(fMain &main)
        : ProbeWindow(main, name())
    {
    }
    // Number 1 gives "formProbe1", so open<1> and open<2> load two separate windows.
    static QString name() { return QStringLiteral("formProbe%1").arg(Number); }
};

class PageWindowTest : public TreeWindowTest
{
protected:
    template <int Number = 0>
    ProbeWindow &open()
    {
        using Window = NumberedProbeWindow<Number>;
        // loadPage is keyed by the window's name.
        ProbeWindow &page = window->loadPage<Window>(Window::name());
        page.probe->ShowForm(DemoNetwork::object(demo->first, kLightSwitch0), true, true);
        return page;
    }
    // A page window made apart from the main window's loading, left as
    // closing it leaves it when it goes.
    template <class Window>
    std::unique_ptr<Window, void (*)(Window *)> madeApart()
    {
        // The deleter closes the window before deleting it, as the comment above says.
        return {new Window(*window), [](Window *page) {
                    page->close();
                    delete page;
                }};
    }
    void update(const QString &value)
    {
        // The update names the variable kNvIndex on the first device's handle.
        window->NvMonitorUpdate(kNvIndex, value, lns::MonitorInfo{kNvIndex, demo->first.Handle()});
    }
};

TEST_F(PageWindowTest, MonitorUpdatesReachTheVisiblePageOnceItsAutoPollIsTicked)
{
    ProbeWindow &shown = open<1>();
    ProbeWindow &hidden = open<2>();
    hidden.hide();
    ASSERT_TRUE(shown.isVisible());

    // No auto-poll is ticked yet, so the probe keeps "0000".
    update("c8\t1");
    EXPECT_EQ(shown.probe->shown, "0000") << "suppressed until auto-poll is ticked";

    QTest::mouseClick(shown.autoPollBox(), Qt::LeftButton);
    // The hidden window's logic polls as well, but it still shows nothing because it is hidden.
    hidden.probe->AutoPoll(true);
    update("c8\t1");
    EXPECT_EQ(shown.probe->shown, "C801");
    EXPECT_EQ(hidden.probe->shown, "0000");

    // The second click clears the tick, the status is back to "Ready", and later updates no longer
    // change the shown value.
    QTest::mouseClick(shown.autoPollBox(), Qt::LeftButton);
    EXPECT_EQ(window->statusText(), "Ready");
    update("0\t0");
    EXPECT_EQ(shown.probe->shown, "C801");
}

TEST_F(PageWindowTest, ThePageContractIsFoundOnTheWindowAndUnloadingLeavesThePage)
{
    ProbeWindow &page = open();
    // The window itself is the INvForm, as the cast through QWidget shows.
    EXPECT_EQ(dynamic_cast<INvForm *>(static_cast<QWidget *>(&page)), &page);
    EXPECT_FALSE(page.btnWrite()->isEnabled());
    EXPECT_TRUE(page.btnRead()->isEnabled());
    EXPECT_EQ(page.btnRead()->text(), "R&ead");
    page.probe->AutoPoll(true);
    // InitForms unloads the pages: formProbe0 is gone, the status is empty and polling of the
    // variable is off.
    window->InitForms();
    const QList<QWidget *> pages = window->pages();
    EXPECT_TRUE(std::none_of(pages.begin(), pages.end(), [](QWidget *w) { return w->objectName() == "formProbe0"; }));
    EXPECT_EQ(window->statusText(), "");
    EXPECT_FALSE(nvPollState(kNvIndex)->PollingOn);
}

// Each page keeps its logic under its own name, wherever its window is
// made: the blind and the light controller windows, whose common base takes
// the logic, never share one, and a window made again finds its own.
TEST_F(PageWindowTest, EachPageKeepsItsOwnLogicUnderItsName)
{
    const auto blind = madeApart<formControllerInOut>();
    const auto light = madeApart<formLControllerInOut>();
    EXPECT_EQ(blind->objectName(), "formControllerInOut");
    EXPECT_EQ(light->objectName(), "formLControllerInOut");
    EXPECT_EQ(blind->page().controllerKind(), ControllerKind::Blind);
    EXPECT_EQ(light->page().controllerKind(), ControllerKind::Light);

    // The logic's address is taken before close, so that the window made again can be checked to
    // find this same logic.
    ControllerInOutPage *const lightLogic = &light->page();
    light->close();
    const auto lightAgain = madeApart<formLControllerInOut>();
    EXPECT_EQ(&lightAgain->page(), lightLogic);
}

} // namespace
