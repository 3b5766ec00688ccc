// Memory over a run of monitored updates, in the whole program's window:
// the blind controller's watch page with "Update all automatically" ticked,
// the poll timer's ticks run one after another. Run by
// scripts/bench-monitoring; prints its figures and never fails on them.
#include "programwindow.h"

#include "pages/pagewindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>

using programwindow::ProgramWindowTest;

namespace {

// The resident memory of the process in KiB, from /proc.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The file reports no size: it is read whole, not to its end.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

int updatesWanted()
{
    const int wanted = qEnvironmentVariableIntValue("MRV_BENCH_UPDATES");
    return wanted > 0 ? wanted : 20000;
}

class MonitoringBench : public ProgramWindowTest
{
};

TEST_F(MonitoringBench, MemoryBeforeAndAfterMonitoredUpdates)
{
    auto *page = dynamic_cast<mrv::PageWindow *>(openPage(QStringLiteral("BCoInOut00000")));
    ASSERT_NE(page, nullptr);
    click(page->autoPollBox());
    ASSERT_TRUE(page->autoPollBox()->isChecked());
    // A counter, not a spy: a spy keeps every update's values.
    int updates = 0;
    QObject::connect(&window->LcaOS(), &lns::ObjectServer::NvMonitorUpdate, window, [&updates] { ++updates; });
    const auto run = [&](int count) {
        updates = 0;
        while (updates < count) {
            window->LcaOS().pollTick();
            QCoreApplication::sendPostedEvents();
        }
    };
    run(200); // the first updates settle what the page and Qt keep for good
    const long before = residentKiB();
    const int count = updatesWanted();
    run(count);
    const long after = residentKiB();
    std::printf("monitored updates: %d\nresident before:   %ld KiB\nresident after:    %ld KiB\n"
                "growth:            %ld KiB (%.1f bytes per update)\n",
                count, before, after, after - before, 1024.0 * double(after - before) / count);
}

} // namespace
