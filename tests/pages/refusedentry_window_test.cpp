#include "programwindow.h"

#include "datapoints/spinedit.h"
#include "mainwindow/ftree.h"
#include "pages/pagewindow.h"
#include "pages/statemachine/formcontrollerrechb.h"
#include "pages/statemachine/outputstateelement.h"
#include "pages/statemachine/recheartbeat.h"
#include "pages/switch/formsensortastenfunktion.h"
#include "texts/textservice.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <utility>
#include <vector>

using platform::MsgResult;
using programwindow::ProgramWindowTest;

namespace {

constexpr int kBlindController0 = 19;
constexpr int kBlindActuator0 = 10;
constexpr int kScene0 = 36;
constexpr int kCentralObject = 18;
constexpr int kTextRefusedEntry = 1375;

class RefusedEntryWindow;

// A page with a box that checks its entry: where the page is, the box, a
// second box of the page (none where the page has only one), an entry the
// box refuses and one it takes, whether a refusal keeps the focus in the box
// and swallows clicks elsewhere, and the device value the box edits.
struct CheckedBox
{
    const char *name;
    std::function<QString(const RefusedEntryWindow &)> row;
    std::function<QLineEdit *(QWidget *page)> box;
    std::function<QLineEdit *(QWidget *page)> other;
    QString refused;
    QString taken;
    bool keepsFocus;
    std::function<QString(const RefusedEntryWindow &)> onDevice;
    // The device value after the taken entry is written, from the one
    // before; nullptr where only a change is checked.
    std::function<QString(const QString &before)> written;
    // What the page needs before its box can be reached.
    std::function<void(RefusedEntryWindow &, QWidget *page)> prepare;
};

QLineEdit *boxNamed(QWidget *page, const char *name)
{
    return page ? page->findChild<QLineEdit *>(QLatin1String(name)) : nullptr;
}

QLineEdit *spinEditBox(QWidget *page, const char *name)
{
    auto *edit = page ? page->findChild<mrv::SpinEdit *>(QLatin1String(name)) : nullptr;
    return edit ? edit->textBox() : nullptr;
}

QLineEdit *outputStateBox(QWidget *page, qint16 tag)
{
    const QList<mrv::SpinEdit *> edits = page ? page->findChildren<mrv::SpinEdit *>() : QList<mrv::SpinEdit *>();
    for (mrv::SpinEdit *edit : edits) {
        if (edit->tag() == tag)
            return edit->textBox();
    }
    return nullptr;
}

class RefusedEntryWindow : public ProgramWindowTest
{
public:
    // The first row below the controller whose key starts so.
    QString rowBelow(const QString &prefix, const QString &controller) const
    {
        for (QTreeWidgetItemIterator it(tree->trvObjects()); *it; ++it) {
            const QString key = mrv::ftree::keyOf(*it);
            if (!key.startsWith(prefix))
                continue;
            for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent()) {
                if (mrv::ftree::keyOf(up) == controller)
                    return key;
            }
        }
        return {};
    }
    // The row of output state `state` of the first blind controller's type:
    // the kind's key, the type's and the state's three digits, the
    // controller's instance and index.
    QString outputStateRow(int state) const
    {
        const QString prefix = QStringLiteral("BCoTypeOutput");
        const QString digits = QStringLiteral("%1").arg(state, 3, 10, QChar('0'));
        for (QTreeWidgetItemIterator it(tree->trvObjects()); *it; ++it) {
            const QString key = mrv::ftree::keyOf(*it);
            if (key.startsWith(prefix) && key.size() == prefix.size() + 11 && key.mid(prefix.size() + 3, 3) == digits
                && key.endsWith(QStringLiteral("00000")))
                return key;
        }
        return {};
    }
    QString property(int position, const char *name) const { return propertyOnDevice(position, name); }
    QString holderProperty(const char *holder, const char *name) const
    {
        return QString::fromLatin1(device().propertyOnDevice(QLatin1String(holder), QLatin1String(name)).toHex().toUpper());
    }
    QString variable(int nvIndex) const { return variableOnDevice(nvIndex); }
    void clickControl(QWidget *control) { click(control); }

protected:
    // Keys go where the keyboard sends them, to the control with the focus;
    // a character that needs Shift comes after a Shift press of its own.
    static void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {})
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no control has the focus";
        QTest::sendKeyEvent(QTest::Press, focus, key, text, modifiers);
        if (QWidget *now = QApplication::focusWidget())
            focus = now;
        QTest::sendKeyEvent(QTest::Release, focus, key, text, modifiers);
    }
    static void typeKeys(const QString &text)
    {
        for (const QChar c : text) {
            const bool shift = c.isUpper() || QStringLiteral("_:!?\"%&()*>").contains(c);
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << "no control has the focus";
            if (shift)
                QTest::sendKeyEvent(QTest::Press, focus, Qt::Key_Shift, QString(), Qt::ShiftModifier);
            pressKey(Qt::Key(c.toUpper().unicode()), shift ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
            if (shift)
                QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key_Shift, QString(), {});
        }
    }
    // Clicks into the box and types over its text.
    void typeOver(QLineEdit *box, const QString &text)
    {
        click(box);
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeKeys(text);
    }
    // What a box refused later takes back once the events of the moment run.
    static void settle() { QApplication::processEvents(); }
    static bool shownRed(const QLineEdit *box) { return box->palette().color(QPalette::Base) == QColor(255, 0, 0); }
    static QString focusName()
    {
        const QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("(none)");
    }
    QString refusalNamed() const
    {
        return mrv::GetText(kTextRefusedEntry).section(QStringLiteral("%1"), 1).trimmed();
    }

    static std::vector<CheckedBox> checkedBoxes()
    {
        const auto sceneBox = [](QWidget *page) { return boxNamed(page, "txtScene0"); };
        const auto windBox = [](QWidget *page) { return spinEditBox(page, "SpinEditWind0"); };
        const auto scene0 = [](const RefusedEntryWindow &t) { return t.variable(kScene0); };
        const auto recall5 = [](const QString &) { return QStringLiteral("0005"); };
        return {
            {"blind controller, scene box", [](const RefusedEntryWindow &) { return QStringLiteral("BCoInOut00000"); },
             sceneBox, windBox, QStringLiteral("SC_RECAL 5"), QStringLiteral("SC_RECALL 5"), false, scene0, recall5,
             nullptr},
            {"light controller, scene box", [](const RefusedEntryWindow &) { return QStringLiteral("LCoInOut00000"); },
             sceneBox, windBox, QStringLiteral("SC_RECAL 5"), QStringLiteral("SC_RECALL 5"), false, scene0, recall5,
             nullptr},
            {"receive heartbeat, time-out",
             [](const RefusedEntryWindow &t) { return t.rowBelow(QStringLiteral("BCoTypeRecHB"), QStringLiteral("BCo00000")); },
             [](QWidget *page) { return spinEditBox(page, "SpinEditWind0"); },
             [](QWidget *page) { return spinEditBox(page, "SpinEditWind1"); }, QStringLiteral("0"), QStringLiteral("5"),
             false, [](const RefusedEntryWindow &t) { return t.property(kBlindController0, "RecHeartbeat"); },
             [](const QString &before) { return QStringLiteral("FA") + before.mid(2); }, nullptr},
            {"output state, setting",
             [](const RefusedEntryWindow &t) { return t.outputStateRow(2); },
             [](QWidget *page) { return outputStateBox(page, mrv::OutputTag::Setting); },
             [](QWidget *page) { return outputStateBox(page, mrv::OutputTag::Delay); }, QStringLiteral("101"),
             QStringLiteral("50"), false, [](const RefusedEntryWindow &t) { return t.property(kBlindController0, "OutputState"); },
             nullptr, nullptr},
            {"clock, summer-time begin month", [](const RefusedEntryWindow &) { return QStringLiteral("NodUhrzeit00000"); },
             [](QWidget *page) { return spinEditBox(page, "SpinEditBeginMonth"); },
             [](QWidget *page) { return spinEditBox(page, "SpinEditEndMonth"); }, QStringLiteral("13"),
             QStringLiteral("4"), false, [](const RefusedEntryWindow &t) { return t.property(kCentralObject, "SummerTime"); },
             nullptr,
             [](RefusedEntryWindow &t, QWidget *page) {
                 t.clickControl(page->findChild<QPushButton *>(QStringLiteral("cmdSummerWinter")));
             }},
            {"blind parameters, maximum angle",
             [](const RefusedEntryWindow &) { return QStringLiteral("BAcBehangparameter00000"); },
             [](QWidget *page) { return boxNamed(page, "txtMaxAngle"); },
             [](QWidget *page) { return boxNamed(page, "txtMinAngle"); }, QStringLiteral("1x"), QStringLiteral("50"), true,
             [](const RefusedEntryWindow &t) { return t.property(kBlindActuator0, "SlatAngleSettings"); },
             [](const QString &before) { return QStringLiteral("32") + before.mid(2); }, nullptr},
            {"key function, rotation", [](const RefusedEntryWindow &) { return QStringLiteral("BSeTastenfunktion00000"); },
             [](QWidget *page) { return dynamic_cast<mrv::formSensorTastenfunktion &>(*page).txtRotation(0); },
             [](QWidget *page) { return dynamic_cast<mrv::formSensorTastenfunktion &>(*page).txtSetting(1); }, QStringLiteral("-12,5"), QStringLiteral("-12"),
             true, [](const RefusedEntryWindow &t) { return t.holderProperty("nvoSblndSwitch_1", "KeyCommands"); },
             [](const QString &before) { return before.left(4) + QStringLiteral("FDA8") + before.mid(8); }, nullptr},
            {"send heartbeat", [](const RefusedEntryWindow &) { return QStringLiteral("BSeSndHrtbt00000"); },
             [](QWidget *page) { return boxNamed(page, "txtSteps"); }, nullptr, QStringLiteral("x"), QStringLiteral("12"),
             true, [](const RefusedEntryWindow &t) { return t.holderProperty("nvoSblndSwitch_1", "SendHeartbeat"); },
             nullptr, nullptr},
            {"facade orientation", [](const RefusedEntryWindow &) { return QStringLiteral("BCoEinstellungenFassade00000"); },
             [](QWidget *page) { return boxNamed(page, "txtSteps"); }, nullptr, QStringLiteral("400"), QStringLiteral("45"),
             true, [](const RefusedEntryWindow &t) { return t.property(kBlindController0, "FacadeOrientation"); },
             [](const QString &) { return QStringLiteral("08CA"); }, nullptr},
        };
    }
};

// Every page with a box that checks its entry, driven as a user does: an
// entry refused and left with Tab, then clicks on another box, on the red
// box and on Read, then the box corrected and written. A box that keeps the
// focus keeps it against every other click, and only the red box takes the
// keys; any other box lets the user go anywhere. A click on the red box
// always puts the focus there, and what is typed then goes out.
TEST_F(RefusedEntryWindow, ARefusedEntryHoldsThePageOnlyWhereItsBoxKeepsTheFocus)
{
    bool first = true;
    for (const CheckedBox &c : checkedBoxes()) {
        SCOPED_TRACE(c.name);
        if (!std::exchange(first, false))
            startProgram(0);
        auto *page = dynamic_cast<mrv::PageWindow *>(openPage(c.row(*this)));
        ASSERT_NE(page, nullptr);
        if (c.prepare)
            c.prepare(*this, page);
        QLineEdit *box = c.box(page);
        QLineEdit *other = c.other ? c.other(page) : nullptr;
        ASSERT_NE(box, nullptr);
        const QString before = c.onDevice(*this);
        const QString otherText = other ? other->text() : QString();

        typeOver(box, c.refused);
        pressKey(Qt::Key_Tab);
        settle();
        EXPECT_TRUE(shownRed(box));
        EXPECT_EQ(box->hasFocus(), c.keepsFocus) << focusName().toStdString();

        if (other) {
            click(other);
            settle();
            EXPECT_EQ(QApplication::focusWidget(), c.keepsFocus ? box : other) << focusName().toStdString();
            if (c.keepsFocus) {
                EXPECT_TRUE(statusText().contains(refusalNamed())) << statusText().toStdString();
            }
        }
        click(box);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), box) << "a click on the red box puts the focus there, not in "
                                                    << focusName().toStdString();

        seams.prompts.boxes.clear();
        answer({MsgResult::No});
        click(page->btnRead());
        settle();
        if (c.keepsFocus) {
            EXPECT_TRUE(boxTexts().isEmpty()) << "the click on Read does not take effect";
            EXPECT_EQ(box->text(), c.refused);
            EXPECT_TRUE(box->hasFocus()) << focusName().toStdString();
        } else {
            EXPECT_EQ(boxTexts().size(), 1) << "Read asks about the unsent change";
            EXPECT_FALSE(shownRed(box)) << "and reads over it: " << box->text().toStdString();
        }
        EXPECT_EQ(c.onDevice(*this), before) << "nothing went out";

        // The correction goes where the user clicked, and out with Write.
        typeOver(box, c.taken);
        EXPECT_EQ(box->text(), c.taken);
        if (other) {
            EXPECT_EQ(other->text(), otherText) << "no key landed in the other box";
        }
        click(page->btnWrite());
        settle();
        EXPECT_FALSE(shownRed(box)) << box->text().toStdString();
        if (c.written) {
            EXPECT_EQ(c.onDevice(*this), c.written(before));
        } else {
            EXPECT_NE(c.onDevice(*this), before) << "the taken entry went out";
        }
        EXPECT_FALSE(statusText().contains(refusalNamed())) << statusText().toStdString();
    }
}

// After a read that failed, the receive-heartbeat page cannot send an edit
// until it is read: the bytes read are what the other fields go back as.
// Yes at Read's question about the edit tries the write, and the read goes
// on even though the write is refused; asking again would go round forever.
TEST_F(RefusedEntryWindow, YesAtReadsQuestionReadsWhenOnlyAReadLetsTheEditGo)
{
    device().setUnreachable(true);
    auto *page = dynamic_cast<mrv::formControllerRecHb *>(
        openPage(rowBelow(QStringLiteral("BCoTypeRecHB"), QStringLiteral("BCo00000"))));
    ASSERT_NE(page, nullptr);
    device().setUnreachable(false);
    const QString before = property(kBlindController0, "RecHeartbeat");
    const std::optional<mrv::RecHeartbeatShown> first = mrv::DecodeRecHeartbeat(before.left(4));
    ASSERT_TRUE(first.has_value());

    key(page->nextState(0), Qt::Key_Down);
    click(page->btnWrite());
    EXPECT_EQ(property(kBlindController0, "RecHeartbeat"), before) << "nothing was read to send with the edit";

    seams.prompts.boxes.clear();
    answer({MsgResult::Yes});
    click(page->btnRead());
    EXPECT_EQ(boxTexts().size(), 1) << boxTexts().join('|').toStdString();
    EXPECT_EQ(property(kBlindController0, "RecHeartbeat"), before);
    EXPECT_EQ(page->timeout(0)->GetTextValue(), first->timeoutText) << "the page is read";
    EXPECT_FALSE(page->btnWrite()->isEnabled());

    click(page->btnRead());
    EXPECT_EQ(boxTexts().size(), 1) << "nothing is left to ask about";
}

} // namespace
