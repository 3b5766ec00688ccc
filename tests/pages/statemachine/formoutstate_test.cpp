#include "statemachinewindow.h"

#include "datapoints/lnsrecords.h"
#include "datapoints/recordreaders.h"
#include "datapoints/spinedit.h"
#include "keyboard.h"
#include "queuedinput.h"
#include "pages/statemachine/formconfigload.h"
#include "pages/statemachine/formcontrolleroutstate.h"
#include "pages/statemachine/formcontrollerrechb.h"
#include "pages/statemachine/outputstatepage.h"
#include "texts/textservice.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <string>

using namespace mrv;

namespace {

using namespace statemachinetest;

class OutputStateWindow : public StateMachineWindows
{
protected:
    static bool shownRed(const QLineEdit *box) { return box->palette().color(QPalette::Base) == QColor(255, 0, 0); }

    // The first light controller gets a revision of the shipped description
    // whose "Locked" state drives a raw value, loaded as a user loads a
    // description file: the file chosen on the light controllers' loader
    // page, the controller ticked, Write.
    void firstLightControllerDrivesARawValue()
    {
        QFile shipped(QStringLiteral(MRV_SOURCE_DIR "/data/interface/LightController.ini"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        QByteArray bytes = shipped.readAll();
        ASSERT_TRUE(bytes.contains("I6=Locked\\1\\2\\2\\"));
        bytes.replace("I6=Locked\\1\\2\\2\\", "I6=Locked\\1\\2\\0\\");
        bytes.replace("Controllerrevision=", "Controllerrevision=raw ");
        const QString path = dataDir.filePath(QStringLiteral("files/RawLight.ini"));
        testsupport::writeFile(path, bytes);

        auto *loader = open<formConfigLoad>(rowKey(QStringLiteral("LCoTypeFile"), {}, kFirstLightController));
        ASSERT_NE(loader, nullptr);
        seams.dialogs.answers = {path};
        click(loader->btnSelect());
        onlyFirstTargetTicked();
        clickWrite();
        const auto record = GetMatrixExtension(objectRecords(object(kLightController0)));
        ASSERT_TRUE(record && record->Value1.contains(QStringLiteral("raw "))) << "the description was not loaded";
    }

    // The page of the raw value output with the drive command chosen and
    // the text typed into the raw value box; an edit left from before is
    // dropped.
    formControllerOutState *rawValueTyped(const QString &text)
    {
        answer({platform::MsgResult::No});
        auto *page = open<formControllerOutState>(outputRow(6, kFirstLightController));
        seams.prompts.answers.clear();
        if (!page)
            return nullptr;
        onlyFirstTargetTicked();
        clickMark(page->optSource(5));
        typeInto(page->txtOutValue(), text);
        return page;
    }

    // The events of the moment run, as the event loop runs them once the
    // click or key is through.
    static void settle() { QApplication::processEvents(); }

    // Once the click that left the raw value box has acted (a question it
    // asked answered): whether the focus came back to the box, and whether
    // the box is red.
    void expectBoxLeft(formControllerOutState *page, bool focusBack, bool red)
    {
        settle();
        seams.prompts.answers.clear();
        const QWidget *focus = QApplication::focusWidget();
        EXPECT_EQ(focus == page->txtOutValue(), focusBack)
            << "the focus is on " << programwindow::describe(focus).toStdString();
        EXPECT_EQ(shownRed(page->txtOutValue()), red);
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

// A Write the raw value refuses sends nothing, and the status no longer
// says that the Write before it went through: it names the conversion's
// failure with the error mark.
TEST_F(OutputStateWindow, ARefusedRawValueLeavesNoSuccessStandingInTheStatus)
{
    firstLightControllerDrivesARawValue();
    auto *page = open<formControllerOutState>(outputRow(6, kFirstLightController));
    ASSERT_NE(page, nullptr);
    onlyFirstTargetTicked();
    clickMark(page->optSource(5));
    typeInto(page->txtOutValue(), QStringLiteral("12ab34cd"));
    clickWrite();
    const QString sent = statusText();
    const QStringList before = elements("OutputState", 9, kLightController0);

    typeInto(page->txtOutValue(), QStringLiteral("12G4"));
    clickWrite();
    EXPECT_EQ(elements("OutputState", 9, kLightController0), before);
    EXPECT_EQ(boxTexts().last(), GetText(931) + QStringLiteral(": 12G4"));
    EXPECT_NE(statusText(), sent);
    EXPECT_EQ(statusText(), GetText(931));
    EXPECT_EQ(window->stateIconNumber(), 3) << "the error mark";
}

// The raw value box left with a text that is not 8 hex digits, each way a
// user leaves it: the box shows red and the focus comes back to it, and the
// click or key does what it does with any box. Write refuses the text by
// name and sends nothing; Read reads; a question answered Cancel keeps the
// page; an option whose action has no raw value hides the box, which then
// cannot take the focus. A valid text lets the focus go and is white.
TEST_F(OutputStateWindow, LeavingTheRawValueBoxWithAWrongTextBringsTheFocusBackToIt)
{
    firstLightControllerDrivesARawValue();
    // The state drives a raw value on the device, so that Read shows the box.
    ASSERT_NE(rawValueTyped(QStringLiteral("12ab34cd")), nullptr);
    clickWrite();
    struct Case
    {
        const char *name;
        QString text;
        std::function<void(formControllerOutState *)> leave;
        bool focusBack;
        bool red;
        std::function<void(formControllerOutState *)> expect;
    };
    const QStringList before = elements("OutputState", 9, kLightController0);
    const auto nothingSent = [this, before](formControllerOutState *) {
        EXPECT_EQ(elements("OutputState", 9, kLightController0), before);
    };
    const QString otherRow = outputRow(2, kFirstLightController);
    const QList<Case> cases = {
        {"Tab", QStringLiteral("12G4"), [](formControllerOutState *) { testsupport::pressKey(QStringLiteral("Tab")); },
         true, true, nothingSent},
        {"Shift+Tab", QStringLiteral("12AB34C"),
         [](formControllerOutState *) { testsupport::pressKey(QStringLiteral("Shift+Tab")); }, true, true, nothingSent},
        {"a click into the delay box", QStringLiteral("12G4"),
         [this](formControllerOutState *page) { click(page->spinEdit(OutputTag::Delay)->textBox()); }, true, true,
         nothingSent},
        {"a click on Write", QStringLiteral("12G4"), [this](formControllerOutState *) { clickWrite(); }, true, true,
         [this, nothingSent](formControllerOutState *page) {
             nothingSent(page);
             ASSERT_FALSE(boxTexts().isEmpty());
             EXPECT_EQ(boxTexts().last(), GetText(931) + QStringLiteral(": 12G4")) << "Write names the text";
             EXPECT_TRUE(page->btnWrite()->isEnabled()) << "the edit is still to be sent";
         }},
        {"a click on Read, No to the question", QStringLiteral("12G4"),
         [this](formControllerOutState *) {
             answer({platform::MsgResult::No});
             clickRead();
         },
         true, false,
         [](formControllerOutState *page) {
             EXPECT_EQ(page->txtOutValue()->text(), QStringLiteral("12AB34CD")) << "the value read";
         }},
        {"a click on another tree row, Cancel to the question", QStringLiteral("12G4"),
         [this, otherRow](formControllerOutState *) {
             answer({platform::MsgResult::Cancel});
             openPage(otherRow);
         },
         true, true,
         [this](formControllerOutState *page) { EXPECT_EQ(visiblePage(), page) << "the page stays"; }},
        {"a click on no action", QStringLiteral("12G4"),
         [this](formControllerOutState *page) { clickMark(page->optSource(6)); }, false, true,
         [](formControllerOutState *page) {
             EXPECT_FALSE(page->txtOutValue()->isVisible());
             EXPECT_EQ(QApplication::focusWidget(), page->optSource(6));
         }},
        {"a valid text, Tab", QStringLiteral("12ab34cd"),
         [](formControllerOutState *) { testsupport::pressKey(QStringLiteral("Tab")); }, false, false,
         [](formControllerOutState *page) {
             EXPECT_NE(QApplication::focusWidget(), nullptr);
             EXPECT_TRUE(page->isAncestorOf(QApplication::focusWidget()));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        formControllerOutState *page = rawValueTyped(c.text);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), page->txtOutValue());
        c.leave(page);
        expectBoxLeft(page, c.focusBack, c.red);
        c.expect(page);
    }
}

// The raw value box left with a wrong text by a click on another control,
// clicked both ways a person clicks: press and release arriving together,
// and the button held while the program runs what it has to run. Either way
// the click acts (Write refuses the text by name, Read reads, Reset asks, the
// option and the check box change, Select all ticks every target), and then
// the box is red and has the focus again where it is still shown.
TEST_F(OutputStateWindow, AClickThatLeavesAWrongRawValueActsHoweverLongItIsHeld)
{
    struct Case
    {
        const char *name;
        std::function<QAbstractButton *(formControllerOutState *)> control;
        QList<platform::MsgResult> answers; // to the questions the click asks
        bool focusBack;
        bool red;
        std::function<void(formControllerOutState *, int boxesBefore)> acted;
    };
    const QString wrong = QStringLiteral("12G4");
    const QList<Case> cases = {
        {"Write", [](formControllerOutState *page) { return page->btnWrite(); }, {}, true, true,
         [this, wrong](formControllerOutState *page, int boxesBefore) {
             ASSERT_EQ(boxTexts().size(), boxesBefore + 1);
             EXPECT_EQ(boxTexts().last(), GetText(931) + QStringLiteral(": ") + wrong) << "Write names the text";
             EXPECT_TRUE(page->btnWrite()->isEnabled()) << "the edit is still to be sent";
         }},
        {"Read, No to the question", [](formControllerOutState *page) { return page->btnRead(); },
         {platform::MsgResult::No}, true, false,
         [](formControllerOutState *page, int) {
             EXPECT_EQ(page->txtOutValue()->text(), QStringLiteral("12AB34CD")) << "the value read";
         }},
        {"Reset, Cancel to the question about the edit, No to the reset",
         [](formControllerOutState *page) { return page->btnReset(); },
         {platform::MsgResult::Cancel, platform::MsgResult::No}, true, true,
         [this](formControllerOutState *, int boxesBefore) {
             EXPECT_EQ(boxTexts().size(), boxesBefore + 2) << "Reset asks";
         }},
        {"no action", [](formControllerOutState *page) { return page->optSource(6); }, {}, false, true,
         [](formControllerOutState *page, int) {
             EXPECT_TRUE(page->optSource(6)->isChecked());
             EXPECT_FALSE(page->txtOutValue()->isVisible());
             EXPECT_EQ(QApplication::focusWidget(), page->optSource(6));
         }},
        // Checked against the box's state before the click, below.
        {"manual operation allowed", [](formControllerOutState *page) { return page->chkHand(); }, {}, true, true,
         {}},
        {"Select all", [this](formControllerOutState *) { return tree->cmdSelectAll(); }, {}, true, true,
         [this](formControllerOutState *, int) {
             for (int row = 0; row < tree->lstDest()->topLevelItemCount(); ++row)
                 EXPECT_EQ(tree->lstDest()->topLevelItem(row)->checkState(0), Qt::Checked) << "target " << row + 1;
         }},
    };
    // An option or a check box is clicked on its mark, a button in its middle.
    const auto pointOf = [](QAbstractButton *button) {
        const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
        if (!radio && !qobject_cast<QCheckBox *>(button))
            return button->rect().center();
        QStyleOptionButton option;
        option.initFrom(button);
        return button->style()
            ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button)
            .center();
    };
    for (const int language : {0, 1}) {
        startProgram(language);
        firstLightControllerDrivesARawValue();
        // The state drives a raw value on the device, so that Read shows the box.
        ASSERT_NE(rawValueTyped(QStringLiteral("12ab34cd")), nullptr);
        clickWrite();
        const QStringList sent = elements("OutputState", 9, kLightController0);
        for (const Case &c : cases) {
            for (const bool held : {false, true}) {
                SCOPED_TRACE(std::string(language == 0 ? "en, " : "de, ") + c.name
                             + (held ? ", held while the program runs" : ", press and release together"));
                formControllerOutState *page = rawValueTyped(wrong);
                ASSERT_NE(page, nullptr);
                ASSERT_EQ(QApplication::focusWidget(), page->txtOutValue());
                const bool manualBefore = page->chkHand()->isChecked();
                const int boxesBefore = int(boxTexts().size());
                seams.prompts.answers.assign(c.answers.begin(), c.answers.end());
                QAbstractButton *control = c.control(page);
                const QPoint at = pointOf(control);
                if (held) {
                    slowClickAt(control, at);
                } else {
                    ASSERT_TRUE(reachable(control));
                    testsupport::queueClick(control, at);
                    testsupport::deliverQueuedInput();
                }
                expectBoxLeft(page, c.focusBack, c.red);
                EXPECT_EQ(elements("OutputState", 9, kLightController0), sent) << "nothing is sent";
                if (c.acted)
                    c.acted(page, boxesBefore);
                else
                    EXPECT_NE(page->chkHand()->isChecked(), manualBefore) << "the click ticks or clears the box";
            }
        }
    }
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
