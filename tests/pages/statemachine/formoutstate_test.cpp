#include "statemachinewindow.h"

#include "datapoints/spinedit.h"
#include "pages/statemachine/formcontrolleroutstate.h"
#include "pages/statemachine/descriptionloader.h"
#include "pages/statemachine/formcontrollerrechb.h"
#include "pages/statemachine/outputstatepage.h"
#include "texts/textservice.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace mrv;

namespace {

using namespace statemachinetest;

class OutputStateWindow : public StateMachineWindows
{
protected:
    static bool shownRed(const QLineEdit *box) { return box->palette().color(QPalette::Base) == QColor(255, 0, 0); }

    // The first light controller runs a revision of the shipped description
    // whose "Locked" state drives a raw value; the program starts again to
    // show it.
    void firstLightControllerDrivesARawValue()
    {
        QFile shipped(QStringLiteral(MRV_SOURCE_DIR "/data/interface/LightController.ini"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        QByteArray bytes = shipped.readAll();
        ASSERT_TRUE(bytes.contains("I6=Locked\\1\\2\\2\\"));
        bytes.replace("I6=Locked\\1\\2\\2\\", "I6=Locked\\1\\2\\0\\");
        bytes.replace("Controllerrevision=", "Controllerrevision=raw ");
        const QString path = dataDir.filePath(QStringLiteral("RawLight.ini"));
        testsupport::writeFile(path, bytes);
        {
            DescriptionLoader loader(nullptr, demo->system);
            loader.ShowForm(object(kLightController0), true, true, kLightController0);
            loader.LoadDescriptionFile(path);
            ASSERT_EQ(loader.Write({object(kLightController0)}).status, DescriptionWriteResult::Status::Written);
        }
        startProgram(0);
    }
};

// Choosing an action shows the edits of that action only: a blind's drive
// setting, the learn-scene target, a light's value and state.
TEST_F(OutputStateWindow, EachActionShowsItsOwnEdits)
{
    auto *page = open<formControllerOutState>(outputRow(2));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->optSource(5)->isChecked());
    EXPECT_TRUE(reachable(page->spinEdit(OutputTag::Setting)->textBox()));
    EXPECT_FALSE(page->spinEdit(OutputTag::Value)->isVisible());
    EXPECT_FALSE(page->txtStateEdit()->isVisible());
    EXPECT_EQ(page->lblUnit()->text(), GetText(16));

    clickMark(page->optSource(0));
    EXPECT_TRUE(reachable(page->txtStateEdit()));
    EXPECT_FALSE(page->spinEdit(OutputTag::Setting)->isVisible());
    EXPECT_TRUE(page->btnWrite()->isEnabled());

    page = open<formControllerOutState>(outputRow(2, kFirstLightController));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(reachable(page->spinEdit(OutputTag::Value)->textBox()));
    EXPECT_FALSE(page->spinEdit(OutputTag::Setting)->isVisible());
    EXPECT_EQ(page->spinEdit(OutputTag::Value)->GetTextValue(), QStringLiteral("30"));
    EXPECT_EQ(page->spinEdit(OutputTag::State)->GetTextValue(), QStringLiteral("ON"));
    EXPECT_FALSE(page->optSource(2)->isEnabled()) << "a light has no slat tracking";
    EXPECT_TRUE(page->optSource(6)->isEnabled());
}

// A raw value that is no hex number is shown red when left and refused at
// Write with a message; a mended one is written.
TEST_F(OutputStateWindow, ARawOutputValueIsCheckedForItsHexDigits)
{
    firstLightControllerDrivesARawValue();
    auto *page = open<formControllerOutState>(outputRow(6, kFirstLightController));
    ASSERT_NE(page, nullptr);
    onlyFirstTargetTicked();
    const QStringList before = elements("OutputState", 9, kLightController0);
    clickMark(page->optSource(5));
    typeInto(page->txtOutValue(), QStringLiteral("12G4"));
    key(page->txtOutValue(), Qt::Key_Tab);
    EXPECT_TRUE(shownRed(page->txtOutValue()));
    clickWrite();
    EXPECT_EQ(elements("OutputState", 9, kLightController0), before);
    EXPECT_EQ(boxTexts().size(), 1) << "the refused text is named";

    typeInto(page->txtOutValue(), QStringLiteral("12ab34cd"));
    EXPECT_FALSE(shownRed(page->txtOutValue()));
    clickWrite();
    EXPECT_EQ(elements("OutputState", 9, kLightController0)[6].left(12), QStringLiteral("060012AB34CD"));
    EXPECT_EQ(boxTexts().size(), 1);
}

// A time-out the box refuses is not sent; the other elements are.
TEST_F(OutputStateWindow, ARefusedHeartbeatTimeOutIsNotSent)
{
    auto *page = open<formControllerRecHb>(rowKey(QStringLiteral("BCoTypeRecHB")));
    ASSERT_NE(page, nullptr);
    onlyFirstTargetTicked();
    EXPECT_EQ(page->timeout(2)->GetTextValue(), GetText(992));
    EXPECT_EQ(page->nextState(0)->itemText(page->nextState(0)->count() - 1), GetText(992));

    typeInto(page->timeout(1)->textBox(), QStringLiteral("0"));
    key(page->timeout(1)->textBox(), Qt::Key_Return);
    EXPECT_EQ(elements("RecHeartbeat", 2)[1], QStringLiteral("7801"));
    typeInto(page->timeout(1)->textBox(), QStringLiteral("20"));
    clickWrite();
    EXPECT_EQ(elements("RecHeartbeat", 2), (QStringList{"7801", "EB01", "FF00", "FF00"}));
}

} // namespace
