// The box the user is typing in, through a busy spell: the controllers' state
// request while the state is polled and a read keep its text, its selection
// and its caret, so the next key goes on from there; and after a question
// answered in a window of its own the keyboard is back in the box.
#include "programwindow.h"
#include "windowedprompts.h"

#include "datapoints/spinedit.h"
#include "pages/controller/controllerinout.h"
#include "pages/controller/formcontrollerinout.h"
#include "pages/pagewindow.h"
#include "texts/textservice.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using programwindow::ProgramWindowTest;
using programwindow::describe;
using programwindow::WindowedPrompts;

namespace {


// What a text box shows of its entry: the text, the selection and the caret.
struct Entry
{
    QString text;
    int selectionStart = -1;
    int selectionLength = 0;
    int caret = 0;

    static Entry of(const QLineEdit *box)
    {
        return {box->text(), box->selectionStart(), box->selectionLength(), box->cursorPosition()};
    }
    // The text once a character is typed: over the selection, or at the caret.
    QString typed(const QString &character) const
    {
        QString result = text;
        if (selectionLength > 0)
            return result.replace(selectionStart, selectionLength, character);
        return result.insert(caret, character);
    }
    bool operator==(const Entry &) const = default;
    friend void PrintTo(const Entry &entry, std::ostream *out) { *out << entry.show(); }
    std::string show() const
    {
        return QStringLiteral("\"%1\", selection %2+%3, caret %4")
            .arg(text)
            .arg(selectionStart)
            .arg(selectionLength)
            .arg(caret)
            .toStdString();
    }
};

class FocusThroughSpell : public ProgramWindowTest
{
protected:
    // The program is back in its event loop: what it posted to itself runs.
    static void settle() { QApplication::processEvents(); }

    void start(int language)
    {
        startProgram(language);
        keyboardLayout = language == 1 ? testsupport::KeyboardLayout::German : testsupport::KeyboardLayout::Us;
    }

    // The page of the row, loaded afresh from its tree row: another row's
    // page first, an edit left from before dropped.
    QWidget *freshPage(const QString &nodeKey)
    {
        answer({platform::MsgResult::No});
        openPage(QStringLiteral("Dev00000"));
        QWidget *page = openPage(nodeKey);
        seams.prompts.answers.clear();
        settle();
        EXPECT_TRUE(window->isActiveWindow());
        return page;
    }

    // The first box of the page a user types a value into: shown, enabled,
    // not read-only and holding a value; the boxes of lists have rules of
    // their own. A date or time field where the page has no other box.
    static QWidget *firstValueBox(const QWidget *page)
    {
        for (QLineEdit *box : page->findChildren<QLineEdit *>()) {
            const QWidget *parent = box->parentWidget();
            if (box->isVisible() && box->isEnabled() && !box->isReadOnly() && box->focusPolicy() != Qt::NoFocus
                && !qobject_cast<const QAbstractSpinBox *>(parent) && !qobject_cast<const QComboBox *>(parent)
                && !box->text().isEmpty() && box->text() != mrv::GetText(992))
                return box;
        }
        for (QAbstractSpinBox *field : page->findChildren<QAbstractSpinBox *>()) {
            if (field->isVisible() && field->isEnabled() && !field->isReadOnly())
                return field;
        }
        return nullptr;
    }

    // An edit of the box that Read asks about: the value shown typed again
    // and stepped up.
    void edit(QWidget *box)
    {
        if (auto *text = qobject_cast<QLineEdit *>(box))
            typeInto(text, text->text());
        else
            click(box);
        testsupport::pressKey(QStringLiteral("Up"));
    }
};

// The state request that the controller pages send every 3 s while their
// state is polled runs under the busy lock, which disables the box with the
// focus; a Read by its access key shows the same values again. The box keeps
// what it showed of its entry, a text typed and not yet committed included
// (nothing clamps or formats it), and the next key goes on from there.
TEST_F(FocusThroughSpell, TheFocusedBoxKeepsItsTextSelectionAndCaret)
{
    struct Entering
    {
        const char *name;
        std::function<void(QWidget *page, QLineEdit *box)> enter;
        bool readable; // no edit: Read asks nothing
    };
    const QList<Entering> enterings = {
        {"Tab into the box from the one before",
         [this](QWidget *page, QLineEdit *) {
             click(dynamic_cast<mrv::ControllerInOutWindow *>(page)->spinEdit(mrv::OperationControl::Wind0)->textBox());
             testsupport::pressKey(QStringLiteral("Tab"));
         },
         true},
        {"Home in the box",
         [this](QWidget *, QLineEdit *box) {
             click(box);
             testsupport::pressKey(QStringLiteral("Home"));
         },
         true},
        {"End, Shift+Left in the box",
         [this](QWidget *, QLineEdit *box) {
             click(box);
             testsupport::pressKey(QStringLiteral("End"));
             testsupport::queueKey(Qt::Key_Left, Qt::ShiftModifier);
             testsupport::deliverQueuedInput();
         },
         true},
        {"a value beyond the range typed, not committed",
         [this](QWidget *, QLineEdit *box) { typeInto(box, QStringLiteral("300")); },
         false},
        // Committed, it would show as "1".
        {"a value with a leading zero typed, not committed",
         [this](QWidget *, QLineEdit *box) { typeInto(box, QStringLiteral("01")); },
         false},
    };
    enum class Spell { StateRequest, ReadByAccessKey };
    struct Row
    {
        const char *page;
        QString nodeKey;
    };
    const QList<Row> rows = {{"blind controller", QStringLiteral("BCoInOut00000")},
                             {"light controller", QStringLiteral("LCoInOut00000")}};
    for (const int language : {0, 1}) {
        start(language);
        for (const Row &row : rows) {
            {
                // The device holds a wind speed of 1 once the user sent it.
                auto *page = dynamic_cast<mrv::ControllerInOutWindow *>(freshPage(row.nodeKey));
                ASSERT_NE(page, nullptr);
                typeInto(page->spinEdit(mrv::OperationControl::Wind1)->textBox(), QStringLiteral("1"));
                if (page->btnWrite()->isEnabled())
                    clickWrite();
                settle();
            }
            for (const Spell spell : {Spell::StateRequest, Spell::ReadByAccessKey}) {
                for (const Entering &entering : enterings) {
                    if (spell == Spell::ReadByAccessKey && !entering.readable)
                        continue;
                    SCOPED_TRACE(std::string(language == 0 ? "en, " : "de, ") + row.page + ", " + entering.name
                                 + (spell == Spell::StateRequest ? ", the state request" : ", Read by its access key"));
                    auto *page = dynamic_cast<mrv::ControllerInOutWindow *>(freshPage(row.nodeKey));
                    ASSERT_NE(page, nullptr);
                    if (!page->chkPollState()->isChecked())
                        click(page->chkPollState());
                    QLineEdit *box = page->spinEdit(mrv::OperationControl::Wind1)->textBox();
                    entering.enter(page, box);
                    ASSERT_EQ(QApplication::focusWidget(), box) << describe(QApplication::focusWidget()).toStdString();
                    const Entry before = Entry::of(box);
                    const int boxesBefore = int(boxTexts().size());
                    if (spell == Spell::StateRequest)
                        QMetaObject::invokeMethod(page->tmrGetState(), "timeout");
                    else
                        pressAccessKey(page->btnRead());
                    settle();
                    EXPECT_EQ(boxTexts().size(), boxesBefore) << "no box: " << boxTexts().join(" | ").toStdString();
                    EXPECT_EQ(QApplication::focusWidget(), box) << describe(QApplication::focusWidget()).toStdString();
                    const Entry after = Entry::of(box);
                    EXPECT_EQ(after, before);
                    testsupport::typeKeys(QStringLiteral("5"), keyboardLayout);
                    EXPECT_EQ(box->text(), before.typed(QStringLiteral("5")));
                }
            }
        }
    }
}

// A question answered in its own window (Read's about unsent changes, by
// its access key; Reset's), with the keyboard in a box of the page: the
// box's window takes the focus while the question is up, and the page's
// window gets it back from the window manager once the spell that follows
// has begun. Afterwards the keyboard is in the box again.
TEST_F(FocusThroughSpell, AfterAQuestionTheKeyboardIsBackInTheBox)
{
    WindowedPrompts windowed(seams.prompts);
    platform::installPrompts(&windowed);
    const auto restorePrompts = qScopeGuard([this] { platform::installPrompts(&seams.prompts); });
    struct Row
    {
        const char *page;
        QString nodeKey;
    };
    const QList<Row> rows = {{"blind controller", QStringLiteral("BCoInOut00000")},
                             {"clock", QStringLiteral("NodUhrzeit00000")},
                             {"blind parameters", QStringLiteral("BAcBehangparameter00000")},
                             {"input state", QStringLiteral("BCoTypeInput00000000000")}};
    enum class Button { Read, Reset };
    struct Question
    {
        const char *name;
        Button button;
        platform::MsgResult answer;
    };
    const QList<Question> questions = {{"Read, No", Button::Read, platform::MsgResult::No},
                                       {"Read, Yes", Button::Read, platform::MsgResult::Yes},
                                       {"Reset, No", Button::Reset, platform::MsgResult::No},
                                       {"Reset, Yes", Button::Reset, platform::MsgResult::Yes}};
    for (const int language : {0, 1}) {
        start(language);
        QStringList tried;
        for (const Row &row : rows) {

            for (const Question &question : questions) {
                SCOPED_TRACE(std::string(language == 0 ? "en, " : "de, ") + row.page + ", " + question.name);
                auto *page = dynamic_cast<mrv::PageWindow *>(freshPage(row.nodeKey));
                ASSERT_NE(page, nullptr);
                QAbstractButton *button = question.button == Button::Read ? page->btnRead() : page->btnReset();
                if (!button->isVisible() || !button->isEnabled())
                    continue;
                QWidget *box = firstValueBox(page);
                ASSERT_NE(box, nullptr);
                // Read asks about an edit; Reset asks anyway.
                if (question.button == Button::Read)
                    edit(box);
                else
                    click(box);
                box = QApplication::focusWidget();
                ASSERT_TRUE(box && page->isAncestorOf(box)) << describe(box).toStdString();
                const int boxesBefore = int(boxTexts().size());
                answer({question.answer});
                pressAccessKey(button);
                EXPECT_EQ(boxTexts().size(), boxesBefore + 1) << "one question, as the key goes down";
                settle();
                seams.prompts.answers.clear();
                EXPECT_EQ(boxTexts().size(), boxesBefore + 1) << "one question";
                tried.append(QString::fromLatin1(row.page) + QStringLiteral(", ") + QString::fromLatin1(question.name));
                EXPECT_TRUE(window->isActiveWindow());
                EXPECT_EQ(QApplication::focusWidget(), box) << describe(QApplication::focusWidget()).toStdString();
            }
        }
        EXPECT_FALSE(tried.isEmpty()) << "no page offers a question";
    }
}

} // namespace
