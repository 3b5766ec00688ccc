/*
 * Gives the host-interface tests a fake main window, a progress watcher and a prepared Object
 * Server. FakeWindow writes each dispatch as a line of text and keeps wait-cursor changes,
 * visibility and edge sizes in fields that tests read back. ProgressWatchingPump is the installed
 * event pump: each time events are let through it reads any visible fProgress top-level window.
 * PlugInTest::SetUp runs in a fixed order: it clears globals and the plug-in context, then
 * installs a text table indexed by number, then builds the network data and leaves the server
 * closed. Last, it points the context's window loader and catalogue builder at counters.
 */
#pragma once

#include "host/fprogress.h"
#include "host/plugincontext.h"
#include "host/pluginwindow.h"
#include "lns/lns.h"
#include "mainwindow/globals.h"
#include "texts/textservice.h"
#include "testsupport.h"

#include <QApplication>
#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// PrintTo sits in Qt's namespace so that gtest finds it through argument-dependent lookup and
// prints a failing QString as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// A main window that records what the host interface asks of it.
class FakeWindow final : public mrv::PlugInWindow
{
public:
    lns::ObjectServer &LcaOS() override { return server; }
    void ProcessDeviceCommand(const QList<lns::AppDevice> &devices, const mrv::CommandTableEntry &record) override
    {
        // Names keep the order of the list, so devices MRV 1 and MRV 2 on a record with no object
        // name give "devices device template: MRV 1, MRV 2".
        QStringList names;
        for (const lns::AppDevice &device : devices)
            names.append(device.Name());
        calls.append(QStringLiteral("devices %1: %2").arg(recordOf(record)).arg(names.join(", ")));
    }
    void ProcessLonMarkObjectCommand(const QList<lns::LonMarkObject> &objects,
                                     const mrv::CommandTableEntry &record) override
    {
        QStringList names;
        for (const lns::LonMarkObject &object : objects)
            names.append(object.Name());
        calls.append(QStringLiteral("objects %1: %2").arg(recordOf(record)).arg(names.join(", ")));
    }
    void EndPlugIn() override { calls.append(QStringLiteral("EndPlugIn")); }
    bool treeIsEmpty() const override { return emptyTree; }
    void setWaitCursor(bool wait) override { cursor.append(wait); }
    bool isVisible() const override { return visible; }
    void setVisible(bool v) override { visible = v; }
    bool isMinimized() const override { return minimized; }
    bool isMaximized() const override { return maximized; }
    // Minimizing also clears maximized, so the two flags are never both set by this method.
    void setMinimized(bool m) override
    {
        minimized = m;
        maximized = false;
    }
    // An edge that was never set reads as 0, because QMap::value returns a default-constructed
    // value.
    qint32 pixels(Edge edge) const override { return geometry.value(edge); }
    void setPixels(Edge edge, qint32 value) override { geometry[edge] = value; }

    // "device template" for record 0, else the record's LonMark object name.
    static QString recordOf(const mrv::CommandTableEntry &record)
    {
        return record.LonMarkObjectName.isEmpty() ? QStringLiteral("device template") : record.LonMarkObjectName;
    }

    lns::ObjectServer server;
    QStringList calls;
    QList<bool> cursor;
    // Starts true, so a test sees an empty tree unless it sets this field.
    bool emptyTree = true;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    QMap<Edge, qint32> geometry;
};

// Notes the status of the progress window whenever events are let through.
class ProgressWatchingPump final : public platform::EventPump
{
public:
    void DoEvents() override
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *progress = qobject_cast<mrv::fProgress *>(widget); progress && progress->isVisible()) {
                // A status is added only when it differs from the last one kept, so several pumps
                // over unchanged text record it once. The caption is overwritten each time and
                // keeps the last title seen.
                if (statuses.isEmpty() || statuses.last() != progress->status())
                    statuses.append(progress->status());
                caption = progress->windowTitle();
            }
        }
    }
    QStringList statuses;
    QString caption;
};

// A fresh run of the plug-in over the demo network of a temporary data
// directory, with a second and a third device, texts by number and the
// main window replaced by a FakeWindow.
class PlugInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mrv::resetGlobals();
        mrv::resetPlugInContext();
        mrv::globals().endProgram = [this] { ++ended; };
        // Makes 1300 empty strings, so any text number not set below reads as empty rather than
        // out of range.
        QStringList texts(1300);
        texts[12] = "-";
        texts[623] = "Object not found.";
        texts[850] = "%1 - %2";
        texts[860] = "Registering plug-in . . .";
        texts[861] = "Initializing plug-in . . .";
        texts[992] = "Invalid";
        texts[1207] = "Please select either devices or objects.";
        texts[1233] = "Deleted from list.";
        texts[1234] = "Only once.";
        mrv::textService().gTexts = texts;
        platform::installEventPump(&pump);

        // Copies the demo network data from the source tree into the temporary data directory held
        // by dataDir.
        lns::ensureDemoNetwork(window.server, QStringLiteral(MRV_SOURCE_DIR "/data/interface"));
        window.server.Open();
        lns::Network demo = window.server.Networks().Item(lns::kDemoNetworkName);
        demo.Open();
        lns::System system = demo.Systems().Item(1);
        system.Open();
        lns::AppDevices devices = system.Subsystems().Item(1).AppDevices();
        // Both new devices use the first device's template, so all three devices share one
        // template.
        devices.Add("MRV 2", devices.Item(1).deviceTemplate());
        devices.Add("MRV 3", devices.Item(1).deviceTemplate());
        window.server.Networks().Add("Other");
        window.server.NetworkInterfaces().Add("LPA-IP");
        window.server.NetworkInterfaces().Add("Internet");
        // The server is left closed, so the code under test opens it itself.
        window.server.Close();

        // Replaced by the tests in processing_test.cpp, which reassign it for each run.
        context().loadMainWindow = [this] {
            ++windowLoads;
            return &window;
        };
        context().buildFeatureCatalogue = [this] { ++catalogueBuilds; };
    }
    void TearDown() override
    {
        mrv::resetPlugInContext();
        mrv::resetGlobals();
    }

    static mrv::PlugInContext &context() { return mrv::plugInContext(); }

    // Declared first, so the temporary directory exists before window's Object Server is built,
    // and it outlives the server on destruction.
    testsupport::TempDataDir dataDir;
    testsupport::ScriptedSeams seams;
    ProgressWatchingPump pump;
    FakeWindow window;
    int ended = 0;
    int windowLoads = 0;
    int catalogueBuilds = 0;
};
