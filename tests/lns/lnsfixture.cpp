/*
 * Before each test, makes sure the demo network exists, then opens the server, the network and the
 * first system in that order. device() and object() look their items up again on each call.
 */
#include "lnsfixture.h"

#include "seededdata.h"

void DemoNetworkTest::SetUp()
{
    testsupport::ensureDemoNetwork(server);
    server.Open();
    network = server.Networks().Item(lns::kDemoNetworkName);
    network.Open();
    system = network.Systems().Item(1);
    system.Open();
}

QString DemoNetworkTest::shippedInterfaceFolder()
{
    return QStringLiteral(MRV_SOURCE_DIR "/data/interface");
}

lns::AppDevice DemoNetworkTest::device() const
{
    return system.Subsystems().Item(lns::kDemoSubsystemName).AppDevices().Item(lns::kDemoDeviceName);
}

lns::LonMarkObject DemoNetworkTest::object(int position) const
{
    return device().Interface().lonmarkObjects().Item(position);
}
