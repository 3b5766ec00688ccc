#include "programwindow.h"

#include "datapoints/spinedit.h"
#include "datapoints/updown.h"
#include "pages/actuator/formactrblindconfig.h"
#include "platform/locale.h"
#include "texts/textservice.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace mrv;
using programwindow::ProgramWindowTest;

namespace {

constexpr int kBlindActuator0 = 10;

// The blind parameters page in the running program, with a decimal comma.
class BlindConfigWindowTest : public ProgramWindowTest
{
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        platform::setDecimalSeparator(QStringLiteral(","));
    }
    void TearDown() override
    {
        platform::setDecimalSeparator(QStringLiteral("."));
        ProgramWindowTest::TearDown();
    }
    void setOnDevice(const char *property, const char *hex)
    {
        object(kBlindActuator0).ConfigProperties().Item(QLatin1String(property)).setValue(hex);
    }
};

TEST_F(BlindConfigWindowTest, TheRowShowsThePageAndReturnWritesTheTickedActuator)
{
    setOnDevice("RunTimes", "27102710");
    auto *page = open<formActrBlindConfig>(QStringLiteral("BAcBehangparameter00000"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->lblAll()->text().endsWith(GetText(989)));
    EXPECT_EQ(page->txtLen(1)->text(), "300,00");
    EXPECT_FALSE(page->btnWrite()->isEnabled());

    typeInto(page->txtLen(2), QStringLiteral("1,98"));
    EXPECT_EQ(page->spinLen(2)->value(), 66);
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    key(page->txtLen(1), Qt::Key_Up);
    EXPECT_EQ(page->txtLen(1)->text(), "300,03");
    key(page->txtLen(1), Qt::Key_Return);
    EXPECT_EQ(propertyOnDevice(kBlindActuator0, "RunTimes"), "27110042");
    EXPECT_FALSE(page->btnWrite()->isEnabled());

    typeInto(page->SpinEditPrefAngle()->textBox(), QStringLiteral("-5"));
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    clickWrite();
    EXPECT_EQ(propertyOnDevice(kBlindActuator0, "SlatAngleSettings").mid(4, 2), "FB");
}

// Read brings the device's values back after an edit; the arrows of a
// correction and of an angle step their fields, and only the properties
// they belong to go out.
TEST_F(BlindConfigWindowTest, ReadShowsTheDeviceAndTheArrowsEditCorrectionAndAngle)
{
    setOnDevice("SlatAngleSettings", "48B81E003A");
    setOnDevice("RunTimeCorrections", "00000000");
    auto *page = open<formActrBlindConfig>(QStringLiteral("BAcBehangparameter00000"));
    ASSERT_NE(page, nullptr);
    setOnDevice("RunTimeCorrections", "00000A00");
    clickRead();
    EXPECT_EQ(page->txtKorr(3)->text(), "0,30");

    clickUp(page->spinKorr(4));
    EXPECT_EQ(page->txtKorr(4)->text(), "0,03");
    clickDown(page->spinMinAngle());
    EXPECT_EQ(page->txtMinAngle()->text(), "-73");
    clickWrite();
    EXPECT_EQ(propertyOnDevice(kBlindActuator0, "RunTimeCorrections"), "00000A01");
    EXPECT_EQ(propertyOnDevice(kBlindActuator0, "SlatAngleSettings"), "48B71E003A");
}

// Yes to Read's question while the preferred angle is refused: the write is
// refused and nothing is read over the edits, which stay marked with Write
// enabled, so that they go out once the angle is mended.
TEST_F(BlindConfigWindowTest, ReadAnsweredYesWhileAnEntryIsRefusedLeavesTheEditsToWrite)
{
    setOnDevice("RunTimes", "27102710");
    setOnDevice("SlatAngleSettings", "48B81E003A");
    auto *page = open<formActrBlindConfig>(QStringLiteral("BAcBehangparameter00000"));
    ASSERT_NE(page, nullptr);
    typeInto(page->txtLen(2), QStringLiteral("1,98"));
    QLineEdit *angle = page->SpinEditPrefAngle()->textBox();
    typeInto(angle, QStringLiteral("127"));
    key(angle, Qt::Key_Tab);
    ASSERT_TRUE(page->btnWrite()->isEnabled());

    // A click elsewhere takes the focus back to the refused entry; the
    // keyboard reaches Read.
    for (int tab = 0; tab < 40 && QApplication::focusWidget() != page->btnRead(); ++tab)
        key(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), page->btnRead());
    answer({platform::MsgResult::Yes});
    key(page->btnRead(), Qt::Key_Space);
    EXPECT_EQ(boxTexts().size(), 1) << "Read asks about the unsent edits";
    EXPECT_EQ(propertyOnDevice(kBlindActuator0, "RunTimes"), "27102710");
    EXPECT_EQ(page->txtLen(2)->text(), "1,98") << "nothing was read over the edit";
    EXPECT_TRUE(page->btnWrite()->isEnabled());

    typeInto(angle, QStringLiteral("-5"));
    clickWrite();
    EXPECT_EQ(propertyOnDevice(kBlindActuator0, "RunTimes"), "27100042");
    EXPECT_EQ(propertyOnDevice(kBlindActuator0, "SlatAngleSettings").mid(4, 2), "FB");
    EXPECT_FALSE(page->btnWrite()->isEnabled());
}

} // namespace
