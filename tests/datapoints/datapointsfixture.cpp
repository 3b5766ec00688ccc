/*
 * Implements the test doubles and fixture the header declares: RecordingForm logs what the
 * collections ask and tell it and answers from values the test put in, RecordingDataPointUi hands
 * out spans that log their start and end into one events list, and DataPointTest installs the
 * status texts and the recording interface, then opens the demo network and picks its two devices.
 */
#include "datapointsfixture.h"

#include "datapoints/pagecontract.h"
#include "platform/settings.h"
#include "seededdata.h"
#include "texts/textservice.h"

namespace {

// A span that appends its name when made and "<name> end" when destroyed, so nested or successive
// locks appear in order in the shared list, which must outlive the span.
class RecordedSpan final : public mrv::UiSpan
{
public:
    RecordedSpan(QStringList &events, const QString &name)
        : m_events(events)
        , m_name(name)
    {
        m_events.append(m_name);
    }
    ~RecordedSpan() override { m_events.append(m_name + QStringLiteral(" end")); }

private:
    QStringList &m_events;
    QString m_name;
};

} // namespace

void RecordingForm::OnNvUpdateOccurs(qint32 lMonitorTag, const QString &varValue, const lns::MonitorInfo &oUpdateInfo)
{
    // Without a page's own items set, monitor updates are dropped.
    if (nvItems)
        mrv::ForwardNvUpdate(*nvItems, *this, lMonitorTag, varValue, oUpdateInfo);
}

QString RecordingForm::GetDisplayedValueAsHex(int iItem, int iElement)
{
    // The request is logged before the hook runs, and the hook before the lookup, so onEncode can
    // still change hexValues; a missing key gives an empty text.
    asked.append({iItem, iElement});
    if (onEncode)
        onEncode(iItem, iElement);
    return hexValues.value({iItem, iElement});
}

void RecordingForm::DisplayValue(const QString &strValue, int iItem, int iElement)
{
    if (onDisplay)
        onDisplay(strValue, iItem, iElement);
    // Item 2, element 0, value "5" is logged as "2.0=5".
    shown.append(QStringLiteral("%1.%2=%3").arg(iItem).arg(iElement).arg(strValue));
}

bool RecordingForm::CustomQueryUnload(int iButtons)
{
    queries.append(iButtons);
    return unloadAnswer;
}

std::unique_ptr<mrv::UiSpan> RecordingDataPointUi::busyLock()
{
    return std::make_unique<RecordedSpan>(events, QStringLiteral("busy"));
}

std::unique_ptr<mrv::UiSpan> RecordingDataPointUi::arrowPointer()
{
    return std::make_unique<RecordedSpan>(events, QStringLiteral("arrow"));
}

void DataPointTest::SetUp()
{
    // Every index the collections read must exist, so the list is sized first and all texts not
    // set stay empty.
    QStringList texts(1430);
    texts[931] = QStringLiteral("Convert error");
    texts[932] = QStringLiteral("Send data . . .");
    texts[933] = QStringLiteral("Data sent successfully");
    texts[934] = QStringLiteral("Error during send");
    texts[1007] = QStringLiteral("Reading device data . . . ");
    texts[1008] = QStringLiteral("Data successfully read");
    texts[1009] = QStringLiteral("Error during read");
    texts[1381] = QStringLiteral("The network database could not be written: it is read-only or the disk is full.");
    texts[1387] = QStringLiteral("The network database is in use by another program. Please try again later.");
    texts[1388] = QStringLiteral("The last action could not be completed. %1");
    mrv::textService().gTexts = texts;
    mrv::resetDatapointGlobals();
    mrv::installDataPointUi(&ui);

    testsupport::ensureDemoNetwork(server, {QStringLiteral("Hall")});
    server.Open();
    network = server.Networks().Item(lns::kDemoNetworkName);
    network.Open();
    system = network.Systems().Item(1);
    system.Open();
    lns::AppDevices devices = system.Subsystems().Item(lns::kDemoSubsystemName).AppDevices();
    office = devices.Item(lns::kDemoDeviceName);
    hall = devices.Item(QStringLiteral("Hall"));
}

void DataPointTest::TearDown()
{
    // Uninstalled here because ui is a fixture member, destroyed after TearDown.
    mrv::installDataPointUi(nullptr);
    mrv::textService().gTexts.clear();
}

lns::LonMarkObject DataPointTest::object(const lns::AppDevice &device, int position) const
{
    return device.Interface().lonmarkObjects().Item(position);
}

lns::NetworkVariable DataPointTest::nv(const lns::AppDevice &device, int nvIndex) const
{
    // nvIndex counts from 0 and the collection from 1: index 0 is Item(1).
    return device.Interface().NetworkVariables().Item(nvIndex + 1);
}

QString DataPointTest::deviceValue(const lns::AppDevice &device, int nvIndex) const
{
    // Bytes 0x0a 0xff become "0AFF".
    return QString::fromLatin1(device.simulation().variable(nvIndex).toHex().toUpper());
}

void DataPointTest::setNoticeSetting(const QString &value)
{
    platform::setSettingValue(QStringLiteral("Optionen"), QStringLiteral("MsgIfCommFailure"), value);
}
