/*
 * Tests pixel conversion and the plug-in host interface over a real main window. The fixture
 * resets the globals and the plug-in context, then installs a loader that builds the fMain and its
 * adapter on demand. Creating the first LNSPlugInAPI therefore loads the window, and the fixture
 * counts each call to endProgram. Window position and state go through the plug-in object, and
 * refused requests raise AutomationError, whose number the tests read.
 */
#include "host/lnspluginapi.h"
#include "host/mainwindowadapter.h"
#include "mainwindow/fmain.h"
#include "texts/automationerror.h"
#include "pluginfixture.h"

using namespace mrv;

namespace {

TEST(DevicePixels, NearestPixelHalvesToEven)
{
    struct Case
    {
        int logical;
        qreal ratio;
        qint32 device;
    };
    // Ties round to even: 5 x 0.5 = 2.5 gives 2, 7 x 0.5 = 3.5 gives 4, 6 x 1.25 = 7.5 gives 8,
    // and -5 x 0.5 = -2.5 gives -2.
    const Case cases[] = {
        {100, 1.0, 100}, {5, 0.5, 2}, {7, 0.5, 4}, {2, 1.25, 2}, {6, 1.25, 8}, {-5, 0.5, -2}, {3, 1.5, 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toDevicePixels(c.logical, c.ratio), c.device) << c.logical << " x " << c.ratio;
    // toLogicalPixels divides and rounds ties the same way: 5 / 2 = 2.5 gives 2, and 7 / 2 = 3.5
    // gives 4.
    EXPECT_EQ(toLogicalPixels(5, 2.0), 2);
    EXPECT_EQ(toLogicalPixels(7, 2.0), 4);
}

// The host interface over the real main window.
class RealWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetGlobals();
        resetPlugInContext();
        globals().endProgram = [this] { ++ended; };
        plugInContext().loadMainWindow = [this] {
            main = std::make_unique<fMain>();
            adapter = std::make_unique<MainWindowAdapter>(*main);
            return adapter.get();
        };
        plugInContext().buildFeatureCatalogue = nullptr;
    }
    void TearDown() override
    {
        // The plug-in object goes first, then the adapter, then the window the adapter wraps.
        plugIn.reset();
        adapter.reset();
        main.reset();
        resetPlugInContext();
        resetGlobals();
    }

    testsupport::TempDataDir dataDir;
    testsupport::ScriptedSeams seams;
    std::unique_ptr<fMain> main;
    std::unique_ptr<MainWindowAdapter> adapter;
    std::unique_ptr<LNSPlugInAPI> plugIn;
    int ended = 0;
};

// Runs the call and gives the number of the AutomationError it throws, or 0 when it throws none.
qint32 errorNumberOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const AutomationError &error) {
        return error.number();
    }
    return 0;
}

TEST_F(RealWindowTest, TheFirstObjectLoadsTheWindowHidden)
{
    plugIn = std::make_unique<LNSPlugInAPI>();
    ASSERT_TRUE(main);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(connectionState().gObjectServer, &main->LcaOS());
    plugIn->setVisible(true);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(plugIn->Visible());
}

TEST_F(RealWindowTest, PositionInPixels)
{
    plugIn = std::make_unique<LNSPlugInAPI>();
    plugIn->setVisible(true);
    plugIn->setLeft(40);
    plugIn->setTop(30);
    EXPECT_EQ(plugIn->Left(), 40);
    EXPECT_EQ(plugIn->Top(), 30);
    EXPECT_EQ(plugIn->Width(), main->frameGeometry().width());
    EXPECT_EQ(plugIn->Height(), main->frameGeometry().height());
}

TEST_F(RealWindowTest, AMaximisedWindowIsNeitherMovedNorSized)
{
    plugIn = std::make_unique<LNSPlugInAPI>();
    plugIn->setVisible(true);
    main->setWindowState(Qt::WindowMaximized);
    const qint32 top = plugIn->Top();
    // Moving a maximised window raises 20006, and its position stays where it was.
    EXPECT_EQ(errorNumberOf([&] { plugIn->setTop(top + 50); }), 20006);
    EXPECT_EQ(plugIn->Top(), top);
    EXPECT_FALSE(plugIn->Minimized());

    // setMinimized(false) on a maximised window returns it to the normal state.
    plugIn->setMinimized(false);
    EXPECT_FALSE(main->windowState().testFlag(Qt::WindowMaximized)) << "false makes the window normal";
}

TEST_F(RealWindowTest, MinimisingTheHiddenWindowTakesEffectWhenShown)
{
    plugIn = std::make_unique<LNSPlugInAPI>();
    // While the window is hidden, setMinimized(true) raises 20006, yet the request still takes
    // effect once the window is shown.
    EXPECT_EQ(errorNumberOf([&] { plugIn->setMinimized(true); }), 20006);
    plugIn->setVisible(true);
    EXPECT_TRUE(plugIn->Minimized());
    EXPECT_TRUE(main->windowState().testFlag(Qt::WindowMinimized));
}

TEST_F(RealWindowTest, TheLastObjectEndsTheRunWhileTheWindowIsHidden)
{
    // Destroying the only plug-in object while the window is hidden ends the program exactly once.
    plugIn = std::make_unique<LNSPlugInAPI>();
    plugIn.reset();
    EXPECT_EQ(ended, 1);
}

} // namespace
