#include "datapoints/spinedit.h"
#include "datapoints/updown.h"
#include "lns/devicesimulation.h"
#include "naming/connectionstate.h"
#include "pages/statemachine/formcontrolleroutstate.h"
#include "pages/statemachine/formcontrollerrechb.h"
#include "pages/statemachine/outputstatepage.h"
#include "pages/statemachine/shippeddescriptions.h"
#include "platform/locale.h"
#include "texts/textservice.h"
#include "treewindowfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidgetItemIterator>

using namespace mrv;
using treetest::DemoNetwork;
using treetest::TreeWindowTest;

namespace {

const QString kInterfaceFolder = QStringLiteral(MRV_SOURCE_DIR "/data/interface");
constexpr int kBlindController0 = 19;

// The main window on the demo device whose controllers run the shipped
// descriptions, with the output state pages registered.
class OutputStateWindowTest : public TreeWindowTest
{
protected:
    void SetUp() override
    {
        TreeWindowTest::SetUp();
        textService().gTextInvalid = GetText(992);
        platform::setDecimalSeparator(QStringLiteral("."));
        ASSERT_EQ(loadShippedDescriptions(window->LcaOS(), kInterfaceFolder), 6);
        BuildFeatureCatalogue();
        connectionState().gSystem = demo->system; // as the host hands it over
        registerOutputStatePages();
        window->ProcessDeviceCommand({demo->first}, {});
    }

    // The tree row of the first blind controller whose key starts so and
    // ends with the given digits.
    QString rowKey(const QString &prefix, const QString &ending) const
    {
        QTreeWidgetItemIterator it(tree->trvObjects());
        for (; *it; ++it) {
            const QString key = ftree::keyOf(*it);
            if (key.startsWith(prefix) && key.endsWith(ending))
                return key;
        }
        return {};
    }
    template <class Page>
    Page *page() const
    {
        return dynamic_cast<Page *>(visiblePage());
    }
    QStringList onDevice(const char *property, int byteLength, int position = kBlindController0) const
    {
        const lns::LonMarkObject controller = DemoNetwork::object(demo->first, position);
        const QByteArray bytes = demo->first.simulation().propertyOnDevice(controller.Name(), property);
        QStringList elements;
        for (int at = 0; at + byteLength <= bytes.size(); at += byteLength)
            elements.append(QString::fromLatin1(bytes.mid(at, byteLength).toHex().toUpper()));
        return elements;
    }
    static void type(SpinEdit *edit, const QString &text)
    {
        edit->textBox()->selectAll();
        QTest::keyClicks(edit->textBox(), text);
    }
    // An output state of blind (or light) controller 0.
    formControllerOutState *openOutputState(const QString &state, const QString &kind = QStringLiteral("BCo"))
    {
        const QString key = rowKey(kind + QStringLiteral("TypeOutput"), state + QStringLiteral("00000"));
        EXPECT_FALSE(key.isEmpty());
        select(key);
        return page<formControllerOutState>();
    }
};

TEST_F(OutputStateWindowTest, TheOutputRowShowsTheStateAndWritesAnEditedValue)
{
    const QStringList before = onDevice("OutputState", 9);
    formControllerOutState *form = openOutputState(QStringLiteral("02"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->lblAll()->text().endsWith("\\Sun protection"));
    EXPECT_TRUE(form->optSource(5)->isChecked());
    EXPECT_TRUE(form->spinEdit(OutputTag::Setting)->isVisible());
    EXPECT_FALSE(form->spinEdit(OutputTag::Value)->isVisible());
    EXPECT_FALSE(form->txtStateEdit()->isVisible());
    EXPECT_EQ(form->spinEdit(OutputTag::Setting)->GetTextValue(), "100");
    EXPECT_EQ(form->lblUnit()->text(), GetText(16));
    EXPECT_FALSE(form->btnWrite()->isEnabled());

    type(form->spinEdit(OutputTag::Setting), "50.5");
    EXPECT_TRUE(form->btnWrite()->isEnabled());
    QTest::mouseClick(form->btnWrite(), Qt::LeftButton);

    QStringList expected = before;
    expected[2] = before[2].left(6) + "65" + before[2].mid(8);
    EXPECT_EQ(onDevice("OutputState", 9), expected);
    EXPECT_FALSE(form->btnWrite()->isEnabled());
}

TEST_F(OutputStateWindowTest, TheLearnSceneTargetSkipsUnusedStates)
{
    formControllerOutState *form = openOutputState(QStringLiteral("06"));
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->optSource(0), Qt::LeftButton);
    EXPECT_TRUE(form->optSource(0)->isChecked());
    EXPECT_TRUE(form->txtStateEdit()->isVisible());
    EXPECT_FALSE(form->spinEdit(OutputTag::Setting)->isVisible());

    form->spinStateEdit()->setValue(8);
    EXPECT_EQ(form->txtStateEdit()->text(), "Manual");
    form->spinStateEdit()->stepUp(); // 9 to 23 are not in use
    EXPECT_EQ(form->spinStateEdit()->value(), kNoTarget);
    EXPECT_EQ(form->txtStateEdit()->text(), GetText(992));
    form->spinStateEdit()->stepDown();
    EXPECT_EQ(form->spinStateEdit()->value(), 8);
    EXPECT_EQ(form->txtStateEdit()->text(), "Manual");

    QTest::mouseClick(form->btnWrite(), Qt::LeftButton);
    EXPECT_EQ(onDevice("OutputState", 9)[6].mid(0, 6), "066408");
}

TEST_F(OutputStateWindowTest, ALightOutputOffersNoSlatTrackingAndARawOutputChecksItsHexDigits)
{
    constexpr int kLightController0 = 23;
    formControllerOutState *form = openOutputState(QStringLiteral("02"), QStringLiteral("LCo"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->spinEdit(OutputTag::Value)->isVisible());
    EXPECT_FALSE(form->spinEdit(OutputTag::Setting)->isVisible());
    EXPECT_EQ(form->spinEdit(OutputTag::Value)->GetTextValue(), "30");
    EXPECT_EQ(form->spinEdit(OutputTag::State)->GetTextValue(), "ON");
    EXPECT_FALSE(form->optSource(2)->isEnabled());
    EXPECT_TRUE(form->optSource(6)->isEnabled());

    form = openOutputState(QStringLiteral("06"), QStringLiteral("LCo")); // a raw output
    ASSERT_NE(form, nullptr);
    const QStringList before = onDevice("OutputState", 9, kLightController0);
    form->optSource(5)->click();
    ASSERT_TRUE(form->txtOutValue()->isVisible());
    form->txtOutValue()->selectAll();
    QTest::keyClicks(form->txtOutValue(), "12G4");
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(form->txtOutValue(), &leave);
    EXPECT_EQ(form->txtOutValue()->palette().color(QPalette::Base), QColor(255, 0, 0));
    QTest::mouseClick(form->btnWrite(), Qt::LeftButton);
    EXPECT_EQ(onDevice("OutputState", 9, kLightController0), before);
    EXPECT_EQ(seams.prompts.texts().size(), 1) << "the refused text is named";

    form->txtOutValue()->selectAll();
    QTest::keyClicks(form->txtOutValue(), "12ab34cd");
    EXPECT_EQ(form->txtOutValue()->palette().color(QPalette::Base), QColor(Qt::white));
    QTest::mouseClick(form->btnWrite(), Qt::LeftButton);
    EXPECT_EQ(onDevice("OutputState", 9, kLightController0)[6].left(12), "060012AB34CD");
}

TEST_F(OutputStateWindowTest, TheReceiveHeartbeatRowShowsTheFourElementsAndWritesThemAll)
{
    const QString key = rowKey(QStringLiteral("BCoTypeRecHB"), QStringLiteral("00000"));
    ASSERT_FALSE(key.isEmpty());
    select(key);
    formControllerRecHb *form = page<formControllerRecHb>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->timeout(0)->GetTextValue(), "135");
    EXPECT_EQ(form->nextState(0)->currentText(), "Wind protection");
    EXPECT_EQ(form->timeout(2)->GetTextValue(), GetText(992));
    EXPECT_EQ(form->nextState(0)->itemText(form->nextState(0)->count() - 1), GetText(992));

    form->nextState(2)->setCurrentIndex(form->nextState(2)->findText("Manual"));
    type(form->timeout(3), "10");
    EXPECT_TRUE(form->btnWrite()->isEnabled());
    QTest::mouseClick(form->btnWrite(), Qt::LeftButton);
    EXPECT_EQ(onDevice("RecHeartbeat", 2), (QStringList{"7801", "7801", "FF08", "F500"}));

    type(form->timeout(1), "0");
    QTest::keyClick(form->timeout(1)->textBox(), Qt::Key_Return);
    QTest::mouseClick(form->btnWrite(), Qt::LeftButton);
    EXPECT_EQ(onDevice("RecHeartbeat", 2)[1], "7801") << "a refused time-out is not sent";
}

} // namespace
