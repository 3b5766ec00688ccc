#pragma once

#include "datapoints/datapointstate.h"
#include "datapoints/datapointui.h"
#include "datapoints/displayedcpitems.h"
#include "datapoints/displayednvitems.h"
#include "datapoints/invform.h"
#include "lns/lns.h"
#include "testsupport.h"

#include <QMap>
#include <QPair>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// A page as the collections see it: records what they tell it and answers
// from what the test put in.
// The status texts the collections show, as the test texts give them.
inline const QString kReading = QStringLiteral("Reading device data . . . ");
inline const QString kRead = QStringLiteral("Data successfully read");
inline const QString kReadError = QStringLiteral("Error during read");
inline const QString kSending = QStringLiteral("Send data . . .");
inline const QString kSent = QStringLiteral("Data sent successfully");
inline const QString kSendError = QStringLiteral("Error during send");
inline const QString kConvertError = QStringLiteral("Convert error");

class RecordingForm final : public mrv::INvForm
{
public:
    void OnNvUpdateOccurs(qint32 lMonitorTag, const QString &varValue, const lns::MonitorInfo &oUpdateInfo) override;
    QString GetDisplayedValueAsHex(int iItem, int iElement) override;
    void DisplayValue(const QString &strValue, int iItem, int iElement) override;
    void DisplayStatusText(const QString &strStatus) override { statusTexts.append(strStatus); }
    void SetStatusProgressRange(int iMin, int iMax) override { ranges.append(QStringLiteral("%1-%2").arg(iMin).arg(iMax)); }
    void DisplayStatusProgress(int iProgress) override { progress.append(iProgress); }
    void ShowStatusError(bool bActive) override { errorMarks.append(bActive); }
    bool CustomQueryUnload(int iButtons) override;
    mrv::DisplayedCpItems *GetDisplayedCpItems() override { return cpItems; }
    void SyncDbToCurrentView() override {}

    // What the page shows for an item's element; absent means "".
    void show(int item, int element, const QString &hex) { hexValues[{item, element}] = hex; }

    // The page's own network variables, for monitor updates.
    mrv::DisplayedNvItems *nvItems = nullptr;
    mrv::DisplayedCpItems *cpItems = nullptr;
    bool unloadAnswer = true;
    // Runs inside DisplayValue, before it is recorded.
    std::function<void(const QString &, int, int)> onDisplay;
    // Runs inside GetDisplayedValueAsHex, before the value is given.
    std::function<void(int, int)> onEncode;

    QMap<QPair<int, int>, QString> hexValues;
    QStringList shown; // "item.element=value"
    QStringList statusTexts;
    QStringList ranges;
    QList<int> progress;
    QList<bool> errorMarks;
    QList<int> queries;
    QList<QPair<int, int>> asked;
};

// Records the locks and notices the collections ask the user interface for.
class RecordingDataPointUi final : public mrv::DataPointUi
{
public:
    std::unique_ptr<mrv::UiSpan> busyLock() override;
    std::unique_ptr<mrv::UiSpan> arrowPointer() override;
    void showCommFailureNotice() override { events.append(QStringLiteral("notice")); }
    void showDatabaseFault(const QString &text) override { events.append(QStringLiteral("database: ") + text); }
    int notices() const { return static_cast<int>(events.count(QStringLiteral("notice"))); }
    QStringList events;
};

// The demo network with a second device "Hall", open, the texts the
// collections show, a fresh poll table, scripted seams and a recording user
// interface.
class DataPointTest : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // The LonMark object at a 1-based position of a device.
    lns::LonMarkObject object(const lns::AppDevice &device, int position) const;
    lns::LonMarkObject object(int position) const { return object(office, position); }
    lns::NetworkVariable nv(const lns::AppDevice &device, int nvIndex) const;
    // The device's own value of a variable, as continuous hex.
    QString deviceValue(const lns::AppDevice &device, int nvIndex) const;
    void setNoticeSetting(const QString &value);

    testsupport::TempDataDir dataDir;
    testsupport::ScriptedSeams seams;
    RecordingDataPointUi ui;
    RecordingForm form;
    lns::ObjectServer server;
    lns::Network network;
    lns::System system;
    lns::AppDevice office; // the demo device
    lns::AppDevice hall;   // a second device of the same type
};

// Positions of the demo device's LonMark objects.
inline constexpr int kBlindSwitch0 = 6;
inline constexpr int kBlindActuator0 = 10;
inline constexpr int kLightActuator0 = 14;
inline constexpr int kCentralObject = 18;
inline constexpr int kBlindController0 = 19;
