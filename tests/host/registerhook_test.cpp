/*
 * Runs command 50 for the Demo network and checks the progress texts and the resulting component
 * apps on the first device template and its LightController1 object.
 */
#include "host/lnspluginapi.h"
#include "pluginfixture.h"

using namespace mrv;

namespace {

using RegisterCommandTest = PlugInTest;

TEST_F(RegisterCommandTest, TheHostsRegisterAddsThePlugInsCommandsToTheOpenNetwork)
{
    // Sets text 863 to a format, so each added command shows as "Adding <name> for <target>".
    textService().gTexts[863] = "Adding %1 for %2";
    LNSPlugInAPI plugIn;
    plugIn.setNetworkName("Demo");
    plugIn.SendCommand(50, 1, "Demo");

    EXPECT_EQ(pump.statuses.first(), "Initializing plug-in . . .");
    EXPECT_EQ(pump.statuses[1], "Registering plug-in . . .");
    EXPECT_EQ(pump.statuses[2], "Adding Configure for Application Device");
    EXPECT_EQ(pump.statuses.last(), "Adding Configure for LonMark Object");
    const lns::DeviceTemplate deviceTemplate = connectionState().gSystem.TemplateLibrary().deviceTemplates().Item(1);
    ASSERT_EQ(deviceTemplate.componentApps().Count(), 1);
    EXPECT_EQ(deviceTemplate.componentApps().Item(1).Name(), "MRV - Controller VANTO418");
    EXPECT_EQ(deviceTemplate.Interface().lonmarkObjects().Item("LightController1").componentApps().Count(), 1);
}

} // namespace
