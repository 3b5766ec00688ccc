#include "app/democommission.h"

#include "lns/demonetwork.h"
#include "lns/lns.h"
#include "lns/openscope.h"

namespace mrv {

namespace {

using Holder = CommissionedValue::Holder;

QString hexByte(int value)
{
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString hexWord(int value)
{
    return QStringLiteral("%1").arg(value & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

// Ten rows of sun elevation bands of 9 degrees, blind fully down, the slats
// opening as the sun climbs; each table a few degrees apart for another
// facade.
QString slatTrackingTable(int table)
{
    QString rows;
    for (int row = 0; row < 10; ++row) {
        const int begin = 9 * row;
        const int angle = 5 + 9 * row - 5 * (table - 1);
        rows += hexByte(begin) + hexByte(begin + 9) + hexByte(2 * 100) + hexByte(angle);
    }
    return rows;
}

// Run times in ticks of 30 ms, up then down.
QString runTimes(int upSeconds, int downSeconds)
{
    return hexWord(upSeconds * 100 / 3) + hexWord(downSeconds * 100 / 3);
}

// Degrees clockwise from north, in fiftieths of a degree.
QString facade(int degrees)
{
    return hexWord(degrees * 50);
}

QList<CommissionedValue> buildCommissioning()
{
    QList<CommissionedValue> values;
    const auto add = [&values](Holder holder, int index, const QString &name, const QString &value) {
        values.append({holder, index, name, value});
    };

    // Light switches 1 to 4: a switch, a push button, a switch combined by OR
    // with its neighbour input and a push button on a normally closed contact;
    // heartbeats every minute, feedback expected within three.
    const int lightBehaviour[] = {0x00, 0x01, 0x03, 0x01};
    const int lightContact[] = {0x00, 0x00, 0x00, 0x01};
    for (int k = 0; k < 4; ++k) {
        add(Holder::Object, 1 + k, QStringLiteral("ContactType"), hexByte(lightContact[k]));
        add(Holder::Object, 1 + k, QStringLiteral("SwitchBehaviour"), hexByte(lightBehaviour[k]));
        add(Holder::NetworkVariable, 8 + k, QStringLiteral("SendAfterReset"), QStringLiteral("01"));
        add(Holder::NetworkVariable, 8 + k, QStringLiteral("SendHeartbeat"), hexByte(60));
        add(Holder::NetworkVariable, 4 + k, QStringLiteral("FeedbackTimeout"), hexByte(180));
    }

    // Blind switches 1 to 4: up on the up key, stop on release, down on the
    // down key; heartbeats every two minutes.
    const QString keys = QStringLiteral("03C80000") + QStringLiteral("04000000") + QStringLiteral("02C80000");
    for (int k = 0; k < 4; ++k) {
        add(Holder::NetworkVariable, 12 + k, QStringLiteral("KeyCommands"), keys);
        add(Holder::NetworkVariable, 12 + k, QStringLiteral("SendHeartbeat"), hexByte(120));
    }

    // Blind actuators 1 to 4: measured run times; contact sets 1 to 4 drive
    // them, sets 5 and 6 the light actuators.
    const int runs[][2] = {{54, 51}, {48, 45}, {60, 57}, {42, 39}};
    for (int k = 0; k < 4; ++k)
        add(Holder::Object, 9 + k, QStringLiteral("RunTimes"), runTimes(runs[k][0], runs[k][1]));
    add(Holder::Object, 9, QStringLiteral("ContactSetAssignment"), QStringLiteral("010203040505"));

    // Central object: the European rule, one hour from 02:00 on the last
    // Sunday of March to 03:00 on the last Sunday of October.
    add(Holder::Object, 17, QStringLiteral("SummerTime"), QStringLiteral("00000E10") + QStringLiteral("02") +
                                              QStringLiteral("020000") + QStringLiteral("3A00") +
                                              QStringLiteral("030000") + QStringLiteral("AA00"));
    for (int table = 1; table <= 4; ++table)
        add(Holder::Object, 17, QStringLiteral("SlatTrackingTable%1").arg(table), slatTrackingTable(table));

    // Blind controllers 1 to 4 serve the east, south, west and south facades.
    const int facades[] = {90, 180, 270, 180};
    for (int k = 0; k < 4; ++k)
        add(Holder::Object, 18 + k, QStringLiteral("FacadeOrientation"), facade(facades[k]));
    return values;
}

lns::ConfigProperty propertyOf(const lns::Interface &face, const CommissionedValue &value)
{
    const lns::ConfigProperties properties =
        value.holder == Holder::Object ? face.lonmarkObjects().Item(value.index + 1).ConfigProperties()
                                       : face.NetworkVariables().Item(value.index + 1).ConfigProperties();
    return properties.Item(value.name);
}

} // namespace

const QList<CommissionedValue> &demoCommissioning()
{
    static const QList<CommissionedValue> values = buildCommissioning();
    return values;
}

int commissionDemoDevice(lns::ObjectServer &server)
{
    lns::OpenScope scope(server);
    const lns::System system = scope.open(server.Networks().Item(lns::kDemoNetworkName));
    const lns::AppDevice device =
        system.Subsystems().Item(lns::kDemoSubsystemName).AppDevices().Item(lns::kDemoDeviceName);
    const lns::Interface deviceInterface = device.Interface();
    const lns::Interface factory = device.deviceTemplate().Interface();
    int written = 0;
    for (const CommissionedValue &value : demoCommissioning()) {
        lns::ConfigProperty property = propertyOf(deviceInterface, value);
        if (property.Value() != propertyOf(factory, value).Value() || property.Value() == value.value)
            continue;
        property.setValue(value.value);
        ++written;
    }
    return written;
}

} // namespace mrv
