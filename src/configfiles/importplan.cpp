#include "importplan.h"

#include "conversions/mutils.h"
#include "lns/busydatabase.h"
#include "texts/plugininfo.h"
#include "texts/textservice.h"

namespace mrv {

namespace {

// The bytes of a property's elements, or nullopt when one of them is not hex
// of at least the byte length.
std::optional<QByteArray> elementBytes(const QStringList &elements, int byteLength)
{
    QByteArray bytes;
    for (const QString &element : elements) {
        if (element.size() % 2 != 0)
            return std::nullopt; // half a byte is no value
        QByteArray value;
        try {
            value = HexToBytes(element);
        } catch (const std::exception &) {
            return std::nullopt;
        }
        if (value.size() < byteLength)
            return std::nullopt;
        bytes += value.left(byteLength);
    }
    return bytes;
}

// Adds the writes of one property collection; false when a property that
// should be restored is not in the range or cannot be read.
bool planProperties(const ConfigFileLines &file, const ConfigFileLines::Range &range,
                    const lns::ConfigProperties &properties, QList<PropertyWrite> &writes)
{
    bool complete = true;
    const int count = properties.Count();
    for (int i = 1; i <= count; ++i) {
        const lns::ConfigProperty property = properties.Item(i);
        const int byteLength = property.ByteLength();
        if ((property.Flags() & kNotImportedCpFlags) != 0 || byteLength <= 0)
            continue;
        const int dimension = property.Dimension();
        const auto elements = file.propertyElements(range, cpKey(property.TypeIndex(), dimension, byteLength),
                                                    dimension);
        const auto bytes = elements ? elementBytes(*elements, byteLength) : std::nullopt;
        if (!bytes) {
            complete = false;
            continue;
        }
        writes.append({property, dimension, *bytes});
    }
    return complete;
}

// Why the object cannot run the description of that key, as the loader says
// it: text 38 for another device's program, 39 for another kind of object;
// "" when it can.
QString descriptionMismatch(const QString &key, const lns::LonMarkObject &object)
{
    if (keyField(key, 1) != kDeviceProgramId)
        return GetText(38);
    if (keyField(key, 2) != QString::number(object.ProfileNumber()))
        return GetText(39);
    return {};
}

// The description of the object's block, placed among the system's records;
// false when the block names a description that cannot be restored.
bool planDescription(const ConfigFileLines &file, const ConfigFileLines::Range &block,
                     QMap<int, DescriptionRecord> &systemRecords, ObjectImport &import, QStringList &notes)
{
    const std::optional<QStringList> values = file.matrixExtension(block);
    if (!values)
        return true; // the object keeps its record
    if (values->size() != 3)
        return false;
    const DescriptionRecord description{values->at(0), values->at(1), values->at(2)};
    if (!isReadableDescription(description))
        return false;
    if (const QString mismatch = descriptionMismatch(description.key, import.object); !mismatch.isEmpty()) {
        notes.append(GetText(1363, {QStringLiteral("%1"), import.object.Name(), QStringLiteral("%2"), mismatch}));
        return false;
    }
    const DescriptionPlace place = placeDescription(systemRecords, description);
    switch (place.kind) {
    case DescriptionPlace::Recorded:
        import.description = description;
        return true;
    case DescriptionPlace::Free:
        import.description = description;
        import.systemNumber = place.number;
        systemRecords.insert(place.number, description); // later objects find it recorded
        return true;
    case DescriptionPlace::Conflict:
    case DescriptionPlace::Full:
        break;
    }
    return false;
}

} // namespace

ImportPlan PlanImport(const ConfigFileLines &file, const lns::LonMarkObjects &objects,
                      QMap<int, DescriptionRecord> systemRecords)
{
    ImportPlan plan;
    const int count = objects.Count();
    for (int position = 1; position <= count; ++position) {
        ObjectImport import;
        import.object = objects.Item(position);
        const ConfigFileLines::Range block = file.objectBlock(import.object.ProgrammaticName());
        if (block.isEmpty()) {
            plan.incomplete = true;
            plan.objects.append(import);
            continue;
        }
        if (file.objectBlock(import.object.ProgrammaticName(), block.last).first > 0)
            plan.notes.append(GetText(1362, {QStringLiteral("%1"), import.object.Name()}));
        bool complete = planDescription(file, block, systemRecords, import, plan.notes);
        const lns::ConfigProperties own = import.object.ConfigProperties();
        if (own.Count() > 0)
            complete = planProperties(file, file.objectProperties(block), own, import.writes) && complete;
        const lns::NetworkVariables nvs = import.object.NetworkVariables();
        const int nvCount = nvs.Count();
        for (int i = 1; i <= nvCount; ++i) {
            const lns::NetworkVariable nv = nvs.Item(i);
            const lns::ConfigProperties properties = nv.ConfigProperties();
            if (properties.Count() == 0)
                continue;
            const ConfigFileLines::Range section = file.nvProperties(block, nv.ProgrammaticName());
            if (section.first == 0) {
                complete = false;
                continue;
            }
            complete = planProperties(file, section, properties, import.writes) && complete;
        }
        plan.incomplete = plan.incomplete || !complete;
        plan.objects.append(import);
    }
    return plan;
}

ImportWrites ApplyObjectImport(const ObjectImport &import, const lns::System &system)
{
    ImportWrites result;
    // A database that refuses the write ends the import: what was written of
    // it is rolled back with the rest.
    const auto failed = [&result](const lns::Error &error) {
        if (IsDatabaseRefusal(error))
            throw error;
        ++result.failures;
    };
    if (import.description) {
        try {
            if (import.systemNumber > 0)
                writeSystemDescription(system, import.systemNumber, *import.description);
            RecordDescriptionOnObject(import.object, import.description->key);
        } catch (const lns::Error &error) {
            failed(error);
        }
    }
    for (const PropertyWrite &write : import.writes) {
        lns::ConfigProperty property = write.property;
        try {
            property.WriteRawValues(0, write.dimension, write.bytes);
        } catch (const lns::Error &error) {
            failed(error);
            continue; // the database keeps what the device still holds
        }
        try {
            property.SetRawValuesFromDevice(0, write.dimension, write.bytes);
        } catch (const lns::Error &error) {
            if (IsDatabaseRefusal(error))
                throw;
        }
    }
    return result;
}

bool IsDatabaseRefusal(const lns::Error &error)
{
    return error.number() == lns::Error::kNotWritable || error.number() == lns::kDatabaseBusy;
}

} // namespace mrv
