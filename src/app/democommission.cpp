#include "app/democommission.h"

#include "lns/demonetwork.h"
#include "lns/lns.h"
#include "lns/openscope.h"

#include <cmath>
#include <numbers>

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

// The manual operation timing the actuators leave the factory with: short
// slat impulses up to 0.6 s of pressing (60 ms each), dead-man operation up
// to 2.6 s, then self-hold after a pause of 0.3 s.
QString factoryManualTiming()
{
    return hexWord(600) + hexByte(60) + hexWord(2600) + hexWord(300);
}

// Where the building stands, for the sun's path over its facades.
constexpr double kLatitude = 50.0;
constexpr double kLongitude = 10.0;
constexpr double kZoneMeridian = 15.0;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// The day of the year in the middle of half month `row` (1 = January 1-15,
// 2 = January 16-31 ...), and whether the clocks show summer time then.
struct HalfMonth
{
    int dayOfYear;
    bool summerTime;
};

HalfMonth halfMonth(int row)
{
    static const int monthStarts[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int month = (row + 1) / 2;
    const int day = row % 2 == 1 ? 8 : 23;
    // From the last Sunday of March to the last Sunday of October.
    const bool summer = (month > 3 && month < 10) || (month == 3 && day > 25) || (month == 10 && day < 25);
    return {monthStarts[month - 1] + day, summer};
}

// Whether the sun stands in front of a facade facing `facadeAzimuth` and
// above `horizon` in the middle of quarter hour q (local clock time) of the
// half month.
bool sunOnFacade(const HalfMonth &when, int q, double facadeAzimuth, double horizon)
{
    const double yearAngle = radians(360.0 / 365.0 * (when.dayOfYear - 81));
    const double equationOfTime = 9.87 * std::sin(2 * yearAngle) - 7.53 * std::cos(yearAngle) - 1.5 * std::sin(yearAngle);
    const double declination = radians(23.44 * std::sin(radians(360.0 / 365.0 * (284 + when.dayOfYear))));
    const double clock = q * 0.25 + 0.125 - (when.summerTime ? 1.0 : 0.0);
    const double solarTime = clock - (kZoneMeridian - kLongitude) / 15.0 + equationOfTime / 60.0;
    const double hourAngle = radians(15.0 * (solarTime - 12.0));
    const double latitude = radians(kLatitude);
    const double elevation = std::asin(std::sin(latitude) * std::sin(declination)
                                       + std::cos(latitude) * std::cos(declination) * std::cos(hourAngle));
    const double azimuth = degrees(std::atan2(std::sin(hourAngle), std::cos(hourAngle) * std::sin(latitude)
                                                                         - std::tan(declination) * std::cos(latitude)))
        + 180.0;
    return degrees(elevation) > horizon && std::cos(radians(azimuth - facadeAzimuth)) > 0.0;
}

// The annual shading diagram of a window of that facade: sun where the sun
// stands in front of the facade above the surroundings' horizon, for the
// middle of the first half month of each time range.
QString annualShade(double facadeAzimuth, double horizon)
{
    QString value;
    for (int range = 1; range <= 12; ++range) {
        const HalfMonth when = halfMonth(range);
        for (int byte = 0; byte < 12; ++byte) {
            int bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if (sunOnFacade(when, 8 * byte + bit, facadeAzimuth, horizon))
                    bits |= 0x80 >> bit;
            }
            value += hexByte(bits);
        }
    }
    return value;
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

    // Blind actuators 1 to 4 keep the factory's manual operation timing.
    for (int k = 0; k < 4; ++k)
        add(Holder::Object, 9 + k, QStringLiteral("ManualOperationTiming"), factoryManualTiming());

    // Blind controllers 1 to 4 serve the east, south, west and south facades;
    // the second south facade looks at a neighbouring building that keeps
    // the low winter sun off it. The light controllers serve rooms on the
    // south and the west facade.
    const int facades[] = {90, 180, 270, 180};
    const double horizons[] = {3.0, 3.0, 3.0, 20.0};
    for (int k = 0; k < 4; ++k) {
        add(Holder::Object, 18 + k, QStringLiteral("FacadeOrientation"), facade(facades[k]));
        add(Holder::Object, 18 + k, QStringLiteral("AnnualShade"), annualShade(facades[k], horizons[k]));
    }
    add(Holder::Object, 22, QStringLiteral("AnnualShade"), annualShade(180, 3.0));
    add(Holder::Object, 23, QStringLiteral("AnnualShade"), annualShade(270, 3.0));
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
