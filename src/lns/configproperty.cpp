/*
 * Reads and writes configuration property values that are kept as hex text in two columns of a
 * config_properties row: device_value, the device's copy, and db_value, the database copy. cpRow
 * decodes a row into bytes. readElements slices elements from the device copy, or from the
 * database copy for a template's property. writeElements splices new elements into both copies, or
 * into the database copy only, within one transaction. Text passes through the FormatType chosen
 * for the row, which the Context keeps for the Object Server's session. ConfigProperties selects
 * the properties of one holder, and Parent finds that holder.
 */
#include "configproperty.h"

#include "context.h"
#include "devicesimulation.h"
#include "error.h"
#include "interfacefile.h"
#include "simulateddevice.h"
#include "valueformats.h"

namespace lns {

namespace {

// Used only for the collection's description: class 22 gives network variable, 28 gives LonMark
// object, and any other class, including 7, gives device.
QString holderNoun(int holderClass)
{
    switch (holderClass) {
    case 22:
        return QStringLiteral("network variable");
    case 28:
        return QStringLiteral("LonMark object");
    default:
        return QStringLiteral("device");
    }
}

const QString kPacked = QStringLiteral("RAW_HEX_PACKED");
const QString kRaw = QStringLiteral("RAW");

// One config_properties row with both hex columns decoded to bytes; cpRow reads it afresh for each
// read or write.
struct CpRow
{
    qint64 deviceId = 0; // 0 for a property of a device template
    QString name;
    int byteLength = 0;
    int dimension = 0;
    int flags = 0;
    QByteArray deviceValue;
    QByteArray dbValue;
};

CpRow cpRow(const detail::Context &ctx, qint64 id)
{
    QSqlQuery row = ctx.run(QStringLiteral("SELECT interface_id, name, byte_length, dimension, flags, device_value, db_value "
                                           "FROM config_properties WHERE id = ?"),
                            {id});
    if (!row.next())
        throw Error(QStringLiteral("The configuration property no longer exists in the network database."));
    CpRow cp;
    // The row stores only the interface. The device id comes from deviceOfInterface, and a value
    // of 0 marks a template's property in every later test.
    cp.deviceId = detail::deviceOfInterface(ctx, row.value(0).toLongLong());
    cp.name = row.value(1).toString();
    cp.byteLength = row.value(2).toInt();
    cp.dimension = row.value(3).toInt();
    cp.flags = row.value(4).toInt();
    cp.deviceValue = QByteArray::fromHex(row.value(5).toString().toLatin1());
    cp.dbValue = QByteArray::fromHex(row.value(6).toString().toLatin1());
    return cp;
}

void checkElements(const CpRow &cp, int first, int count)
{
    // Example: with Dimension 4, first 3 and count 2 give 5 > 4 and the message "elements 0 to 3;
    // elements 3 to 4 do not exist". A count of 0 is refused as well.
    if (first < 0 || count < 1 || first + count > cp.dimension) {
        throw Error(QStringLiteral("%1 has elements 0 to %2; elements %3 to %4 do not exist.")
                        .arg(cp.name)
                        .arg(cp.dimension - 1)
                        .arg(first)
                        .arg(first + count - 1));
    }
}

QString textOf(const QString &format, const QByteArray &bytes)
{
    // Any format other than RAW gives packed hex; setFormatType admits only these two.
    return format == kRaw ? formatRawDecimal(bytes) : formatPackedHex(bytes);
}

QByteArray bytesOf(const QString &format, const QString &text, int byteLength)
{
    return format == kRaw ? parseRawDecimal(text, byteLength) : parsePackedHex(text, byteLength);
}

// Element first starts at byte first x byteLength: with byteLength 2 and first 1, two given bytes
// replace bytes 2 and 3. value is a copy, so the CpRow stays as it was read.
QByteArray withElements(QByteArray value, int first, int byteLength, const QByteArray &bytes)
{
    value.replace(first * byteLength, bytes.size(), bytes);
    return value;
}

} // namespace

ConfigProperty::ConfigProperty(detail::Ref ref)
    : Node(std::move(ref))
{
}

QString ConfigProperty::Name() const
{
    return field("config_properties", "name").toString();
}

int ConfigProperty::TypeIndex() const
{
    return field("config_properties", "type_index").toInt();
}

int ConfigProperty::Dimension() const
{
    return field("config_properties", "dimension").toInt();
}

int ConfigProperty::ByteLength() const
{
    return field("config_properties", "byte_length").toInt();
}

int ConfigProperty::Flags() const
{
    return field("config_properties", "flags").toInt();
}

QString ConfigProperty::FormatType() const
{
    // The map is cleared with the rest of the session when the server closes, so a chosen format
    // lasts only until then.
    return context().cpFormatTypes.value(m_ref.id, kPacked);
}

void ConfigProperty::setFormatType(const QString &formatType)
{
    detail::Context &ctx = context();
    // The comparison is exact, so "raw" is refused.
    if (formatType != kPacked && formatType != kRaw)
        throw Error(QStringLiteral("\"%1\" is no format of %2; it is given as RAW_HEX_PACKED or RAW.").arg(formatType, Name()));
    field("config_properties", "id");
    ctx.cpFormatTypes.insert(m_ref.id, formatType);
}

// The device's copy, or the database copy of a template's property.
static QByteArray readElements(detail::Context &ctx, qint64 id, int first, int count)
{
    const CpRow cp = cpRow(ctx, id);
    checkElements(cp, first, count);
    // An answer from the device is required only for a device's property; a template's property
    // reads its database copy without one.
    if (cp.deviceId != 0)
        detail::requireAnswer(ctx, cp.deviceId, DeviceOperation::CpRead);
    const QByteArray &value = cp.deviceId != 0 ? cp.deviceValue : cp.dbValue;
    // Example: byteLength 2, first 1 and count 2 give mid(2, 4), which is bytes 2 to 5.
    return value.mid(first * cp.byteLength, count * cp.byteLength);
}

static void writeElements(detail::Context &ctx, qint64 id, int first, int count, const QByteArray &bytes, bool toDevice)
{
    // Read and write in one transaction, so that another process writing
    // other elements of the same property loses nothing.
    ctx.transaction([&] {
        // Checks run in this order, all before any UPDATE: element range, byte count, template,
        // then, for a device write, the constant flag and the device's answer. Any throw rolls
        // back the transaction.
        const CpRow cp = cpRow(ctx, id);
        checkElements(cp, first, count);
        // Example: 2 elements of 3 bytes need exactly 6 bytes.
        if (bytes.size() != count * cp.byteLength) {
            throw Error(QStringLiteral("%1 elements of %2 take %3 byte(s), not %4.")
                            .arg(count)
                            .arg(cp.name)
                            .arg(count * cp.byteLength)
                            .arg(bytes.size()));
        }
        if (cp.deviceId == 0)
            throw Error(QStringLiteral("%1 belongs to a device template and cannot be written.").arg(cp.name));
        // Without toDevice, neither the constant flag nor the device's answer is checked, and
        // device_value is left as it is.
        if (toDevice) {
            if (cp.flags & CpFlagConstant)
                throw Error(QStringLiteral("%1 is a constant and cannot be written.").arg(cp.name));
            detail::requireAnswer(ctx, cp.deviceId, DeviceOperation::CpWrite);
            // Both copies are stored as packed hex whatever the FormatType is, and the device copy
            // is written before the database copy.
            ctx.run(QStringLiteral("UPDATE config_properties SET device_value = ? WHERE id = ?"),
                    {formatPackedHex(withElements(cp.deviceValue, first, cp.byteLength, bytes)), id});
        }
        ctx.run(QStringLiteral("UPDATE config_properties SET db_value = ? WHERE id = ?"),
                {formatPackedHex(withElements(cp.dbValue, first, cp.byteLength, bytes)), id});
    });
}

QString ConfigProperty::Value() const
{
    detail::Context &ctx = context();
    // A property with Dimension 0 fails here, since checkElements refuses a count below 1.
    return textOf(FormatType(), readElements(ctx, m_ref.id, 0, Dimension()));
}

void ConfigProperty::setValue(const QString &value)
{
    detail::Context &ctx = context();
    const int dimension = Dimension();
    // The text must give every element: 3 elements of 2 bytes make an expected length of 6.
    writeElements(ctx, m_ref.id, 0, dimension, bytesOf(FormatType(), value, dimension * ByteLength()), true);
}

QString ConfigProperty::ElementValue(int element) const
{
    detail::Context &ctx = context();
    return textOf(FormatType(), readElements(ctx, m_ref.id, element, 1));
}

void ConfigProperty::SetElementValue(int element, const QString &value)
{
    detail::Context &ctx = context();
    writeElements(ctx, m_ref.id, element, 1, bytesOf(FormatType(), value, ByteLength()), true);
}

void ConfigProperty::WriteRawValues(int firstElement, int count, const QByteArray &bytes)
{
    writeElements(context(), m_ref.id, firstElement, count, bytes, true);
}

void ConfigProperty::SetRawValuesFromDevice(int firstElement, int count, const QByteArray &bytes)
{
    writeElements(context(), m_ref.id, firstElement, count, bytes, false);
}

QString ConfigProperty::databaseValue() const
{
    return field("config_properties", "db_value").toString();
}

// The three filter values bind to the placeholders in order: interface, holder class, holder
// index.
ConfigProperties::ConfigProperties(detail::Ref ref, qint64 interfaceId, int holderClass, int holderIndex)
    : Collection(ref, {QStringLiteral("config_properties"),
                       QStringLiteral("interface_id = ? AND holder_class = ? AND holder_index = ?"),
                       {interfaceId, holderClass, holderIndex}, QStringLiteral("position, id"),
                       QStringLiteral("configuration property"),
                       QStringLiteral("configuration properties of the %1").arg(holderNoun(holderClass))})
    , m_interfaceId(interfaceId)
    , m_holderClass(holderClass)
    , m_holderIndex(holderIndex)
{
}

ConfigPropertyHolder ConfigProperties::Parent() const
{
    const detail::Context &ctx = context();
    // Class 7 is the interface itself, so it is returned without a query.
    if (m_holderClass == 7)
        return Interface(refTo(m_interfaceId));
    // Class 22 looks in network_variables and any other class looks in lonmark_objects, matching
    // the holder index against idx.
    const QString table = m_holderClass == 22 ? QStringLiteral("network_variables") : QStringLiteral("lonmark_objects");
    const QVariant id =
        ctx.scalar(QStringLiteral("SELECT id FROM %1 WHERE interface_id = ? AND idx = ?").arg(table), {m_interfaceId, m_holderIndex});
    if (!id.isValid())
        throw Error(QStringLiteral("The holder of these configuration properties no longer exists."));
    if (m_holderClass == 22)
        return NetworkVariable(refTo(id.toLongLong()));
    return LonMarkObject(refTo(id.toLongLong()));
}

} // namespace lns
