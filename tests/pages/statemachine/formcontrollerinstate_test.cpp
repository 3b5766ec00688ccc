#include "datapoints/lnsrecords.h"
#include "datapoints/spinedit.h"
#include "mainwindow/controllertypes.h"
#include "naming/connectionstate.h"
#include "pages/statemachine/controllerinstatepage.h"
#include "pages/statemachine/formcontrollerinstate.h"
#include "pages/statemachine/shippeddescriptions.h"
#include "platform/locale.h"
#include "texts/textservice.h"
#include "treewindowfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

using namespace mrv;
using treetest::DemoNetwork;
using treetest::TreeWindowTest;

namespace {

const QString kInterfaceFolder = QStringLiteral(MRV_SOURCE_DIR "/data/interface");
const QString kBlindKey = QStringLiteral("9FF3A1050A060400\\22003\\Blind standard\\1\\1.0\\");
constexpr int kBlindController0 = 19;
constexpr int kBlindController1 = 20;

// The controls whose visibility depends on the input's type.
const QStringList kLayoutControls{
    "SpinEditNvSel", "SpinEditLength", "SpinEditIndex", "chkSigned", "SpinEditValue1", "SpinEditValue2",
    "SpinEditValue3", "dtpTime1", "dtpTime2", "dtpTime3", "optTimer0", "optTimer1", "optTimer2", "optWindow0",
    "optWindow1", "fraDelay", "fraFade", "SpinEditFade", "SpinEditRecHeartbeat", "SpinEditMode"};

// The main window on the demo device, whose controllers run the shipped
// descriptions, with the input state page registered.
class InStateWindowTest : public TreeWindowTest
{
protected:
    void SetUp() override
    {
        TreeWindowTest::SetUp();
        textService().gTextInvalid = GetText(992);
        platform::setDecimalSeparator(QStringLiteral("."));
        ASSERT_EQ(loadShippedDescriptions(window->LcaOS(), kInterfaceFolder), 6);
        connectionState().gSystem = demo->system;
        QList<ControllerTypeEntry> types{ControllerTypeEntry{}};
        int loaded = 0;
        AddControllerTypes(systemRecords(demo->system), types, loaded);
        globals().gControllerTypes = types;
        globals().gFeatures = MakeFeatureCatalogue(types);
        registerControllerInStatePage();
        window->ProcessDeviceCommand({demo->first}, {});
    }

    // The tree row of an input state of blind controller 0.
    QString inputNode(int input) const
    {
        const QList<ControllerTypeEntry> &types = globals().gControllerTypes;
        qsizetype type = 0;
        while (type < types.size() && types[type].TypeKey != kBlindKey)
            ++type;
        return QStringLiteral("BCoTypeInput%1%2%3")
            .arg(type, 3, 10, QChar('0'))
            .arg(input, 3, 10, QChar('0'))
            .arg(QStringLiteral("00000"));
    }
    formControllerInState *inStatePage() const { return dynamic_cast<formControllerInState *>(visiblePage()); }
    lns::LonMarkObject controller(int position) const { return DemoNetwork::object(demo->first, position); }
    // The InputState elements on the device, as hex.
    QStringList elements(int position) const
    {
        const QByteArray bytes = demo->first.simulation().propertyOnDevice(controller(position).Name(), "InputState");
        QStringList all;
        for (int at = 0; at + 19 <= bytes.size(); at += 19)
            all.append(QString::fromLatin1(bytes.mid(at, 19).toHex().toUpper()));
        return all;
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
};

TEST_F(InStateWindowTest, AnInputRowOpensThePageWithItsElement)
{
    select(inputNode(10));
    formControllerInState *page = inStatePage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->lblAll()->text().endsWith("\\Window contact"));
    EXPECT_TRUE(page->optWindow(0)->isChecked()); // both values 0: 0 means open
    EXPECT_FALSE(page->optWindow(1)->isChecked());
    EXPECT_TRUE(page->optDelaySec()->isChecked());
    EXPECT_FALSE(page->btnWrite()->isEnabled());
    EXPECT_TRUE(page->btnRead()->isEnabled());
    EXPECT_TRUE(page->spinEdit(InputTag::Selector)->isEnabled());
}

struct LayoutCase
{
    const char *name;
    int input; // of the shipped blind description
    QStringList visible;
    QStringList units;
};

TEST_F(InStateWindowTest, EachInputTypeShowsItsOwnControls)
{
    const QStringList frames{"fraDelay", "fraFade", "SpinEditFade"};
    const QStringList twoValues = QStringList{"SpinEditNvSel", "SpinEditValue1", "SpinEditValue2"} + frames;
    const QList<LayoutCase> cases{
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
        {"not in use", 14, {}, {"", ""}},
    };
    select(inputNode(0));
    formControllerInState *page = inStatePage();
    ASSERT_NE(page, nullptr);
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A type that hides a control after one that showed it.
        page->ShowForm(controller(kBlindController0), true, true, 11, kBlindKey);
        page->ShowForm(controller(kBlindController0), true, true, c.input, kBlindKey);
        EXPECT_EQ(visibleControls(*page), c.visible);
        EXPECT_EQ(page->lblUnit(0)->text(), c.units[0]);
        EXPECT_EQ(page->lblUnit(1)->text(), c.units[1]);
        EXPECT_FALSE(page->btnWrite()->isEnabled());
    }
}

TEST_F(InStateWindowTest, TypeDetailsFollowTheElement)
{
    select(inputNode(5)); // time of day 07:00:00 to 20:00:00
    formControllerInState *page = inStatePage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->optTimer(1)->isChecked());
    EXPECT_EQ(page->dtpTime(0)->time(), QTime(7, 0));
    EXPECT_EQ(page->dtpTime(1)->time(), QTime(20, 0));
    EXPECT_TRUE(page->dtpTime(1)->isEnabled());
    EXPECT_EQ(page->lblTime(0)->text(), GetText(1151));
    // Choosing "always" disables the pickers and makes the page changed.
    page->optTimer(2)->click();
    EXPECT_FALSE(page->dtpTime(0)->isEnabled());
    EXPECT_FALSE(page->dtpTime(2)->isEnabled());
    EXPECT_TRUE(page->btnWrite()->isEnabled());

    page->ShowForm(controller(kBlindController0), true, true, 3, kBlindKey); // scene
    EXPECT_FALSE(page->spinEdit(InputTag::Value1)->textBox()->isEnabled());
    EXPECT_TRUE(page->spinEdit(InputTag::Value2)->textBox()->isEnabled());
    EXPECT_EQ(page->spinEdit(InputTag::Value2)->label()->text(), GetText(53));

    page->ShowForm(controller(kBlindController0), false, true, 2, kBlindKey); // terminal load, read only
    EXPECT_EQ(page->spinEdit(InputTag::Value1)->label()->text(), GetText(54));
    EXPECT_FALSE(page->spinEdit(InputTag::Value1)->textBox()->isEnabled());
}

TEST_F(InStateWindowTest, WriteSendsTheOneElementAndKeepsTheOtherBytes)
{
    // The generic input carries a receive heartbeat of 300 s in bytes 16-17.
    select(inputNode(11));
    formControllerInState *page = inStatePage();
    ASSERT_NE(page, nullptr);
    const QStringList before = elements(kBlindController0);
    const QStringList otherBefore = elements(kBlindController1);
    ASSERT_EQ(before[11].mid(32, 4), "012C");

    QLineEdit *value2 = page->spinEdit(InputTag::Value2)->textBox();
    value2->selectAll();
    QTest::keyClicks(value2, "5");
    ASSERT_TRUE(page->btnWrite()->isEnabled());
    QTest::mouseClick(page->btnWrite(), Qt::LeftButton);

    QStringList expected = before;
    expected[11] = before[11].left(12) + "40A00000" + before[11].mid(20);
    EXPECT_EQ(elements(kBlindController0), expected);
    EXPECT_EQ(elements(kBlindController1), otherBefore) << "not ticked";
    EXPECT_FALSE(page->btnWrite()->isEnabled());
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());

    // Read back, the page shows what was written and is unchanged.
    QTest::mouseClick(page->btnRead(), Qt::LeftButton);
    EXPECT_EQ(page->spinEdit(InputTag::Value2)->GetTextValue(), "5");
    EXPECT_FALSE(page->btnWrite()->isEnabled());
}

} // namespace
