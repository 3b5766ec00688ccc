/*
 * A test fixture that starts the plug-in the way the demo host does and drives its main window
 * with real mouse, key and wheel events. Each input helper first checks with reachable() that a
 * user could hit the control. startProgram() must run before any helper: it fills `window`, `tree`
 * and `demo`, installs the counting UI and the posted-event pump, and opens the host session.
 * TearDown() undoes this in a fixed order: it checks the queued input and the recorded boxes,
 * leaves the pages, drops the demo, ends the session, then restores the seams' pump. The free
 * functions measure shown pages with the style's own metrics, to report text that is cut off,
 * controls that overlap, and scroll areas that hide rows next to unused room.
 */
#include "programwindow.h"

#include "app/allpages.h"
#include "app/lnshost.h"
#include "datapoints/datapointui.h"
#include "datapoints/updown.h"
#include "mainwindow/globals.h"
#include "naming/connectionstate.h"
#include "pages/pagewindow.h"
#include "pages/statemachine/shippeddescriptions.h"
#include "platform/datadir.h"
#include "platform/locale.h"
#include "platform/settings.h"
#include "seededdata.h"
#include "texts/textservice.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QKeySequence>
#include <QPointer>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextStream>
#include <QTimer>
#include <QTimerEvent>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

namespace programwindow {

// Takes the text from the first type that matches. QAbstractButton covers check boxes, radio
// buttons and tool buttons too. Other widgets show "". For example, an unnamed QLabel in a widget
// named "page" becomes `QLabel (unnamed) in page "Text"`.
QString describe(const QWidget *control)
{
    if (!control)
        return QStringLiteral("nothing");
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(control))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        text = button->text();
    else if (const auto *box = qobject_cast<const QLineEdit *>(control))
        text = box->text();
    else if (const auto *combo = qobject_cast<const QComboBox *>(control))
        text = combo->currentText();
    QString name = control->objectName();
    if (name.isEmpty()) {
        const QWidget *parent = control->parentWidget();
        name = QStringLiteral("(unnamed) in %1").arg(parent ? parent->objectName() : QStringLiteral("no parent"));
    }
    return QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(control->metaObject()->className()), name, text);
}

namespace {

// A caption as it is painted: the mnemonic marks go, a doubled one stays.
QString shownCaption(QString text)
{
    // Doubled ampersands are parked as \x01 while the single marks are removed, then restored. So
    // "&Save && Close" becomes "Save & Close".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Multi-line text is as wide as its widest line. Empty text splits into one empty line and gives
// 0.
int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// `needed` must already be in whole-widget pixels, because it is printed beside width(). Callers
// that measured a content area add the frame back before they call this.
QString tooNarrow(const QWidget *control, int needed)
{
    return QStringLiteral("%1: needs %2 px, has %3 px").arg(describe(control)).arg(needed).arg(control->width());
}

std::optional<QString> labelFault(const QLabel *label)
{
    // Rich text is not measured, since its painted width is not the width of its plain characters.
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
        return std::nullopt;
    const QString text = shownCaption(label->text());
    const QRect room = label->contentsRect();
    const int margin = 2 * label->margin() + qMax(0, label->indent());
    if (label->wordWrap()) {
        // Wrapped text can always fit the width, so only the height it needs at the current width
        // is checked.
        const int height = label->heightForWidth(label->width());
        if (height > label->height())
            return QStringLiteral("%1: needs %2 px high, has %3 px").arg(describe(label)).arg(height).arg(label->height());
        return std::nullopt;
    }
    const int needed = widestLine(label->fontMetrics(), text) + margin;
    if (needed > room.width())
        return tooNarrow(label, needed + label->width() - room.width());
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    // For example, two lines at height 16 with leading 1 need 2 × 16 − 1 = 31 px.
    const int neededHeight = lines * label->fontMetrics().height() - label->fontMetrics().leading();
    if (neededHeight > room.height())
        return QStringLiteral("%1: needs %2 px high, has %3 px")
            .arg(describe(label))
            .arg(neededHeight)
            .arg(label->height());
    return std::nullopt;
}

std::optional<QString> buttonFault(const QAbstractButton *button)
{
    if (button->text().isEmpty())
        return std::nullopt;
    const int textWidth = widestLine(button->fontMetrics(), shownCaption(button->text()));
    QStyle *style = button->style();
    int needed = textWidth;
    // Check boxes and radio buttons add their mark and the gap before the caption. A check box
    // with text 60, indicator 13 and spacing 4 needs 77. Other button kinds are measured by text
    // alone.
    if (qobject_cast<const QCheckBox *>(button)) {
        needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
                  + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    } else if (qobject_cast<const QRadioButton *>(button)) {
        needed += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button)
                  + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    } else if (qobject_cast<const QPushButton *>(button) || qobject_cast<const QToolButton *>(button)) {
        needed += 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) / 2
                  + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        // A push or tool button with an icon also needs the icon's width plus 4 px.
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
    }
    if (needed > button->width())
        return tooNarrow(button, needed);
    return std::nullopt;
}

std::optional<QString> comboFault(const QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    // The style gives the part of the combo box where the current text is drawn. The arrow and the
    // frame lie outside it.
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    int widest = 0;
    // Every item counts, not only the one shown, since any of them may be chosen. A combo box with
    // no items measures 0 and never fails.
    for (int i = 0; i < combo->count(); ++i)
        widest = qMax(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    if (widest > field.width())
        return tooNarrow(combo, widest + combo->width() - field.width());
    return std::nullopt;
}

// Overlapping siblings hide each other's text; group boxes and containers
// may hold what they overlap.
bool isTextControl(const QWidget *widget)
{
    return qobject_cast<const QLabel *>(widget) || qobject_cast<const QAbstractButton *>(widget)
           || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget);
}

bool insideScrolledContent(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    // True when the parent is the direct child of a scroll area, i.e. its viewport. The widget is
    // then the scrolled content, which is meant to outgrow the viewport.
    return parent && qobject_cast<const QScrollArea *>(parent->parentWidget());
}

QPoint centreOf(const QWidget *control)
{
    // Centre in the control's own coordinates, the frame QTest expects for a point on that
    // control.
    return control->rect().center();
}

} // namespace

void PostedEventPump::DoEvents()
{
    // Counts how often the program let events run. Only posted events are delivered: no timers and
    // no window-system input.
    ++calls;
    QCoreApplication::sendPostedEvents();
}

void PostedEventPump::DoEventsWithoutInput()
{
    // Unlike DoEvents(), this is not counted. `kept` holds back queued test input for as long as
    // it is in scope.
    const testsupport::InputKeptByTheWindowSystem kept;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace {

// What `lns-host demo` leaves in a data directory before it opens the
// device: the demo network made and commissioned, the shipped descriptions
// loaded, the plug-in registered. Made once per test program, copied per
// test.
void readyDemoData()
{
    // Skips the setup when the data directory already holds the "lns" data.
    if (QFileInfo::exists(platform::dataPath(QStringLiteral("lns"))))
        return;
    testsupport::seedDataDir(QStringLiteral("lns-host-demo"), [] {
        QString discarded;
        QTextStream out(&discarded);
        // The demo's printed output is collected and dropped. resetGlobals() then clears whatever
        // the setup left in the program's globals.
        mrv::lnshost::readyDemoNetwork(mrv::lnshost::demoRequest({}), out);
        mrv::resetGlobals();
    });
}

} // namespace

void ProgramWindowTest::startProgram(int language)
{
    // A second call ends the running program first, so a test can restart it in the other
    // language.
    if (m_started)
        TearDown();
    m_started = true;
    mrv::resetGlobals();
    readyDemoData();
    // The language is the user's choice under Options, read at the start.
    platform::setSettingValue(platform::kOptionsSection, QStringLiteral("Language"), QString::number(language));
    platform::setDecimalSeparator(QStringLiteral("."));
    mrv::registerAllPages();
    // The UI and the pump must be installed before start(), so the program uses them from its
    // first event on.
    mrv::installDataPointUi(&ui);
    platform::installEventPump(&pump);

    // The host's session of `lns-host demo`, without its event loop.
    m_session = std::make_unique<mrv::lnshost::PlugInSession>();
    QString identity;
    QTextStream out(&identity);
    m_session->start(mrv::lnshost::demoRequest({}), mrv::lnshost::demoCommands(), out);
    m_session->show();
    window = m_session->window();
    // On failure this returns at once, leaving `tree` and `demo` unset. TearDown() still runs,
    // because m_started is already true.
    ASSERT_NE(window, nullptr) << "the plug-in loaded no window";
    // The reference form of dynamic_cast throws std::bad_cast if the tree window is not an ftree.
    tree = &dynamic_cast<mrv::ftree &>(window->treeWindow());
    demo.emplace(window->LcaOS());
    // Lets the show and its layouts run before the test looks at the window, then activates it if
    // the show alone did not.
    QCoreApplication::processEvents();
    if (!window->isActiveWindow())
        window->Activate();
}

void ProgramWindowTest::endSession()
{
    // The pointers are cleared before the session goes, so nothing points at the deleted window
    // afterwards.
    tree = nullptr;
    window = nullptr;
    m_session.reset();
}

void ProgramWindowTest::TearDown()
{
    // Guarded, so a restart's TearDown() followed by the test framework's own call does the work
    // only once.
    if (!m_started)
        return;
    m_started = false;
    EXPECT_EQ(testsupport::queuedInput(), 0) << "input queued for the window never arrived";
    // Emptied even after a failure, so the next test starts with no queued input.
    testsupport::discardQueuedInput();
    // A box without a title would carry the name of the program file.
    for (const testsupport::RecordedBox &box : seams.prompts.boxes) {
        EXPECT_FALSE(box.title.trimmed().isEmpty()) << "a box without a title: " << box.text.toStdString();
        EXPECT_NE(box.title, QStringLiteral("lns-host")) << box.text.toStdString();
    }
    // The pages are left before the window goes, as every end of the
    // program leaves them: the window's teardown lets no events run.
    if (window)
        window->InitForms();
    // The demo and the session go before the seams' pump and the globals are restored, so nothing
    // runs against the restored state while the session is still live.
    demo.reset();
    endSession();
    mrv::installDataPointUi(nullptr);
    platform::installEventPump(&seams.pump);
    mrv::resetGlobals();
}

QTreeWidgetItem *ProgramWindowTest::treeRow(const QString &nodeKey) const
{
    return tree->node(nodeKey);
}

QWidget *ProgramWindowTest::openPage(const QString &nodeKey)
{
    QTreeWidgetItem *item = treeRow(nodeKey);
    EXPECT_NE(item, nullptr) << "no tree row " << nodeKey.toStdString();
    if (!item)
        return nullptr;
    QTreeWidget *view = tree->trvObjects();
    // Collapsed parents would leave the row without a rectangle, so every ancestor is expanded
    // first.
    for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    view->scrollToItem(item);
    const QRect row = view->visualItemRect(item);
    // EXPECT rather than ASSERT, so the method can still return nullptr to its caller.
    EXPECT_TRUE(row.isValid()) << "tree row " << nodeKey.toStdString() << " is not shown";
    if (!row.isValid())
        return nullptr;
    // The press selects the row and shows its page, as the tree's mouse-down does.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
    return visiblePage();
}

QWidget *ProgramWindowTest::visiblePage() const
{
    // The first visible page in the order of window->pages(). This is nullptr when none is shown.
    for (QWidget *page : window->pages()) {
        if (page->isVisible())
            return page;
    }
    return nullptr;
}

QScrollArea *ProgramWindowTest::scrollAreaOf(const QWidget *control)
{
    // The nearest enclosing scroll area wins when areas are nested.
    for (QWidget *parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent))
            return area;
    }
    return nullptr;
}

void ProgramWindowTest::scrollIntoSight(QWidget *control)
{
    QScrollArea *area = scrollAreaOf(control);
    if (!area)
        return;
    QWidget *view = area->viewport();
    const auto inSight = [&] {
        const QRect shown(control->mapTo(view, QPoint(0, 0)), control->size());
        return view->rect().contains(shown);
    };
    // Each turn is one wheel notch of 120. A negative delta scrolls the content up and brings a
    // control lying lower into view. After 40 turns, or for a control taller than the viewport,
    // the assert below fails.
    for (int turn = 0; turn < 40 && !inSight(); ++turn) {
        const bool below = control->mapTo(view, QPoint(0, 0)).y() > 0;
        const QPoint at = view->rect().center();
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, below ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
    ASSERT_TRUE(inSight()) << control->objectName().toStdString() << " cannot be scrolled into sight";
}

::testing::AssertionResult ProgramWindowTest::reachable(QWidget *control)
{
    if (!control)
        return ::testing::AssertionFailure() << "no control";
    const std::string name = describe(control).toStdString();
    // The checks run in this order, and the first one that fails names the reason.
    if (!control->isVisible())
        return ::testing::AssertionFailure() << name << " is hidden";
    if (!control->isEnabled())
        return ::testing::AssertionFailure() << name << " is disabled";
    if (control->width() <= 0 || control->height() <= 0)
        return ::testing::AssertionFailure() << name << " has no size";
    QWidget *top = control->window();
    const QPoint centre = control->mapTo(top, centreOf(control));
    if (!top->rect().contains(centre))
        return ::testing::AssertionFailure() << name << " lies outside its window";
    // Every ancestor up to the window must contain the control's centre. A centre clipped by a
    // smaller parent counts as cut off.
    for (QWidget *parent = control->parentWidget(); parent && parent != top; parent = parent->parentWidget()) {
        const QPoint inParent = control->mapTo(parent, centreOf(control));
        if (!parent->rect().contains(inParent))
            return ::testing::AssertionFailure() << name << " is cut off by " << describe(parent).toStdString();
    }
    QWidget *hit = top->childAt(centre);
    // Only the centre point is tested. A hit on a child of the control, such as a button's inner
    // widget, still counts as reachable.
    if (hit != control && !control->isAncestorOf(hit))
        return ::testing::AssertionFailure() << name << " is covered by "
                                             << (hit ? describe(hit).toStdString() : std::string("nothing"));
    return ::testing::AssertionSuccess();
}

void ProgramWindowTest::click(QWidget *control, Qt::KeyboardModifiers modifiers)
{
    // An unreachable control fails the test and returns before any click is sent.
    ASSERT_TRUE(reachable(control));
    QTest::mouseClick(control, Qt::LeftButton, modifiers, centreOf(control));
}

void ProgramWindowTest::clickAt(QWidget *control, QPoint at, Qt::KeyboardModifiers modifiers)
{
    ASSERT_TRUE(reachable(control));
    ASSERT_TRUE(control->rect().contains(at)) << describe(control).toStdString();
    QTest::mouseClick(control, Qt::LeftButton, modifiers, at);
}

void ProgramWindowTest::quickClick(QWidget *control)
{
    ASSERT_TRUE(reachable(control));
    // Press and release are both queued before either is handled, then delivered together.
    testsupport::queueClick(control);
    testsupport::deliverQueuedInput();
}

void ProgramWindowTest::slowClick(QWidget *control, int heldMs)
{
    ASSERT_NE(control, nullptr);
    slowClickAt(control, centreOf(control), heldMs);
}

void ProgramWindowTest::slowClickAt(QWidget *control, QPoint at, int heldMs)
{
    ASSERT_TRUE(reachable(control));
    // Watches for the control being deleted while the button is held.
    const QPointer<QWidget> pressed = control;
    QWidget *top = control->window();
    const QPoint inWindow = control->mapTo(top, at);
    // Sent to the window handle, not the widget, so the application's button state follows the
    // press.
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, inWindow);
    QCoreApplication::sendPostedEvents();
    // Posted events first, then the timers that run out within the hold, then posted events again
    // to deliver what those timers posted.
    runTimersDueWithin(heldMs);
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(pressed.isNull()) << "the clicked control went while the button was held";
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, inWindow);
}

// The press and the release of a held button go through the window, as the
// mouse's do: the application's mouse-button state follows them, so the
// program sees the button held until the release, and the release reaches
// the control that took the press.
void ProgramWindowTest::press(QWidget *control)
{
    ASSERT_TRUE(reachable(control));
    QWidget *top = control->window();
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, control->mapTo(top, centreOf(control)));
}

void ProgramWindowTest::release(QWidget *control)
{
    // The program may have disabled the control in between; the release
    // still reaches it.
    ASSERT_NE(control, nullptr);
    QWidget *top = control->window();
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, control->mapTo(top, centreOf(control)));
}

void ProgramWindowTest::drag(QWidget *control, QPoint from, QPoint to)
{
    ASSERT_TRUE(reachable(control));
    QTest::mousePress(control, Qt::LeftButton, {}, from);
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps; ++step) {
        // Integer steps after multiplying. From (0,0) to (40,20) the moves go to (10,5), (20,10),
        // (30,15) and (40,20), each with the left button held.
        const QPoint at = from + (to - from) * step / kSteps;
        QMouseEvent move(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(control, &move);
    }
    QTest::mouseRelease(control, Qt::LeftButton, {}, to);
}

void ProgramWindowTest::typeInto(QLineEdit *box, const QString &text)
{
    ASSERT_TRUE(reachable(box));
    QTest::mouseClick(box, Qt::LeftButton, {}, centreOf(box));
    box->setFocus(Qt::MouseFocusReason);
    // Ctrl+A selects the whole text, so what is typed next replaces it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        // Empty text only deletes the selection. The focus check below is skipped on this path.
        QTest::keyClick(box, Qt::Key_Delete);
        return;
    }
    ASSERT_TRUE(box->hasFocus()) << "the click left the keyboard elsewhere";
    testsupport::typeKeys(text, keyboardLayout);
}

void ProgramWindowTest::key(QWidget *control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    ASSERT_TRUE(reachable(control));
    QTest::keyClick(control, key, modifiers);
}

void ProgramWindowTest::clickUp(mrv::UpDown *upDown)
{
    ASSERT_TRUE(reachable(upDown));
    // The up-down itself must be reachable, and then click() checks its arrow button again.
    click(upDown->upButton());
}

void ProgramWindowTest::clickDown(mrv::UpDown *upDown)
{
    ASSERT_TRUE(reachable(upDown));
    click(upDown->downButton());
}

Qt::Key ProgramWindowTest::accessKeyOf(const QString &caption)
{
    const QKeySequence letter = QKeySequence::mnemonic(caption);
    // The mnemonic comes back as Alt plus the letter. key() drops the modifier. A caption without
    // a single ampersand gives an empty sequence, hence 0.
    return letter.isEmpty() ? Qt::Key(0) : letter[0].key();
}

void ProgramWindowTest::pressAccessKey(QAbstractButton *button)
{
    ASSERT_TRUE(reachable(button));
    const Qt::Key letter = accessKeyOf(button->text());
    ASSERT_NE(letter, Qt::Key(0)) << button->text().toStdString();
    // The character sent is the lower-case form of the key, for example "w" for Key_W.
    testsupport::queueKey(letter, Qt::AltModifier, QString(QChar(letter).toLower()));
    testsupport::deliverQueuedInput();
}

void ProgramWindowTest::runTimersDueWithin(int milliseconds)
{
    // Owners are collected as QPointers before any timer runs, because running a timer can delete
    // objects. A deleted owner then reads as null. Only children of the application, all widgets
    // and their non-widget children are searched.
    QList<QPointer<QObject>> owners;
    for (QObject *object : qApp->findChildren<QObject *>())
        owners.append(object);
    for (QWidget *widget : QApplication::allWidgets()) {
        owners.append(widget);
        for (QObject *child : widget->children()) {
            if (!child->isWidgetType())
                owners.append(child);
        }
    }
    for (const QPointer<QObject> &owner : owners) {
        if (!owner)
            continue; // a timer that ran before ended it
        for (const QAbstractEventDispatcher::TimerInfo &timer :
             QAbstractEventDispatcher::instance()->registeredTimers(owner)) {
            // Each due timer gets one event, even a repeating one. With 150 ms, a 100 ms timer
            // runs once and a 500 ms timer not at all.
            if (timer.interval > milliseconds || !owner)
                continue;
            QTimerEvent event(timer.timerId);
            QCoreApplication::sendEvent(owner, &event);
        }
    }
}

void ProgramWindowTest::clickRead()
{
    // nullptr when no page is shown or the shown page is not a PageWindow.
    auto *page = dynamic_cast<mrv::PageWindow *>(visiblePage());
    ASSERT_NE(page, nullptr) << "no page window is shown";
    click(page->btnRead());
}

void ProgramWindowTest::clickWrite()
{
    auto *page = dynamic_cast<mrv::PageWindow *>(visiblePage());
    ASSERT_NE(page, nullptr) << "no page window is shown";
    click(page->btnWrite());
}

void ProgramWindowTest::clickReset()
{
    auto *page = dynamic_cast<mrv::PageWindow *>(visiblePage());
    ASSERT_NE(page, nullptr) << "no page window is shown";
    click(page->btnReset());
}

void ProgramWindowTest::chooseMenuEntry(QAction *entry, const std::function<void()> &onceOpen)
{
    ASSERT_NE(entry, nullptr);
    QMenuBar *bar = window->menuBar();
    QMenu *menu = nullptr;
    // Only the menu bar's own menus are searched, not submenus. If several hold the entry, the
    // last one wins.
    for (QAction *top : bar->actions()) {
        if (top->menu() && top->menu()->actions().contains(entry))
            menu = top->menu();
    }
    ASSERT_NE(menu, nullptr) << entry->text().toStdString();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(menu->isVisible()) << menu->title().toStdString();
    if (onceOpen)
        onceOpen();
    // Checked after onceOpen, which may change what the menu allows.
    ASSERT_TRUE(entry->isEnabled()) << entry->text().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
}

QAction *ProgramWindowTest::saveCurrentEntry() const
{
    // These three entries are found by their position in the Edit menu, so reordering that menu
    // changes what they return.
    return window->editMenu()->actions().at(0);
}

QAction *ProgramWindowTest::saveConfigEntry() const
{
    return window->editMenu()->actions().at(1);
}

QAction *ProgramWindowTest::importConfigEntry() const
{
    return window->editMenu()->actions().at(2);
}

QPoint ProgramWindowTest::checkBoxOf(QTreeWidget *list, QTreeWidgetItem *item)
{
    const QRect rowRect = list->visualItemRect(item);
    if (!rowRect.isValid())
        return {};
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = rowRect;
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    // If the style gives no indicator rectangle, falls back to 8 px in from the row's left at its
    // vertical centre.
    return box.isValid() ? box.center() : QPoint(rowRect.left() + 8, rowRect.center().y());
}

void ProgramWindowTest::tickTarget(int row, bool ticked)
{
    QTreeWidget *list = tree->lstDest();
    ASSERT_GE(row, 1);
    ASSERT_LE(row, list->topLevelItemCount());
    // Rows are 1-based: row 1 is top-level item 0.
    QTreeWidgetItem *item = list->topLevelItem(row - 1);
    // A row already in the wanted state gets no click, because a click would flip it.
    if ((item->checkState(0) == Qt::Checked) == ticked)
        return;
    list->scrollToItem(item);
    const QPoint at = checkBoxOf(list, item);
    ASSERT_FALSE(at.isNull()) << "target row " << row << " is not shown";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(item->checkState(0) == Qt::Checked, ticked) << "the click missed the check box of row " << row;
}

int ProgramWindowTest::targetRows() const
{
    return tree->lstDest()->topLevelItemCount();
}

QString ProgramWindowTest::variableOnDevice(int nvIndex) const
{
    // The device's bytes as upper-case hex, e.g. 0x0a 0xff gives "0AFF".
    return QString::fromLatin1(device().variable(nvIndex).toHex().toUpper());
}

QString ProgramWindowTest::propertyOnDevice(int objectPosition, const char *propertyName) const
{
    return QString::fromLatin1(
        device().propertyOnDevice(object(objectPosition).Name(), propertyName).toHex().toUpper());
}

void ProgramWindowTest::answer(std::initializer_list<platform::MsgResult> answers)
{
    // Replaces any answers still unused rather than appending to them.
    seams.prompts.answers.assign(answers.begin(), answers.end());
}

QString ProgramWindowTest::statusText() const
{
    const QList<QLabel *> labels = window->statusBar()->findChildren<QLabel *>();
    QStringList texts;
    for (const QLabel *label : labels) {
        if (!label->text().isEmpty())
            texts.append(label->text());
    }
    // The non-empty status-bar labels in child order. For example, "A" and "B" give "A|B".
    return texts.join(QLatin1Char('|'));
}

QStringList cutControls(const QWidget *page)
{
    QStringList faults;
    if (!page)
        return {QStringLiteral("no page")};
    const QWidget *parent = page->parentWidget();
    // The page itself must fit inside its parent, which is checked before any of its controls.
    if (parent && !parent->rect().contains(page->geometry()))
        faults.append(QStringLiteral("%1 reaches past %2").arg(describe(page), describe(parent)));
    const QList<QWidget *> widgets = page->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        // Hidden widgets and separate windows, such as popups, are skipped.
        if (!widget->isVisibleTo(page) || widget->isWindow())
            continue;
        std::optional<QString> fault;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            fault = labelFault(label);
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            fault = buttonFault(button);
        else if (const auto *box = qobject_cast<const QLineEdit *>(widget)) {
            if (!fitsIn(box, box->text()))
                fault = tooNarrow(box, box->fontMetrics().horizontalAdvance(box->text()));
        } else if (const auto *combo = qobject_cast<const QComboBox *>(widget))
            fault = comboFault(combo);
        if (fault)
            faults.append(*fault);

        const QWidget *holder = widget->parentWidget();
        // Scrolled content and zero-size widgets may reach past their holder without being
        // reported.
        if (holder && !insideScrolledContent(widget) && !holder->rect().contains(widget->geometry())
            && widget->width() > 0 && widget->height() > 0)
            faults.append(QStringLiteral("%1 reaches past %2").arg(describe(widget), describe(holder)));
        if (isTextControl(widget) && holder) {
            const QObjectList &siblings = holder->children();
            // Only later siblings are compared, so each overlapping pair is reported once. Only
            // text controls that share a holder are compared.
            for (qsizetype i = siblings.indexOf(widget) + 1; i < siblings.size(); ++i) {
                const auto *sibling = qobject_cast<const QWidget *>(siblings[i]);
                if (!sibling || !isTextControl(sibling) || !sibling->isVisibleTo(page))
                    continue;
                if (widget->geometry().intersects(sibling->geometry()))
                    faults.append(QStringLiteral("%1 overlaps %2").arg(describe(widget), describe(sibling)));
            }
        }
    }
    return faults;
}

QStringList rowsHiddenBesideRoom(const QWidget *page)
{
    QStringList faults;
    if (!page)
        return faults;
    const QList<QWidget *> widgets = page->findChildren<QWidget *>();
    // Only visible areas whose vertical scroll bar can move count as hiding rows.
    for (const QScrollArea *area : page->findChildren<QScrollArea *>()) {
        if (!area->isVisibleTo(page) || area->verticalScrollBar()->maximum() <= 0)
            continue;
        const QRect shown(area->mapTo(page, QPoint(0, 0)), area->size());
        // With no control below it, the area is measured against the bottom of the page's
        // contents.
        int below = page->contentsRect().bottom() + 1;
        for (const QWidget *widget : widgets) {
            if (!widget->isVisibleTo(page) || widget == area || area->isAncestorOf(widget)
                || widget->isAncestorOf(area))
                continue;
            const QRect at(widget->mapTo(page, QPoint(0, 0)), widget->size());
            // A widget counts as below the area only if it starts under the area and overlaps its
            // columns.
            if (at.top() > shown.bottom() && at.left() <= shown.right() && at.right() >= shown.left())
                below = qMin(below, at.top());
        }
        const int room = below - shown.bottom() - 1;
        // More than one line of empty space is a fault. For example, area bottom 199 and next top
        // 240 give room 40, a fault at font height 16.
        if (room > page->fontMetrics().height())
            faults.append(QStringLiteral("%1 hides %2 px of its rows beside %3 px of unused room below it")
                              .arg(describe(area))
                              .arg(area->verticalScrollBar()->maximum())
                              .arg(room));
    }
    return faults;
}

bool fitsIn(const QLineEdit *box, const QString &text)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    // The frame width is passed to the style only when the box draws a frame.
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    // QLineEdit keeps a horizontal margin of 2 pixels inside its contents.
    const int room = contents.width() - margins.left() - margins.right() - 4;
    return box->fontMetrics().horizontalAdvance(text) <= room;
}

bool saveWindowPicture(const QWidget *window, const QString &path)
{
    // grab() renders the widget off screen. It is not const, hence the cast. Returns whether the
    // image file was written.
    return const_cast<QWidget *>(window)->grab().save(path);
}

} // namespace programwindow
