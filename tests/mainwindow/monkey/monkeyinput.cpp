// What the monkey does: picks an input at random and queues it, or presses,
// lets the program run and releases.
#include "monkey.h"

#include "pagerows.h"
#include "pages/pagewindow.h"
#include "pages/statemachine/fcontrollermatrixview.h"
#include "platform/operationgate.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include <iostream>
#include <memory>

namespace monkey {

namespace {

// Pairs a table weight with the input picker it selects. A row's chance is its weight divided by
// the sum of the weights in its table.
struct Weighted
{
    int weight;
    // A null pointer marks a click kind that has no function of its own; pickInput tells these
    // apart by their index in the table.
    Input (MonkeyTest::*pick)();
};

// A key that typeKey and openByKeysAndType can send, with the text its key event carries.
struct NamedKey
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The text the key event carries. It is empty for keys that type no character, such as the
    // arrows, Home and End.
    const char *text;
};

// Both typeKey and openByKeysAndType capture elements of this array by reference inside queued
// lambdas. That works because the array has static storage and outlives every queued input.
const NamedKey kNamedKeys[] = {
    {"Tab", Qt::Key_Tab, {}, "\t"},
    {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "\t"},
    {"Return", Qt::Key_Return, {}, "\r"},
    {"Esc", Qt::Key_Escape, {}, "\x1b"},
    {"Up", Qt::Key_Up, {}, ""},
    {"Down", Qt::Key_Down, {}, ""},
    {"Left", Qt::Key_Left, {}, ""},
    {"Right", Qt::Key_Right, {}, ""},
    {"Home", Qt::Key_Home, {}, ""},
    {"End", Qt::Key_End, {}, ""},
    {"Delete", Qt::Key_Delete, {}, "\x7f"},
    {"Backspace", Qt::Key_Backspace, {}, "\b"},
    {"Space", Qt::Key_Space, {}, " "},
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "\x01"},
};

// The controls that start the program's operations, and the rows of the
// pages with drive buttons: a third of the clicks and a quarter of the tree
// clicks go to them, so that every seed meets many operations.
const QStringList kOperationControls = {
    QStringLiteral("btnWrite"),        QStringLiteral("btnRead"),        QStringLiteral("btnReset"),
    QStringLiteral("cmdUp"),           QStringLiteral("cmdDown"),        QStringLiteral("cmdStop"),
    QStringLiteral("btnMaxAngle"),     QStringLiteral("btnMinAngle"),    QStringLiteral("chkEnableSetOff"),
    QStringLiteral("chkAllAutoPoll"),  QStringLiteral("chkPollState"),   QStringLiteral("cmdSelectAll"),
};
// Prefixes matched with startsWith against the tree's row keys. A third of clickOnTreeRow's draws
// pick only rows whose key starts with one of them.
const QStringList kDrivePageRows = {QStringLiteral("BCoInOut"), QStringLiteral("BAcInOut")};

// The drive and angle buttons of the blind controller and the blind
// actuator pages.
const QStringList kDriveButtons = {QStringLiteral("cmdUp"), QStringLiteral("cmdDown"), QStringLiteral("cmdStop"),
                                   QStringLiteral("btnMaxAngle"), QStringLiteral("btnMinAngle")};
// At most this many drive clicks during the commands of one burst.
constexpr int kDriveClicksDuringCommands = 8;

// Each typed character is drawn uniformly from this string. The digits 0 to 5 appear twice, so
// each of them is twice as likely as any other character.
const QString kTypedCharacters = QStringLiteral("0123456789012345.,-anyjSC_");

// Kinds of input left out for a run (MRV_MONKEY_WITHOUT, e.g.
// "close,access"), to look past a fault that one of them finds.
bool leftOut(const char *kind)
{
    // Being static, the environment variable is read once per process. When it is unset, the split
    // yields a single empty entry, which matches no kind.
    static const QStringList without = qEnvironmentVariable("MRV_MONKEY_WITHOUT").split(QLatin1Char(','));
    return without.contains(QLatin1String(kind));
}

// Falls back to the class name for controls that have no object name, so every input description
// still names something.
QString nameOf(const QWidget *control)
{
    const QString name = control->objectName();
    return name.isEmpty() ? QString::fromLatin1(control->metaObject()->className()) : name;
}

// Only buttons, line edits, combo boxes and spin boxes count as click targets. Labels and
// containers never do.
bool isClickable(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
           || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

// Returns the lowercased letter after the first single '&'. A doubled "&&" is a literal ampersand
// and is skipped. For example, "Save && &Quit" gives 'q'. A trailing '&' has no letter after it
// and gives a null QChar.
QChar underlinedLetter(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        // "&&" stands for a literal ampersand. Stepping past both characters keeps the second '&'
        // from being read as a marker.
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.at(i + 1).toLower();
    }
    // A null QChar means the caption has no access key. Every caller checks for it with isNull.
    return {};
}

} // namespace

// An input alone in its burst uses kAlone, the first of several uses kFirst, and the last uses
// kLast. Only alone inputs may hold the mouse button, and only alone or last inputs may open a
// popup.
Input MonkeyTest::pickInput(bool alone, bool last)
{
    // The weights sum to 109. A control click therefore comes about 32% of the time, and a close
    // request under 1%.
    static const Weighted kAlone[] = {
        {35, nullptr}, // a control, quick or held
        {12, nullptr}, // a tree row, quick or held
        {8, &MonkeyTest::clickOnTarget},   {15, &MonkeyTest::typeKey}, {10, &MonkeyTest::accessKey},
        {1, &MonkeyTest::closeRequest},    {4, &MonkeyTest::chooseMenu}, {13, &MonkeyTest::runTimer},
        {4, &MonkeyTest::mistypeWhileMonitored},
        {4, &MonkeyTest::pressAcrossTimedWork},
        {3, &MonkeyTest::openByKeysAndType},
    };
    // The weights sum to 100, so here they are percentages. Input that is neither alone nor last
    // never opens a menu, runs a timer or closes the window.
    static const Weighted kFirst[] = {
        {45, nullptr},
        {30, &MonkeyTest::typeKey},
        {25, &MonkeyTest::accessKey},
    };
    // The weights sum to 100. Index 1 is the tree-row click, as it is in kAlone.
    static const Weighted kLast[] = {
        {30, nullptr},
        {20, nullptr},
        {10, &MonkeyTest::clickOnTarget},
        {20, &MonkeyTest::typeKey},
        {15, &MonkeyTest::accessKey},
        {2, &MonkeyTest::closeRequest},
        {3, &MonkeyTest::openByKeysAndType},
    };
    // Maps a uniform roll in [0, total) onto the weighted rows. For example, in kFirst a roll of
    // 50 fails the first row (50 < 45 is false), leaves 5, and then 5 < 30 picks typeKey.
    const auto choose = [this](const auto &table) -> const Weighted & {
        int total = 0;
        for (const Weighted &w : table)
            total += w.weight;
        // bounded(n) yields a value in [0, n), so the roll is always smaller than the total of the
        // weights.
        int roll = int(m_random.bounded(quint32(total)));
        for (const Weighted &w : table) {
            if (roll < w.weight)
                return w;
            roll -= w.weight;
        }
        // With positive weights the loop above always returns first, because the roll is below the
        // total. This line only satisfies the return type.
        return table[0];
    };
    // Input that may open a menu or a box of its own (an access key of the
    // menu bar, a combo box) comes last in its burst: the offscreen window
    // system gives the keyboard back to the window only once events run.
    m_mayOpenPopup = alone || last;
    // The selected row's offset inside its table is kept, because the two null rows of kAlone and
    // kLast differ only by their position.
    const Weighted *chosen = nullptr;
    int index = 0;
    if (alone) {
        chosen = &choose(kAlone);
        index = int(chosen - kAlone);
    } else if (!last) {
        chosen = &choose(kFirst);
        index = int(chosen - kFirst);
    } else {
        chosen = &choose(kLast);
        index = int(chosen - kLast);
    }
    // Kinds named in MRV_MONKEY_WITHOUT become a random key instead. The burst still gets an
    // input, and the rest of the run still uses its draws.
    if ((chosen->pick == &MonkeyTest::closeRequest && leftOut("close"))
        || (chosen->pick == &MonkeyTest::accessKey && leftOut("access"))
        || ((chosen->pick == &MonkeyTest::chooseMenu || chosen->pick == &MonkeyTest::openByKeysAndType)
            && leftOut("menu")))
        return typeKey();
    // The picker is called through a member-function pointer on this test object.
    if (chosen->pick)
        return (this->*chosen->pick)();
    // The two click kinds without a function of their own: a control, or
    // (as the second of the alone and the last tables) a tree row.
    if (index == 1 && (alone || last))
        return clickOnTreeRow(alone);
    // Row 0 of every table lands here. Because mayHold is alone, clicks that share their burst
    // with other input are always quick and never held.
    return clickOnControl(alone);
}

// Collects the clickable controls that can actually be hit: visible, with a non-empty size, and
// not covered by another widget at their centre.
QList<QWidget *> MonkeyTest::clickableControls() const
{
    QList<QWidget *> controls;
    auto *treeView = tree->trvObjects();
    auto *targets = tree->lstDest();
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // A zero-sized or hidden widget has no point the mouse could reach.
        if (!isClickable(widget) || !widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
            continue;
        // Combo boxes, and children such as a combo box's line edit, open a popup. They are
        // offered only when pickInput allowed popups for this input.
        if (!m_mayOpenPopup && (qobject_cast<QComboBox *>(widget) || qobject_cast<QComboBox *>(widget->parentWidget())))
            continue;
        // The object tree and the target list are skipped here because clickOnTreeRow and
        // clickOnTarget choose their rows and check boxes themselves.
        if (treeView->isAncestorOf(widget) || targets->isAncestorOf(widget))
            continue;
        // Hit-tests the widget's centre in main-window coordinates. A widget counts only if the
        // hit lands on it or on one of its children.
        const QPoint centre = widget->mapTo(window, widget->rect().center());
        QWidget *hit = window->childAt(centre);
        if (hit == widget || widget->isAncestorOf(hit))
            controls.append(widget);
    }
    return controls;
}

// Builds either a quick click (queued as events) or, one time in three when mayHold is set, a
// press held while the program runs and then a release.
Input MonkeyTest::clickAt(QWidget *control, QPoint at, const QString &what, bool mayHold)
{
    QWidget *top = control->window();
    const QPointer<QWindow> handle = top->windowHandle();
    const QPoint inWindow = control->mapTo(top, at);
    // When mayHold is set, bounded(3) != 0 makes two of every three clicks quick.
    if (!mayHold || m_random.bounded(3) != 0) {
        const QPointer<QWidget> target = control;
        // One click in five is a double click, drawn from m_doubleClicks rather than m_random.
        const bool twice = clicksTwice();
        QString spoiled;
        // The spoiling step is chosen now, so the input's description can say which box it empties
        // or mistypes.
        const std::function<void()> spoil = spoilBoxBeforeDrive(control, spoiled);
        Input input{(twice ? QStringLiteral("double-click ") : QStringLiteral("click ")) + what + spoiled,
                    [this, target, at, twice, spoil] {
                        if (!target)
                            return;
                        if (spoil)
                            spoil();
                        // The arrival is queued ahead of the clicks so that it is noted in order
                        // with the other queued input. checkLastDriveClick compares arrival
                        // counts, so any later arrival voids an earlier drive click.
                        testsupport::queueCall([this, target, at] { noteArrival(target, at); });
                        queueClicks(target, at, twice);
                    },
                    control};
        // lookBefore copies this count into Before::driveClicks, and checkDrive then expects one
        // click's commands or two.
        input.clicks = twice ? 2 : 1;
        return input;
    }
    // Pressed, then the program runs (its timers too), then released.
    const int spells = 1 + int(m_random.bounded(3));
    // QPointer guards are used because the program may close the window or delete the control
    // before the input runs.
    const QPointer<QWidget> target = control;
    QString spoiled;
    const std::function<void()> spoil = spoilBoxBeforeDrive(control, spoiled);
    // This variant is not queued. It presses, runs the program, and releases synchronously when
    // the input runs.
    return {QStringLiteral("held ") + what + spoiled, [this, handle, inWindow, spells, target, at, spoil] {
                if (!handle)
                    return;
                // A spoiling step queues its own input, so that input is delivered before the
                // press. The window may have gone by then, which is why it is checked again.
                if (spoil) {
                    spoil();
                    testsupport::deliverQueuedInput();
                    if (!handle)
                        return;
                }
                // The arrival is noted before the press, so any arrival made while the button is
                // held (for example by maybeFireInput during runOut) voids this drive click for
                // checkLastDriveClick.
                noteArrival(target, at);
                QTest::mousePress(handle, Qt::LeftButton, {}, inWindow);
                // Each spell delivers the posted events and, half the time, also runs out one
                // random running timer while the button is still down.
                for (int i = 0; i < spells; ++i) {
                    QCoreApplication::sendPostedEvents();
                    if (m_random.bounded(2) == 0)
                        runOut(nullptr);
                }
                // The release is sent only if the window survived. Otherwise the press goes
                // without a release.
                if (handle)
                    QTest::mouseRelease(handle, Qt::LeftButton, {}, inWindow);
            }, control};
}

// Returns a step that empties or mistypes an editable box on the visible drive page before a drive
// button is clicked. It returns an empty function for other buttons, or two times in three. The
// step's description is written into `what`.
std::function<void()> MonkeyTest::spoilBoxBeforeDrive(QWidget *drive, QString &what)
{
    QWidget *page = visiblePage();
    // All draws here come from m_spoiledBoxes, not m_random.
    if (!kDriveButtons.contains(drive->objectName()) || !page || !page->isAncestorOf(drive)
        || m_spoiledBoxes.bounded(3) != 0)
        return {};
    QList<QLineEdit *> boxes;
    for (QLineEdit *box : page->findChildren<QLineEdit *>()) {
        // Skips hidden, disabled or read-only boxes and a combo box's own line edit. Typing there
        // would not leave an entry the page rejects.
        if (!box->isVisible() || !box->isEnabled() || box->isReadOnly()
            || qobject_cast<QComboBox *>(box->parentWidget()))
            continue;
        QWidget *top = box->window();
        // Keeps only boxes whose centre is not covered, so the queued click reaches the box
        // itself.
        if (top->childAt(box->mapTo(top, box->rect().center())) == box)
            boxes.append(box);
    }
    if (boxes.isEmpty())
        return {};
    const QPointer<QLineEdit> box = boxes.at(int(m_spoiledBoxes.bounded(quint32(boxes.size()))));
    // Half the time the box is emptied with Ctrl+A and Delete; otherwise "9x" is typed over its
    // selected text.
    const bool emptied = m_spoiledBoxes.bounded(2) == 0;
    // A numeric edit's box is named by its edit.
    const QWidget *holder = box->parentWidget();
    // When the box sits inside a named widget other than the page, that widget's name is shown
    // instead of the box's.
    const QWidget *named = holder && holder != page && !holder->objectName().isEmpty() ? holder : box.data();
    what = (emptied ? QStringLiteral(" after emptying ") : QStringLiteral(" after mistyping ")) + nameOf(named);
    // A value of 1 for m_language types with the German keyboard layout; every other value uses
    // the US layout.
    const auto layout = m_language == 1 ? testsupport::KeyboardLayout::German : testsupport::KeyboardLayout::Us;
    return [this, box, emptied, layout] {
        if (!box || !box->isVisible())
            return;
        // The box's arrival is noted too, so the drive click that follows is still the latest
        // arrival, while any earlier click is voided.
        testsupport::queueCall([this, box] { noteArrival(box, box ? box->rect().center() : QPoint()); });
        testsupport::queueClick(box);
        // Ctrl+A selects the box's whole text, so the Delete or the typed "9x" replaces all of it.
        queueKeyInput([] { testsupport::queueKey(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")); });
        queueKeyInput([emptied, layout] {
            if (emptied)
                testsupport::queueKey(Qt::Key_Delete, {}, QStringLiteral("\x7f"));
            else
                testsupport::queueKeys(QStringLiteral("9x"), layout);
        });
    };
}

// A one-in-five draw from m_doubleClicks.
bool MonkeyTest::clicksTwice()
{
    return m_doubleClicks.bounded(5) == 0;
}

// A double click is two queued clicks. The first is marked so that the second press falls within
// the double-click time.
void MonkeyTest::queueClicks(QWidget *control, QPoint at, bool twice)
{
    if (twice)
        testsupport::queueClick(control, at, testsupport::NextPress::WithinDoubleClickTime);
    testsupport::queueClick(control, at);
}

// A key comes for the window that has the keyboard. When the window that
// had it went (Escape closed the matrix view), the window manager has given
// the keyboard to the window beneath by the time the next key comes, as
// it does as soon as the window goes.
void MonkeyTest::queueKeyInput(const std::function<void()> &queueEvents)
{
    // Every key input first counts as an arrival with no control, so it voids a pending drive
    // click. It then hands the keyboard back to the main window if no window has it.
    testsupport::queueCall([this] {
        noteArrival(nullptr, {});
        keyboardToWindowBeneath();
    });
    queueEvents();
}

// The program ended (File › End closed its window, with nothing to ask or
// the question answered): the window manager gives the keyboard to another
// program's window, and what the user still types or clicks goes there.
void MonkeyTest::inputElsewhereOnceEnded()
{
    // Once the main window is hidden, all queued input is thrown away, so no later key reaches the
    // ended program.
    if (window && !window->isVisible())
        testsupport::discardQueuedInput();
}

void MonkeyTest::keyboardToWindowBeneath()
{
    // Does nothing when some window already has the keyboard, or when the main window is gone or
    // hidden.
    if (QGuiApplication::focusWindow() || !window || !window->isVisible())
        return;
    // The window system hands over no input meanwhile: the window's
    // activation comes first.
    testsupport::InputKeptByTheWindowSystem kept;
    // While `kept` is alive, the window system holds back queued input, and user input events are
    // excluded, so the activation is handled before the next key.
    window->activateWindow();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Picks one hittable control at random. When there are none it falls back to a tree row, passing
// on mayHold.
Input MonkeyTest::clickOnControl(bool mayHold)
{
    QList<QWidget *> controls = clickableControls();
    if (controls.isEmpty())
        return clickOnTreeRow(mayHold);
    // One time in three the choice narrows to the operation controls that are present. If none are
    // visible, all controls stay in the pool.
    if (m_random.bounded(3) == 0) {
        QList<QWidget *> operations;
        for (QWidget *control : controls) {
            if (kOperationControls.contains(control->objectName()))
                operations.append(control);
        }
        if (!operations.isEmpty())
            controls = operations;
    }
    // The click lands at the control's centre, the same point clickableControls hit-tested.
    QWidget *control = controls.at(int(m_random.bounded(quint32(controls.size()))));
    return clickAt(control, control->rect().center(), nameOf(control), mayHold);
}

// Clicks a row of the object tree, chosen from one of three pools.
Input MonkeyTest::clickOnTreeRow(bool mayHold)
{
    QTreeWidget *view = tree->trvObjects();
    QStringList keys;
    // A value of 0 (a quarter of the time) picks among the rows programwindow::pageRows returns. A
    // value of 1 (a quarter) picks among rows whose key starts with a drive-page prefix. Values 2
    // and 3 (half) pick among every row.
    const int kind = int(m_random.bounded(4));
    if (kind == 0) {
        keys = programwindow::pageRows(view);
    } else if (kind == 1) {
        for (QTreeWidgetItemIterator it(view); *it; ++it) {
            const QString key = mrv::ftree::keyOf(*it);
            if (key.startsWith(kDrivePageRows[0]) || key.startsWith(kDrivePageRows[1]))
                keys.append(key);
        }
    } else {
        for (QTreeWidgetItemIterator it(view); *it; ++it)
            keys.append(mrv::ftree::keyOf(*it));
    }
    // An empty pool, such as no drive-page rows, turns into a random key instead.
    if (keys.isEmpty())
        return typeKey();
    const QString key = keys.at(int(m_random.bounded(quint32(keys.size()))));
    QTreeWidgetItem *item = treeRow(key);
    // Every ancestor is expanded and the row is scrolled into view, so visualItemRect gives a
    // point inside the viewport.
    for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    view->scrollToItem(item);
    const QRect row = view->visualItemRect(item);
    // A row that still has no valid rectangle cannot be clicked, so a key is typed instead.
    if (!row.isValid())
        return typeKey();
    // The set of visited keys grows with each tree click.
    m_rowsVisited.insert(key);
    return clickAt(view->viewport(), row.center(), QStringLiteral("tree ") + key, mayHold);
}

// Clicks the check box of a random row in the target list. The list's rows are top-level items
// only.
Input MonkeyTest::clickOnTarget()
{
    QTreeWidget *list = tree->lstDest();
    // An empty or hidden list falls back to a quick control click; mayHold is false.
    if (list->topLevelItemCount() == 0 || !list->isVisible())
        return clickOnControl(false);
    const int row = int(m_random.bounded(quint32(list->topLevelItemCount())));
    QTreeWidgetItem *item = list->topLevelItem(row);
    list->scrollToItem(item);
    // A null point means no check box was found for the row, so a control is clicked instead.
    const QPoint at = checkBoxOf(list, item);
    if (at.isNull())
        return clickOnControl(false);
    // The row is numbered from 1 in the description. For example, row index 2 is logged as "target
    // 3".
    return clickAt(list->viewport(), at, QStringLiteral("target %1").arg(row + 1), false);
}

// Half the time types one character from kTypedCharacters; otherwise sends one named key from
// kNamedKeys.
Input MonkeyTest::typeKey()
{
    const auto layout = m_language == 1 ? testsupport::KeyboardLayout::German : testsupport::KeyboardLayout::Us;
    // The character is converted to key events under the layout chosen above, so the same
    // character may need different keys in German and US layouts.
    if (m_random.bounded(2) == 0) {
        const QString character(kTypedCharacters.at(int(m_random.bounded(quint32(kTypedCharacters.size())))));
        return {QStringLiteral("key ") + character, [this, character, layout] {
                    queueKeyInput([character, layout] { testsupport::queueKeys(character, layout); });
                }};
    }
    // The named key is drawn uniformly from all 14 entries.
    const NamedKey &named = kNamedKeys[m_random.bounded(quint32(std::size(kNamedKeys)))];
    return {QStringLiteral("key ") + QLatin1String(named.name), [this, &named] {
                queueKeyInput([&named] {
                    testsupport::queueKey(named.key, named.modifiers, QString::fromLatin1(named.text));
                });
            }};
}

// Collects the distinct access letters of visible buttons, of labels that have a buddy, of group
// boxes and of the menu bar's titles.
QStringList MonkeyTest::accessKeys() const
{
    QStringList keys;
    // Keeps only letters and digits, and each key only once.
    const auto add = [&keys](const QString &caption) {
        const QChar key = underlinedLetter(caption);
        if (!key.isNull() && key.isLetterOrNumber() && !keys.contains(QString(key)))
            keys.append(QString(key));
    };
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            add(button->text());
        else if (const auto *label = qobject_cast<const QLabel *>(widget); label && label->buddy())
            add(label->text());
        else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            add(group->title());
    }
    // Menu-bar letters are gathered separately so that they can be taken out again when no popup
    // may open.
    QStringList menuKeys;
    for (const QAction *menu : window->menuBar()->actions()) {
        const QChar key = underlinedLetter(menu->text());
        if (!key.isNull())
            menuKeys.append(QString(key));
        add(menu->text());
    }
    // removeAll also drops a control whose letter matches a menu title, so in bursts without
    // popups that control is never reached by its access key either.
    if (!m_mayOpenPopup) {
        for (const QString &key : menuKeys)
            keys.removeAll(key);
    }
    return keys;
}

// Presses Alt with a random collected access key. With no keys, a random key is typed instead.
Input MonkeyTest::accessKey()
{
    const QStringList keys = accessKeys();
    if (keys.isEmpty())
        return typeKey();
    const QString key = keys.at(int(m_random.bounded(quint32(keys.size()))));
    // For a letter or digit, the Qt::Key value is its uppercase Unicode code. For example, 'f'
    // becomes 'F', which is Qt::Key_F.
    const auto code = Qt::Key(key.toUpper().at(0).unicode());
    return {QStringLiteral("access Alt+") + key, [this, code, key] {
                queueKeyInput([code, key] { testsupport::queueKey(code, Qt::AltModifier, key); });
            }};
}

// The title bar's close button, or Alt+F4 under a window manager: the
// window system asks the window to close, whether it is enabled or not.
Input MonkeyTest::closeRequest()
{
    // A QPointer guard; the request is dropped if the main window was destroyed before the input
    // runs.
    const QPointer<QWidget> main = window;
    return {QStringLiteral("close request"), [this, main] {
                if (!main)
                    return;
                // The close request also voids any pending drive click, because it counts as an
                // arrival.
                testsupport::queueCall([this] { noteArrival(nullptr, {}); });
                testsupport::queueCloseRequest(main);
            }};
}

// Opens a random top-level menu with a real mouse click and then, unless the draw says Escape,
// clicks one of its visible entries.
Input MonkeyTest::chooseMenu()
{
    QMenuBar *bar = window->menuBar();
    const QList<QAction *> tops = bar->actions();
    QAction *top = tops.at(int(m_random.bounded(quint32(tops.size()))));
    const QPoint at = bar->actionGeometry(top).center();
    // The draw is made now, so the description and the replay use the same choice. Values below 15
    // close the menu with Escape; others pick an entry.
    const int pick = int(m_random.bounded(100));
    Input input{QStringLiteral("menu ") + top->text(), [this, bar, at, top, pick] {
                    // Unlike most inputs this runs synchronously, so the arrival is noted directly
                    // rather than queued.
                    noteArrival(nullptr, {});
                    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
                    QMenu *menu = top->menu();
                    if (!menu || !menu->isVisible())
                        return;
                    QList<QAction *> entries;
                    for (QAction *entry : menu->actions()) {
                        if (!entry->isSeparator() && entry->isVisible())
                            entries.append(entry);
                    }
                    // Fifteen times in a hundred, or when the menu has no visible entry, the menu
                    // is closed with Escape.
                    if (entries.isEmpty() || pick < 15) {
                        QTest::keyClick(menu, Qt::Key_Escape);
                        return;
                    }
                    // The remainder picks the entry. For example, a draw of 47 on a menu of four
                    // entries gives 47 % 4 = 3, the fourth entry.
                    QAction *entry = entries.at(pick % entries.size());
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
                }};
    // lookBefore sets Before::menuUsed from this flag, and checkAfter then skips checkWhole for
    // the burst.
    input.menu = true;
    return input;
}

// A menu entry chosen by its access keys (Alt and the menu's letter, then
// the entry's), or the export's key, and a few keys typed right after it,
// all at once: whatever window opens (a file dialog, a question) gets them.
// File › End may end the program instead: the keys after it go elsewhere.
Input MonkeyTest::openByKeysAndType()
{
    // The opening keys and their description are built together, so the logged text matches the
    // keys sent.
    QString opening;
    std::function<void()> queueOpening;
    // One time in three the opening is Ctrl+S; otherwise it is Alt plus a menu's access letter,
    // optionally followed by an entry's letter.
    if (m_random.bounded(3) == 0) {
        opening = QStringLiteral("Ctrl+S");
        queueOpening = [] { testsupport::queueKey(Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13")); };
    } else {
        const QList<QAction *> tops = window->menuBar()->actions();
        const QAction *top = tops.at(int(m_random.bounded(quint32(tops.size()))));
        QList<QChar> entryKeys;
        // The distinct access letters of the menu's visible entries. A top-level action without a
        // menu yields none.
        for (const QAction *entry : top->menu() ? top->menu()->actions() : QList<QAction *>()) {
            const QChar key = underlinedLetter(entry->text());
            if (!key.isNull() && entry->isVisible() && !entryKeys.contains(key))
                entryKeys.append(key);
        }
        const QChar menuKey = underlinedLetter(top->text());
        // A menu title without an access letter cannot be opened by keys, so a random key is typed
        // instead.
        if (menuKey.isNull())
            return typeKey();
        const QChar entryKey =
            entryKeys.isEmpty() ? QChar() : entryKeys.at(int(m_random.bounded(quint32(entryKeys.size()))));
        opening = QStringLiteral("Alt+") + menuKey + (entryKey.isNull() ? QString() : QStringLiteral(" ") + entryKey);
        queueOpening = [menuKey, entryKey] {
            testsupport::queueKey(Qt::Key(menuKey.toUpper().unicode()), Qt::AltModifier, QString(menuKey));
            if (!entryKey.isNull())
                testsupport::queueKey(Qt::Key(entryKey.toUpper().unicode()), {}, QString(entryKey));
        };
    }
    QString typed;
    // bounded(1, 5) yields 1 to 4, so between one and four characters follow the opening.
    for (int i = int(m_random.bounded(1, 5)); i > 0; --i)
        typed += kTypedCharacters.at(int(m_random.bounded(quint32(kTypedCharacters.size()))));
    const NamedKey &last = kNamedKeys[m_random.bounded(quint32(std::size(kNamedKeys)))];
    const auto layout = m_language == 1 ? testsupport::KeyboardLayout::German : testsupport::KeyboardLayout::Us;
    // The named key sent at the end is captured by reference. It lives in the static kNamedKeys
    // array, so it outlives the queued input.
    Input input{QStringLiteral("opens by %1, types %2 %3").arg(opening, typed, QLatin1String(last.name)),
                [this, queueOpening, typed, layout, &last] {
                    // [&] is enough here because queueKeyInput calls this function at once, before
                    // the enclosing lambda returns.
                    queueKeyInput([&] {
                        queueOpening();
                        for (const QChar character : typed) {
                            // Before each typed character and the final key, a queued check drops
                            // all remaining input if the opening ended the program.
                            testsupport::queueCall([this] { inputElsewhereOnceEnded(); });
                            testsupport::queueKeys(QString(character), layout);
                        }
                        testsupport::queueCall([this] { inputElsewhereOnceEnded(); });
                        testsupport::queueKey(last.key, last.modifiers, QString::fromLatin1(last.text));
                    });
                }};
    // A menu entry acts as a menu chosen by a click does (the import writes
    // to the shown object alone).
    input.menu = !opening.startsWith(QLatin1String("Ctrl"));
    return input;
}

// Gathers every active QTimer under a top-level widget, plus the window's status timer and the
// timers under LcaOS(), with none listed twice.
QList<QObject *> MonkeyTest::runningTimers() const
{
    QList<QObject *> timers;
    const auto add = [&timers](QTimer *timer) {
        if (timer && timer->isActive() && !timers.contains(timer))
            timers.append(timer);
    };
    // Only timers that are children of top-level widgets are found this way, which is why the
    // window's own timers are added separately below.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (QTimer *timer : top->findChildren<QTimer *>())
            add(timer);
    }
    // The status timer and the object server's timers are added only while the main window exists.
    if (window) {
        add(const_cast<QTimer *>(&window->statusTimer()));
        for (QTimer *timer : window->LcaOS().findChildren<QTimer *>())
            add(timer);
    }
    return timers;
}

// Runs a timer out now: the given one, or one of the running ones at random.
void MonkeyTest::runOut(QObject *timer)
{
    // A null timer means any running timer, drawn at random. If none is running, nothing happens
    // and nothing is counted.
    if (!timer) {
        const QList<QObject *> timers = runningTimers();
        if (timers.isEmpty())
            return;
        timer = timers.at(int(m_random.bounded(quint32(timers.size()))));
    }
    ++m_tally.timers;
    // While the depth is above zero, maybeFireInput may inject input and maybeRunTimer starts no
    // further timer.
    ++m_timerDepth;
    // As the event loop runs it out: what the user did while the timer's
    // operation ran is handled once the tick is delivered.
    if (auto *qtimer = qobject_cast<QTimer *>(timer))
        testsupport::runOutTimer(qtimer);
    // The depth drops again only after runOutTimer returns, so input during nested event runs
    // still sees the timer as running.
    --m_timerDepth;
}

// A click, a tree click, a key or an access key made while a timer runs
// out, at one of the event runs of what its tick does.
void MonkeyTest::maybeFireInput()
{
    // Acts one time in three, and only while runOut is running a timer out.
    if (m_timerDepth == 0 || m_random.bounded(3) != 0)
        return;
    const Input input = inputDuringTimer();
    // A non-zero count makes checkAfter skip checkDrive, because a drive click's commands are then
    // no longer known.
    ++m_inputsWhileWorking;
    ++m_tally.inputsDuringTimers;
    remember(QStringLiteral("  while the timer runs: %1").arg(input.what));
    input.run();
}

// Chooses one of four input kinds with equal odds, none of which may open a popup.
Input MonkeyTest::inputDuringTimer()
{
    // Clearing the flag removes combo boxes from clickableControls and menu letters from
    // accessKeys for this input.
    m_mayOpenPopup = false;
    switch (m_random.bounded(4)) {
    case 0: return clickOnControl(false);
    case 1: return clickOnTreeRow(false);
    case 2: return typeKey();
    default: return accessKey();
    }
}

// Clicks quick (press and release together), or presses now and lets go
// at a later event run or at the end of the burst.
void MonkeyTest::maybeClickDrive()
{
    // Works only after a drive click has been recorded on a page. Clicks during the command go to
    // that same page.
    if (!m_lastDrive || !m_lastDrive->page)
        return;
    // Half the bursts with a drive click click on during its command.
    if (!m_clicksDrivesDuringCommand)
        m_clicksDrivesDuringCommand = !leftOut("drives") && m_random.bounded(2) == 0;
    // Stops after eight clicks during commands, and otherwise acts only one time in three.
    if (!*m_clicksDrivesDuringCommand || m_drivesDuringCommand >= kDriveClicksDuringCommands
        || m_random.bounded(3) != 0)
        return;
    // While a press from an earlier call is held, this turn only queues that press's release, so
    // presses never stack.
    if (m_heldWindow) {
        queueHeldRelease();
        return;
    }
    QWidget *page = m_lastDrive->page;
    if (!page->isVisible() || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    QList<QWidget *> buttons;
    for (const QString &name : kDriveButtons) {
        if (auto *button = page->findChild<QWidget *>(name); button && button->isVisible())
            buttons.append(button);
    }
    if (buttons.isEmpty())
        return;
    QWidget *button = buttons.at(int(m_random.bounded(quint32(buttons.size()))));
    // Two in three clicks are quick. With "helddrives" left out, every click is quick.
    const bool quick = m_random.bounded(3) != 0 || leftOut("helddrives");
    ++m_drivesDuringCommand;
    ++m_inputsWhileWorking;
    ++m_tally.drivesDuringCommands;
    // Only quick clicks may become double clicks, one time in five.
    const bool twice = quick && clicksTwice();
    const QString line = QStringLiteral("  during the command: %1 %2")
                             .arg(twice   ? QStringLiteral("double-click")
                                  : quick ? QStringLiteral("click")
                                          : QStringLiteral("press"),
                                  button->objectName());
    remember(line);
    const QPointer<QWidget> target = button;
    const QPoint at = button->rect().center();
    // The arrival is queued with the click, so it is noted in the order the events arrive.
    testsupport::queueCall([this, target, at] { noteArrival(target, at); });
    if (quick) {
        queueClicks(button, at, twice);
        return;
    }
    QWidget *top = button->window();
    const QPointer<QWindow> handle = top->windowHandle();
    const QPoint inWindow = button->mapTo(top, at);
    testsupport::queueCall([handle, inWindow] {
        if (handle)
            QTest::mousePress(handle, Qt::LeftButton, {}, inWindow);
    });
    // The window and point are kept so that queueHeldRelease can release the button at the same
    // spot later.
    m_heldWindow = handle;
    m_heldAt = inWindow;
}

// Queues the release of a press held by maybeClickDrive. It does nothing when no press is held.
void MonkeyTest::queueHeldRelease()
{
    // std::exchange clears the held window at once, so a second call queues no second release.
    const QPointer<QWindow> handle = std::exchange(m_heldWindow, nullptr);
    const QPoint at = m_heldAt;
    if (!handle)
        return;
    const QString line = QStringLiteral("  let go of the drive button");
    remember(line);
    testsupport::queueCall([handle, at] {
        if (handle)
            QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    });
}

// The press, then the timed work's tick; the release arrives at the first
// event run of that work (or after it, when it lets none run). A click is a
// press and a release whenever the work begins between them: "SET_OFF if
// key released" let go during the work toggles once it is over, unless a
// window or another page came meanwhile.
Input MonkeyTest::pressAcrossTimedWork()
{
    // The matrix view's auto-poll timer, taken from the last such top-level window found.
    const QTimer *poll = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *view = dynamic_cast<mrv::fControllerMatrixView *>(top))
            poll = &view->autoPollTimer();
    }
    QList<QTimer *> timedWork;
    for (QObject *timer : runningTimers()) {
        auto *qtimer = qobject_cast<QTimer *>(timer);
        // The timed work is a running timer named tmrGetState or the matrix view's poll timer.
        if (qtimer && (qtimer->objectName() == QLatin1String("tmrGetState") || qtimer == poll))
            timedWork.append(qtimer);
    }
    QList<QWidget *> controls;
    for (QWidget *control : clickableControls()) {
        if (qobject_cast<QAbstractButton *>(control))
            controls.append(control);
    }
    // Without timed work or a visible button, this turns into an ordinary control click that may
    // be held.
    if (timedWork.isEmpty() || controls.isEmpty())
        return clickOnControl(true);
    const QPointer<QTimer> timer = timedWork.at(int(m_random.bounded(quint32(timedWork.size()))));
    const QPointer<QWidget> target = controls.at(int(m_random.bounded(quint32(controls.size()))));
    const QString work = timer == poll ? QStringLiteral("the matrix poll") : timer->objectName();
    return {QStringLiteral("pressed across %1: %2").arg(work, nameOf(target)), [this, timer, target] {
                if (!timer || !target)
                    return;
                QWidget *top = target->window();
                const QPointer<QWindow> handle = top->windowHandle();
                const QPoint inWindow = target->mapTo(top, target->rect().center());
                auto *box = qobject_cast<QAbstractButton *>(target.data());
                const bool setOffBox = target->objectName() == QLatin1String("chkEnableSetOff");
                // The box's state before the press, compared with its state after the work to see
                // whether it toggled.
                const bool ticked = box->isChecked();
                const int windows = windowsOpened();
                const QPointer<QWidget> page = visiblePage();
                noteArrival(target, target->rect().center());
                QTest::mousePress(handle, Qt::LeftButton, {}, inWindow);
                // The press may not take hold, for example on a disabled button. Only a button
                // that is really down is judged.
                const bool held = box->isDown();
                const auto duringTheWork = std::make_shared<bool>(false);
                // The release is queued, and the queued call records whether a timed operation was
                // running when the release arrives.
                testsupport::queueCall([handle, inWindow, duringTheWork] {
                    *duringTheWork = platform::timedOperationRunning();
                    if (handle)
                        QTest::mouseRelease(handle, Qt::LeftButton, {}, inWindow);
                });
                // Running the timer out gives its work's event runs the chance to deliver the
                // queued release. deliverQueuedInput then delivers it if none of those runs did.
                runOut(timer);
                testsupport::deliverQueuedInput();
                // A failure is reported only when the SET_OFF box was down, was released during
                // the work, and is still visible on the same page with no new window, yet its
                // state is unchanged.
                if (setOffBox && held && *duringTheWork && target && target->isVisible() && page == visiblePage()
                    && windows == windowsOpened() && box->isChecked() == ticked)
                    fail(QStringLiteral("\"SET_OFF if key released\", pressed before the timed work and let go "
                                        "during it, did not toggle"));
            }, target};
}

// When no timer is already being run out, one time in six a random running timer is run out.
void MonkeyTest::maybeRunTimer()
{
    if (m_timerDepth > 0 || m_random.bounded(6) != 0)
        return;
    runOut(nullptr);
}

// Offers running out one running timer as an input, named by its object name or else its class.
// With none running, a random key is typed instead.
Input MonkeyTest::runTimer()
{
    const QList<QObject *> timers = runningTimers();
    if (timers.isEmpty())
        return typeKey();
    const QPointer<QObject> timer = timers.at(int(m_random.bounded(quint32(timers.size()))));
    const QString name = timer->objectName().isEmpty() ? QString::fromLatin1(timer->metaObject()->className())
                                                       : timer->objectName();
    return {QStringLiteral("timer ") + name, [this, timer] {
                if (timer)
                    runOut(timer);
            }};
}

// Types into a box on a page whose auto-poll box is ticked, then polls and checks that monitoring
// did not overwrite what was typed.
Input MonkeyTest::mistypeWhileMonitored()
{
    auto *page = qobject_cast<mrv::PageWindow *>(visiblePage());
    QCheckBox *watch = page ? page->autoPollBox() : nullptr;
    if (!watch || !watch->isVisible() || !watch->isEnabled())
        return typeKey();
    // An unticked auto-poll box is clicked instead, so a later input of this kind finds monitoring
    // on.
    if (!watch->isChecked())
        return clickAt(watch, watch->rect().center(), nameOf(watch), false);
    // Any visible, enabled and editable line edit on the page is a candidate.
    QList<QLineEdit *> boxes;
    for (QLineEdit *box : page->findChildren<QLineEdit *>()) {
        if (box->isVisible() && box->isEnabled() && !box->isReadOnly())
            boxes.append(box);
    }
    if (boxes.isEmpty())
        return typeKey();
    const QPointer<QLineEdit> box = boxes.at(int(m_random.bounded(quint32(boxes.size()))));
    // Half the time the box is emptied; otherwise "x" is typed at its end.
    const bool empty = m_random.bounded(2) == 0;
    const QString what = (empty ? QStringLiteral("empty ") : QStringLiteral("mistype ")) + nameOf(box);
    return {what, [this, box, empty] {
                if (!box)
                    return;
                const QString before = box->text();
                testsupport::queueCall([this, box] { noteArrival(box, box->rect().center()); });
                queueClicks(box, box->rect().center(), false);
                // The keys go through queueKeyInput, so they also void any pending drive click.
                queueKeyInput([empty] {
                    if (empty) {
                        testsupport::queueKey(Qt::Key_A, Qt::ControlModifier);
                        testsupport::queueKey(Qt::Key_Backspace, {});
                    } else {
                        testsupport::queueKey(Qt::Key_End, {});
                        testsupport::queueKeys(QStringLiteral("x"));
                    }
                });
                // The queued click and keys are delivered now, so the box's text can be compared
                // right away.
                testsupport::deliverQueuedInput();
                // Keys that changed nothing (the focus kept by another box,
                // a field that takes no letter) leave nothing to hold.
                if (!box || QApplication::focusWidget() != box || box->text() == before || !window)
                    return;
                const QString typed = box->text();
                // m_checking stays true until the lambda returns, and QScopedValueRollback
                // restores its earlier value.
                const QScopedValueRollback checking(m_checking, true);
                // Counts the object server's monitor updates, so the loop can stop once three have
                // arrived.
                QSignalSpy updates(&window->LcaOS(), &lns::ObjectServer::NvMonitorUpdate);
                // Polls up to 100 times, stopping after three monitor updates or when the box is
                // destroyed.
                for (int tick = 0; tick < 100 && updates.count() < 3 && box; ++tick)
                    window->LcaOS().pollTick();
                // Only a box that still exists is compared. Any text other than what was typed
                // means a monitor update replaced the entry.
                if (box && box->text() != typed)
                    fail(QStringLiteral("a monitored value replaced \"%1\" in %2 with \"%3\"")
                             .arg(typed, nameOf(box), box->text()));
            },
            box};
}

} // namespace monkey
