/*
 * Prepares the demo network with an extra device called Hall, then provides helpers for the
 * configuration-file tests. SetUp resets the global text service, loads the language files, and
 * opens server, network and system in that order before picking Office and Hall; TearDown resets
 * the text service again so no test sees another's texts. Export and import queue a path on the
 * fixture's dialog seam before calling CImpExpConfig. fillWithPattern, snapshot and
 * restorableValues all walk properties in the same fixed order, so lists taken before and after an
 * import can be compared line by line.
 */
#include "configfilesfixture.h"

#include "configfiles/configfile.h"
#include "seededdata.h"
#include "texts/textservice.h"

#include <QFile>

void ConfigFilesTest::SetUp()
{
    mrv::textService() = mrv::TextService();
    mrv::LoadLanguage(QStringLiteral(MRV_SOURCE_DIR "/data/Language"));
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

void ConfigFilesTest::TearDown()
{
    mrv::textService() = mrv::TextService();
}

lns::LonMarkObject ConfigFilesTest::object(const lns::AppDevice &device, int position) const
{
    return device.Interface().lonmarkObjects().Item(position);
}

void ConfigFilesTest::exportDevice(const lns::AppDevice &device, const QString &path)
{
    seams.dialogs.answers.push_back(path);
    mrv::CImpExpConfig(system, window).ExportDeviceConfigToFile({device});
}

void ConfigFilesTest::importInto(const lns::AppDevice &device, const QString &path)
{
    seams.dialogs.answers.push_back(path);
    // As in the benchmark, the import always targets the device's first LonMark object.
    mrv::CImpExpConfig(system, window).ImportDeviceConfigFromFile(object(device, 1));
}

namespace {

// Visits the device's own properties (only if withDevice is set), then each object's, then those
// of each of its network variables, labelled "device", the object name, or "object/variable".
template <class Visit>
void forEachProperty(const lns::AppDevice &device, bool withDevice, Visit visit)
{
    const auto visitAll = [&](const lns::ConfigProperties &properties, const QString &holder) {
        for (int i = 1; i <= properties.Count(); ++i)
            visit(properties.Item(i), holder);
    };
    if (withDevice)
        visitAll(device.Interface().ConfigProperties(), QStringLiteral("device"));
    const lns::LonMarkObjects objects = device.Interface().lonmarkObjects();
    for (int o = 1; o <= objects.Count(); ++o) {
        const lns::LonMarkObject object = objects.Item(o);
        visitAll(object.ConfigProperties(), object.Name());
        const lns::NetworkVariables nvs = object.NetworkVariables();
        for (int n = 1; n <= nvs.Count(); ++n)
            visitAll(nvs.Item(n).ConfigProperties(), object.Name() + '/' + nvs.Item(n).Name());
    }
}

QStringList recordsOf(const lns::Extensions &records, const QString &owner)
{
    QStringList texts;
    for (int i = 1; i <= records.Count(); ++i) {
        const lns::ExtensionRecord record = records.Item(i);
        texts.append(owner + ':' + record.Name() + '=' + record.Value1() + '|' + record.Value2() + '|'
                     + record.Value3());
    }
    return texts;
}

} // namespace

void ConfigFilesTest::fillWithPattern(const lns::AppDevice &device, int seed)
{
    // Byte b of the k-th written property is (k*31 + b*7) & 0xFF; for example, k=2 and b=3 give
    // 83. Skipped properties do not advance k.
    int k = seed;
    // One transaction for all of them: a test's set-up, not what it checks.
    server.inOneTransaction([&] {
        forEachProperty(device, true, [&](lns::ConfigProperty property, const QString &) {
            if (property.Flags() & 0x04)
                return;
            QByteArray bytes;
            for (int b = 0; b < property.Dimension() * property.ByteLength(); ++b)
                bytes.append(static_cast<char>((k * 31 + b * 7) & 0xFF));
            // The whole array is written from element 0: Dimension times ByteLength bytes.
            property.WriteRawValues(0, property.Dimension(), bytes);
            ++k;
        });
    });
}

QStringList ConfigFilesTest::snapshot(const lns::AppDevice &device) const
{
    QStringList values;
    forEachProperty(device, true, [&](const lns::ConfigProperty &property, const QString &holder) {
        // Each line holds both the database value and the current value, so a difference in either
        // one shows up.
        values.append(holder + '.' + property.Name() + '=' + property.databaseValue() + '|' + property.Value());
    });
    const lns::LonMarkObjects objects = device.Interface().lonmarkObjects();
    for (int o = 1; o <= objects.Count(); ++o)
        values += recordsOf(objects.Item(o).Extensions(), objects.Item(o).Name());
    // The system's extension records are included, so descriptions written at system level are
    // compared too.
    values += recordsOf(system.Extensions(), QStringLiteral("system"));
    return values;
}

QStringList ConfigFilesTest::restorableValues(const lns::AppDevice &device) const
{
    QStringList values;
    forEachProperty(device, false, [&](const lns::ConfigProperty &property, const QString &holder) {
        // Only properties with none of the bits 0x94 are kept, and device-level properties are
        // left out.
        if ((property.Flags() & 0x94) == 0)
            values.append(holder + '.' + property.Name() + '=' + property.databaseValue() + '|' + property.Value());
    });
    return values;
}

mrv::DescriptionRecord ConfigFilesTest::description(const QString &name)
{
    mrv::DescriptionRecord d;
    d.key = QStringLiteral("9FF3A1050A060400\\22003\\") + name + QStringLiteral("\\1\\1.0\\");
    // Builds 24 inputs and 24 outputs, each entry ending with a backslash like the key.
    for (int i = 0; i < 24; ++i)
        d.inputList += QStringLiteral("In %1\\1\\2\\3\\1\\").arg(i);
    for (int i = 0; i < 24; ++i)
        d.outputList += QStringLiteral("Out %1\\1\\2\\0\\255\\0\\1\\").arg(i);
    return d;
}

void ConfigFilesTest::recordOnSystem(int number, const mrv::DescriptionRecord &d)
{
    mrv::writeSystemDescription(system, number, d);
}

void ConfigFilesTest::recordOnObject(const lns::LonMarkObject &object, const QString &key)
{
    mrv::RecordDescriptionOnObject(object, key);
}

QStringList ConfigFilesTest::readLines(const QString &path) const
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // A failed open is reported but the test goes on; readAll on an unopened file gives empty
    // bytes to decode.
    return mrv::decodeConfigFile(file.readAll());
}

void ConfigFilesTest::writeLines(const QString &path, const QStringList &lines) const
{
    // Uses the encoder that matches readLines, so written lines read back the same way.
    testsupport::writeFile(path, mrv::encodeConfigFile(lines));
}
