/*
 * Converts network variable values between device bytes and text, and keeps each variable's
 * data-server options in the context. readNvText and writeNvText read the variable's row, resolve
 * its device, take the format from dsOptions, call requireAnswer for the device and operation, and
 * then convert through textOf or bytesOf. dsOptions is a cache in ctx.dsOptions, filled on first
 * use from the saved_ columns. loadSavedPolling fills it for a newly opened system,
 * forgetSystemOptions drops a closed system's entries, and takeDuePolls counts down each polled
 * entry once per tick.
 */
#include "nvaccess.h"

#include "devicesimulation.h"
#include "error.h"
#include "simulateddevice.h"
#include "valueformats.h"

#include <algorithm>

namespace lns::detail {

namespace {

const QString kRawHex = QStringLiteral("RAW_HEX");
const QString kRawHexPacked = QStringLiteral("RAW_HEX_PACKED");
const QString kRaw = QStringLiteral("RAW");
const QString kObjRequest = QStringLiteral("SNVT_obj_request");
const QString kObjStatus = QStringLiteral("SNVT_obj_status");

// The columns of one network_variables row that conversion and device access need. input is true
// only when direction is "IN".
struct NvRow
{
    qint64 systemId = 0;
    qint64 interfaceId = 0;
    int index = 0;
    QString name;
    int byteLength = 0;
    QString typeName;
    bool input = false;
};

NvRow nvRow(const Context &ctx, qint64 nvId)
{
    QSqlQuery row = ctx.run(QStringLiteral("SELECT system_id, interface_id, idx, name, byte_length, type_name, direction "
                                           "FROM network_variables WHERE id = ?"),
                            {nvId});
    if (!row.next())
        throw Error(QStringLiteral("The network variable no longer exists in the network database."));
    NvRow nv;
    nv.systemId = row.value(0).toLongLong();
    nv.interfaceId = row.value(1).toLongLong();
    nv.index = row.value(2).toInt();
    nv.name = row.value(3).toString();
    nv.byteLength = row.value(4).toInt();
    nv.typeName = row.value(5).toString();
    nv.input = row.value(6).toString() == QLatin1String("IN");
    return nv;
}

qint64 deviceOf(const Context &ctx, const NvRow &nv)
{
    // A zero device id means the interface belongs to a device template, which holds no values, so
    // reads and writes stop here.
    const qint64 deviceId = deviceOfInterface(ctx, nv.interfaceId);
    if (deviceId == 0)
        throw Error(QStringLiteral("%1 belongs to a device template and has no value.").arg(nv.name));
    return deviceId;
}

[[noreturn]] void noTextForm(const NvRow &nv, const QString &format)
{
    throw Error(QStringLiteral("%1 values of %2 are given only as RAW_HEX, RAW_HEX_PACKED or RAW.").arg(format, nv.name));
}

QString textOf(const NvRow &nv, const QString &format, const QByteArray &bytes)
{
    if (format == kRawHex)
        return formatRawHex(bytes);
    if (format == kRawHexPacked)
        return formatPackedHex(bytes);
    if (format == kRaw)
        return formatRawDecimal(bytes);
    // The object request and status formats apply only when the variable's own type matches.
    // Asking for "SNVT_obj_status" on an SNVT_switch variable falls through to the error.
    if (format == kObjRequest && nv.typeName == kObjRequest)
        return formatObjectRequest(bytes);
    if (format == kObjStatus && nv.typeName == kObjStatus)
        return formatObjectStatus(bytes);
    // noTextForm is [[noreturn]], so no return statement is needed after it.
    noTextForm(nv, format);
}

QByteArray bytesOf(const NvRow &nv, const QString &format, const QString &text)
{
    if (format == kRawHex)
        return parseRawHex(text, nv.byteLength);
    if (format == kRawHexPacked)
        return parsePackedHex(text, nv.byteLength);
    if (format == kRaw)
        return parseRawDecimal(text, nv.byteLength);
    // Of the two object formats, only request text is parsed here. It is taken only for a request
    // variable that is 3 bytes long; anything else reaches the error.
    if (format == kObjRequest && nv.typeName == kObjRequest && nv.byteLength == 3)
        return parseObjectRequest(text);
    noTextForm(nv, format);
}

} // namespace

DsOptions &dsOptions(Context &ctx, qint64 nvId)
{
    // A held entry is returned as it is, so values set through the setters win over the row until
    // forgetSystemOptions drops the entry.
    auto found = ctx.dsOptions.find(nvId);
    if (found != ctx.dsOptions.end())
        return *found;
    QSqlQuery row = ctx.run(QStringLiteral("SELECT system_id, interface_id, idx, type_name, saved_format_type, "
                                           "saved_format_option, saved_poll_interval, saved_monitor_tag "
                                           "FROM network_variables WHERE id = ?"),
                            {nvId});
    if (!row.next())
        throw Error(QStringLiteral("The network variable no longer exists in the network database."));
    DsOptions options;
    options.systemId = row.value(0).toLongLong();
    options.deviceId = deviceOfInterface(ctx, row.value(1).toLongLong());
    options.nvIndex = row.value(2).toInt();
    // A non-NULL saved_format_type marks saved options. Without saved options, the format is the
    // variable's type name and the other three options are 0.
    const bool saved = !row.value(4).isNull();
    options.formatType = saved ? row.value(4).toString() : row.value(3).toString();
    options.formatOption = saved ? row.value(5).toInt() : 0;
    options.pollInterval = saved ? row.value(6).toInt() : 0;
    options.monitorTag = saved ? row.value(7).toInt() : 0;
    // Returns a reference into the cache, so callers change the held options in place.
    return *ctx.dsOptions.insert(nvId, options);
}

void checkFormatType(const Context &ctx, qint64 nvId, const QString &formatType)
{
    const NvRow nv = nvRow(ctx, nvId);
    // The accepted formats are the three raw forms plus the variable's own type name.
    if (formatType == kRawHex || formatType == kRawHexPacked || formatType == kRaw || formatType == nv.typeName)
        return;
    throw Error(QStringLiteral("\"%1\" is no format of %2 (%3).").arg(formatType, nv.name, nv.typeName));
}

void saveDsOptions(Context &ctx, qint64 nvId)
{
    // dsOptions loads the entry first for a variable never used, so saving an untouched variable
    // writes back the options it would start with.
    const DsOptions &options = dsOptions(ctx, nvId);
    ctx.transaction([&] {
        ctx.run(QStringLiteral("UPDATE network_variables SET saved_format_type = ?, saved_format_option = ?, "
                               "saved_poll_interval = ?, saved_monitor_tag = ? WHERE id = ?"),
                {options.formatType, options.formatOption, options.pollInterval, options.monitorTag, nvId});
    });
}

void loadSavedPolling(Context &ctx, qint64 systemId)
{
    QList<qint64> ids;
    // Only variables saved with a nonzero monitor tag and a positive interval are loaded now.
    // Others load on first use.
    QSqlQuery rows = ctx.run(QStringLiteral("SELECT id FROM network_variables WHERE system_id = ? AND "
                                            "saved_monitor_tag IS NOT NULL AND saved_monitor_tag <> 0 AND saved_poll_interval > 0"),
                             {systemId});
    while (rows.next())
        ids << rows.value(0).toLongLong();
    for (const qint64 id : std::as_const(ids))
        dsOptions(ctx, id);
}

void forgetSystemOptions(Context &ctx, qint64 systemId)
{
    // erase returns the next iterator, so the loop advances by hand only when nothing is removed.
    for (auto it = ctx.dsOptions.begin(); it != ctx.dsOptions.end();) {
        if (it.value().systemId == systemId)
            it = ctx.dsOptions.erase(it);
        else
            ++it;
    }
}

QList<qint64> takeDuePolls(Context &ctx)
{
    QList<QPair<QPair<qint64, int>, qint64>> due; // ((device, NV index), NV id)
    for (auto it = ctx.dsOptions.begin(); it != ctx.dsOptions.end(); ++it) {
        DsOptions &options = it.value();
        // Entries that do not poll, or whose system is not open, keep their tick count unchanged.
        if (!options.polled() || !ctx.openSystems.contains(options.systemId))
            continue;
        // ticksLeft drops by one per call and is reset to the interval when it reaches zero. An
        // interval of 3 therefore gives a poll on every third tick.
        if (--options.ticksLeft <= 0) {
            options.ticksLeft = options.pollInterval;
            due.append({{options.deviceId, options.nvIndex}, it.key()});
        }
    }
    // Sorting by (device id, NV index) and then by id gives an order that does not depend on QHash
    // iteration order.
    std::sort(due.begin(), due.end());
    QList<qint64> ids;
    for (const auto &entry : std::as_const(due))
        ids << entry.second;
    return ids;
}

QString readNvText(Context &ctx, qint64 nvId)
{
    const NvRow nv = nvRow(ctx, nvId);
    // The row, device and format are resolved before requireAnswer and readVariable, so a template
    // variable fails without the device being asked.
    const qint64 deviceId = deviceOf(ctx, nv);
    const QString format = dsOptions(ctx, nvId).formatType;
    requireAnswer(ctx, deviceId, DeviceOperation::NvRead);
    return textOf(nv, format, readVariable(ctx, deviceId, nv.index));
}

void writeNvText(Context &ctx, qint64 nvId, const QString &text)
{
    const NvRow nv = nvRow(ctx, nvId);
    const qint64 deviceId = deviceOf(ctx, nv);
    // Outputs are refused and the text is parsed before requireAnswer, so bad text throws without
    // the device being asked.
    if (!nv.input)
        throw Error(QStringLiteral("%1 is an output; the device takes no value for it.").arg(nv.name));
    const QByteArray bytes = bytesOf(nv, dsOptions(ctx, nvId).formatType, text);
    requireAnswer(ctx, deviceId, DeviceOperation::NvWrite);
    writeVariable(ctx, deviceId, nv.index, bytes);
}

} // namespace lns::detail
