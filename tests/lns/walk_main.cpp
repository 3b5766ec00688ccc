// Opens the network database as a second process would and walks the demo
// network from the server down to every configuration property, printing
// what it counted. Exit code 0 when everything could be reached.
#include "lns/lns.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Counts the properties of one collection, indexed from 1 to Count() inclusive. The first
// incomplete property throws lns::Error, which ends the whole walk with exit code 1.
int countProperties(const lns::ConfigProperties &properties)
{
    int count = 0;
    for (int i = 1; i <= properties.Count(); ++i) {
        const lns::ConfigProperty cp = properties.Item(i);
        // A property is complete when it has a name, at least one byte, and a database value of
        // two characters per byte of each element; ByteLength 2 with Dimension 3 needs 12
        // characters.
        if (cp.Name().isEmpty() || cp.ByteLength() < 1 || cp.databaseValue().size() != 2 * cp.ByteLength() * cp.Dimension())
            throw lns::Error(QStringLiteral("property %1 is incomplete").arg(cp.Name()));
        ++count;
    }
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    try {
        lns::ObjectServer server;
        // Each level is opened before its collections are read, and the three levels are closed in
        // reverse order after the walk.
        server.Open();
        lns::Network network = server.Networks().Item(QStringLiteral("Demo"));
        network.Open();
        lns::System system = network.Systems().Item(1);
        system.Open();
        const lns::Subsystems subsystems = system.Subsystems();
        for (int s = 1; s <= subsystems.Count(); ++s) {
            const lns::AppDevices devices = subsystems.Item(s).AppDevices();
            for (int d = 1; d <= devices.Count(); ++d) {
                const lns::AppDevice device = devices.Item(d);
                const lns::LonMarkObjects objects = device.Interface().lonmarkObjects();
                int variables = 0;
                // A device's total adds its own properties, those of each LonMark object and those
                // of each of the object's network variables.
                int properties = countProperties(device.ConfigProperties());
                for (int o = 1; o <= objects.Count(); ++o) {
                    const lns::LonMarkObject object = objects.Item(o);
                    properties += countProperties(object.ConfigProperties());
                    const lns::NetworkVariables nvs = object.NetworkVariables();
                    for (int n = 1; n <= nvs.Count(); ++n) {
                        ++variables;
                        properties += countProperties(nvs.Item(n).ConfigProperties());
                    }
                }
                // Prints one line per device: the subsystem path, a slash and the device name,
                // then the handle and the object, variable and property counts.
                out << subsystems.Item(s).Path() << "/" << device.Name() << " handle " << device.Handle() << " objects "
                    << objects.Count() << " variables " << variables << " properties " << properties << "\n";
            }
        }
        system.Close();
        network.Close();
        server.Close();
    } catch (const lns::Error &error) {
        out << "error: " << error.message() << "\n";
        return 1;
    }
    return 0;
}
