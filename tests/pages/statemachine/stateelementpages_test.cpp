/*
 * Drives the input-state page logic against the demo network's simulated device. SetUp loads
 * texts, creates the demo network and the shipped descriptions, then opens the server, network and
 * system in turn before looking up the demo device, each object being opened before its children
 * are read. Each test shows one input of the first blind controller and reads its items through a
 * ForwardingPage. It then edits and writes, and compares the device's raw InputState bytes,
 * element by element, with what they were before.
 */
#include "pages/statemachine/inputstatepage.h"
#include "pages/statemachine/outputstatenames.h"
#include "datapoints/descriptionrecords.h"
#include "pages/statemachine/shippeddescriptions.h"

#include "datapoints/invform.h"
#include "texts/textservice.h"
#include "lns/demonetwork.h"
#include "lns/lns.h"
#include "lns/devicesimulation.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

const QString kInterfaceFolder = QStringLiteral(MRV_SOURCE_DIR "/data/interface");
// The description key of the blind controllers, passed to Show as it stands.
const QString kBlindKey = QStringLiteral("9FF3A1050A060400\\22003\\Blind standard\\1\\1.0\\");
constexpr int kBlind0 = 19; // positions in the device's LonMark objects
constexpr int kBlind1 = 20;
constexpr int kLight0 = 23;

// What a page widget does with the page contract: hands it to the logic.
template <class Logic>
class ForwardingPage final : public INvForm
{
public:
    // The item reader and writer talk to an INvForm. This one passes value reads, displays and the
    // item list through to the logic, ignores status and progress calls, and always allows
    // unloading.
    explicit ForwardingPage(Logic &logic)
        : m_logic(logic)
    {
    }
    void OnNvUpdateOccurs(qint32, const QString &, const lns::MonitorInfo &) override {}
    QString GetDisplayedValueAsHex(int iItem, int iElement) override
    {
        return m_logic.GetDisplayedValueAsHex(iItem, iElement);
    }
    void DisplayValue(const QString &strValue, int iItem, int iElement) override
    {
        m_logic.DisplayValue(strValue, iItem, iElement);
    }
    void DisplayStatusText(const QString &) override {}
    void SetStatusProgressRange(int, int) override {}
    void DisplayStatusProgress(int) override {}
    void ShowStatusError(bool) override {}
    bool CustomQueryUnload(int) override { return true; }
    DisplayedCpItems *GetDisplayedCpItems() override { return &m_logic.Items(); }
    void SyncDbToCurrentView() override {}

private:
    Logic &m_logic;
};

class StateElementPagesTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        LoadLanguage(QStringLiteral(MRV_SOURCE_DIR "/data/Language"));
        // The invalid text is set to text 992, the same text a later test types into a generic
        // value to make it invalid.
        textService().gTextInvalid = GetText(992);
        lns::ensureDemoNetwork(server, kInterfaceFolder);
        loadShippedDescriptions(server, kInterfaceFolder);
        server.Open();
        network = server.Networks().Item(lns::kDemoNetworkName);
        network.Open();
        system = network.Systems().Item(1);
        system.Open();
        device = system.Subsystems().Item(lns::kDemoSubsystemName).AppDevices().Item(lns::kDemoDeviceName);
    }

    lns::LonMarkObject controller(int position) const { return device.Interface().lonmarkObjects().Item(position); }
    ExtensionList systemRecords() const { return readExtensionList(system.Extensions()); }

    // The elements of a property on the device, as hex texts.
    QStringList deviceElements(int position, const char *property, int byteLength) const
    {
        const QByteArray bytes =
            device.simulation().propertyOnDevice(controller(position).Name(), QLatin1String(property));
        QStringList elements;
        // Steps through the raw bytes in element-sized chunks, drops any short tail, and returns
        // each chunk as upper-case hex.
        for (int at = 0; at + byteLength <= bytes.size(); at += byteLength)
            elements.append(QString::fromLatin1(bytes.mid(at, byteLength).toHex().toUpper()));
        return elements;
    }

    testsupport::TempDataDir dataDir;
    testsupport::ScriptedSeams seams;
    lns::ObjectServer server;
    lns::Network network;
    lns::System system;
    lns::AppDevice device;
};

TEST_F(StateElementPagesTest, InputStateWritesOneElementToControllersOfTheSameDescription)
{
    qint16 autoTimerUnit = -1;
    InputStatePage logic(&autoTimerUnit);
    ForwardingPage page(logic);
    logic.Show(controller(kBlind0), 0, kBlindKey, systemRecords());
    EXPECT_EQ(logic.InputType(), InputType::Wind);
    EXPECT_EQ(logic.StateName(), QStringLiteral("Wind alarm"));
    EXPECT_FALSE(logic.IsLightController());

    const QStringList before = deviceElements(kBlind0, "InputState", 19);
    const QStringList lightBefore = deviceElements(kLight0, "InputState", 19);
    ASSERT_EQ(before.size(), 24);
    ASSERT_TRUE(logic.Items().ReadCpItems(page, controller(kBlind0)));
    // After reading, the selector edit names the controller's wind speed input.
    EXPECT_EQ(logic.values().edit(InputTag::Selector).text, QStringLiteral("nviWindSpeed0"));

    logic.setEditText(InputTag::Value2, QStringLiteral("20"));
    logic.MarkChanged();
    // The target list holds both blind controllers, the light controller and an empty object.
    EXPECT_TRUE(logic.Write(page, {controller(kBlind0), lns::LonMarkObject(), controller(kLight0), controller(kBlind1)}));

    // The light controller runs another description: told and skipped.
    ASSERT_EQ(seams.prompts.boxes.size(), 1);
    // There is exactly one prompt, and it names the light controller. The empty object brings
    // none.
    EXPECT_TRUE(seams.prompts.boxes.first().text.contains(controller(kLight0).Name()));
    EXPECT_EQ(deviceElements(kLight0, "InputState", 19), lightBefore);

    QStringList expected = before;
    // Only element 0 changes, and within it only hex characters 12 to 19 (bytes 6 to 9), which
    // take the edited value 2. The second blind controller receives the same element.
    expected[0] = before[0].left(12) + QStringLiteral("43480000") + before[0].mid(20);
    EXPECT_EQ(deviceElements(kBlind0, "InputState", 19), expected);
    EXPECT_EQ(deviceElements(kBlind1, "InputState", 19)[0], expected[0]);
    // A successful write clears the change mark. A wind input leaves the auto-timer unit untouched
    // at -1.
    EXPECT_FALSE(logic.HasChanges());
    EXPECT_EQ(autoTimerUnit, -1);
}

TEST_F(StateElementPagesTest, InputStateWithAnInvalidGenericValueIsRefusedAndNothingWritten)
{
    InputStatePage logic;
    ForwardingPage page(logic);
    logic.Show(controller(kBlind0), 11, kBlindKey, systemRecords());
    ASSERT_EQ(logic.InputType(), InputType::Generic);
    ASSERT_TRUE(logic.Items().ReadCpItems(page, controller(kBlind0)));
    const QStringList before = deviceElements(kBlind0, "InputState", 19);

    // Input 11 is generic. Typing the invalid text into value 1 makes the write fail with a
    // critical box.
    logic.setEditText(InputTag::Value1, GetText(992));
    logic.MarkChanged();
    EXPECT_FALSE(logic.Write(page, {controller(kBlind0)}));
    ASSERT_EQ(seams.prompts.boxes.size(), 1);
    EXPECT_EQ(seams.prompts.boxes.first().icon, platform::MsgIcon::Critical);
    EXPECT_EQ(deviceElements(kBlind0, "InputState", 19), before);
    EXPECT_TRUE(logic.HasChanges()); // the edit is kept
}

TEST_F(StateElementPagesTest, WritingAnAutoTimerInputSetsTheAutoTimerUnit)
{
    qint16 autoTimerUnit = 1;
    InputStatePage logic(&autoTimerUnit);
    ForwardingPage page(logic);
    logic.Show(controller(kBlind0), 9, kBlindKey, systemRecords());
    ASSERT_EQ(logic.InputType(), InputType::AutoTimer);
    ASSERT_TRUE(logic.Items().ReadCpItems(page, controller(kBlind0)));
    // Input 9 is an auto-timer input. Writing with its fade unit set to 0 copies that unit into
    // the auto-timer unit the page was given, and element 9 on the device then starts FE00.
    logic.values().fadeUnit = 0;
    logic.MarkChanged();
    EXPECT_TRUE(logic.Write(page, {controller(kBlind0)}));
    EXPECT_EQ(autoTimerUnit, 0);
    EXPECT_TRUE(deviceElements(kBlind0, "InputState", 19)[9].startsWith(QStringLiteral("FE00")));
}

} // namespace
