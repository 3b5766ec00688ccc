/*
 * Layout tests that start the whole program window in English or German, open an actuator page by
 * node name and check the widgets as laid out. One suite checks that each up-down's arrows can be
 * reached and that every SpinEdit text box fits the invalid text. The other drives the device
 * values named in its comment into the two operation pages and checks that no control is cut.
 * openInLanguage calls startProgram before openPage, and each test opens its page through it.
 */
#include "programwindow.h"

#include "datapoints/localenumbers.h"
#include "datapoints/spinedit.h"
#include "datapoints/updown.h"
#include "pages/actuator/formactrinout.h"
#include "pages/actuator/formlactrinout.h"
#include "texts/textservice.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <ostream>

using namespace mrv;
using programwindow::ProgramWindowTest;

namespace {

struct PageCase
{
    // node is the page's node name; language 0 is English and any other value German, as PrintTo
    // and caseName print it.
    const char *node;
    int language;
};

void PrintTo(const PageCase &c, std::ostream *os)
{
    *os << c.node << (c.language ? " German" : " English");
}

std::string caseName(const testing::TestParamInfo<PageCase> &info)
{
    QString node = QString::fromLatin1(info.param.node);
    // Drops the last five characters, the 00000 each node here ends with, so BAcDelta00000 in
    // German becomes BAcDeltaGerman.
    node.chop(5);
    return (node + (info.param.language ? QStringLiteral("German") : QStringLiteral("English"))).toStdString();
}

// The actuator pages at the program's size in either language.
class ActuatorPageLayout : public ProgramWindowTest, public testing::WithParamInterface<PageCase>
{
protected:
    QWidget *openInLanguage()
    {
        startProgram(GetParam().language);
        return openPage(QString::fromLatin1(GetParam().node));
    }
};

// Both arrows of every up-down can be seen and clicked, and every numeric
// edit holds the invalid text.
using ActuatorPageArrows = ActuatorPageLayout;

TEST_P(ActuatorPageArrows, EveryUpDownCanBeClickedAndEveryEditHoldsTheInvalidText)
{
    QWidget *page = openInLanguage();
    // The assert stops the test here, since the rest dereferences page.
    ASSERT_NE(page, nullptr);
    const QList<UpDown *> upDowns = page->findChildren<UpDown *>();
    // Every page in this suite must hold at least one up-down.
    EXPECT_FALSE(upDowns.isEmpty());
    for (UpDown *upDown : upDowns) {
        EXPECT_TRUE(reachable(upDown->upButton())) << upDown->parentWidget()->objectName().toStdString();
        EXPECT_TRUE(reachable(upDown->downButton())) << upDown->parentWidget()->objectName().toStdString();
    }
    for (SpinEdit *spin : page->findChildren<SpinEdit *>())
        EXPECT_TRUE(programwindow::fitsIn(spin->textBox(), invalidText())) << spin->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, ActuatorPageArrows,
                         testing::Values(PageCase{"BAcInOut00000", 0}, PageCase{"BAcInOut00000", 1},
                                         PageCase{"BAcBehangparameter00000", 0},
                                         PageCase{"BAcBehangparameter00000", 1}, PageCase{"BAcDelta00000", 0},
                                         PageCase{"BAcDelta00000", 1}, PageCase{"BAcTiming00000", 0},
                                         PageCase{"BAcTiming00000", 1}, PageCase{"LAcInOut00000", 0},
                                         PageCase{"LAcInOut00000", 1}),
                         caseName);

// The operation pages show the widest values their fields and feedback can
// hold whole: every function name, the longest setting and rotation, and a
// feedback that is not set.
using OperationPageWidestValues = ActuatorPageLayout;

TEST_P(OperationPageWidestValues, AreShownWhole)
{
    // Blind actuator nodes start with BAc; the only other node here is the LAc page.
    const bool blind = QString::fromLatin1(GetParam().node).startsWith(QLatin1String("BAc"));
    if (blind) {
        // The values are driven before the page opens, and the expectations below read them from
        // the first display.
        device().drive(16, QByteArray::fromHex("05C7B9B1"));
        device().drive(20, QByteArray::fromHex("05FF8000"));
    } else {
        device().drive(24, QByteArray::fromHex("C7FF"));
        device().drive(28, QByteArray::fromHex("FFFF"));
    }
    QWidget *page = openInLanguage();
    ASSERT_NE(page, nullptr);
    // An empty list from cutControls is what the test counts as every control shown whole.
    EXPECT_EQ(programwindow::cutControls(page), QStringList());
    if (auto *inOut = qobject_cast<formActrInOut *>(page)) {
        EXPECT_EQ(inOut->SpinEditRotation()->GetTextValue(), "-359.98");
        EXPECT_EQ(inOut->lblCtrlInOut()->text(), "SET_STATE 127.5 -655.36");
        // Function values 0 to 5 have names, and each name must fit the function edit.
        for (int function = 0; function <= 5; ++function) {
            const QString name = SettingFunctionText(function);
            EXPECT_TRUE(programwindow::fitsIn(inOut->SpinEditFunction()->textBox(), name)) << name.toStdString();
        }
        EXPECT_TRUE(reachable(inOut->chkEnableSetOff()));
    } else if (auto *lamp = qobject_cast<formLActrInOut *>(page)) {
        // After the drives above, the output label shows the invalid text twice, joined by a
        // space.
        EXPECT_EQ(lamp->lblActorOutput()->text(), invalidText() + QLatin1Char(' ') + invalidText());
        // Texts 85 and 86 must both fit the SettingOnOff edit.
        for (const int text : {85, 86})
            EXPECT_TRUE(programwindow::fitsIn(lamp->SpinEditSettingOnOff()->textBox(), GetText(text))) << text;
    } else {
        // Reached only if the opened page is neither operation form.
        ADD_FAILURE() << "not an operation page";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, OperationPageWidestValues,
                         testing::Values(PageCase{"BAcInOut00000", 0}, PageCase{"BAcInOut00000", 1},
                                         PageCase{"LAcInOut00000", 0}, PageCase{"LAcInOut00000", 1}),
                         caseName);

} // namespace
