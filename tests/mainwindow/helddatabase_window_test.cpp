// Another program holding the network database, met in the whole program's
// window in both languages: a page opened, a click on the tree while a page
// is monitored, a controller page's Write, a Reset, the tick and the untick
// of "Update all automatically", a polled page left or closed, the matrix
// view's read, a success after each of these failures and after another
// action's, the slat tracking table's Read after a Write, the two exports,
// the tree after an import, and how long each action of the user waits for
// the database, and a key typed behind a tree click that cannot open its
// page.
#include "onceup.h"
#include "programwindow.h"
#include "pagerows.h"
#include "readstart.h"
#include "queuedinput.h"

#include "connectionhooks.h"
#include "lns/busydatabase.h"
#include "mainwindow/ftree.h"
#include "mainwindow/globals.h"
#include "naming/connectionstate.h"
#include "datapoints/spinedit.h"
#include "datapoints/datapointstate.h"
#include "pages/controller/formcontrollerinout.h"
#include "pages/statemachine/fcontrollermatrixview.h"
#include "pages/statemachine/formcontrollertransitstate.h"
#include "pages/switch/formtime.h"
#include "pages/pagewindow.h"
#include "pages/tables/formlnf1.h"
#include "platform/datadir.h"
#include "platform/operationgate.h"
#include "platform/seams.h"
#include "platform/ui/qtseams.h"
#include "keyboard.h"
#include "texts/textservice.h"

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <map>
#include <memory>
#include <string>

using programwindow::OnceUp;
using programwindow::ProgramWindowTest;

namespace {

const QString kBlindParameters = QStringLiteral("BAcBehangparameter00000");
const QString kDeviceRoot = QStringLiteral("Dev00000");
constexpr int kErrorMark = 3;
const QString kBlindInOut = QStringLiteral("BCoInOut00000");
const QString kClock = QStringLiteral("NodUhrzeit00000");
// Device NV indexes: an input of the central object, and the manual switch
// of the first blind controller.
constexpr int kWindSpeed1 = 35;
constexpr int kBlindManualSwitch0 = 44;

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The reason the program gives for a database another program holds.
QString inUse()
{
    return mrv::GetText(1387);
}

QString withReason(int text)
{
    return mrv::GetText(text, {QStringLiteral("%1"), inUse()});
}

// What the network database keeps of a variable's polling for the next run.
struct SavedPolling
{
    int interval = 0;
    int monitorTag = 0;
    bool operator==(const SavedPolling &) const = default;
};

// Read as another program reads the database once it is free: the saved
// polling of the device's variables with those indexes.
std::map<int, SavedPolling> savedPolling(const QList<int> &nvIndexes)
{
    const QString name = QStringLiteral("saved polling");
    std::map<int, SavedPolling> saved;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(platform::dataPath(QStringLiteral("lns/network-database.sqlite")));
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT idx, saved_poll_interval, saved_monitor_tag FROM network_variables "
                                              "WHERE saved_format_type IS NOT NULL")));
        while (query.next()) {
            const int nvIndex = query.value(0).toInt();
            if (nvIndexes.contains(nvIndex))
                saved[nvIndex] = {query.value(1).toInt(), query.value(2).toInt()};
        }
        for (const int nvIndex : nvIndexes)
            saved.try_emplace(nvIndex); // never saved: as the device came
    }
    QSqlDatabase::removeDatabase(name);
    return saved;
}

int countPolled(const std::map<int, SavedPolling> &saved)
{
    return static_cast<int>(std::count_if(saved.begin(), saved.end(), [](const auto &entry) {
        return entry.second.monitorTag != 0;
    }));
}

struct PollRecord
{
    qint32 savedInterval;
    bool suppressed;
    bool pollingOn;
    bool operator==(const PollRecord &) const = default;
};

QList<PollRecord> pollRecords(const QList<int> &nvIndexes)
{
    QList<PollRecord> records;
    for (const int nvIndex : nvIndexes) {
        const mrv::NvPollState *state = mrv::nvPollState(nvIndex);
        records.append({state->SavedPollInterval, state->Suppressed, state->PollingOn});
    }
    return records;
}

// Runs in English (0) and in German (1).
// The program's event pump, which does what the test gives it at the first
// event run of the controller's state request after the request has shown
// the controller's answer: its reads are through by then, and the request
// has not ended. The user acts during the request, after its reads.
class AfterStateShown final : public platform::EventPump
{
public:
    AfterStateShown(const mrv::ControllerOperation &operation, std::function<void()> act)
        : m_operation(operation)
        , m_act(std::move(act))
    {
    }
    void DoEvents() override
    {
        if (m_act && platform::timedOperationRunning()) {
            if (m_operation.stateRequestPending())
                m_asked = true;
            else if (m_asked)
                std::exchange(m_act, nullptr)();
        }
        QCoreApplication::sendPostedEvents();
    }
    bool acted() const { return !m_act; }

private:
    const mrv::ControllerOperation &m_operation;
    std::function<void()> m_act;
    bool m_asked = false;
};

class HeldDatabase : public ProgramWindowTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override { startProgram(GetParam()); }
    void TearDown() override
    {
        letGo();
        ProgramWindowTest::TearDown();
    }

    // Another program takes the database and keeps readers out too.
    void hold()
    {
        m_other = std::make_unique<testsupport::OtherProgramHoldsDatabase>(QStringLiteral("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(m_other->held);
    }
    void letGo() { m_other.reset(); }
    // The click meets the database another program holds: the user hears
    // its reason once, and the status bar the click's failure with the
    // error mark.
    void clickWhileHeld(const std::function<void()> &click, int failureText)
    {
        seams.prompts.boxes.clear();
        hold();
        click();
        letGo();
        EXPECT_EQ(boxTexts(), QStringList({withReason(1388)}));
        EXPECT_EQ(statusText(), mrv::GetText(failureText));
        EXPECT_EQ(window->stateIconNumber(), kErrorMark);
    }

    QTreeWidget *treeView() const { return tree->trvObjects(); }
    // The key of the first page row of that kind: the kind, then the
    // type's and the state's three digits and the controller's five.
    QString firstStateRowKey(const QString &kind) const
    {
        for (QTreeWidgetItemIterator it(treeView()); *it; ++it) {
            const QString key = mrv::ftree::keyOf(*it);
            if (key.startsWith(kind) && key.size() == kind.size() + 11)
                return key;
        }
        return {};
    }
    // The key of the first row whose key begins so.
    QString firstRowKey(const QString &prefix) const
    {
        for (QTreeWidgetItemIterator it(treeView()); *it; ++it) {
            const QString key = mrv::ftree::keyOf(*it);
            if (key.startsWith(prefix))
                return key;
        }
        ADD_FAILURE() << "no row " << prefix.toStdString();
        return {};
    }
    QString shownPageName() const
    {
        const QWidget *page = visiblePage();
        return page ? page->objectName() : QString();
    }

    // The blind controller's operation page, and the device NV indexes of
    // its items.
    mrv::PageWindow *openInOut(QList<int> &nvIndexes)
    {
        auto *page = dynamic_cast<mrv::PageWindow *>(openPage(kBlindInOut));
        if (!page)
            return nullptr;
        nvIndexes.clear();
        for (const mrv::DisplayedNvItem *item : page->frame().nvItems().NewEnum())
            nvIndexes.append(item->NvIndex());
        scrollIntoSight(page->autoPollBox());
        return page;
    }
    // The blind controller's operation page with "Update all automatically"
    // ticked by the user, none of its variables polled before the tick: the
    // polling the database kept for them then.
    void openInOutAndTick(mrv::PageWindow *&page, QList<int> &nvIndexes,
                          std::map<int, SavedPolling> &beforeTheTick)
    {
        page = openInOut(nvIndexes);
        ASSERT_NE(page, nullptr);
        beforeTheTick = savedPolling(nvIndexes);
        ASSERT_EQ(countPolled(beforeTheTick), 0);
        click(page->autoPollBox());
        ASSERT_TRUE(page->autoPollBox()->isChecked());
    }
    // Runs the poll timer's ticks until the server reports a monitored value.
    void nextMonitoredUpdate()
    {
        QSignalSpy updates(&window->LcaOS(), &lns::ObjectServer::NvMonitorUpdate);
        for (int tick = 0; tick < 100 && updates.isEmpty(); ++tick)
            window->LcaOS().pollTick();
        ASSERT_FALSE(updates.isEmpty()) << "nothing is monitored";
    }
    // Where a click on the tree row of the node with that key lands, in the
    // tree's viewport, its parents expanded and the row scrolled to.
    QPoint rowPoint(const QString &nodeKey) const
    {
        QTreeWidgetItem *item = treeRow(nodeKey);
        if (!item)
            return {};
        for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
            parent->setExpanded(true);
        treeView()->scrollToItem(item);
        return treeView()->visualItemRect(item).center();
    }
    // A key the window system handed the program already, together with
    // the input before it: addressed to the main window, which had the
    // keyboard then, whatever window has it when the program reads it.
    void queueKeyForMainWindow(Qt::Key key, const QString &text)
    {
        const QPointer<QWindow> addressed = window->windowHandle();
        ASSERT_NE(addressed, nullptr);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            testsupport::queueCall([addressed, type, key, text] {
                ASSERT_NE(addressed, nullptr);
                qt_handleKeyEvent(addressed, type, key, Qt::NoModifier, text);
            });
        }
    }
    // The device drives a monitored variable of the page, and monitoring
    // delivers it: the value the page shows for it.
    QString monitoredWindSpeed(mrv::PageWindow *page)
    {
        device().drive(kWindSpeed1, QByteArray::fromHex("01F4"));
        nextMonitoredUpdate();
        for (int tick = 0; tick < 20; ++tick)
            window->LcaOS().pollTick();
        auto *inOut = dynamic_cast<mrv::ControllerInOutWindow *>(page);
        return inOut ? inOut->spinEdit(mrv::OperationControl::Wind1)->textBox()->text() : QString();
    }

private:
    std::unique_ptr<testsupport::OtherProgramHoldsDatabase> m_other;
};

// The click that finds the database held waits once, says why the page is
// not there and leaves the page shown before it; its later statements do not
// wait again. The next click is a new action with a wait of its own, during
// which the other program lets go: the page opens.
TEST_P(HeldDatabase, APageOpenedWhileHeldSaysWhyAndTheNextClickOpensItOnceFree)
{
    const QString before = shownPageName();
    hold();
    bool otherLetsGo = false;
    testsupport::WaitForHeldDatabase waiting(demo->first, [&] {
        if (otherLetsGo)
            letGo();
    });

    openPage(kBlindParameters);
    EXPECT_EQ(waiting.waits(), 1);
    EXPECT_EQ(statusText(), withReason(1384));
    EXPECT_EQ(window->stateIconNumber(), kErrorMark);
    EXPECT_EQ(shownPageName(), before);

    otherLetsGo = true;
    openPage(kBlindParameters);
    EXPECT_EQ(waiting.waits(), 2) << "the next click did not wait for the database";
    EXPECT_EQ(shownPageName(), QStringLiteral("formActrBlindConfig"));
    EXPECT_EQ(statusText(), mrv::GetText(1008));
}

// A click on another page's row while another program holds the database
// from before the click, with the shown page monitoring its variables: the
// tree's own lookup meets the hold. The user hears why once, by the box as
// wherever the database stops what the user does, and in the status bar
// with the error mark; the page shown stays as it was and goes on
// monitoring. Once the other program lets go, one click on the row opens
// its page. A key typed with the click was not typed for the box that tells
// the failure: the box takes none, and waits to be read.
TEST_P(HeldDatabase, ATreeClickWhileHeldIsToldOnceAndTheMonitoredPageStays)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    platform::QtPrompts boxes;
    platform::installPrompts(&boxes);
    const auto scriptedAgain = qScopeGuard([this] { platform::installPrompts(&seams.prompts); });
    const struct
    {
        const char *name;
        bool keyWithClick; // Return typed with the click
    } ways[] = {{"a click, the box answered by a click on OK", false}, {"a click with Return typed at once", true}};
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        QList<int> nvIndexes;
        auto *page = openInOut(nvIndexes);
        ASSERT_NE(page, nullptr);
        if (!page->autoPollBox()->isChecked())
            click(page->autoPollBox());
        ASSERT_TRUE(page->autoPollBox()->isChecked());
        const QList<PollRecord> polled = pollRecords(nvIndexes);
        const QPoint row = rowPoint(kBlindParameters);
        ASSERT_FALSE(row.isNull());

        QStringList told;
        bool answeredByKey = false;
        const OnceUp onceUp([&](QWidget *up) {
            auto *box = qobject_cast<QMessageBox *>(up);
            if (!box)
                return;
            told.append(box->text());
            for (QAbstractButton *button : box->buttons()) {
                if (button->isDown()) {
                    answeredByKey = true;
                    testsupport::runOutTimersOf(button);
                    return;
                }
            }
            box->done(QMessageBox::Ok);
        });
        hold();
        testsupport::queueClick(treeView()->viewport(), row);
        if (way.keyWithClick)
            queueKeyForMainWindow(Qt::Key_Return, QStringLiteral("\r"));
        testsupport::deliverQueuedInput();
        QCoreApplication::sendPostedEvents();

        EXPECT_EQ(onceUp.shown, 1);
        EXPECT_EQ(told, QStringList({withReason(1388)})) << "the box closed unread";
        EXPECT_FALSE(answeredByKey) << "the key typed with the click answered the box";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is still open";
        EXPECT_EQ(statusText(), withReason(1384));
        EXPECT_EQ(window->stateIconNumber(), kErrorMark);
        EXPECT_EQ(visiblePage(), page) << "the page shown went";
        EXPECT_TRUE(page->autoPollBox()->isChecked());
        EXPECT_EQ(pollRecords(nvIndexes), polled);
        for (int tick = 0; tick < 20; ++tick)
            window->LcaOS().pollTick(); // monitoring meets the hold
        letGo();
        EXPECT_EQ(monitoredWindSpeed(page), QStringLiteral("50")) << "the monitored value did not reach the page";

        told.clear();
        EXPECT_NE(open<mrv::PageWindow>(kBlindParameters), nullptr);
        EXPECT_EQ(shownPageName(), QStringLiteral("formActrBlindConfig"));
        EXPECT_EQ(told, QStringList());
        device().drive(kWindSpeed1, QByteArray::fromHex("0000"));
    }
}

// The user clicks another page's row and types a key behind the click while
// the controller's state request, a timer's operation, runs: both wait for
// it. A click that cannot open its page, the database held, leaves the page
// shown; the database's box, which tells the failure, takes no key typed
// before it showed, and waits to be read. A click that opens its page drops
// the key, made for the page that went.
TEST_P(HeldDatabase, AKeyWaitingBehindATreeClickIsDroppedOnlyWhenThePageChanges)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    platform::QtPrompts boxes;
    platform::installPrompts(&boxes);
    const auto scriptedAgain = qScopeGuard([this] { platform::installPrompts(&seams.prompts); });
    const struct
    {
        const char *name;
        bool held;
        Qt::Key key; // typed behind the click
        QString text;
    } ways[] = {
        {"the database held: the page stays, Return leaves the box up", true, Qt::Key_Return, QStringLiteral("\r")},
        {"the database free: the page changes, Down does not move on in the tree", false, Qt::Key_Down, QString()},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        QList<int> nvIndexes;
        auto *page = dynamic_cast<mrv::ControllerInOutWindow *>(openInOut(nvIndexes));
        ASSERT_NE(page, nullptr);
        scrollIntoSight(page->chkPollState());
        if (!page->chkPollState()->isChecked())
            click(page->chkPollState());
        ASSERT_TRUE(page->chkPollState()->isChecked());
        const QPoint row = rowPoint(kBlindParameters);
        ASSERT_FALSE(row.isNull());

        bool upUnread = false; // the box was still up for the user to read
        const OnceUp onceUp([&](QWidget *up) {
            auto *box = qobject_cast<QMessageBox *>(up);
            if (!box)
                return;
            for (QAbstractButton *button : box->buttons()) {
                if (button->isDown()) {
                    testsupport::runOutTimersOf(button);
                    return;
                }
            }
            upUnread = true;
            box->done(QMessageBox::Ok);
        });
        // The other program takes the database once the request has shown
        // the controller's answer, its reads through, and the user acts
        // after it while the request still runs.
        AfterStateShown during(page->page().operation(), [&] {
            if (way.held)
                hold();
            testsupport::queueClick(treeView()->viewport(), row);
            queueKeyForMainWindow(way.key, way.text);
        });
        platform::installEventPump(&during);
        const bool ticked = testsupport::runOutTimer(page->tmrGetState());
        platform::installEventPump(&pump);
        ASSERT_TRUE(ticked);
        ASSERT_TRUE(during.acted()) << "the state request let no events run after its answer";
        testsupport::deliverQueuedInput();
        QCoreApplication::sendPostedEvents();
        letGo();

        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is still open";
        if (way.held) {
            EXPECT_EQ(onceUp.shown, 1);
            EXPECT_TRUE(upUnread) << "the key typed behind the click answered the box";
            EXPECT_EQ(visiblePage(), page) << "the page shown went";
            EXPECT_EQ(statusText(), withReason(1384));
        } else {
            EXPECT_EQ(onceUp.shown, 0);
            EXPECT_EQ(shownPageName(), QStringLiteral("formActrBlindConfig"));
            ASSERT_NE(treeView()->currentItem(), nullptr);
            EXPECT_EQ(mrv::ftree::keyOf(treeView()->currentItem()), kBlindParameters)
                << "the key made for the page that went acted in the tree";
        }
    }
}

// Another program holds the database for exactly one statement of a click
// on a page's row, each statement in turn, and lets go right after: wherever
// the click meets it (the tree's own reads or the page's), the status names
// the database's reason with the error mark, or the page opened. A feature
// page, the slat tracking table and a page of a controller's state machine
// alike.
TEST_P(HeldDatabase, AClickThatMeetsTheHeldDatabaseAtAnyStatementSaysWhy)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    const struct
    {
        const char *name;
        QString nodeKey;
        QString pageName;
    } pages[] = {
        {"a feature page", kBlindParameters, QStringLiteral("formActrBlindConfig")},
        {"an input state of a controller", firstStateRowKey(QStringLiteral("BCoTypeInput")),
         QStringLiteral("formControllerInState")},
        // Its show looks the table up on the device's central object.
        {"the slat tracking table", QStringLiteral("DevLNF100000"), QStringLiteral("formLNF1")},
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.name);
        ASSERT_FALSE(page.nodeKey.isEmpty());
        int statement = 0;
        for (; statement < 400; ++statement) {
            SCOPED_TRACE("statement " + std::to_string(statement + 1));
            ASSERT_NE(openPage(kDeviceRoot), nullptr);
            testsupport::HeldDuringStatement held(demo->first, QStringLiteral("SELECT"), statement);
            openPage(page.nodeKey);
            if (!held.held())
                break; // the click ran no more statements
            if (shownPageName() == page.pageName)
                continue;
            EXPECT_EQ(statusText(), withReason(1384));
            EXPECT_EQ(window->stateIconNumber(), kErrorMark);
        }
        EXPECT_GT(statement, 1);
        EXPECT_EQ(shownPageName(), page.pageName);
    }
}

// A Write on a controller page that meets the held database reaches
// nothing, whether the edit is a device-wide input (kept on the central
// object of the ticked controller's device) or the controller's own manual
// switch: the user hears the database's reason once and "Error during send"
// with the error mark, the edit stays and Write with it, and once the other
// program lets go, Write sends it and goes grey.
TEST_P(HeldDatabase, AControllerWriteOnAHeldDatabaseSaysWhyAndKeepsTheEdit)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    using C = mrv::OperationControl;
    constexpr int kLightManualSwitch0 = 56;
    const struct
    {
        const char *name;
        QString nodeKey;
        C control;
        int nvIndex;
        QByteArray before;
        QString typed;
        QString sent;
    } edits[] = {
        {"blind controller, a wind speed", QStringLiteral("BCoInOut00000"), C::Wind1, kWindSpeed1,
         QByteArray::fromHex("0000"), QStringLiteral("50"), QStringLiteral("01F4")},
        {"light controller, a wind speed", QStringLiteral("LCoInOut00000"), C::Wind1, kWindSpeed1,
         QByteArray::fromHex("0000"), QStringLiteral("50"), QStringLiteral("01F4")},
        {"blind controller, its manual switch's setting", QStringLiteral("BCoInOut00000"), C::Setting,
         kBlindManualSwitch0, QByteArray::fromHex("01000000"), QStringLiteral("30"), QStringLiteral("013C0000")},
        {"light controller, its manual switch's value", QStringLiteral("LCoInOut00000"), C::SettingPercent,
         kLightManualSwitch0, QByteArray::fromHex("0000"), QStringLiteral("40"), QStringLiteral("5000")},
    };
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.name);
        device().drive(edit.nvIndex, edit.before);
        auto *page = open<mrv::ControllerInOutWindow>(edit.nodeKey);
        ASSERT_NE(page, nullptr);
        typeInto(page->spinEdit(edit.control)->textBox(), edit.typed);
        clickWhileHeld([this] { clickWrite(); }, 934);
        EXPECT_EQ(variableOnDevice(edit.nvIndex), QString::fromLatin1(edit.before.toHex().toUpper()));
        EXPECT_TRUE(page->btnWrite()->isEnabled()) << "the edit waits to be sent";

        clickWrite();
        EXPECT_EQ(variableOnDevice(edit.nvIndex), edit.sent);
        EXPECT_EQ(statusText(), mrv::GetText(933));
        EXPECT_FALSE(page->btnWrite()->isEnabled()) << "nothing waits to be sent";
    }
}

// The user's Write meets the held database, and the keys typed while it
// runs (Return in a numeric box is Write, so Return twice) were meant for
// the page: the box that tells the failure takes none of them, and waits
// for the user to read it. The edit stays with Write.
TEST_P(HeldDatabase, AReturnTypedDuringAWriteLeavesTheBoxThatTellsItsFailureUp)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    device().drive(kWindSpeed1, QByteArray::fromHex("0000"));
    auto *page = open<mrv::ControllerInOutWindow>(kBlindInOut);
    ASSERT_NE(page, nullptr);
    QLineEdit *wind = page->spinEdit(mrv::OperationControl::Wind1)->textBox();
    typeInto(wind, QStringLiteral("50"));
    ASSERT_TRUE(wind->hasFocus());
    platform::QtPrompts boxes;
    platform::installPrompts(&boxes);
    const auto scriptedAgain = qScopeGuard([this] { platform::installPrompts(&seams.prompts); });
    bool upUnread = false;
    const OnceUp onceUp([&upUnread](QWidget *up) {
        auto *box = qobject_cast<QMessageBox *>(up);
        if (!box)
            return;
        upUnread = true;
        box->done(QMessageBox::Ok);
    });

    hold();
    testsupport::queueKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    testsupport::queueKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    testsupport::deliverQueuedInput();
    QCoreApplication::sendPostedEvents();
    letGo();

    EXPECT_EQ(onceUp.shown, 1);
    EXPECT_TRUE(upUnread) << "a Return typed during the Write closed the box";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is still open";
    EXPECT_EQ(statusText(), mrv::GetText(934));
    EXPECT_EQ(variableOnDevice(kWindSpeed1), QStringLiteral("0000"));
    EXPECT_TRUE(page->btnWrite()->isEnabled()) << "the edit waits to be sent";
}

// What the user starts on a held database and the database keeps from the
// device is told where the user looks, with the error mark, and the status
// bar keeps no success of an action before it: a Reset says so as a Write
// does; "Update all automatically" as a Read does, and its box goes back to
// unticked, polling not on and the state request still ticked, so that the
// next tick once the database is free switches polling on; the matrix view's read in the status bar, the view
// showing no live state, as after any failed read. Each is done again once
// the other program lets go, and then it works.
TEST_P(HeldDatabase, WhatTheHeldDatabaseStopsIsToldAndNoEarlierSuccessStays)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    const QString inOut = QStringLiteral("BCoInOut00000");
    const auto writeWindSpeed = [this, &inOut] {
        auto *page = open<mrv::ControllerInOutWindow>(inOut);
        ASSERT_NE(page, nullptr);
        typeInto(page->spinEdit(mrv::OperationControl::Wind1)->textBox(), QStringLiteral("50"));
        clickWrite();
        ASSERT_EQ(statusText(), mrv::GetText(933));
    };
    const auto inOutPage = [this] { return dynamic_cast<mrv::formControllerInOut *>(visiblePage()); };
    const auto matrix = [] { return &mrv::matrixView(); };
    const struct
    {
        const char *name;
        std::function<void()> before; // leaves a success in the status bar
        std::function<void()> act;
        QStringList asked; // what the action asks before it meets the database
        bool databaseBox;  // the database's reason is told in a box too
        int status;
        std::function<void()> whileHeldLeft; // what the action left
        std::function<void()> once;          // the same, once the database is free
    } actions[] = {
        {"Reset",
         writeWindSpeed,
         [this] {
             answer({platform::MsgResult::Yes});
             clickReset();
         },
         {mrv::GetText(1252)},
         true,
         934,
         [&] { EXPECT_EQ(variableOnDevice(kWindSpeed1), QStringLiteral("01F4")) << "the device was reset"; },
         [&] {
             answer({platform::MsgResult::Yes});
             clickReset();
             EXPECT_NE(variableOnDevice(kWindSpeed1), QStringLiteral("01F4")) << "the device was not reset";
         }},
        // The exception: a drive command is for its moment, and does not
        // wait for the next Write once it failed.
        {"a drive command",
         [&] {
             writeWindSpeed();
             QCheckBox *setOff = inOutPage()->chkEnableSetOff();
             scrollIntoSight(setOff);
             if (setOff->isChecked())
                 click(setOff);
             device().drive(kBlindManualSwitch0, QByteArray::fromHex("04000000"));
         },
         [&] {
             scrollIntoSight(inOutPage()->cmdUp());
             click(inOutPage()->cmdUp());
         },
         {},
         true,
         934,
         [&] {
             EXPECT_EQ(variableOnDevice(kBlindManualSwitch0), QStringLiteral("04000000"));
             EXPECT_FALSE(inOutPage()->btnWrite()->isEnabled()) << "the command waits for Write";
         },
         [&] {
             click(inOutPage()->cmdUp());
             EXPECT_EQ(variableOnDevice(kBlindManualSwitch0), QStringLiteral("03FF7FFF"));
         }},
        {"Update all automatically",
         [&] {
             writeWindSpeed();
             scrollIntoSight(inOutPage()->chkPollState());
             click(inOutPage()->chkPollState()); // which a tick that takes ends
         },
         [&] { click(inOutPage()->autoPollBox()); },
         {},
         true,
         1009,
         [&] {
             EXPECT_FALSE(inOutPage()->autoPollBox()->isChecked());
             EXPECT_TRUE(inOutPage()->chkPollState()->isChecked());
             for (const int nvIndex : {kWindSpeed1, kBlindManualSwitch0})
                 EXPECT_FALSE(mrv::nvPollState(nvIndex)->PollingOn) << nvIndex;
         },
         [&] {
             click(inOutPage()->autoPollBox());
             EXPECT_TRUE(inOutPage()->autoPollBox()->isChecked());
             EXPECT_FALSE(inOutPage()->chkPollState()->isChecked());
             for (const int nvIndex : {kWindSpeed1, kBlindManualSwitch0})
                 EXPECT_TRUE(mrv::nvPollState(nvIndex)->PollingOn) << nvIndex;
         }},
        {"the matrix view's read",
         [&] {
             auto *transitions = open<mrv::formControllerTransitState>(firstRowKey(QStringLiteral("BCoTypeMatrix")));
             ASSERT_NE(transitions, nullptr);
             click(transitions->cmdMatrix());
             ASSERT_TRUE(matrix()->isVisible());
             ASSERT_FALSE(matrix()->inputPictures().isEmpty()) << "the view shows no live state to lose";
             ASSERT_NE(statusText(), mrv::GetText(1009));
         },
         [&] { click(matrix()->findChild<QPushButton *>(QStringLiteral("cmdReadInState"))); },
         {},
         false,
         1009,
         [&] {
             EXPECT_TRUE(matrix()->inputPictures().isEmpty());
             EXPECT_FALSE(matrix()->stateLabel()->isVisibleTo(matrix()));
         },
         [&] {
             click(matrix()->findChild<QPushButton *>(QStringLiteral("cmdReadInState")));
             EXPECT_FALSE(matrix()->inputPictures().isEmpty());
             EXPECT_TRUE(matrix()->stateLabel()->isVisibleTo(matrix()));
             matrix()->close();
         }},
    };
    for (const auto &action : actions) {
        SCOPED_TRACE(action.name);
        action.before();
        seams.prompts.boxes.clear();
        hold();
        action.act();
        letGo();
        EXPECT_EQ(boxTexts(), action.asked + (action.databaseBox ? QStringList{withReason(1388)} : QStringList()));
        EXPECT_EQ(statusText(), mrv::GetText(action.status));
        EXPECT_EQ(window->stateIconNumber(), kErrorMark);
        action.whileHeldLeft();

        seams.prompts.boxes.clear();
        action.once();
        EXPECT_EQ(boxTexts(), action.asked);
    }
}

// A Write whose targets the page must first find in the network database
// (the central object of the ticked object's device, the device's holder of
// the contact sets, a controller's description) reaches nothing while
// another program holds it: the user hears the database's reason once and
// "Error during send" with the error mark, and the edit stays with Write;
// once the other program lets go, Write sends it.
TEST_P(HeldDatabase, AWriteThatCannotFindItsTargetsSaysWhyAndKeepsTheEdit)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    QStringList pagesLeft = {QStringLiteral("formLNF1"), QStringLiteral("formLActrSteuerung"),
                             QStringLiteral("formContactSet"), QStringLiteral("formControllerInState")};
    for (const QString &row : programwindow::pageRows(treeView())) {
        if (pagesLeft.isEmpty())
            break;
        auto *page = dynamic_cast<mrv::PageWindow *>(openPage(row));
        if (!page || !pagesLeft.contains(page->objectName()))
            continue;
        pagesLeft.removeOne(page->objectName());
        SCOPED_TRACE(page->objectName().toStdString());
        // The edit itself is no matter here: the first item, as a box would mark it.
        page->frame().markEdited(1);
        ASSERT_TRUE(page->btnWrite()->isEnabled());
        clickWhileHeld([this] { clickWrite(); }, 934);
        EXPECT_TRUE(page->btnWrite()->isEnabled()) << "the edit waits to be sent";

        seams.prompts.boxes.clear();
        clickWrite();
        EXPECT_EQ(boxTexts(), QStringList());
        EXPECT_EQ(statusText(), mrv::GetText(933));
    }
    EXPECT_EQ(pagesLeft, QStringList()) << "pages the tree did not offer";
}

// The slat tracking table reads its rows from the central object of the
// shown object's device: a Read that cannot find it while another program
// holds the database reads nothing and says why, as a failed read does, and
// the program goes on; once the other program lets go, Read reads.
TEST_P(HeldDatabase, AReadThatCannotFindItsSourceSaysWhy)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    mrv::PageWindow *page = nullptr;
    for (const QString &row : programwindow::pageRows(treeView())) {
        page = dynamic_cast<mrv::PageWindow *>(openPage(row));
        if (page && page->objectName() == QStringLiteral("formLNF1"))
            break;
        page = nullptr;
    }
    ASSERT_NE(page, nullptr) << "the tree offered no slat tracking table";
    clickWhileHeld([this] { clickRead(); }, 1009);
    EXPECT_EQ(visiblePage(), page);

    seams.prompts.boxes.clear();
    clickRead();
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_EQ(statusText(), mrv::GetText(1008));
}

// Another program takes the database just as a page's read begins, after
// the show has named the page's properties: the read fails and says why.
// Once the other program has let go, an edit holds Write back as any value
// never read does: the edit stays marked with Write, the status bar names a
// box that holds nothing, and nothing reaches the device. Both pages keep
// their properties on the device's central object.
class HeldRead : public HeldDatabase
{
protected:
    static constexpr int kCentralObject = 18;

    testsupport::KeyboardLayout layout() const
    {
        return GetParam() == 1 ? testsupport::KeyboardLayout::German : testsupport::KeyboardLayout::Us;
    }
    // Opens the page of the row with the other program taking the database
    // at the read's first step, and lets go once the page is shown.
    mrv::PageWindow *openWithReadHeld(const QString &row, std::function<bool(const QString &)> readsFirst)
    {
        lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
        seams.prompts.boxes.clear();
        testsupport::AtStatement atRead(demo->first, programwindow::readStartOf(0, std::move(readsFirst)),
                                        [this] { hold(); });
        auto *page = dynamic_cast<mrv::PageWindow *>(openPage(row));
        letGo();
        EXPECT_TRUE(atRead.ran()) << "the read never began";
        EXPECT_NE(page, nullptr) << "the show itself met the other program";
        EXPECT_EQ(boxTexts(), QStringList({withReason(1388)}));
        EXPECT_EQ(statusText(), mrv::GetText(1009));
        return page;
    }
    // Write after the edit: held back, and nothing of it sent.
    void expectWriteHeldBack(mrv::PageWindow *page, const char *property)
    {
        const QString before = propertyOnDevice(kCentralObject, property);
        ASSERT_TRUE(page->btnWrite()->isEnabled()) << "the edit marked nothing";
        clickWrite();
        // "%1: no value was read for this box; ..." with the box's name.
        QString nothingRead = QRegularExpression::escape(mrv::GetText(1376));
        nothingRead.replace(QRegularExpression::escape(QStringLiteral("%1")), QStringLiteral(".+"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1$").arg(nothingRead)).match(statusText()).hasMatch())
            << statusText().toStdString();
        EXPECT_TRUE(page->btnWrite()->isEnabled()) << "the edit is no longer marked";
        EXPECT_EQ(propertyOnDevice(kCentralObject, property), before);
    }
};

// The table's read begins with the lookup of the central object.
TEST_P(HeldRead, TheSlatTableHoldsAnEditBackAfterItsReadMetTheHeldDatabase)
{
    auto *page = dynamic_cast<mrv::formLNF1 *>(
        openWithReadHeld(QStringLiteral("DevLNF100000"), programwindow::looksUpCentralObject));
    ASSERT_NE(page, nullptr);
    QTableWidget *grid = page->flgSun();
    clickAt(grid->viewport(), grid->visualRect(grid->model()->index(mrv::formLNF1::kHeaderRows, 3)).center());
    testsupport::pressKey(QStringLiteral("7"), layout());
    testsupport::pressKey(QStringLiteral("Enter"), layout());
    ASSERT_EQ(grid->item(mrv::formLNF1::kHeaderRows, 3)->text(), QStringLiteral("7"));
    expectWriteHeldBack(page, "SlatTrackingTable1");
    EXPECT_EQ(grid->item(mrv::formLNF1::kHeaderRows, 3)->text(), QStringLiteral("7"));
}

// The clock's read begins with its variable; its summer time rule is read
// from the central object after it.
TEST_P(HeldRead, TheClockHoldsARuleEditBackAfterItsReadMetTheHeldDatabase)
{
    auto *page = dynamic_cast<mrv::formTime *>(openWithReadHeld(kClock, programwindow::looksUpVariables));
    ASSERT_NE(page, nullptr);
    if (page->summerSection()->isHidden())
        click(page->cmdSummerWinter());
    QLineEdit *shift = page->edit(mrv::DeviceTimePage::DeltaTime)->textBox();
    typeInto(shift, QStringLiteral("30"));
    expectWriteHeldBack(page, "SummerTime");
    EXPECT_EQ(shift->text(), QStringLiteral("30"));
}

INSTANTIATE_TEST_SUITE_P(Languages, HeldRead, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(info.param == 0 ? "English" : "German");
                         });

// Both exports, with the database taken before the menu opens, while the
// user picks the entry (the menu itself reads it) or while the user chooses
// the file: the box gives the database's reason, the file saved before
// stays byte for byte and nothing is set beside it. Where the database was
// held before the file would be chosen, no file is asked for.
TEST_P(HeldDatabase, AnExportWhileHeldNamesTheDatabaseAndLeavesTheFileAsItWas)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    enum class Taken { BeforeTheMenu, WhileTheMenuIsOpen, WhileTheFileIsChosen };
    const QString devicePath = dataDir.filePath(QStringLiteral("device.tdc"));
    const QString viewPath = dataDir.filePath(QStringLiteral("view.tdc"));
    const struct
    {
        const char *name;
        QString path;
        std::function<QAction *()> entry;
        Taken taken;
    } exports[] = {
        {"device configuration, held while the menu is open", devicePath, [this] { return saveConfigEntry(); },
         Taken::WhileTheMenuIsOpen},
        {"device configuration, held while the file is chosen", devicePath, [this] { return saveConfigEntry(); },
         Taken::WhileTheFileIsChosen},
        {"current view, held before the menu opens", viewPath, [this] { return saveCurrentEntry(); },
         Taken::BeforeTheMenu},
        {"current view, held while the file is chosen", viewPath, [this] { return saveCurrentEntry(); },
         Taken::WhileTheFileIsChosen},
    };
    for (const auto &e : exports) {
        SCOPED_TRACE(e.name);
        if (e.path == viewPath) {
            ASSERT_NE(openPage(kBlindParameters), nullptr);
        }
        seams.dialogs.answers = {e.path};
        chooseMenuEntry(e.entry());
        const QByteArray saved = bytesOf(e.path);
        ASSERT_TRUE(saved.endsWith("<Dateiende>\r\n"));

        seams.prompts.boxes.clear();
        seams.dialogs.titles.clear();
        seams.dialogs.answers = {e.path};
        switch (e.taken) {
        case Taken::BeforeTheMenu:
            hold();
            chooseMenuEntry(e.entry());
            break;
        case Taken::WhileTheMenuIsOpen:
            chooseMenuEntry(e.entry(), [this] { hold(); });
            break;
        case Taken::WhileTheFileIsChosen:
            seams.dialogs.whileOpen = [this] { hold(); };
            chooseMenuEntry(e.entry());
            seams.dialogs.whileOpen = nullptr;
            break;
        }
        letGo();

        EXPECT_EQ(boxTexts(), QStringList({withReason(1388)}));
        EXPECT_EQ(seams.dialogs.titles.size(), e.taken == Taken::WhileTheFileIsChosen ? 1 : 0);
        EXPECT_EQ(bytesOf(e.path), saved);
        EXPECT_EQ(QDir(dataDir.path()).entryList({QStringLiteral("*-incomplete*")}, QDir::Files), QStringList());
        EXPECT_EQ(statusText(), mrv::GetText(1005));
        seams.dialogs.answers.clear(); // a file the export never asked for
    }
}

// An import the held database refused leaves the tree empty, and the status
// says why. Each way the user comes back brings the tree back once the
// database is free, with its top node's page, and acts no further: it was
// aimed at a window that has changed under it.
TEST_P(HeldDatabase, TheTreeAnImportOnAHeldDatabaseLeftEmptyComesBackAtTheNextClickOrKey)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    const QPoint belowTheTop(40, 3 * treeView()->fontMetrics().height() + 8);
    const struct
    {
        const char *name;
        std::function<void()> comeBack;
        std::function<void()> actedNoFurther;
    } ways[] = {
        {"a click into the tree",
         [&] { clickAt(treeView()->viewport(), belowTheTop); },
         [&] {
             ASSERT_NE(treeView()->itemAt(belowTheTop), nullptr);
             EXPECT_NE(treeView()->itemAt(belowTheTop), treeView()->topLevelItem(0))
                 << "the click would not have shown whether it acted";
         }},
        {"Down in the tree", [&] { key(treeView(), Qt::Key_Down); },
         [&] { EXPECT_EQ(treeView()->currentItem(), treeView()->topLevelItem(0)); }},
        {"the Edit menu's access key",
         [&] {
             const QKeyCombination access = QKeySequence::mnemonic(window->editMenu()->title())[0];
             ASSERT_NE(access.key(), Qt::Key_unknown);
             key(treeView(), access.key(), access.keyboardModifiers());
         },
         [&] {
             EXPECT_FALSE(window->editMenu()->isVisible());
             window->editMenu()->hide();
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        // The device's row is current: the menu cannot read which devices
        // are ticked, and still offers the import.
        ASSERT_NE(openPage(kDeviceRoot), nullptr);
        seams.prompts.boxes.clear();
        hold();
        chooseMenuEntry(importConfigEntry());
        EXPECT_EQ(boxTexts(), QStringList({withReason(1389)}));
        EXPECT_EQ(treeView()->topLevelItemCount(), 0);
        EXPECT_EQ(statusText(), withReason(1384));
        EXPECT_EQ(window->stateIconNumber(), kErrorMark);

        // While the other program holds on, a click changes nothing.
        clickAt(treeView()->viewport(), belowTheTop);
        EXPECT_EQ(treeView()->topLevelItemCount(), 0);
        EXPECT_EQ(statusText(), withReason(1384));

        letGo();
        way.comeBack();
        ASSERT_GT(treeView()->topLevelItemCount(), 0);
        EXPECT_EQ(mrv::globals().gCurrentNode, kDeviceRoot);
        EXPECT_EQ(shownPageName(), QStringLiteral("formInfo"));
        EXPECT_EQ(statusText(), mrv::GetText(903));
        way.actedNoFurther();
    }
}

// With the tree an import on a held database left empty, every click or key
// of the user is one action, which waits for the database once: a key is
// seen as the shortcut check and as the press, each handed from the control
// with the focus up through its parents, and a click goes up from the
// control under the mouse. Each still does what it does.
TEST_P(HeldDatabase, EachClickOrKeyWaitsForTheHeldDatabaseOnce)
{
    ASSERT_NE(openPage(kDeviceRoot), nullptr);
    hold();
    testsupport::WaitForHeldDatabase waiting(demo->first, [] {});
    chooseMenuEntry(importConfigEntry());
    ASSERT_EQ(treeView()->topLevelItemCount(), 0);
    const QKeyCombination editKey = QKeySequence::mnemonic(window->editMenu()->title())[0];
    ASSERT_NE(editKey.key(), Qt::Key_unknown);
    const struct
    {
        const char *name;
        std::function<void()> act;
    } actions[] = {
        {"a click into the tree", [&] { click(treeView()->viewport()); }},
        {"Down", [] { testsupport::queueKey(Qt::Key_Down); }},
        {"Tab", [] { testsupport::queueKey(Qt::Key_Tab); }},
        {"Shift+Tab", [] { testsupport::queueKey(Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"the Edit menu's access key",
         [&] { testsupport::queueKey(editKey.key(), editKey.keyboardModifiers()); }},
    };
    for (const auto &action : actions) {
        SCOPED_TRACE(action.name);
        treeView()->setFocus(Qt::OtherFocusReason);
        const int before = waiting.waits();
        action.act();
        testsupport::deliverQueuedInput();
        EXPECT_EQ(waiting.waits(), before + 1);
        EXPECT_EQ(treeView()->topLevelItemCount(), 0);
        EXPECT_EQ(statusText(), withReason(1384));
        window->editMenu()->hide();
    }
}

// Unticking "Update all automatically" while another program holds the
// database switches nothing off: the user hears why as of the tick, the box
// stays ticked, the poll records and the saved polling stay as they were,
// and monitored values still reach the page. The next untick once the
// database is free switches polling off and puts back the intervals the
// variables had before the tick.
TEST_P(HeldDatabase, AnUntickTheHeldDatabaseKeepsFromTheVariablesIsToldAndLeavesThemPolled)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    QList<int> nvIndexes;
    mrv::PageWindow *page = nullptr;
    std::map<int, SavedPolling> beforeTheTick;
    ASSERT_NO_FATAL_FAILURE(openInOutAndTick(page, nvIndexes, beforeTheTick));
    const QList<PollRecord> polled = pollRecords(nvIndexes);
    ASSERT_EQ(countPolled(savedPolling(nvIndexes)), nvIndexes.size());

    seams.prompts.boxes.clear();
    hold();
    click(page->autoPollBox());
    EXPECT_EQ(boxTexts(), QStringList({withReason(1388)}));
    EXPECT_EQ(statusText(), mrv::GetText(1009));
    EXPECT_EQ(window->stateIconNumber(), kErrorMark);
    EXPECT_TRUE(page->autoPollBox()->isChecked());
    EXPECT_EQ(pollRecords(nvIndexes), polled);
    letGo();
    EXPECT_EQ(countPolled(savedPolling(nvIndexes)), nvIndexes.size());

    device().drive(kWindSpeed1, QByteArray::fromHex("01F4"));
    nextMonitoredUpdate();
    for (int tick = 0; tick < 20; ++tick)
        window->LcaOS().pollTick();
    auto *inOut = dynamic_cast<mrv::ControllerInOutWindow *>(page);
    ASSERT_NE(inOut, nullptr);
    EXPECT_EQ(inOut->spinEdit(mrv::OperationControl::Wind1)->textBox()->text(), QStringLiteral("50"))
        << "the monitored value did not reach the page";

    seams.prompts.boxes.clear();
    click(page->autoPollBox());
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_FALSE(page->autoPollBox()->isChecked());
    EXPECT_EQ(statusText(), mrv::GetText(903));
    EXPECT_NE(window->stateIconNumber(), kErrorMark);
    EXPECT_EQ(savedPolling(nvIndexes), beforeTheTick) << "polling not off, or not with the intervals from before";
    for (const PollRecord &record : pollRecords(nvIndexes))
        EXPECT_FALSE(record.pollingOn);
}

// A tick that switches polling on for the first item and meets the held
// database at a later one: the items switched on go off again, and the
// user hears of the tick's failure once. Where the database keeps an item
// from going off again, the box shows ticked, for the item is polled; the
// next untick switches it off.
TEST_P(HeldDatabase, ATickTheHeldDatabaseStopsPartWayIsUndoneOrShownTicked)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    const struct
    {
        const char *name;
        bool firstStaysOn; // the database keeps the first item from going off again
    } cases[] = {{"the first item goes off again", false}, {"the first item cannot go off again", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<int> nvIndexes;
        auto *page = openInOut(nvIndexes);
        ASSERT_NE(page, nullptr);
        ASSERT_GE(nvIndexes.size(), 2);
        const QList<PollRecord> before = pollRecords(nvIndexes);
        const std::map<int, SavedPolling> saved = savedPolling(nvIndexes);
        ASSERT_EQ(countPolled(saved), 0);

        seams.prompts.boxes.clear();
        {
            // The first item's switch-on is saved; the second's meets the other program.
            testsupport::HeldDuringStatement held(demo->first, QStringLiteral("BEGIN IMMEDIATE"), 1);
            std::optional<testsupport::DiskFullAtUpdate> full;
            if (c.firstStaysOn)
                full.emplace(demo->first, QStringLiteral("network_variables"), QStringLiteral("saved_monitor_tag"),
                             QStringLiteral("NEW.idx = %1 AND NEW.saved_monitor_tag = 0").arg(nvIndexes[0]));
            click(page->autoPollBox());
            EXPECT_TRUE(held.held());
        }
        EXPECT_EQ(boxTexts(), QStringList({withReason(1388)}));
        EXPECT_EQ(statusText(), mrv::GetText(1009));
        EXPECT_EQ(window->stateIconNumber(), kErrorMark);
        const std::map<int, SavedPolling> afterTheTick = savedPolling(nvIndexes);
        if (!c.firstStaysOn) {
            EXPECT_FALSE(page->autoPollBox()->isChecked());
            EXPECT_EQ(pollRecords(nvIndexes), before);
            EXPECT_EQ(afterTheTick, saved);
            continue;
        }
        EXPECT_TRUE(page->autoPollBox()->isChecked());
        EXPECT_TRUE(mrv::nvPollState(nvIndexes[0])->PollingOn);
        EXPECT_EQ(afterTheTick.at(nvIndexes[0]).monitorTag, nvIndexes[0]);
        EXPECT_EQ(countPolled(afterTheTick), 1);

        seams.prompts.boxes.clear();
        click(page->autoPollBox());
        EXPECT_EQ(boxTexts(), QStringList());
        EXPECT_FALSE(page->autoPollBox()->isChecked());
        EXPECT_EQ(savedPolling(nvIndexes), saved);
    }
}

// A page polling its variables goes while the database is held, by a click
// on another row or the close of the window: the user hears once that the
// database kept them polled, before the page goes, and the page goes all the
// same, as does the program.
TEST_P(HeldDatabase, LeavingAPolledPageOnAHeldDatabaseSaysSoOnceAndGoes)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    const struct
    {
        const char *name;
        std::function<void()> leave;
        std::function<void()> gone;
    } ways[] = {
        {"a click on another row",
         [&] {
             // The tree reads what it needs first; the first write of the
             // click is the page's, as it switches polling off.
             testsupport::AtNextBegin atTheLeave(demo->first, [&] { hold(); });
             openPage(kClock);
             EXPECT_TRUE(atTheLeave.ran());
         },
         [&] { EXPECT_EQ(statusText(), withReason(1384)) << "the next page's own failure"; }},
        {"the close of the window",
         [&] {
             hold();
             window->close();
         },
         [&] { EXPECT_FALSE(mrv::connectionState().gServerOpen) << "the program did not end"; }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        QList<int> nvIndexes;
        const QPointer<mrv::PageWindow> page = openInOut(nvIndexes);
        ASSERT_NE(page, nullptr);
        click(page->autoPollBox());
        ASSERT_TRUE(page->autoPollBox()->isChecked());
        QStringList boxesAtTheEnd;
        QObject::connect(page, &QObject::destroyed, [&] { boxesAtTheEnd = boxTexts(); });

        seams.prompts.boxes.clear();
        way.leave();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        letGo();
        EXPECT_TRUE(page.isNull()) << "the page is still there";
        EXPECT_EQ(boxesAtTheEnd, QStringList({withReason(1388)})) << "not told before the page went";
        EXPECT_EQ(boxTexts(), QStringList({withReason(1388)}));
        way.gone();
        EXPECT_EQ(countPolled(savedPolling(nvIndexes)), nvIndexes.size()) << "the database let them go after all";
    }
}

// A polled page left while the database was held keeps its variables polled
// in the database, the close of the program's window included. The next
// showing of the page, in this run or at the next start, shows its box
// unticked and polling is off with it: the database keeps the intervals the
// variables had before the tick, and the poll reports none of them.
TEST_P(HeldDatabase, APageShownAfterALeaveOnAHeldDatabaseLeavesNothingPolled)
{
    const struct
    {
        const char *name;
        std::function<void()> leave;
    } ways[] = {
        {"a click on another row",
         [&] {
             testsupport::AtNextBegin atTheLeave(demo->first, [&] { hold(); });
             openPage(kClock);
             EXPECT_TRUE(atTheLeave.ran());
             letGo();
         }},
        {"the close of the window, then the next start",
         [&] {
             hold();
             window->close();
             letGo();
             startProgram(GetParam());
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
        QList<int> nvIndexes;
        mrv::PageWindow *page = nullptr;
        std::map<int, SavedPolling> beforeTheTick;
        ASSERT_NO_FATAL_FAILURE(openInOutAndTick(page, nvIndexes, beforeTheTick));

        way.leave();
        ASSERT_EQ(countPolled(savedPolling(nvIndexes)), nvIndexes.size()) << "the database let them go after all";

        page = openInOut(nvIndexes);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->autoPollBox()->isChecked());
        EXPECT_EQ(savedPolling(nvIndexes), beforeTheTick) << "still polled, or not with the intervals from before";
        QSignalSpy updates(&window->LcaOS(), &lns::ObjectServer::NvMonitorUpdate);
        for (int tick = 0; tick < 50; ++tick)
            window->LcaOS().pollTick();
        EXPECT_TRUE(updates.isEmpty()) << "the poll still reports the page's variables";
    }
}

// The same action done again once the database is free replaces the text
// and the error mark its failure left: Reset and the tick with no text,
// the untick with "Ready", the matrix view's read with "Data successfully
// read".
TEST_P(HeldDatabase, ALaterSuccessReplacesTheFailuresTextAndMark)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    const auto inOutPage = [this] { return dynamic_cast<mrv::PageWindow *>(visiblePage()); };
    const auto matrix = [] { return &mrv::matrixView(); };
    const auto readMatrix = [&] { click(matrix()->findChild<QPushButton *>(QStringLiteral("cmdReadInState"))); };
    const struct
    {
        const char *name;
        std::function<void()> before;
        std::function<void()> act;
        int failure;
        QString success;
    } actions[] = {
        {"Reset", [&] { ASSERT_NE(openPage(kBlindInOut), nullptr); },
         [&] {
             answer({platform::MsgResult::Yes});
             clickReset();
         },
         934, QString()},
        {"the tick",
         [&] {
             ASSERT_NE(openPage(kBlindInOut), nullptr);
             scrollIntoSight(inOutPage()->autoPollBox());
             ASSERT_FALSE(inOutPage()->autoPollBox()->isChecked());
         },
         [&] { click(inOutPage()->autoPollBox()); }, 1009, QString()},
        {"the untick",
         [&] {
             ASSERT_NE(openPage(kBlindInOut), nullptr);
             scrollIntoSight(inOutPage()->autoPollBox());
             click(inOutPage()->autoPollBox());
             ASSERT_TRUE(inOutPage()->autoPollBox()->isChecked());
         },
         [&] { click(inOutPage()->autoPollBox()); }, 1009, mrv::GetText(903)},
        {"the matrix view's read",
         [&] {
             auto *transitions = open<mrv::formControllerTransitState>(firstRowKey(QStringLiteral("BCoTypeMatrix")));
             ASSERT_NE(transitions, nullptr);
             click(transitions->cmdMatrix());
             ASSERT_TRUE(matrix()->isVisible());
         },
         readMatrix, 1009, mrv::GetText(1008)},
    };
    for (const auto &action : actions) {
        SCOPED_TRACE(action.name);
        action.before();
        seams.prompts.boxes.clear();
        hold();
        action.act();
        letGo();
        ASSERT_EQ(statusText(), mrv::GetText(action.failure));
        ASSERT_EQ(window->stateIconNumber(), kErrorMark);

        action.act();
        EXPECT_EQ(statusText(), action.success);
        EXPECT_NE(window->stateIconNumber(), kErrorMark);
        if (matrix()->isVisible())
            matrix()->close();
    }
}

// A success takes back only the failure that the status bar tells last,
// and only its own action's: an untick that ends what a tick stopped part
// way left polled ends that tick's failure, text and error mark; a tick
// once the database is free leaves the failure of a Read made after the
// tick's own failure, though both say "Error during read".
TEST_P(HeldDatabase, ASuccessTakesBackOnlyItsOwnFailureToldLast)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    {
        SCOPED_TRACE("a tick stopped part way, then the untick");
        QList<int> nvIndexes;
        auto *page = openInOut(nvIndexes);
        ASSERT_NE(page, nullptr);
        ASSERT_GE(nvIndexes.size(), 2);
        ASSERT_FALSE(page->autoPollBox()->isChecked());
        seams.prompts.boxes.clear();
        {
            // The database cannot take the second variable's switch-on nor
            // the first one's switch-off again.
            const testsupport::DiskFullAtUpdate full(
                demo->first, QStringLiteral("network_variables"), QStringLiteral("saved_monitor_tag"),
                QStringLiteral("(NEW.idx = %1 AND NEW.saved_monitor_tag = 0) OR (NEW.idx = %2 AND NEW.saved_monitor_tag <> 0)")
                    .arg(nvIndexes[0])
                    .arg(nvIndexes[1]));
            click(page->autoPollBox());
        }
        ASSERT_EQ(boxTexts().size(), 1);
        ASSERT_EQ(statusText(), mrv::GetText(1009));
        ASSERT_EQ(window->stateIconNumber(), kErrorMark);
        ASSERT_TRUE(page->autoPollBox()->isChecked()) << "the tick did not stop part way";

        click(page->autoPollBox());
        EXPECT_FALSE(page->autoPollBox()->isChecked());
        EXPECT_EQ(statusText(), mrv::GetText(903));
        EXPECT_NE(window->stateIconNumber(), kErrorMark) << "the tick's failure is still marked";
    }
    {
        SCOPED_TRACE("the tick's failure, a Read's failure, the tick");
        QList<int> nvIndexes;
        auto *page = openInOut(nvIndexes);
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(page->autoPollBox()->isChecked());
        clickWhileHeld([&] { click(page->autoPollBox()); }, 1009);
        ASSERT_FALSE(page->autoPollBox()->isChecked());
        clickWhileHeld([this] { clickRead(); }, 1009);

        click(page->autoPollBox());
        EXPECT_TRUE(page->autoPollBox()->isChecked());
        EXPECT_EQ(statusText(), mrv::GetText(1009)) << "the Read's failure is no longer told";
        EXPECT_EQ(window->stateIconNumber(), kErrorMark);
    }
}

// A Write of the slat tracking table, then a Read that the held database
// keeps from the device: the table shows the rows written, which the device
// holds, not those of the read before the Write.
TEST_P(HeldDatabase, AFailedReadOfTheSlatTableAfterAWriteShowsTheRowsWritten)
{
    lns::setBusyTimeout(demo->first, 0); // the wait for the other program has run out
    constexpr int kCentralObject = 18;
    auto *page = open<mrv::formLNF1>(QStringLiteral("DevLNF100000"));
    ASSERT_NE(page, nullptr);
    QTableWidget *grid = page->flgSun();
    const auto cell = [grid](int row, int column) {
        return grid->item(row + mrv::formLNF1::kHeaderRows, column)->text();
    };
    const QString read = cell(0, 3);
    const QString typed = read == QStringLiteral("7") ? QStringLiteral("8") : QStringLiteral("7");
    const QRect angle = grid->visualRect(grid->model()->index(mrv::formLNF1::kHeaderRows, 3));
    clickAt(grid->viewport(), angle.center());
    const auto layout = GetParam() == 1 ? testsupport::KeyboardLayout::German : testsupport::KeyboardLayout::Us;
    testsupport::pressKey(typed, layout);
    testsupport::pressKey(QStringLiteral("Enter"), layout);
    ASSERT_EQ(cell(0, 3), typed);
    const QString before = propertyOnDevice(kCentralObject, "SlatTrackingTable1");
    clickWrite();
    ASSERT_EQ(statusText(), mrv::GetText(933));
    ASSERT_NE(propertyOnDevice(kCentralObject, "SlatTrackingTable1"), before) << "the Write reached nothing";

    clickWhileHeld([this] { clickRead(); }, 1009);
    EXPECT_EQ(cell(0, 3), typed) << "the rows of the read before the Write";

    seams.prompts.boxes.clear();
    clickRead();
    EXPECT_EQ(statusText(), mrv::GetText(1008));
    EXPECT_EQ(cell(0, 3), typed);
}

INSTANTIATE_TEST_SUITE_P(Languages, HeldDatabase, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(info.param == 0 ? "English" : "German");
                         });

} // namespace
