/*
 * Runs the main window on the demo network and opens the facade orientation page of the first
 * blind controller through its tree node, driving the real line edit, spin control and buttons
 * with QTest. The checks cover the initial Invalid value and labels, typing plus Enter writing the
 * controller, and a refused entry that stays red and sends nothing. They also cover arrow keys
 * stepping through Invalid, and the save question answered No, Cancel or Yes when another node is
 * selected.
 */
#include "datapoints/updown.h"
#include "texts/textservice.h"
#include "pages/switch/facadedir.h"
#include "pages/switch/formfacadedir.h"
#include "platform/locale.h"
#include "treewindowfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace mrv;
using platform::MsgResult;
using treetest::DemoNetwork;
using treetest::TreeWindowTest;

namespace {

const QString kFacadeNode = QStringLiteral("BCoEinstellungenFassade00000");
const QString kControllerNode = QStringLiteral("BCo00000");
// The blind controller sits at object index 19 on the demo device.
constexpr int kBlindController0 = 19;

// The main window on the demo device with the switch pages registered.
class FacadeWindowTest : public TreeWindowTest
{
protected:
    void SetUp() override
    {
        TreeWindowTest::SetUp();
        textService().gTextInvalid = GetText(992);
        platform::setDecimalSeparator(QStringLiteral("."));
        registerSwitchPages();
        window->ProcessDeviceCommand({demo->first}, {});
    }
    // Returns null when another page is visible, which is how the leaving case tells whether the
    // page was left.
    formFacadeDir *facadePage() const { return dynamic_cast<formFacadeDir *>(visiblePage()); }
    QString onDevice() const
    {
        const lns::LonMarkObject controller = DemoNetwork::object(demo->first, kBlindController0);
        return QString::fromLatin1(
            demo->first.simulation().propertyOnDevice(controller.Name(), "FacadeOrientation").toHex().toUpper());
    }
    void type(const QString &text)
    {
        QLineEdit *box = facadePage()->txtSteps();
        // Selecting all first makes the typed keys replace the current text instead of appending
        // to it.
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};

TEST_F(FacadeWindowTest, TheFacadeRowOfABlindControllerShowsThePageWithTheDevicesValue)
{
    select(kFacadeNode);
    formFacadeDir *page = facadePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->txtSteps()->text(), "Invalid");
    EXPECT_EQ(page->spinSteps()->value(), -1);
    EXPECT_TRUE(page->lblAll()->text().endsWith("\\Orientation of facade"));
    EXPECT_EQ(page->lblSteps()->text(), "Orientation of &facade (°)");
    EXPECT_EQ(page->btnWrite()->text(), "&Write");
    EXPECT_FALSE(page->btnWrite()->isEnabled());
    EXPECT_TRUE(page->btnRead()->isEnabled());
    EXPECT_TRUE(page->btnReset()->isEnabled());
    EXPECT_TRUE(page->txtSteps()->isEnabled());
}

TEST_F(FacadeWindowTest, TypingAndEnterWriteTheTickedController)
{
    select(kFacadeNode);
    type("90");
    EXPECT_TRUE(facadePage()->btnWrite()->isEnabled());
    EXPECT_EQ(facadePage()->spinSteps()->value(), 90);
    QTest::keyClick(facadePage()->txtSteps(), Qt::Key_Return);
    EXPECT_EQ(onDevice(), "1194");
    EXPECT_FALSE(facadePage()->btnWrite()->isEnabled());
}

TEST_F(FacadeWindowTest, EnterOnARefusedEntryKeepsItRedAndSendsNothing)
{
    select(kFacadeNode);
    type("400");
    QLineEdit *box = facadePage()->txtSteps();
    // A red base colour marks the entry as refused, and it stays red after Enter and Write.
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 0, 0));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::mouseClick(facadePage()->btnWrite(), Qt::LeftButton);
    EXPECT_EQ(onDevice(), "7FFF");
    EXPECT_EQ(box->text(), "400");
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 0, 0));
}

TEST_F(FacadeWindowTest, TheUpDownAndTheArrowKeysMoveTheOrientation)
{
    select(kFacadeNode);
    QLineEdit *box = facadePage()->txtSteps();
    // Up from Invalid gives 0, and two Downs go back through Invalid to 359.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->text(), "0");
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->text(), "359");
    // The spin control's step moves the line edit's text as well.
    facadePage()->spinSteps()->stepDown();
    EXPECT_EQ(box->text(), "358");
    EXPECT_TRUE(facadePage()->btnWrite()->isEnabled());
}

TEST_F(FacadeWindowTest, LeavingWithUnsentChangesAsks)
{
    struct Case
    {
        MsgResult answer;
        bool leaves;
        const char *device;
    };
    // No leaves without sending, Cancel stays on the page with 90 still typed, and Yes writes 1194
    // before leaving.
    for (const Case c : {Case{MsgResult::No, true, "7FFF"}, Case{MsgResult::Cancel, false, "7FFF"},
                         Case{MsgResult::Yes, true, "1194"}}) {
        select(kFacadeNode);
        ASSERT_NE(facadePage(), nullptr);
        type("90");
        // The queued answer is used for the question raised when the controller node is selected.
        seams.prompts.answers = {c.answer};
        select(kControllerNode);
        EXPECT_EQ(facadePage() == nullptr, c.leaves) << int(c.answer);
        EXPECT_EQ(onDevice(), c.device) << int(c.answer);
        if (!c.leaves) {
            EXPECT_EQ(facadePage()->txtSteps()->text(), "90");
            // After Cancel, a second selection answered No leaves the page, so every pass ends
            // away from it and the device still holds what the pass expects.
            seams.prompts.answers = {MsgResult::No};
            select(kControllerNode);
        }
        ASSERT_EQ(facadePage(), nullptr);
    }
}

} // namespace
