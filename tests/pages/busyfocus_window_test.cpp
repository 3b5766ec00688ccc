// After a busy spell (the page opened from its tree row, Read by its button
// or its access key, Write by its button or Return, Read with its question
// answered, Reset, a drive button held and let go, the state request of a
// controller page) the keyboard focus is where it was when the spell began,
// or on the page's first control where that control can no longer take it,
// and the next keys go on from there: on every page of the demo device, in
// English and in German.
#include "pagerows.h"
#include "programwindow.h"

#include "pages/actuator/formactrinout.h"
#include "pages/controller/formcontrollerinout.h"
#include "pages/pagewindow.h"
#include "pages/statemachine/formconfigload.h"
#include "texts/textservice.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using programwindow::ProgramWindowTest;
using programwindow::describe;

namespace {

using programwindow::pageRows;
using programwindow::sliceOf;
using programwindow::slices;

// How the busy spell is started, and from which control.
enum class Spell {
    ReadClicked,
    ReadByAccessKey,
    WriteClicked,
    WriteByReturn,
    ReadAnsweredYes,
    ReadAnsweredNo,
    ResetAnsweredYes
};

const char *spellName(Spell spell)
{
    switch (spell) {
    case Spell::ReadClicked: return "Read clicked";
    case Spell::ReadByAccessKey: return "Read by its access key from a box";
    case Spell::WriteClicked: return "Write clicked after an edit";
    case Spell::WriteByReturn: return "Return in an edited box";
    case Spell::ReadAnsweredYes: return "Read clicked after an edit, Yes to the question";
    case Spell::ReadAnsweredNo: return "Read clicked after an edit, No to the question";
    case Spell::ResetAnsweredYes: return "Reset clicked, Yes to the question";
    }
    return "";
}

bool needsEdit(Spell spell)
{
    return spell != Spell::ReadClicked && spell != Spell::ReadByAccessKey && spell != Spell::ResetAnsweredYes;
}


// The boxes a user types a value into: shown, enabled, not read-only and
// holding a value (not the invalid text); the line edits inside date fields
// and lists have rules of their own.
QList<QLineEdit *> valueBoxes(const QWidget *page)
{
    QList<QLineEdit *> boxes;
    for (QLineEdit *box : page->findChildren<QLineEdit *>()) {
        const QWidget *parent = box->parentWidget();
        if (!box->isVisible() || !box->isEnabled() || box->isReadOnly() || box->focusPolicy() == Qt::NoFocus
            || qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent)
            || box->text().isEmpty() || box->text() == mrv::GetText(992))
            continue;
        boxes.append(box);
    }
    return boxes;
}

class BusyFocusWindow : public ProgramWindowTest
{
protected:
    // The program is back in its event loop: what it posted to itself runs.
    static void settle() { QApplication::processEvents(); }

};

class FocusAfterBusy : public BusyFocusWindow, public ::testing::WithParamInterface<programwindow::PagesCase>
{
protected:
    void start(int language)
    {
        startProgram(language);
        keyboardLayout = language == 1 ? testsupport::KeyboardLayout::German : testsupport::KeyboardLayout::Us;
    }

    static bool takesFocus(const QWidget *control)
    {
        return control && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
    }
    bool inTreePane(const QWidget *control) const
    {
        return control && (control == tree || tree->isAncestorOf(control));
    }

    // Where the focus is wrong, or nothing: on `expected` where it can
    // take the focus, else on a control of the page that takes it.
    std::optional<QString> focusFault(const QWidget *page, QWidget *expected) const
    {
        QWidget *focus = QApplication::focusWidget();
        if (takesFocus(expected)) {
            if (focus != expected)
                return QStringLiteral("the focus is on %1, not on %2").arg(describe(focus), describe(expected));
            return std::nullopt;
        }
        if (!focus || !page->isAncestorOf(focus) || !takesFocus(focus))
            return QStringLiteral("%1 cannot take the focus back, and the focus is on %2, not on a control of the page")
                .arg(describe(expected), describe(focus));
        return std::nullopt;
    }

    // The key goes where the focus is, and afterwards the focus is on a
    // shown, enabled control of the page or of the tree pane.
    std::optional<QString> keyFault(const QWidget *page, const QString &keyName)
    {
        if (!QApplication::focusWidget())
            return QStringLiteral("nothing has the focus for %1").arg(keyName);
        testsupport::pressKey(keyName, keyboardLayout);
        settle();
        QWidget *now = QApplication::focusWidget();
        if (!takesFocus(now) || !(page->isAncestorOf(now) || inTreePane(now)))
            return QStringLiteral("after %1 the focus is on %2").arg(keyName, describe(now));
        return std::nullopt;
    }

    // The busy spell of the case, from the control it starts on; returns
    // the control that has the focus as it begins, or nullptr when the
    // page offers no way to it.
    QWidget *runSpell(mrv::PageWindow *page, Spell spell)
    {
        QList<QLineEdit *> boxes = valueBoxes(page);
        if (needsEdit(spell) || spell == Spell::ReadByAccessKey) {
            if (boxes.isEmpty())
                return nullptr;
        }
        QLineEdit *box = boxes.isEmpty() ? nullptr : boxes.first();
        if (needsEdit(spell)) {
            // The value shown, typed again: an edit that sends what was read.
            typeInto(box, box->text());
            if (!page->btnWrite()->isEnabled())
                return nullptr;
        }
        switch (spell) {
        case Spell::ReadClicked:
            if (!reachable(page->btnRead()))
                return nullptr;
            click(page->btnRead());
            settle();
            return page->btnRead();
        case Spell::ReadByAccessKey:
            if (!reachable(page->btnRead()))
                return nullptr;
            click(box);
            pressAccessKey(page->btnRead());
            settle();
            return box;
        case Spell::WriteClicked:
            click(page->btnWrite());
            settle();
            return page->btnWrite();
        case Spell::WriteByReturn:
            key(box, Qt::Key_Return);
            settle();
            return box;
        case Spell::ReadAnsweredYes:
        case Spell::ReadAnsweredNo:
            if (!reachable(page->btnRead()))
                return nullptr;
            answer({spell == Spell::ReadAnsweredYes ? platform::MsgResult::Yes : platform::MsgResult::No});
            click(page->btnRead());
            settle();
            seams.prompts.answers.clear();
            return page->btnRead();
        case Spell::ResetAnsweredYes:
            if (!reachable(page->btnReset()))
                return nullptr;
            answer({platform::MsgResult::Yes});
            click(page->btnReset());
            settle();
            seams.prompts.answers.clear();
            return page->btnReset();
        }
        return nullptr;
    }
};

TEST_P(FocusAfterBusy, TheFocusIsBackWhereItWasAndTheNextKeyGoesOnFromThere)
{
    const auto [language, slice] = GetParam();
    start(language);
    QStringList rows = pageRows(tree->trvObjects());
    rows.removeIf([slice](const QString &row) { return sliceOf(row) != slice; });
    EXPECT_FALSE(rows.isEmpty()) << "no tree row falls into this slice";
    const QString where = QString::fromLatin1(language == 0 ? "en " : "de ");
    QStringList faults;
    QStringList tried;
    const auto note = [&](const QString &row, const char *what, const std::optional<QString> &fault) {
        if (fault)
            faults.append(where + row + QStringLiteral(", ") + QString::fromLatin1(what) + QStringLiteral(": ")
                          + *fault);
    };
    // The device's reset comes last: it may leave values the page shows
    // as invalid.
    const Spell spells[] = {Spell::ReadClicked,    Spell::ReadByAccessKey, Spell::WriteClicked,
                            Spell::WriteByReturn,  Spell::ReadAnsweredYes, Spell::ReadAnsweredNo,
                            Spell::ResetAnsweredYes};
    for (const QString &row : rows) {
        // The page opened from its row: the keys stay in the tree.
        QWidget *shown = openPage(row);
        if (!shown)
            continue;
        settle();
        if (QApplication::focusWidget() != tree->trvObjects())
            note(row, "opened from the tree",
                 QStringLiteral("the focus is on %1, not in the tree").arg(describe(QApplication::focusWidget())));
        note(row, "opened from the tree", keyFault(shown, QStringLiteral("Down")));
        auto *page = dynamic_cast<mrv::PageWindow *>(shown);
        if (!page)
            continue;
        for (const Spell spell : spells) {
            QWidget *before = runSpell(page, spell);
            if (!before)
                continue;
            tried.append(row + QStringLiteral(": ") + QString::fromLatin1(spellName(spell)));
            note(row, spellName(spell), focusFault(page, before));
            note(row, spellName(spell), keyFault(page, QStringLiteral("Tab")));
            note(row, spellName(spell), keyFault(page, QStringLiteral("Shift+Tab")));
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(tried.isEmpty()) << "no page of this slice offers a busy spell";
}

// A drive button held and let go: the press and the release each write
// under the busy lock, which disables the held button; afterwards the
// button has the focus, and Tab goes on from it.
TEST_F(BusyFocusWindow, AfterADrivePressTheButtonHasTheFocus)
{
    struct Case
    {
        const char *name;
        QString row;
        std::function<QPushButton *(QWidget *page)> button;
    };
    const auto actuator = [](auto pick) {
        return [pick](QWidget *page) { return pick(dynamic_cast<mrv::formActrInOut *>(page)); };
    };
    const auto controller = [](auto pick) {
        return [pick](QWidget *page) { return pick(dynamic_cast<mrv::formControllerInOut *>(page)); };
    };
    const QList<Case> cases = {
        {"blind actuator, up", QStringLiteral("BAcInOut00000"), actuator([](auto *page) { return page->cmdUp(); })},
        {"blind actuator, stop", QStringLiteral("BAcInOut00000"), actuator([](auto *page) { return page->cmdStop(); })},
        {"blind controller, down", QStringLiteral("BCoInOut00000"),
         controller([](auto *page) { return page->cmdDown(); })},
        {"blind controller, stop", QStringLiteral("BCoInOut00000"),
         controller([](auto *page) { return page->cmdStop(); })},
    };
    for (const int language : {0, 1}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(language == 0 ? "en " : "de ") + c.name);
            startProgram(language);
            QWidget *page = openPage(c.row);
            ASSERT_NE(page, nullptr);
            QPushButton *button = c.button(page);
            ASSERT_NE(button, nullptr);
            press(button);
            release(button);
            settle();
            EXPECT_EQ(QApplication::focusWidget(), button) << describe(QApplication::focusWidget()).toStdString();
            testsupport::pressKey(QStringLiteral("Tab"));
            QWidget *next = QApplication::focusWidget();
            EXPECT_TRUE(next && next != button && next->isVisible() && next->isEnabled()
                        && (page->isAncestorOf(next) || tree->isAncestorOf(next)))
                << describe(next).toStdString();
        }
    }
}

// Yes to Read's question while the scene box holds a text that is no scene:
// the write is refused, nothing is read, and the keyboard stays where Read
// was given, by the button or by the access key, also once the page's state
// request (every 3 s while the state is polled) has run under the busy lock.
TEST_F(BusyFocusWindow, ARefusedYesOnTheScenePageLeavesTheFocusWhereReadWasGiven)
{
    for (const int language : {0, 1}) {
        for (const bool byAccessKey : {false, true}) {
            SCOPED_TRACE(std::string(language == 0 ? "en" : "de") + (byAccessKey ? ", access key" : ", button"));
            startProgram(language);
            auto *page = dynamic_cast<mrv::formControllerInOut *>(openPage(QStringLiteral("BCoInOut00000")));
            ASSERT_NE(page, nullptr);
            click(page->chkPollState()); // the page asks for the controller's state on each tick
            auto *scene = page->findChild<QLineEdit *>(QStringLiteral("txtScene0"));
            ASSERT_NE(scene, nullptr);
            typeInto(scene, QStringLiteral("SC_RECAL 5"));
            answer({platform::MsgResult::Yes});
            if (byAccessKey)
                pressAccessKey(page->btnRead());
            else
                click(page->btnRead());
            settle();
            seams.prompts.answers.clear();
            EXPECT_EQ(scene->text(), QStringLiteral("SC_RECAL 5")) << "the edit is kept, nothing read";
            QMetaObject::invokeMethod(page->tmrGetState(), "timeout");
            settle();
            QWidget *focus = QApplication::focusWidget();
            EXPECT_TRUE(focus && page->isAncestorOf(focus) && focus->isVisible() && focus->isEnabled())
                << describe(focus).toStdString();
            EXPECT_EQ(focus, byAccessKey ? static_cast<QWidget *>(scene) : page->btnRead());
            testsupport::pressKey(QStringLiteral("Tab"));
            focus = QApplication::focusWidget();
            EXPECT_TRUE(focus && (page->isAncestorOf(focus) || tree->isAncestorOf(focus)))
                << describe(focus).toStdString();
        }
    }
}

// Loading a controller description rebuilds the tree and shows the page of
// its top row, which has no control that takes the focus; the loader's
// Write, which had it, is gone. The keyboard is in the tree, where Down
// moves on.
TEST_F(BusyFocusWindow, AfterADescriptionIsLoadedTheKeysAreInTheTree)
{
    QFile shipped(QStringLiteral(MRV_SOURCE_DIR "/data/interface/BlindController.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QString path = dataDir.filePath(QStringLiteral("files/BlindController.ini"));
    testsupport::writeFile(path, shipped.readAll());
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "en" : "de");
        startProgram(language);
        QString loaderRow;
        for (const QString &row : pageRows(tree->trvObjects())) {
            if (row.startsWith(QLatin1String("BCoTypeFile")))
                loaderRow = row;
        }
        auto *loader = dynamic_cast<mrv::formConfigLoad *>(openPage(loaderRow));
        ASSERT_NE(loader, nullptr) << loaderRow.toStdString();
        seams.dialogs.answers = {path};
        click(loader->btnSelect());
        click(loader->btnWrite());
        settle();
        ASSERT_EQ(QApplication::focusWidget(), tree->trvObjects()) << describe(QApplication::focusWidget()).toStdString();
        QTreeWidgetItem *top = tree->trvObjects()->currentItem();
        testsupport::pressKey(QStringLiteral("Down"));
        EXPECT_NE(tree->trvObjects()->currentItem(), top) << "Down moves on in the tree";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, FocusAfterBusy, ::testing::ValuesIn(programwindow::allPagesCases()),
                         [](const ::testing::TestParamInfo<programwindow::PagesCase> &info) {
                             return programwindow::pagesCaseName(info.param);
                         });

} // namespace
