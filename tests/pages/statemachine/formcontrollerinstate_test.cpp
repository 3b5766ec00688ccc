/*
 * Tests the page that edits one input of a blind controller's state machine: which controls each
 * input type shows, whether they can be reached in both languages, and what Write stores for
 * time-of-day, scene and window inputs. InputStateWindow opens an input's page with only the first
 * target controller ticked and flushes pending layout requests, so every check sees the settled
 * page. Tests then compare the value fields of that input's InputState element before and after
 * writing. The layout cases run once per language, and each case first opens input 11, the type
 * with the most controls, so that controls left over from a fuller type must disappear.
 */
#include "statemachinewindow.h"

#include "datapoints/datetimefield.h"
#include "datapoints/spinedit.h"
#include "pages/statemachine/controllerinstatepage.h"
#include "pages/statemachine/formcontrollerinstate.h"
#include "texts/textservice.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <string>

using namespace mrv;

namespace {

using namespace statemachinetest;

// The controls whose visibility depends on the input's type.
const QStringList kLayoutControls{
    "SpinEditNvSel", "SpinEditLength", "SpinEditIndex", "chkSigned", "SpinEditValue1", "SpinEditValue2",
    "SpinEditValue3", "dtpTime1", "dtpTime2", "dtpTime3", "optTimer0", "optTimer1", "optTimer2", "optWindow0",
    "optWindow1", "fraDelay", "fraFade", "SpinEditFade", "SpinEditRecHeartbeat", "SpinEditMode"};

// Value 1 and value 2 of an InputState element, as hex.
QString value1(const QString &element)
{
    // Characters 4 to 11 of an element are value 1 and characters 12 to 19 are value 2; the first
    // four characters are skipped.
    return element.mid(4, 8);
}
QString value2(const QString &element)
{
    return element.mid(12, 8);
}

class InputStateWindow : public StateMachineWindows
{
protected:
    formControllerInState *openInput(int input)
    {
        // open returns null when the page did not open, and then nothing is ticked.
        auto *page = open<formControllerInState>(inputRow(input));
        if (page)
            onlyFirstTargetTicked();
        // The page settles its layout for the input's type before a user can
        // act on it, as the event loop runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return page;
    }
    static QStringList visibleControls(const formControllerInState &page)
    {
        QStringList shown;
        for (const QString &name : kLayoutControls) {
            const QWidget *control = page.findChild<QWidget *>(name);
            if (control && control->isVisibleTo(&page))
                shown.append(name);
        }
        return shown;
    }
    QStringList inputStates(int position = kBlindController0) const { return elements("InputState", 19, position); }
};

// One expected layout: a name for the trace, an input number, the visible control names, and the
// texts of the two unit labels.
struct LayoutCase
{
    const char *name;
    int input; // of the shipped blind description
    QStringList visible;
    QStringList units;
};

QList<LayoutCase> layoutCases()
{
    // Most types add the delay and fade frames after their value controls, which matches their
    // place in kLayoutControls.
    const QStringList frames{"fraDelay", "fraFade", "SpinEditFade"};
    const QStringList twoValues = QStringList{"SpinEditNvSel", "SpinEditValue1", "SpinEditValue2"} + frames;
    return {
        {"wind", 0, twoValues, {"m/s", "m/s"}},
        {"brightness", 1, twoValues, {"klx", "klx"}},
        {"terminal load", 2, twoValues, {"%", "%"}},
        {"scene", 3, twoValues, {"", ""}},
        {"occupancy", 4, QStringList{"SpinEditNvSel", "SpinEditValue1"} + frames, {"", ""}},
        {"time of day", 5,
         {"SpinEditNvSel", "dtpTime1", "dtpTime2", "dtpTime3", "optTimer0", "optTimer1", "optTimer2"},
         {"", ""}},
        {"third time only", 6, {"SpinEditNvSel", "dtpTime3"}, {"", ""}},
        {"day of week", 7, {"SpinEditNvSel", "SpinEditValue1", "SpinEditValue2", "SpinEditValue3"}, {"", ""}},
        {"internal source", 8, {"SpinEditNvSel"}, {"", ""}},
        {"auto timer", 9, {"fraFade"}, {"", ""}},
        {"window contact", 10, QStringList{"SpinEditNvSel", "optWindow0", "optWindow1"} + frames, {"", ""}},
        {"generic", 11,
         QStringList{"SpinEditNvSel", "SpinEditLength", "SpinEditIndex", "chkSigned", "SpinEditValue1",
                     "SpinEditValue2", "SpinEditValue3"}
             + frames + QStringList{"SpinEditMode"},
         {"", ""}},
    };
}

// The parameter is the language index passed to startProgram: 0 is named English and 1 German in
// the test names.
class InputStateLayout : public InputStateWindow, public testing::WithParamInterface<int>
{
};

// Each input type shows its own controls, every one of them where a user
// can reach it in either language, also right after a type that showed more.
TEST_P(InputStateLayout, EachInputTypeShowsItsOwnControlsWithinReach)
{
    const int language = GetParam();
    startProgram(language);
    for (const LayoutCase &c : layoutCases()) {
        SCOPED_TRACE(QStringLiteral("%1 in language %2").arg(QLatin1String(c.name)).arg(language).toStdString());
        ASSERT_NE(openInput(11), nullptr); // the type with the most controls first
        formControllerInState *page = openInput(c.input);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(visibleControls(*page), c.visible);
        EXPECT_EQ(page->lblUnit(0)->text(), c.units[0]);
        EXPECT_EQ(page->lblUnit(1)->text(), c.units[1]);
        EXPECT_FALSE(page->btnWrite()->isEnabled());
        for (const QString &name : c.visible) {
            QWidget *control = page->findChild<QWidget *>(name);
            // A SpinEdit is checked through its text box, because that is the part a user types
            // into.
            if (auto *edit = qobject_cast<SpinEdit *>(control))
                control = edit->textBox();
            // A disabled control cannot be used, so only enabled controls need to be reachable.
            if (control->isEnabled()) {
                EXPECT_TRUE(reachable(control)) << name.toStdString();
            }
        }
        EXPECT_TRUE(reachable(page->btnRead()));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, InputStateLayout, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(info.param == 0 ? "English" : "German");
                         });

TEST_F(InputStateWindow, TheAlwaysOptionDisablesThePickersAndWritesEqualValues)
{
    formControllerInState *page = openInput(5); // time of day 07:00:00 to 20:00:00
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->optTimer(1)->isChecked());
    EXPECT_EQ(page->dtpTime(0)->time(), QTime(7, 0));
    EXPECT_EQ(page->dtpTime(1)->time(), QTime(20, 0));
    EXPECT_EQ(page->lblTime(0)->text(), GetText(1151));
    const QStringList before = inputStates();
    // The two values must differ at the start; otherwise the equality checked after the write
    // would prove nothing.
    ASSERT_NE(value1(before[5]), value2(before[5]));

    clickMark(page->optTimer(2));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(page->dtpTime(i)->isEnabled()) << i;
    clickWrite();
    const QStringList after = inputStates();
    EXPECT_EQ(value1(after[5]), value2(after[5]));
    // Input 6 also uses times but is a separate element, and writing input 5 must leave it as it
    // was.
    EXPECT_EQ(after[6], before[6]);
    EXPECT_FALSE(page->btnWrite()->isEnabled());

    // Reading back equal values must select the Always option again. Choosing the first option
    // afterwards enables the first and third pickers but not the second.
    clickRead();
    EXPECT_TRUE(page->optTimer(2)->isChecked());
    clickMark(page->optTimer(0));
    EXPECT_TRUE(page->dtpTime(0)->isEnabled());
    EXPECT_FALSE(page->dtpTime(1)->isEnabled());
    EXPECT_TRUE(page->dtpTime(2)->isEnabled());
}

// A scene input shows its command and lets only the scene number change;
// both values carry it.
TEST_F(InputStateWindow, ASceneNumberTypedIntoItsBoxGoesIntoBothValues)
{
    formControllerInState *page = openInput(3);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->spinEdit(InputTag::Value1)->textBox()->isEnabled());
    EXPECT_EQ(page->spinEdit(InputTag::Value2)->label()->text(), GetText(53));

    typeInto(page->spinEdit(InputTag::Value2)->textBox(), QStringLiteral("7"));
    // Pressing Return writes without the Write button, so the button is disabled afterwards.
    key(page->spinEdit(InputTag::Value2)->textBox(), Qt::Key_Return); // Return writes
    const QString element = inputStates()[3];
    // After typing 7, both values hold the same eight hex digits.
    EXPECT_EQ(value1(element), QStringLiteral("40E00000"));
    EXPECT_EQ(value2(element), QStringLiteral("40E00000"));
    EXPECT_FALSE(page->btnWrite()->isEnabled());
}

TEST_F(InputStateWindow, TheWindowRuleChosenByItsOptionIsWritten)
{
    formControllerInState *page = openInput(10);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->optWindow(0)->isChecked()); // both values 0: 0 means open
    EXPECT_TRUE(page->optDelaySec()->isChecked());

    clickMark(page->optWindow(1));
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    clickWrite();
    const QString element = inputStates()[10];
    EXPECT_EQ(value1(element), QStringLiteral("477FFF00")); // 65535: non-zero means open
    EXPECT_EQ(value2(element), QStringLiteral("3F800000"));
    // Only the first controller was ticked when the page opened, so the second controller's two
    // value fields stay all zeros.
    EXPECT_EQ(inputStates(kBlindController0 + 1)[10].mid(4, 16), QStringLiteral("0000000000000000"))
        << "not ticked";
}

} // namespace
