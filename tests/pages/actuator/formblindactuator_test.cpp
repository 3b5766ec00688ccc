/*
 * Checks the blind delta page. A DeltaSettings value set after the page opened shows only after
 * Read; a typed angle and an arrow step on the position both enable Write. Return in a field then
 * writes both edits in the one property and disables Write again.
 */
#include "programwindow.h"

#include "datapoints/updown.h"
#include "pages/actuator/formactrdelta.h"
#include "texts/textservice.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace mrv;
using programwindow::ProgramWindowTest;

namespace {

constexpr int kBlindActuator0 = 10;

// The blind delta page in the running program.
class BlindDeltaWindowTest : public ProgramWindowTest
{
protected:
    void setOnDevice(const char *hex)
    {
        object(kBlindActuator0).ConfigProperties().Item(QStringLiteral("DeltaSettings")).setValue(hex);
    }
};

TEST_F(BlindDeltaWindowTest, TheDeltaRowShowsThePageAndEnterWritesTheTickedActuator)
{
    setOnDevice("0000");
    auto *page = open<formActrDelta>(QStringLiteral("BAcDelta00000"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->lblAll()->text().endsWith("\\" + GetText(990)));
    // Set after opening, so the fields checked next come from Read and not from the page's first
    // load.
    setOnDevice("652A");
    clickRead();
    EXPECT_EQ(page->txtDeltaPos()->text(), "50");
    EXPECT_EQ(page->txtDeltaAngle()->text(), "42");
    EXPECT_FALSE(page->btnWrite()->isEnabled());

    typeInto(page->txtDeltaAngle(), QStringLiteral("45"));
    EXPECT_EQ(page->spinDeltaAngle()->value(), 45);
    clickUp(page->spinDeltaPos());
    EXPECT_EQ(page->txtDeltaPos()->text(), "51");
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    // Return writes as Write would, both edited values going out together.
    key(page->txtDeltaPos(), Qt::Key_Return);
    EXPECT_EQ(propertyOnDevice(kBlindActuator0, "DeltaSettings"), "662D");
    EXPECT_FALSE(page->btnWrite()->isEnabled());
}

} // namespace
