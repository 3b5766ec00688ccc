/*
 * Tests of the program's main window, run through the ProgramWindowTest fixture. The tests check
 * that the window is shown at a fixed size and starts as the demo does, including after a restart
 * in another language. They also open the facade page from its tree row, write a typed value to
 * the device and check the controls' state afterwards. The last test checks that reachable()
 * rejects a button that is hidden, disabled, of no width or covered.
 */
#include "programwindow.h"

#include "mainwindow/fmain.h"
#include "pages/switch/formfacadedir.h"
#include "texts/textservice.h"

#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <QPushButton>

using programwindow::ProgramWindowTest;

namespace {

// The tree row that each test passes to open<mrv::formFacadeDir>() to bring up the same page.
const QString kFacadeRow = QStringLiteral("BCoEinstellungenFassade00000");
// The object index given to propertyOnDevice(): the start test reads the object after it, and the
// write test reads this one.
constexpr int kBlindController0 = 19;

using ProgramWindow = ProgramWindowTest;

TEST_F(ProgramWindow, ShowsTheMainWindowAtItsFixedSizeWithTheDemoDevice)
{
    EXPECT_TRUE(window->isVisible());
    // A minimum size equal to the maximum size means the user cannot resize the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->size(), window->minimumSize());
    EXPECT_GT(targetRows(), 0);
}

// The window is the one `lns-host demo` shows: the plug-in registered in
// the demo network, the device commissioned, the caption of its device, the
// language the user chose under Options.
TEST_F(ProgramWindow, StartsAsTheDemoStartsWithTheCommissionedDeviceInTheChosenLanguage)
{
    EXPECT_EQ(window->windowTitle(), "MRV - Controller [MRV 1]");
    EXPECT_GT(mrv::lnshost::countPlugInApps(window->LcaOS(), lns::kDemoNetworkName, 1), 0);
    EXPECT_EQ(propertyOnDevice(kBlindController0 + 1, "FacadeOrientation"), "2328") << "south, as commissioned";
    EXPECT_EQ(mrv::textService().gLanguage, 0);
    // The text of id 823 in language 0, kept so that it can be compared after the restart in
    // language 1.
    const QString english = mrv::GetText(823);

    // After this restart the same text id must give a different string, and the page's Read button
    // must show the new one.
    startProgram(1);
    EXPECT_EQ(mrv::textService().gLanguage, 1);
    EXPECT_NE(mrv::GetText(823), english);
    auto *page = open<mrv::formFacadeDir>(kFacadeRow);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->btnRead()->text(), mrv::GetText(823));
}

TEST_F(ProgramWindow, APageOpensFromItsTreeRowAndWritesWhatIsTypedThroughTheRealLock)
{
    auto *page = open<mrv::formFacadeDir>(kFacadeRow);
    ASSERT_NE(page, nullptr);
    typeInto(page->txtSteps(), QStringLiteral("90"));
    clickWrite();
    EXPECT_EQ(propertyOnDevice(kBlindController0, "FacadeOrientation"), "1194");
    // The busy lock of the write has let go of every control again.
    EXPECT_TRUE(page->txtSteps()->isEnabled());
    EXPECT_TRUE(page->btnRead()->isEnabled());
    // Read and the steps field are enabled again after the write, while Write is expected to stay
    // disabled.
    EXPECT_FALSE(page->btnWrite()->isEnabled());
}

TEST_F(ProgramWindow, AControlTheUserCannotReachIsNotClicked)
{
    auto *page = open<mrv::formFacadeDir>(kFacadeRow);
    ASSERT_NE(page, nullptr);
    QPushButton *read = page->btnRead();
    EXPECT_TRUE(reachable(read));
    // Each case breaks reachability one way and then undoes it, so the next case starts from a
    // button that is reachable again.
    struct Case
    {
        const char *name;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    // Kept so that the "no size" case can give the button its old size back.
    const QSize size = read->size();
    QLabel *cover = nullptr;
    const Case cases[] = {
        {"hidden", [&] { read->hide(); }, [&] { read->show(); }},
        {"disabled", [&] { read->setEnabled(false); }, [&] { read->setEnabled(true); }},
        {"no size", [&] { read->resize(0, size.height()); }, [&] { read->resize(size); }},
        {"covered",
         [&] {
             // The label is a sibling of the button created after it, so it lies above the button
             // at the same geometry.
             cover = new QLabel(QStringLiteral("cover"), read->parentWidget());
             cover->setGeometry(read->geometry());
             cover->show();
         },
         [&] { delete cover; }},
    };
    // Mending after each check means that a case can only fail for its own cause, not for one left
    // over from the case before.
    for (const Case &c : cases) {
        c.spoil();
        EXPECT_FALSE(reachable(read)) << c.name;
        c.mend();
    }
}

} // namespace
