/*
 * Tests SpinEdit, a control made of a label, a line edit and an up-down, driven the way the pages
 * drive it, with PageConversions as the client that turns positions into texts and back for each
 * tag. The fixture fills the shared text table with 1000 empty entries plus the invalid text and
 * makes the C locale the default. It then sets the control up in the pages' order. Each test sends
 * real keystrokes, button clicks or synthetic focus-out events and checks the position, the shown
 * text, the red-on-white refusal colours and the SpinChanged and TextChanged signals. Later tests
 * check the twips-based layout, and the last one checks a bare UpDown placed in ordinary Qt
 * layouts.
 */
#include "datapoints/iconvert.h"
#include "datapoints/spinedit.h"
#include "datapoints/twips.h"
#include "datapoints/updown.h"
#include "texts/textservice.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <stdexcept>

using namespace mrv;

namespace {

// The text the tests expect at the invalid position; SetUp stores it in entry 992 of the text
// table.
const QString kInvalid = "Invalid";

// Conversions such as the pages make, one per tag.
enum Tag : qint16 {
    kPlain = 1,   // the position as a number
    kHalf = 2,    // half steps: position 7 reads "3.5"
    kTenths = 3,  // tenths with one decimal place: position 70 reads "7.0"
    kWords = 80,  // SNVT_setting function names
    kFailing = 99 // a client whose conversions fail
};

// A function name's index in this list is its code: SET_OFF is 0 and SET_STATE is 5.
const QStringList kFunctions{"SET_OFF", "SET_ON", "SET_DOWN", "SET_UP", "SET_STOP", "SET_STATE"};

// A client whose answers depend only on the tag. It records the last tag it was asked with and
// counts Return presses, so tests can see what the control passed on.
class PageConversions : public IConvert
{
public:
    // kWords falls back to the plain number outside the list, so position -1 reads "-1" rather
    // than a name.
    QString SpinValueToText(qint32 value, qint16 tag) override
    {
        lastTag = tag;
        switch (tag) {
        case kHalf:
            return QString::number(value / 2.0);
        case kTenths:
            return QString::number(value / 10.0, 'f', 1);
        case kWords:
            return value >= 0 && value < kFunctions.size() ? kFunctions[value] : QString::number(value);
        case kFailing:
            // Thrown on purpose to show that the control keeps a client's exceptions to itself.
            throw std::runtime_error("conversion failed");
        default:
            return QString::number(value);
        }
    }

    // Returns -1 for the invalid text and -2 for any text it cannot read, including unknown
    // function names. Example: "3.5" with kHalf gives qRound(3.5 × 2) = 7, and "7" with kTenths
    // gives 70.
    qint32 TextToSpinValue(const QString &text, qint16 tag) override
    {
        lastTag = tag;
        if (tag == kFailing)
            throw std::runtime_error("conversion failed");
        if (text == kInvalid)
            return -1;
        if (tag == kWords)
            return kFunctions.contains(text) ? qint32(kFunctions.indexOf(text)) : -2;
        bool ok = false;
        // The C locale is used, so only "." separates decimals here, whatever the default locale
        // is.
        const double number = QLocale::c().toDouble(text, &ok);
        if (!ok)
            return -2;
        const double scale = tag == kHalf ? 2 : tag == kTenths ? 10 : 1;
        return qRound(number * scale);
    }

    // The counter rises before the throw, so a failing write still counts as one press.
    void ReturnPressed() override
    {
        ++returns;
        if (failReturn)
            throw std::runtime_error("write failed");
    }

    // Updated by both conversions, so it holds the tag of whichever was called last.
    qint16 lastTag = 0;
    int returns = 0;
    bool failReturn = false;
};

// Declaration order matters: client is built before spin and destroyed after it, and the spies are
// built once spin exists.
class SpinEditTest : public ::testing::Test
{
protected:
    // Saves the real text table for TearDown. The shared table is replaced so that only entry 992
    // holds text.
    void SetUp() override
    {
        m_savedTexts = textService().gTexts;
        textService().gTexts = QStringList(1000);
        textService().gTexts[992] = kInvalid;
        // Makes number texts use "." as the decimal separator, matching PageConversions.
        QLocale::setDefault(QLocale::c());
        spin.show();
    }

    void TearDown() override { textService().gTexts = m_savedTexts; }

    // The set-up order of the pages: range, invalid position, width, length,
    // label, "0", layout, client, tag.
    void setUpLikePage(qint32 min, qint32 max, qint16 tag, qint32 invalid = -1)
    {
        // SetInvalid comes after SetSpinRange because it widens the up-down range that
        // SetSpinRange just set.
        spin.SetSpinRange(min, max);
        spin.SetInvalid(invalid);
        spin.SetEditWidth(1320);
        spin.SetMaxTextLen(11);
        spin.SetLabel("&Value");
        spin.SetText("0");
        spin.AlignLabel(0, 1445);
        spin.SetClientReference(&client);
        spin.setTag(tag);
    }

    // Clears both spies so that only signals from the step under test are counted.
    void resetEvents()
    {
        spinChanged.clear();
        textChanged.clear();
    }

    void type(const QString &keys) { QTest::keyClicks(spin.textBox(), keys); }
    void key(Qt::Key pressed) { QTest::keyClick(spin.textBox(), pressed); }
    // Empties the edit through real key events, so the control reacts as it would to a user.
    void clearEdit()
    {
        spin.textBox()->selectAll();
        key(Qt::Key_Backspace);
    }
    void click(QToolButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The reason is passed on the event: ActiveWindowFocusReason counts as switching windows,
    // while the default tab reason counts as moving to another control.
    void leaveEdit(Qt::FocusReason reason = Qt::TabFocusReason)
    {
        QFocusEvent focusOut(QEvent::FocusOut, reason);
        QApplication::sendEvent(spin.textBox(), &focusOut);
    }

    // Red background with white text is how the control marks an entry it does not accept.
    bool showsInvalidColours() const
    {
        const QPalette palette = spin.textBox()->palette();
        return palette.color(QPalette::Base) == QColor(255, 0, 0)
            && palette.color(QPalette::Text) == QColor(255, 255, 255);
    }

    PageConversions client; // outlives the control that refers to it
    SpinEdit spin;
    QSignalSpy spinChanged{&spin, &SpinEdit::SpinChanged};
    QSignalSpy textChanged{&spin, &SpinEdit::TextChanged};

private:
    QStringList m_savedTexts;
};

// Before an invalid position is set, the range alone governs: Down from position 1 stops at 0 and
// shows the bare number "0". After SetInvalid(-1), the up-down reaches -1, which shows kInvalid,
// and position 0 now shows the client's text "SET_OFF".
TEST_F(SpinEditTest, RangeAloneShowsTheLowestPositionAsItsNumberUntilAnInvalidPositionIsSet)
{
    spin.SetClientReference(&client);
    spin.setTag(kWords);
    spin.SetSpinRange(0, 5);
    spin.SetMaxTextLen(11);
    spin.SetText("SET_ON");
    ASSERT_EQ(spin.GetSpinValue(), 1);

    key(Qt::Key_Down);
    EXPECT_EQ(spin.GetSpinValue(), 0);
    EXPECT_EQ(spin.GetTextValue(), "0");

    spin.SetInvalid(-1);
    EXPECT_EQ(spin.upDown()->minimum(), -1);
    EXPECT_EQ(spin.upDown()->maximum(), 5);
    key(Qt::Key_Down);
    EXPECT_EQ(spin.GetSpinValue(), -1);
    EXPECT_EQ(spin.GetTextValue(), kInvalid);
    key(Qt::Key_Up);
    EXPECT_EQ(spin.GetSpinValue(), 0);
    EXPECT_EQ(spin.GetTextValue(), "SET_OFF");
}

// The up-down range is extended to the invalid position only when that position falls outside the
// range. Example: range 0..200 with invalid -1 gives -1..200, but invalid 50 leaves 0..200.
TEST_F(SpinEditTest, InvalidPositionWidensTheUpDownRangeOnlyWhereItLiesOutside)
{
    struct Case
    {
        const char *name;
        qint32 min, max, invalid, upDownMin, upDownMax;
    };
    const Case cases[] = {
        {"below the range", 0, 200, -1, -1, 200},
        {"above the range", -17999, 18000, 18001, -17999, 18001},
        {"inside the range", 0, 200, 50, 0, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh control for each case, so no earlier range carries over.
        SpinEdit control;
        control.SetSpinRange(c.min, c.max);
        control.SetInvalid(c.invalid);
        EXPECT_EQ(control.upDown()->minimum(), c.upDownMin);
        EXPECT_EQ(control.upDown()->maximum(), c.upDownMax);
    }
}

// The position follows every keystroke; the text stays as typed until the
// entry is committed, and then shows the client's form of it.
TEST_F(SpinEditTest, TypedValueMovesThePositionAndIsShownInTheClientsFormOnceCommitted)
{
    // Each way of committing an entry must have the same effect, so every case repeats the same
    // steps on the one control.
    struct Case
    {
        const char *name;
        std::function<void()> commit;
    };
    const std::vector<Case> cases = {
        {"Return", [this] { key(Qt::Key_Return); }},
        {"leaving the edit", [this] { leaveEdit(); }},
        {"the page's commit", [this] { spin.commitEntry(); }},
    };
    for (const Case &c : cases) {
        setUpLikePage(0, 1000, kTenths);
        QList<std::pair<qint32, QString>> seenByHandler;
        // Records the position and text at the moment SpinChanged fires, which shows that both are
        // already updated when a handler reads them.
        const QMetaObject::Connection seen = QObject::connect(&spin, &SpinEdit::SpinChanged, &spin, [&] {
            seenByHandler.append({spin.GetSpinValue(), spin.GetTextValue()});
        });
        clearEdit();
        // Signals raised while emptying the edit are cleared so that only the typed "7" is
        // counted.
        resetEvents();

        // With kTenths, "7" converts to position 70, but the edit keeps showing "7".
        type("7");
        EXPECT_EQ(spin.GetSpinValue(), 70) << c.name;
        EXPECT_EQ(spin.GetTextValue(), "7") << c.name << ": a keystroke never rewrites the text";
        EXPECT_FALSE(showsInvalidColours()) << c.name;
        EXPECT_EQ(spinChanged.count(), 1) << c.name;
        EXPECT_EQ(textChanged.count(), 1) << c.name;
        EXPECT_EQ(seenByHandler, (QList<std::pair<qint32, QString>>{{70, "7"}})) << c.name;

        c.commit();
        // Committing rewrites the text as the client's form of 70, which is "7.0" with one decimal
        // place.
        EXPECT_EQ(spin.GetTextValue(), "7.0") << c.name;
        EXPECT_EQ(spin.GetSpinValue(), 70) << c.name;
        EXPECT_FALSE(spin.holdsRefusedEntry()) << c.name;
        // Needed because the handler captures seenByHandler, a local that ends with this
        // iteration.
        QObject::disconnect(seen);
    }

    // A text the page puts in meaning the present position stays as written.
    resetEvents();
    // "7" converts to 70, the current position, so only TextChanged fires.
    spin.SetText("7");
    EXPECT_EQ(spin.GetTextValue(), "7");
    EXPECT_EQ(spin.GetSpinValue(), 70);
    EXPECT_EQ(spinChanged.count(), 0);
    EXPECT_EQ(textChanged.count(), 1);
}

// An entry committed that gives no position stays as typed, red, and counts
// as refused; so does an emptied edit, before and after Return.
TEST_F(SpinEditTest, CommittedEntryWithoutAPositionIsRefusedAndKept)
{
    // position is where the position was left before the refused entry. "300" stops at 30 from its
    // first two keystrokes, "5." stops at 5, and the emptied edit keeps the 50 set earlier.
    struct Case
    {
        const char *name;
        QString typed;
        QString kept;
        qint32 position; // where the last usable keystroke left it
    };
    for (const Case &c : {Case{"beyond the range", "300", "300", 30}, Case{"a separator at the end", "5.", "5.", 5},
                          Case{"emptied", "", "", 50}}) {
        setUpLikePage(0, 200, kPlain);
        spin.SetText("50");
        clearEdit();
        type(c.typed);
        key(Qt::Key_Return);
        EXPECT_EQ(spin.GetTextValue(), c.kept) << c.name;
        EXPECT_EQ(spin.GetSpinValue(), c.position) << c.name;
        EXPECT_TRUE(showsInvalidColours()) << c.name;
        EXPECT_TRUE(spin.holdsRefusedEntry()) << c.name;
    }
}

// Return and Enter each reach the client. Once the client reference is null, a further Return
// changes nothing.
TEST_F(SpinEditTest, ReturnReachesTheClientOnlyWhenOneIsAttached)
{
    setUpLikePage(0, 200, kPlain);
    type("5");
    key(Qt::Key_Return);
    key(Qt::Key_Enter);
    EXPECT_EQ(client.returns, 2);

    spin.SetClientReference(nullptr);
    key(Qt::Key_Return);
    EXPECT_EQ(client.returns, 2);
}

// The range 0..200 with invalid position -1 makes the up-down span -1..200, with -1 as the bottom.
// Arrow keys wrap from 200 to -1 and back whatever SetWrap says; the buttons wrap only after
// SetWrap(true) and otherwise stay put without raising SpinChanged.
TEST_F(SpinEditTest, ArrowKeysAlwaysWrapWhileButtonsWrapOnlyWhenAskedTo)
{
    enum Action { KeyUp, KeyDown, ButtonUp, ButtonDown };
    struct Case
    {
        const char *name;
        bool wrap;
        Action action;
        QString start;
        qint32 position;
        QString shown;
        bool raisesSpinChanged;
    };
    const Case cases[] = {
        {"key up at the top goes to the invalid bottom", false, KeyUp, "200", -1, kInvalid, true},
        {"key down at the invalid bottom goes to the top", false, KeyDown, kInvalid, 200, "200", true},
        {"key down from the lowest valid value shows invalid", false, KeyDown, "0", -1, kInvalid, true},
        {"key up inside the range steps", false, KeyUp, "10", 11, "11", true},
        {"button up at the top stays without wrap", false, ButtonUp, "200", 200, "200", false},
        {"button down at the bottom stays without wrap", false, ButtonDown, kInvalid, -1, kInvalid, false},
        {"button up at the top wraps with wrap", true, ButtonUp, "200", -1, kInvalid, true},
        {"button down at the bottom wraps with wrap", true, ButtonDown, kInvalid, 200, "200", true},
        {"button down inside the range steps", true, ButtonDown, "10", 9, "9", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setUpLikePage(0, 200, kPlain);
        spin.SetWrap(c.wrap);
        // Starting from kInvalid puts the position at -1.
        spin.SetText(c.start);
        resetEvents();

        switch (c.action) {
        case KeyUp:
            key(Qt::Key_Up);
            break;
        case KeyDown:
            key(Qt::Key_Down);
            break;
        case ButtonUp:
            click(spin.upDown()->upButton());
            break;
        case ButtonDown:
            click(spin.upDown()->downButton());
            break;
        }

        EXPECT_EQ(spin.GetSpinValue(), c.position);
        EXPECT_EQ(spin.GetTextValue(), c.shown);
        // Only whether SpinChanged fired is compared, not how many times.
        EXPECT_EQ(spinChanged.count() > 0, c.raisesSpinChanged);
    }
}

// Nothing is set except a range and a client: no invalid position and no tag.
TEST_F(SpinEditTest, ArrowKeyRaisesSpinChangedEvenWhenThePositionCannotMove)
{
    // The range 0 to 0 that a page gives an edit it fills later.
    spin.SetSpinRange(0, 0);
    spin.SetClientReference(&client);
    resetEvents();
    key(Qt::Key_Up);
    EXPECT_EQ(spin.GetSpinValue(), 0);
    EXPECT_GE(spinChanged.count(), 1);
}

// Each letter is typed in turn, and only the complete word matches the invalid text. That word
// moves the position to -1 and shows normal colours.
TEST_F(SpinEditTest, TypingTheInvalidTextExactlyMovesToTheInvalidPosition)
{
    setUpLikePage(0, 200, kPlain);
    spin.SetText("50");
    clearEdit();
    resetEvents();

    type(kInvalid);

    EXPECT_EQ(spin.GetSpinValue(), -1);
    EXPECT_EQ(spin.GetTextValue(), kInvalid);
    EXPECT_FALSE(showsInvalidColours());
    EXPECT_GE(textChanged.count(), 1);
}

TEST_F(SpinEditTest, EntryOutsideTheRangeStaysRedUntilAButtonShowsTheInvalidText)
{
    setUpLikePage(0, 200, kPlain);
    clearEdit();
    type("30");
    ASSERT_EQ(spin.GetSpinValue(), 30);
    resetEvents();

    // The edit then reads "300", which is outside 0..200. The text changes, but the position stays
    // at 30 and SpinChanged does not fire.
    type("0");

    EXPECT_EQ(spin.GetTextValue(), "300");
    EXPECT_EQ(spin.GetSpinValue(), 30);
    EXPECT_TRUE(showsInvalidColours());
    EXPECT_EQ(textChanged.count(), 1);
    EXPECT_EQ(spinChanged.count(), 0);

    // The button clears the refused entry: it shows kInvalid at position -1 and restores normal
    // colours.
    click(spin.upDown()->upButton());

    EXPECT_EQ(spin.GetTextValue(), kInvalid);
    EXPECT_EQ(spin.GetSpinValue(), -1);
    EXPECT_FALSE(showsInvalidColours());
    EXPECT_GE(spinChanged.count(), 1);
}

TEST_F(SpinEditTest, TextTheClientRefusesKeepsThePositionAndShowsRed)
{
    setUpLikePage(0, 5, kWords);
    spin.SetText("SET_UP");
    ASSERT_EQ(spin.GetSpinValue(), 3);
    resetEvents();

    // The client answers -2 for an unknown name, so the position stays at 3 (SET_UP) and the text
    // is kept but shown red.
    spin.SetText("SET_FOO");

    EXPECT_EQ(spin.GetSpinValue(), 3);
    EXPECT_EQ(spin.GetTextValue(), "SET_FOO");
    EXPECT_TRUE(showsInvalidColours());
    EXPECT_EQ(spinChanged.count(), 0);

    spin.SetText("SET_STOP");
    EXPECT_EQ(spin.GetSpinValue(), 4);
    EXPECT_FALSE(showsInvalidColours());
}

TEST_F(SpinEditTest, WithoutHasInvalidTheInvalidPositionShowsTheClientsText)
{
    setUpLikePage(0, 5, kWords);
    // Without HasInvalid, position -1 is shown through the client. For kWords that is the plain
    // number "-1".
    spin.HasInvalid(false);
    spin.SetText("SET_OFF");

    key(Qt::Key_Down);

    EXPECT_EQ(spin.GetSpinValue(), -1);
    EXPECT_EQ(spin.GetTextValue(), "-1");
}

// With kHalf, "5" is position 10. "5." gives no position and turns red; the next digit makes
// "5.5", which is position 11.
TEST_F(SpinEditTest, NumberEndingInASeparatorWaitsForTheNextDigit)
{
    setUpLikePage(0, 200, kHalf);
    spin.SetText("5");
    ASSERT_EQ(spin.GetSpinValue(), 10);

    type(".");
    EXPECT_EQ(spin.GetTextValue(), "5.");
    EXPECT_EQ(spin.GetSpinValue(), 10);
    EXPECT_TRUE(showsInvalidColours());

    type("5");
    EXPECT_EQ(spin.GetTextValue(), "5.5");
    EXPECT_EQ(spin.GetSpinValue(), 11);
    EXPECT_FALSE(showsInvalidColours());
}

// Typing 9 at the start of "123" makes "9123", which is cut back to "912" with the caret at the
// end. 912 is outside 0..200, so the position stays at 123 and the text turns red.
TEST_F(SpinEditTest, CharacterBeyondTheMaximumLengthCutsTheLastOneAndPutsTheCaretAtTheEnd)
{
    // Without a client the range alone sets the length: "200" has three.
    spin.SetSpinRange(0, 200);
    type("123");
    ASSERT_EQ(spin.GetSpinValue(), 123);

    spin.textBox()->home(false);
    type("9");

    EXPECT_EQ(spin.GetTextValue(), "912");
    EXPECT_EQ(spin.textBox()->cursorPosition(), 3);
    EXPECT_EQ(spin.GetSpinValue(), 123);
    EXPECT_TRUE(showsInvalidColours());
}

// Although "-17999" needs six characters, the length is the 2 given by SetMaxTextLen, so "123" is
// cut to "12".
TEST_F(SpinEditTest, MaximumLengthIsExactlyWhatThePageSets)
{
    spin.SetSpinRange(-17999, 18000);
    spin.SetInvalid(18001);
    spin.SetMaxTextLen(2);
    spin.SetText("12");
    ASSERT_EQ(spin.GetTextValue(), "12");
    spin.SetText("123");
    EXPECT_EQ(spin.GetTextValue(), "12");
}

TEST_F(SpinEditTest, EmptiedEditRaisesNothingAndGetsTheLastTextBackWhenLeft)
{
    setUpLikePage(0, 200, kPlain);
    spin.SetText("50");
    resetEvents();

    // Emptying the edit raises no signal and leaves the position at 50.
    clearEdit();
    EXPECT_EQ(spin.GetTextValue(), "");
    EXPECT_EQ(spin.GetSpinValue(), 50);
    EXPECT_EQ(spinChanged.count(), 0);
    EXPECT_EQ(textChanged.count(), 0);

    // Switching to another window is no move to another control.
    leaveEdit(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(spin.GetTextValue(), "");

    EXPECT_TRUE(spin.holdsRefusedEntry()) << "an empty edit is the user's";

    // With its last text back it holds nothing of the user's, red as it is;
    // the next value put in shows in the normal colours.
    leaveEdit();
    // Moving to another control puts the last text back, but it stays red until the next SetText.
    EXPECT_EQ(spin.GetTextValue(), "50");
    EXPECT_TRUE(showsInvalidColours());
    EXPECT_FALSE(spin.holdsRefusedEntry());
    spin.SetText("60");
    EXPECT_EQ(spin.GetTextValue(), "60");
    EXPECT_FALSE(showsInvalidColours());
}

// Moving the up-down replaces the emptied edit with the new position's text: 50 steps to 51.
TEST_F(SpinEditTest, ButtonAfterAnEmptiedEditShowsTheNextPositionNotTheInvalidText)
{
    // The emptied edit is still being typed in, so its text is not tested
    // against the range when the position moves.
    setUpLikePage(0, 200, kPlain);
    spin.SetText("50");
    clearEdit();

    click(spin.upDown()->upButton());

    EXPECT_EQ(spin.GetSpinValue(), 51);
    EXPECT_EQ(spin.GetTextValue(), "51");
    EXPECT_FALSE(showsInvalidColours());
}

// -3 lies inside the up-down's span of -5..200 but is neither in the range nor the invalid
// position itself, so the position moves there and the text shows red.
TEST_F(SpinEditTest, ValueBetweenADistantInvalidPositionAndTheRangeMovesButShowsRed)
{
    // The up-down reaches from the invalid position to the range; only the
    // range and the invalid position itself count as valid.
    setUpLikePage(0, 200, kPlain, -5);

    spin.SetText("-3");

    EXPECT_EQ(spin.GetSpinValue(), -3);
    EXPECT_EQ(spin.GetTextValue(), "-3");
    EXPECT_TRUE(showsInvalidColours());
}

// The tag is read from the "Tag" property each time the client is asked; a property that is not a
// number is passed on as -1.
TEST_F(SpinEditTest, ClientIsAskedWithTheControlsTag)
{
    setUpLikePage(0, 200, kPlain);
    spin.setTag(81);
    spin.SetText("4");
    EXPECT_EQ(client.lastTag, 81);

    spin.setProperty("Tag", "not a number");
    spin.SetText("5");
    EXPECT_EQ(client.lastTag, -1);
}

// Every conversion with kFailing throws. The expectations are that the typed "1" leaves position
// 50, the arrow still steps to 51 with text "51", and Return reaches the client once even though
// the client throws.
TEST_F(SpinEditTest, FailingClientNeitherMovesThePositionNorEscapes)
{
    setUpLikePage(0, 200, kPlain);
    spin.SetText("50");
    spin.setTag(kFailing);
    client.failReturn = true;

    EXPECT_NO_THROW({
        type("1");
        key(Qt::Key_Up);
        key(Qt::Key_Return);
    });
    EXPECT_EQ(spin.GetSpinValue(), 51);
    EXPECT_EQ(spin.GetTextValue(), "51");
    EXPECT_EQ(client.returns, 1);
}

// Beside the edit, the label takes 1445 twips, the edit 1320 and the up-down kUpDownWidth, and the
// control ends exactly at the up-down's right edge. With alignment 1, the label sits above at 2200
// twips wide and the edit starts kLabelHeight lower. The later AlignLabel(5, 1000) changes only
// the label's width, not the control's size.
TEST_F(SpinEditTest, LayoutPlacesLabelEditAndUpDownInTwips)
{
    spin.SetEditWidth(1320);
    spin.AlignLabel(0, 1445);
    EXPECT_EQ(spin.size(), QSize(twipsToPixels(1445 + 1320 + SpinEdit::kUpDownWidth),
                                 twipsToPixels(SpinEdit::kDesignEditHeight)));
    EXPECT_EQ(spin.textBox()->x(), twipsToPixels(1445));
    EXPECT_EQ(spin.upDown()->x(), twipsToPixels(1445 + 1320));
    EXPECT_EQ(spin.upDown()->geometry().right() + 1, spin.width());

    spin.AlignLabel(1);
    EXPECT_EQ(spin.label()->width(), twipsToPixels(2200));
    EXPECT_EQ(spin.textBox()->pos(), QPoint(0, twipsToPixels(SpinEdit::kLabelHeight)));
    EXPECT_EQ(spin.size(), QSize(twipsToPixels(2200),
                                 twipsToPixels(SpinEdit::kDesignEditHeight + SpinEdit::kLabelHeight)));

    const QSize before = spin.size();
    spin.AlignLabel(5, 1000);
    EXPECT_EQ(spin.label()->width(), twipsToPixels(1000));
    EXPECT_EQ(spin.size(), before);
}

// A caption longer than the width the page gave it is never cut: the label
// grows, beside the edit or above it, and the control with it.
TEST_F(SpinEditTest, ACaptionWiderThanItsLabelWidensTheLabel)
{
    const QString longCaption = QStringLiteral("Reversal correction Up/Downwards (s)");
    // Runs the check for both label alignments: beside the edit (0) and above it (1).
    for (const qint16 alignment : {qint16(0), qint16(1)}) {
        SCOPED_TRACE(alignment);
        spin.SetLabel(QStringLiteral("x"));
        spin.SetEditWidth(1320);
        spin.AlignLabel(alignment, 600);
        EXPECT_EQ(spin.label()->width(), twipsToPixels(600));

        spin.SetLabel(longCaption);
        // The label reaches at least the width its caption needs, so nothing is cut, and the
        // control widens with it.
        EXPECT_GE(spin.label()->width(), spin.label()->sizeHint().width());
        EXPECT_LE(spin.label()->geometry().right(), spin.width());
        EXPECT_GE(spin.width(), spin.label()->width());
        if (alignment == 0) {
            EXPECT_GE(spin.textBox()->x(), spin.label()->geometry().right());
        }
        EXPECT_EQ(spin.upDown()->geometry().left(), spin.textBox()->geometry().right() + 1);
    }
}

// After the host resizes the control, the edit fills the space next to the up-down, and the
// up-down stays flush against it at the same height.
TEST_F(SpinEditTest, HostResizeGivesTheEditTheRoomBesideTheUpDown)
{
    spin.AlignLabel(1, 1000);
    spin.resize(twipsToPixels(3000), twipsToPixels(900));
    // The host's pixels go back to twips and again to pixels: a pixel either way.
    EXPECT_NEAR(spin.textBox()->width(), twipsToPixels(2400), 1);
    EXPECT_NEAR(spin.textBox()->height(), twipsToPixels(600), 1);
    EXPECT_EQ(spin.upDown()->x(), spin.textBox()->geometry().right() + 1);
    EXPECT_EQ(spin.upDown()->height(), spin.textBox()->height());

    // A layout that squeezes only the height leaves the edit's width alone.
    const int editWidth = spin.textBox()->width();
    // A smaller height alone leaves the edit's width exactly as it was.
    spin.resize(spin.width(), spin.height() - twipsToPixels(150));
    EXPECT_EQ(spin.textBox()->width(), editWidth);
}

// However narrow the page made the edit, the invalid-value text fits in it.
TEST_F(SpinEditTest, TheEditHoldsTheInvalidTextWhateverWidthThePageGaveIt)
{
    // A longer invalid text than the 3 characters and 300 twips the page allows for.
    textService().gTexts[992] = QStringLiteral("Ungültig");
    spin.SetMaxTextLen(3);
    spin.SetSpinRange(1, 255);
    spin.SetInvalid(256);
    spin.SetEditWidth(300);
    spin.SetLabel(QStringLiteral("Wind"));
    spin.AlignLabel(0, 600);
    spin.SetText(QStringLiteral("Ungültig"));
    const QLineEdit *box = spin.textBox();
    // The 4 pixels allow for the edit's own margins around the text.
    EXPECT_GT(box->width(), box->fontMetrics().horizontalAdvance(box->text()) + 4);
    EXPECT_EQ(spin.upDown()->x(), box->geometry().right() + 1);
    EXPECT_EQ(spin.width(), spin.upDown()->geometry().right() + 1);
}

} // namespace

namespace {

// An up-down beside the edit it serves, in the layouts the pages use, in a
// window narrower than the row would like: the edit gives way, the up-down
// keeps its width, and a click on its arrows moves it.
TEST(UpDownInALayout, KeepsItsWidthBesideAStretchingEditAndTakesClicks)
{
    enum class Kind { Row, Grid };
    for (const Kind kind : {Kind::Row, Kind::Grid}) {
        SCOPED_TRACE(kind == Kind::Row ? "row" : "grid");
        QWidget window;
        auto *label = new QLabel(QStringLiteral("Output state"));
        auto *edit = new QLineEdit;
        auto *upDown = new UpDown;
        upDown->setRange(0, 24);
        if (kind == Kind::Row) {
            auto *row = new QHBoxLayout(&window);
            row->addWidget(label);
            row->addWidget(edit, 1);
            row->addWidget(upDown);
        } else {
            auto *grid = new QGridLayout(&window);
            grid->addWidget(label, 0, 0);
            grid->addWidget(edit, 0, 1);
            grid->addWidget(upDown, 0, 2);
        }
        window.resize(120, 40);
        window.show();
        window.layout()->activate();

        EXPECT_GE(upDown->width(), twipsToPixels(UpDown::kDesignWidth));
        EXPECT_GE(upDown->height(), 2 * upDown->upButton()->height() - 1);
        EXPECT_GT(upDown->upButton()->height(), 5);
        EXPECT_TRUE(window.rect().contains(upDown->geometry()));

        QTest::mouseClick(upDown->upButton(), Qt::LeftButton);
        QTest::mouseClick(upDown->upButton(), Qt::LeftButton);
        EXPECT_EQ(upDown->value(), 2);
        QTest::mouseClick(upDown->downButton(), Qt::LeftButton);
        EXPECT_EQ(upDown->value(), 1);
    }
}

} // namespace
