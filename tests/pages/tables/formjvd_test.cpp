#include "pages/tables/formjvd.h"
#include "pages/tables/jvdpage.h"
#include "programwindow.h"
#include "texts/textservice.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

using namespace mrv;
using programwindow::ProgramWindowTest;

namespace {

const QString kShadeNode = QStringLiteral("BCoEinstellungenJVD00000");
constexpr int kBlindController0 = 19;

class ShadeWindowTest : public ProgramWindowTest
{
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        page = open<formJVD>(kShadeNode);
        ASSERT_NE(page, nullptr);
    }
    QString onDevice() const { return propertyOnDevice(kBlindController0, "AnnualShade"); }
    // The centre of a cell (row 1 to 24, visible column 0 to 47).
    QPoint centreOf(int row, int column) const
    {
        const ShadeLayout layout = page->Picture1()->layout();
        return {(2 * column + 1) * layout.width() / 96, (2 * row - 1) * layout.height() / 48};
    }
    // A click on the scroll bar's right or left arrow: one hour on or back.
    void clickScrollArrow(QStyle::SubControl arrow)
    {
        QScrollBar *scroll = page->scrJVDHori();
        QStyleOptionSlider option;
        option.initFrom(scroll);
        option.orientation = Qt::Horizontal;
        option.minimum = scroll->minimum();
        option.maximum = scroll->maximum();
        option.sliderPosition = option.sliderValue = scroll->value();
        option.singleStep = scroll->singleStep();
        option.pageStep = scroll->pageStep();
        option.subControls = QStyle::SC_All;
        const QRect rect = scroll->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, scroll);
        clickAt(scroll, rect.center());
    }
    void scrollHours(int hours)
    {
        for (int hour = 0; hour < std::abs(hours); ++hour)
            clickScrollArrow(hours > 0 ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine);
    }
    formJVD *page = nullptr;
};

TEST_F(ShadeWindowTest, PaintingByMouseAndWriteReachTheDevice)
{
    EXPECT_TRUE(page->lblAll()->text().endsWith("\\Annual shade diagram"));
    EXPECT_EQ(page->page().shade().GetShadeHex(), onDevice());
    EXPECT_FALSE(page->btnWrite()->isEnabled());

    ShadeDiagram *diagram = page->Picture1();
    const bool sunAt10 = page->page().shade().isSun(20, 39);
    // Drag along row 20 from 09:45 to 10:45: the cells passed take the
    // opposite of the pressed cell's state.
    drag(diagram, centreOf(20, 39), centreOf(20, 43));
    // A click on row 1 at 00:00 toggles that cell and its partner.
    const bool sunAtMidnight = page->page().shade().isSun(1, 0);
    clickAt(diagram, centreOf(1, 0));
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    QTest::mouseMove(diagram, centreOf(24, 2));
    EXPECT_TRUE(page->lblJVD(4)->text().startsWith("[ZB01] "));

    clickWrite();
    const AnnualShade &shade = page->page().shade();
    for (int quarter = 40; quarter <= 43; ++quarter) {
        EXPECT_EQ(shade.isSun(20, quarter), !sunAt10) << quarter;
        EXPECT_EQ(shade.isSun(5, quarter), !sunAt10) << "the partner row, " << quarter;
    }
    EXPECT_EQ(shade.isSun(24, 0), !sunAtMidnight);
    EXPECT_EQ(onDevice(), shade.GetShadeHex());
    EXPECT_FALSE(page->btnWrite()->isEnabled());
}

// The whole day can be scrolled into view and painted, and every hour label
// shows its whole number after the view moved to two-digit hours.
TEST_F(ShadeWindowTest, ScrollingReachesTheEndOfTheDayWithWholeHourLabels)
{
    scrollHours(10);
    ASSERT_EQ(page->Picture1()->layout().firstQuarter(), 40);
    for (int i = 0; i <= 10; ++i) {
        QLabel *label = page->lblJVD(8 + i);
        EXPECT_EQ(label->text(), QString::number(10 + i));
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
    }
    scrollHours(2);
    EXPECT_EQ(page->Picture1()->layout().firstQuarter(), 48);
    EXPECT_EQ(page->lblJVD(8)->text(), "12");
    EXPECT_EQ(page->lblJVD(18)->text(), "22");
    EXPECT_FALSE(page->btnWrite()->isEnabled()) << "scrolling is no edit";

    const bool lastQuarter = page->page().shade().isSun(2, 95);
    clickAt(page->Picture1(), centreOf(2, 47));
    EXPECT_EQ(page->page().shade().isSun(2, 95), !lastQuarter) << "23:45 to 24:00 can be painted";
    scrollHours(-12);
    EXPECT_EQ(page->lblJVD(8)->text(), "0");
    EXPECT_TRUE(page->btnWrite()->isEnabled());
}

// Every text whole in both languages; a picture of each for a person to
// look at, in $MRV_RENDER_DIR or the build's renders/ folder.
TEST_F(ShadeWindowTest, EveryTextFitsInBothLanguages)
{
    for (const int language : {0, 1}) {
        startProgram(language);
        page = open<formJVD>(kShadeNode);
        ASSERT_NE(page, nullptr);
        for (int column = 20; column < 30; ++column)
            clickAt(page->Picture1(), centreOf(3, column));
        QTest::mouseMove(page->Picture1(), centreOf(18, 33)); // September 16 - 30
        EXPECT_EQ(programwindow::cutControls(page), QStringList()) << language;
        EXPECT_TRUE(reachable(page->scrJVDHori()));
        const QString folder = qEnvironmentVariableIsSet("MRV_RENDER_DIR") ? qEnvironmentVariable("MRV_RENDER_DIR")
                                                                           : QStringLiteral(MRV_RENDER_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(programwindow::saveWindowPicture(window,
                                                     folder + QStringLiteral("/annual-shading-%1.png").arg(language)));
    }
}

} // namespace
