#include "programwindow.h"

#include "mainwindow/fmain.h"
#include "pages/switch/formfacadedir.h"

#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <QPushButton>

using programwindow::ProgramWindowTest;

namespace {

const QString kFacadeRow = QStringLiteral("BCoEinstellungenFassade00000");
constexpr int kBlindController0 = 19;

using ProgramWindow = ProgramWindowTest;

TEST_F(ProgramWindow, ShowsTheMainWindowAtItsFixedSizeWithTheDemoDevice)
{
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->size(), window->minimumSize());
    EXPECT_GT(targetRows(), 0);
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
    EXPECT_FALSE(page->btnWrite()->isEnabled());
}

TEST_F(ProgramWindow, AControlTheUserCannotReachIsNotClicked)
{
    auto *page = open<mrv::formFacadeDir>(kFacadeRow);
    ASSERT_NE(page, nullptr);
    QPushButton *read = page->btnRead();
    EXPECT_TRUE(reachable(read));
    struct Case
    {
        const char *name;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    const QSize size = read->size();
    QLabel *cover = nullptr;
    const Case cases[] = {
        {"hidden", [&] { read->hide(); }, [&] { read->show(); }},
        {"disabled", [&] { read->setEnabled(false); }, [&] { read->setEnabled(true); }},
        {"no size", [&] { read->resize(0, size.height()); }, [&] { read->resize(size); }},
        {"covered",
         [&] {
             cover = new QLabel(QStringLiteral("cover"), read->parentWidget());
             cover->setGeometry(read->geometry());
             cover->show();
         },
         [&] { delete cover; }},
    };
    for (const Case &c : cases) {
        c.spoil();
        EXPECT_FALSE(reachable(read)) << c.name;
        c.mend();
    }
}

} // namespace
