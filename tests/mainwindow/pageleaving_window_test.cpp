// Every way a page goes, in the whole program's window: the page is left
// first (its polling switched off and saved so, while the network is open),
// and no event runs while it is half destroyed.
#include "programwindow.h"

#include "datapoints/displayednvitems.h"
#include "datapoints/lnsobjects.h"
#include "mainwindow/globals.h"
#include "pages/pagewindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QPointer>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using programwindow::ProgramWindowTest;

namespace {

const QString kBlindInOut = QStringLiteral("BCoInOut00000");
const QString kClock = QStringLiteral("NodUhrzeit00000");
// The blind controller's position among the device's objects.
constexpr int kBlindController = 14;

// Posts an event of its own to a page and tells whether it arrived while
// the page was whole or half destroyed (its own window class gone). Qt
// drops what is still posted for an object when it goes; only events run
// during its destructor can deliver it there.
class HalfDestroyedWatch final : public QObject
{
public:
    explicit HalfDestroyedWatch(QWidget *page)
        : m_page(page)
        , m_alive(page)
        , m_class(page->metaObject())
    {
        page->installEventFilter(this);
    }
    // Posts the event while the page is there.
    void post()
    {
        if (m_alive)
            QCoreApplication::postEvent(m_alive, new QEvent(QEvent::User));
    }

    int arrivedWhole = 0;
    int arrivedHalfDestroyed = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_page || event->type() != QEvent::User)
            return false;
        ++(watched->metaObject() == m_class ? arrivedWhole : arrivedHalfDestroyed);
        return true;
    }

private:
    QObject *m_page; // not a QPointer: it must still compare while the page goes
    QPointer<QObject> m_alive;
    const QMetaObject *m_class;
};

// Collects the program's warnings instead of showing them, for as long as
// it lives.
class CapturedWarnings
{
public:
    CapturedWarnings() { m_previous = qInstallMessageHandler(&CapturedWarnings::capture); }
    ~CapturedWarnings() { qInstallMessageHandler(m_previous); }
    CapturedWarnings(const CapturedWarnings &) = delete;
    CapturedWarnings &operator=(const CapturedWarnings &) = delete;
    static inline QStringList messages;

private:
    static void capture(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            messages.append(message);
    }
    QtMessageHandler m_previous = nullptr;
};

class PageLeaving : public ProgramWindowTest
{
protected:
    // The blind controller's page, monitoring every one of its variables.
    mrv::PageWindow *openPolledPage()
    {
        auto *page = dynamic_cast<mrv::PageWindow *>(openPage(kBlindInOut));
        if (!page)
            return nullptr;
        scrollIntoSight(page->autoPollBox());
        click(page->autoPollBox());
        EXPECT_TRUE(page->autoPollBox()->isChecked());
        m_polled.clear();
        for (const mrv::DisplayedNvItem *item : page->frame().nvItems().NewEnum())
            m_polled.append(item->NvIndex());
        EXPECT_FALSE(m_polled.isEmpty());
        return page;
    }
    // The page's variables that are monitored, as the network database keeps
    // them for the next run, read once the program has ended.
    QList<int> stillPolledInTheDatabase() const
    {
        lns::ObjectServer server;
        const treetest::DemoNetwork network(server);
        const lns::LonMarkObject controller = treetest::DemoNetwork::object(network.first, kBlindController);
        QList<int> polled;
        for (const int nvIndex : m_polled) {
            if (mrv::deviceNv(controller, nvIndex).DsMonitorTag() != 0)
                polled.append(nvIndex);
        }
        return polled;
    }
    // What the program posted to itself runs, and what it deleted goes.
    static void settle()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    QList<int> m_polled;
};

// Each way a page goes: the page is left before it is deleted, its polling
// off in the database, and nothing posted to it arrives while it is half
// destroyed. The run then ends as lns-host ends it: the host releases its
// object once the window is hidden.
TEST_F(PageLeaving, EveryWayAPageGoesLeavesItFirst)
{
    struct Way
    {
        const char *name;
        std::function<void()> steps;
    };
    const QList<Way> ways = {
        {"a click on another tree row", [this] { openPage(kClock); }},
        {"the user closes the window", [this] { window->close(); }},
        {"the window closed while a registration runs",
         [this] {
             mrv::globals().gRegistering = true;
             window->close();
         }},
        {"the host hides the window and releases its last object", [] {}},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        startProgram(0);
        const QPointer<mrv::PageWindow> page = openPolledPage();
        ASSERT_NE(page, nullptr);
        HalfDestroyedWatch watch(page);
        watch.post();
        way.steps();
        settle();
        watch.post();
        window->hide();
        endSession();
        settle();
        EXPECT_TRUE(page.isNull()) << "the page is still there";
        EXPECT_EQ(watch.arrivedHalfDestroyed, 0) << "events ran while the page went";
        EXPECT_EQ(stillPolledInTheDatabase(), QList<int>()) << "the page was not left while the network was open";
    }
}

// A page deleted without being left is a fault of whoever deletes it: it
// says so, lets no event run while it goes, and its polling still stops.
TEST_F(PageLeaving, APageDeletedWithoutBeingLeftSaysSoAndLetsNoEventRun)
{
    mrv::PageWindow *page = openPolledPage();
    ASSERT_NE(page, nullptr);
    const QString name = page->objectName();
    const lns::LonMarkObject controller = object(kBlindController);
    const QList<int> polled = [page] {
        QList<int> indexes;
        for (const mrv::DisplayedNvItem *item : page->frame().nvItems().NewEnum())
            indexes.append(item->NvIndex());
        return indexes;
    }();
    HalfDestroyedWatch watch(page);
    watch.post();
    CapturedWarnings::messages.clear();
    {
        const CapturedWarnings warnings;
        delete page;
    }
    EXPECT_EQ(watch.arrivedHalfDestroyed, 0);
    EXPECT_EQ(CapturedWarnings::messages.filter(QStringLiteral("deleted without being left")).size(), 1)
        << CapturedWarnings::messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(CapturedWarnings::messages.join(QString()).contains(name));
    for (const int nvIndex : polled)
        EXPECT_EQ(mrv::deviceNv(controller, nvIndex).DsMonitorTag(), 0) << "variable " << nvIndex << " still polled";
}

} // namespace
