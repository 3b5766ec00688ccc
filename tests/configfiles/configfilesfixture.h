#pragma once

#include "configfiles/cimpexpconfig.h"
#include "configfiles/configfilewindow.h"
#include "lns/lns.h"
#include "testsupport.h"

#include <QStringList>

#include <gtest/gtest.h>

// The main window as the configuration files see it.
class RecordingWindow final : public mrv::ConfigFileWindow
{
public:
    void SetStatusBarText(const QString &text) override { statusTexts.append(text); }
    void SetProgressbarRange(int iMin, int iMax) override { ranges.append(QStringLiteral("%1-%2").arg(iMin).arg(iMax)); }
    void SetProgressbarValue(int value) override { progress.append(value); }
    void ShowStatusError(bool active) override { errorMarks.append(active); }
    void selectTargetRow(int row, bool selected) override
    {
        rows.append(QStringLiteral("%1%2").arg(selected ? '+' : '-').arg(row));
    }
    QStringList statusTexts;
    QStringList ranges;
    QList<int> progress;
    QList<bool> errorMarks;
    QStringList rows;
};

// The demo network with a second device "Hall" of the same type, the
// program's English texts and scripted seams.
class ConfigFilesTest : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    lns::LonMarkObject object(const lns::AppDevice &device, int position) const;
    QString filePath(const QString &name) const { return dataDir.filePath(name); }

    // Exports the device to path through the Edit menu's command.
    void exportDevice(const lns::AppDevice &device, const QString &path);
    // Imports path into the device.
    void importInto(const lns::AppDevice &device, const QString &path);

    // Writes a value of its own into every writable property of the device.
    void fillWithPattern(const lns::AppDevice &device, int seed);
    // Every value of the device's objects and variables (database and
    // device), the records of its objects and the system's records.
    QStringList snapshot(const lns::AppDevice &device) const;
    // The values of the restorable properties of the device's objects.
    QStringList restorableValues(const lns::AppDevice &device) const;

    // A controller description of the name, with readable lists.
    static mrv::DescriptionRecord description(const QString &name);
    void recordOnSystem(int number, const mrv::DescriptionRecord &description);
    void recordOnObject(const lns::LonMarkObject &object, const QString &key);

    QStringList readLines(const QString &path) const;
    void writeLines(const QString &path, const QStringList &lines) const;
    QString lastBox() const { return seams.prompts.boxes.isEmpty() ? QString() : seams.prompts.boxes.last().text; }

    testsupport::TempDataDir dataDir;
    testsupport::ScriptedSeams seams;
    RecordingWindow window;
    lns::ObjectServer server;
    lns::Network network;
    lns::System system;
    lns::AppDevice office; // the demo device
    lns::AppDevice hall;   // a second device of the same type
};

// Positions of the demo device's LonMark objects.
inline constexpr int kLightSwitch0 = 2;
inline constexpr int kBlindActuator0 = 10;
inline constexpr int kBlindController0 = 19;
inline constexpr int kLightController0 = 23;
