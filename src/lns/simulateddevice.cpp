/*
 * Simulates a device on top of the network database: each network variable's value lives as hex in
 * network_variables, and controller state lives in controllers. Reads return the stored bytes,
 * except the time variable, which is computed from a clock offset kept per device. Writes store
 * the bytes and then apply the device's rules in the same transaction: object requests, setting
 * the clock, service replies and outputs that follow inputs. requireAnswer is the gate that lets
 * callers make a device fail, either for good or a set number of times.
 */
#include "simulateddevice.h"

#include "error.h"
#include "lonmarkobject.h"
#include "valueformats.h"

#include <QRegularExpression>

#include <optional>

namespace lns::detail {

namespace {

// One row of network_variables, with the hex value decoded into bytes.
struct Variable
{
    // Row id, used by store to update exactly this variable.
    qint64 id = 0;
    int index = 0;
    QString programmaticName;
    int byteLength = 0;
    // True only when direction is exactly "IN".
    bool input = false;
    QByteArray value;
};

// The column order must match the indices read by variableFrom; callers append the final
// condition.
const QString kSelect = QStringLiteral("SELECT id, idx, programmatic_name, byte_length, direction, value "
                                       "FROM network_variables WHERE interface_id = ? AND ");

Variable variableFrom(const QSqlQuery &row)
{
    Variable v;
    v.id = row.value(0).toLongLong();
    v.index = row.value(1).toInt();
    v.programmaticName = row.value(2).toString();
    v.byteLength = row.value(3).toInt();
    v.input = row.value(4).toString() == QLatin1String("IN");
    v.value = QByteArray::fromHex(row.value(5).toString().toLatin1());
    return v;
}

qint64 interfaceOf(const Context &ctx, qint64 deviceId)
{
    return ctx.scalar(QStringLiteral("SELECT interface_id FROM devices WHERE id = ?"), {deviceId}).toLongLong();
}

// Throws when the device's interface has no variable with this index.
Variable variableAt(const Context &ctx, qint64 deviceId, int nvIndex)
{
    QSqlQuery row = ctx.run(kSelect + QStringLiteral("idx = ?"), {interfaceOf(ctx, deviceId), nvIndex});
    if (!row.next())
        throw Error(QStringLiteral("The device \"%1\" has no network variable %2.").arg(deviceName(ctx, deviceId)).arg(nvIndex));
    return variableFrom(row);
}

// Unlike variableAt, this returns nullopt instead of throwing, so storeNamed can quietly skip a
// device that lacks the output.
std::optional<Variable> variableNamed(const Context &ctx, qint64 deviceId, const QString &programmaticName)
{
    QSqlQuery row = ctx.run(kSelect + QStringLiteral("programmatic_name = ?"), {interfaceOf(ctx, deviceId), programmaticName});
    if (!row.next())
        return std::nullopt;
    return variableFrom(row);
}

// No length check here; every caller checks the byte length before it stores.
void store(Context &ctx, qint64 variableId, const QByteArray &bytes)
{
    ctx.run(QStringLiteral("UPDATE network_variables SET value = ? WHERE id = ?"), {formatPackedHex(bytes), variableId});
}

// Stores nothing when the variable is missing or its byte length differs from bytes. For example,
// a 5-byte service reply is dropped if nvoService has any other size.
void storeNamed(Context &ctx, qint64 deviceId, const QString &programmaticName, const QByteArray &bytes)
{
    const std::optional<Variable> target = variableNamed(ctx, deviceId, programmaticName);
    if (target && target->byteLength == bytes.size())
        store(ctx, target->id, bytes);
}

// Outputs that repeat an input: actuator feedbacks follow their setpoints,
// a controller's setpoint output follows its manual input.
QString followerOf(const QString &input)
{
    // Built once; the first pattern that matches wins. nviSetpointPos_3 gives nvoSetpointFb_3, and
    // nviManSwitch gives nvoSetPoint with an empty capture. nviManSwitchLi2 skips the third rule
    // because "Li2" cannot match \d?$, so the fourth rule gives nvoSetpointLi2.
    static const QList<QPair<QRegularExpression, QString>> rules = {
        {QRegularExpression(QStringLiteral("^nviSetpointPos_(\\d+)$")), QStringLiteral("nvoSetpointFb_\\1")},
        {QRegularExpression(QStringLiteral("^nviLampValue_(\\d+)$")), QStringLiteral("nvoLampValueFb_\\1")},
        {QRegularExpression(QStringLiteral("^nviManSwitch(\\d?)$")), QStringLiteral("nvoSetPoint\\1")},
        {QRegularExpression(QStringLiteral("^nviManSwitchLi(\\d?)$")), QStringLiteral("nvoSetpointLi\\1")},
    };
    for (const auto &[pattern, output] : rules) {
        const QRegularExpressionMatch match = pattern.match(input);
        // The literal "\1" in the template is replaced by the first capture group.
        if (match.hasMatch())
            return QString(output).replace(QStringLiteral("\\1"), match.captured(1));
    }
    // An empty string tells writeVariable that the input has no follower.
    return QString();
}

// The device keeps date and time fields of its own and runs them on by the
// time that passes. That time is counted on the host's UTC clock, so the
// host's daylight saving changes never move the device's clock; the offset
// is the distance of the device's fields, read as UTC, from that clock.
qint64 hostMSecs(const Context &ctx)
{
    return ctx.clock().toMSecsSinceEpoch();
}

// Host milliseconds plus the stored offset, read as UTC; an offset of -3600000 puts the device one
// hour behind the host.
QDateTime deviceWallClock(const Context &ctx, qint64 deviceId)
{
    const qint64 offset = ctx.scalar(QStringLiteral("SELECT clock_offset_ms FROM devices WHERE id = ?"), {deviceId}).toLongLong();
    return QDateTime::fromMSecsSinceEpoch(hostMSecs(ctx) + offset, Qt::UTC);
}

// Offset = the fields read as UTC minus host milliseconds, so an immediate read gives these fields
// back, and they then advance with the host clock.
void setWallClock(Context &ctx, qint64 deviceId, QDate date, QTime time)
{
    ctx.run(QStringLiteral("UPDATE devices SET clock_offset_ms = ? WHERE id = ?"),
            {QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch() - hostMSecs(ctx), deviceId});
}

// Seven bytes: the year big-endian in two bytes, then month, day, hour, minute, second;
// milliseconds are dropped.
QByteArray timeStamp(const QDateTime &time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    QByteArray bytes;
    bytes.append(char(date.year() >> 8)).append(char(date.year() & 0xFF));
    bytes.append(char(date.month())).append(char(date.day()));
    bytes.append(char(clock.hour())).append(char(clock.minute())).append(char(clock.second()));
    return bytes;
}

// The inverse of timeStamp. A stamp that is not exactly 7 bytes is ignored without an error.
void setClock(Context &ctx, qint64 deviceId, const QByteArray &stamp)
{
    if (stamp.size() != 7)
        return;
    const int year = (quint8(stamp[0]) << 8) | quint8(stamp[1]);
    const QDate date{year, int(quint8(stamp[2])), int(quint8(stamp[3]))};
    const QTime time{int(quint8(stamp[4])), int(quint8(stamp[5])), int(quint8(stamp[6]))};
    if (!date.isValid() || !time.isValid())
        return; // the device ignores a time stamp that is no date and time
    setWallClock(ctx, deviceId, date, time);
}

// Recomputes nvoStatus from the object index and invalid-request flag stored on the device row. An
// index with no LonMark object yields an invalid enabled value, so it is passed as unknown and
// never as disabled.
void updateObjectStatus(Context &ctx, qint64 deviceId)
{
    QSqlQuery device = ctx.run(QStringLiteral("SELECT status_object, status_invalid_request, interface_id FROM devices "
                                              "WHERE id = ?"),
                               {deviceId});
    if (!device.next())
        return;
    const int index = device.value(0).toInt();
    const bool invalidRequest = device.value(1).toBool();
    const QVariant enabled = ctx.scalar(QStringLiteral("SELECT enabled FROM lonmark_objects WHERE interface_id = ? AND idx = ?"),
                                        {device.value(2), index});
    storeNamed(ctx, deviceId, QStringLiteral("nvoStatus"),
               objectStatusBytes(index, !enabled.isValid(), invalidRequest, enabled.isValid() && !enabled.toBool()));
}

// Packs four 2-bit states starting at first, with the first state in the highest bits. States
// 1,0,2,3 give 01 00 10 11 = 0x4B.
int packInputStates(const ControllerState &state, int first)
{
    int byte = 0;
    for (int i = 0; i < 4; ++i)
        byte = (byte << 2) | (state.inputStates[first + i] & 3);
    return byte;
}

// The controller service: the reply echoes sequence, controller and command
// and carries the state asked for; an unknown controller or command gets FF FF.
QByteArray serviceReply(const Context &ctx, qint64 deviceId, const QByteArray &request)
{
    // Echoes sequence, controller and command; resize adds the two state bytes, which are filled
    // below. writeVariable only calls this with 5-byte requests.
    QByteArray reply = request.left(3);
    reply.resize(5);
    const int controller = quint8(request[1]);
    const int command = quint8(request[2]);
    int byte3 = 0xFF;
    int byte4 = 0xFF;
    // The controller is read as an unsigned byte, so only 0 to 5 are answered; anything else gets
    // FF FF.
    if (controller <= 5) {
        const ControllerState state = readController(ctx, deviceId, controller);
        // Command 0 returns output state and auto timer. Commands 4 to 6 each return eight input
        // states; command 5 covers states 8 to 15.
        if (command == 0) {
            byte3 = state.outputState;
            byte4 = state.autoTimer;
        } else if (command >= 4 && command <= 6) {
            const int first = (command - 4) * 8;
            byte3 = packInputStates(state, first);
            byte4 = packInputStates(state, first + 4);
        }
    }
    reply[3] = char(byte3);
    reply[4] = char(byte4);
    return reply;
}

// Used only in failure messages; a value outside the enum gives an empty string.
QString operationName(DeviceOperation operation)
{
    switch (operation) {
    case DeviceOperation::NvRead:
        return QStringLiteral("reading a network variable");
    case DeviceOperation::NvWrite:
        return QStringLiteral("writing a network variable");
    case DeviceOperation::CpRead:
        return QStringLiteral("reading a configuration property");
    case DeviceOperation::CpWrite:
        return QStringLiteral("writing a configuration property");
    case DeviceOperation::Reset:
        return QStringLiteral("the reset");
    case DeviceOperation::ObjectRequest:
        return QStringLiteral("the object request");
    }
    return QString();
}

} // namespace

// Takes the date and time fields of ctx.clock() and treats them as the device's UTC fields, so the
// device starts out showing the same fields as the clock.
void startClockAtHostTime(Context &ctx, qint64 deviceId)
{
    const QDateTime now = ctx.clock();
    setWallClock(ctx, deviceId, now.date(), now.time());
}

// Keeps the UTC fields unchanged but returns them as a local-time QDateTime.
QDateTime deviceClock(const Context &ctx, qint64 deviceId)
{
    const QDateTime wall = deviceWallClock(ctx, deviceId);
    return QDateTime(wall.date(), wall.time());
}

// Matches only interfaces owned by a device.
qint64 deviceOfInterface(const Context &ctx, qint64 interfaceId)
{
    return ctx.scalar(QStringLiteral("SELECT owner_id FROM interfaces WHERE id = ? AND owner_kind = 'device'"), {interfaceId})
        .toLongLong();
}

QString deviceName(const Context &ctx, qint64 deviceId)
{
    return ctx.scalar(QStringLiteral("SELECT name FROM devices WHERE id = ?"), {deviceId}).toString();
}

// An unreachable device always fails. Otherwise a positive fail-point count for this device and
// operation fails one call and is decremented, so a count of 2 fails the next two calls and then
// lets calls through.
void requireAnswer(Context &ctx, qint64 deviceId, DeviceOperation operation)
{
    if (ctx.scalar(QStringLiteral("SELECT unreachable FROM devices WHERE id = ?"), {deviceId}).toBool())
        throw Error(QStringLiteral("The device \"%1\" does not answer.").arg(deviceName(ctx, deviceId)));
    int &left = ctx.failPoints[deviceId][int(operation)];
    if (left > 0) {
        --left;
        throw Error(QStringLiteral("The device \"%1\" did not answer %2.").arg(deviceName(ctx, deviceId), operationName(operation)));
    }
}

// A 7-byte nviTimeSet is computed from the running clock on each read, not taken from the stored
// value.
QByteArray readVariable(const Context &ctx, qint64 deviceId, int nvIndex)
{
    const Variable variable = variableAt(ctx, deviceId, nvIndex);
    if (variable.programmaticName == QLatin1String("nviTimeSet") && variable.byteLength == 7)
        return timeStamp(deviceWallClock(ctx, deviceId));
    return variable.value;
}

// The size check throws before anything is stored. The variable's own bytes are stored first, and
// then at most one rule runs, all in one transaction, so a failing rule also undoes the store.
void writeVariable(Context &ctx, qint64 deviceId, int nvIndex, const QByteArray &bytes)
{
    ctx.transaction([&] {
        const Variable variable = variableAt(ctx, deviceId, nvIndex);
        if (bytes.size() != variable.byteLength)
            throw Error(QStringLiteral("%1 takes %2 byte(s), not %3.").arg(variable.programmaticName).arg(variable.byteLength).arg(bytes.size()));
        store(ctx, variable.id, bytes);
        const QString &name = variable.programmaticName;
        if (name == QLatin1String("nviRequest") && bytes.size() == 3) {
            // The object index is the first two bytes big-endian; the request code is the third
            // byte.
            handleObjectRequest(ctx, deviceId, (quint8(bytes[0]) << 8) | quint8(bytes[1]), quint8(bytes[2]));
        } else if (name == QLatin1String("nviTimeSet")) {
            setClock(ctx, deviceId, bytes);
        } else if (name == QLatin1String("nviService") && bytes.size() == 5) {
            storeNamed(ctx, deviceId, QStringLiteral("nvoService"), serviceReply(ctx, deviceId, bytes));
        } else if (const QString follower = followerOf(name); !follower.isEmpty()) {
            storeNamed(ctx, deviceId, follower, bytes);
        }
    });
}

// Inputs go through writeVariable and its rules; outputs are only size-checked and stored, with no
// rule run.
void driveVariable(Context &ctx, qint64 deviceId, int nvIndex, const QByteArray &bytes)
{
    const Variable variable = variableAt(ctx, deviceId, nvIndex);
    if (variable.input) {
        writeVariable(ctx, deviceId, nvIndex, bytes);
        return;
    }
    if (bytes.size() != variable.byteLength)
        throw Error(QStringLiteral("%1 takes %2 byte(s), not %3.").arg(variable.programmaticName).arg(variable.byteLength).arg(bytes.size()));
    ctx.transaction([&] { store(ctx, variable.id, bytes); });
}

// Deleting the controller rows makes readController return the default state. clock_offset_ms is
// untouched, so the clock keeps running. The status is recomputed for object 0.
void resetDevice(Context &ctx, qint64 deviceId)
{
    ctx.transaction([&] {
        const qint64 interfaceId = interfaceOf(ctx, deviceId);
        ctx.run(QStringLiteral("UPDATE network_variables SET value = default_value WHERE interface_id = ?"), {interfaceId});
        ctx.run(QStringLiteral("UPDATE lonmark_objects SET enabled = 1 WHERE interface_id = ?"), {interfaceId});
        ctx.run(QStringLiteral("UPDATE devices SET status_object = 0, status_invalid_request = 0 WHERE id = ?"), {deviceId});
        ctx.run(QStringLiteral("DELETE FROM controllers WHERE device_id = ?"), {deviceId});
        updateObjectStatus(ctx, deviceId);
    });
}

// known is read before the update. Normal and Enable set enabled to 1, Disabled sets it to 0, and
// UpdateStatus changes nothing. The invalid-request flag is set only when the object exists and
// the request is unsupported. The requested index is recorded even for an unknown object, whose
// enable update touches no row.
void handleObjectRequest(Context &ctx, qint64 deviceId, int objectIndex, int request)
{
    ctx.transaction([&] {
        const qint64 interfaceId = interfaceOf(ctx, deviceId);
        const bool known = ctx.scalar(QStringLiteral("SELECT 1 FROM lonmark_objects WHERE interface_id = ? AND idx = ?"),
                                      {interfaceId, objectIndex})
                               .isValid();
        bool supported = true;
        switch (request) {
        case LonMarkObject::RqNormal:
        case LonMarkObject::RqEnable:
        case LonMarkObject::RqDisabled:
            ctx.run(QStringLiteral("UPDATE lonmark_objects SET enabled = ? WHERE interface_id = ? AND idx = ?"),
                    {request == LonMarkObject::RqDisabled ? 0 : 1, interfaceId, objectIndex});
            break;
        case LonMarkObject::RqUpdateStatus:
            break;
        default:
            supported = false;
        }
        ctx.run(QStringLiteral("UPDATE devices SET status_object = ?, status_invalid_request = ? WHERE id = ?"),
                {objectIndex, known && !supported ? 1 : 0, deviceId});
        updateObjectStatus(ctx, deviceId);
    });
}

// No row yields a default ControllerState. Otherwise each byte holds four 2-bit states with the
// first in the top bits; a shorter hex string leaves the remaining states at their defaults.
ControllerState readController(const Context &ctx, qint64 deviceId, int number)
{
    ControllerState state;
    QSqlQuery row = ctx.run(QStringLiteral("SELECT output_state, auto_timer, input_states FROM controllers "
                                           "WHERE device_id = ? AND controller = ?"),
                            {deviceId, number});
    if (!row.next())
        return state;
    state.outputState = row.value(0).toInt();
    state.autoTimer = row.value(1).toInt();
    const QByteArray packed = QByteArray::fromHex(row.value(2).toString().toLatin1());
    for (int i = 0; i < 24 && i / 4 < packed.size(); ++i)
        state.inputStates[i] = (quint8(packed[i / 4]) >> (6 - 2 * (i % 4))) & 3;
    return state;
}

// Validates, then packs the 24 input states into 6 bytes. INSERT OR REPLACE keeps one row per
// device and controller.
void writeController(Context &ctx, qint64 deviceId, int number, const ControllerState &state)
{
    if (number < 0 || number > 5)
        throw Error(QStringLiteral("The device has controllers 0 to 5, not %1.").arg(number));
    if (state.outputState < 0 || state.outputState > 255 || state.autoTimer < 0 || state.autoTimer > 255)
        throw Error(QStringLiteral("A controller's output state and auto timer are bytes."));
    QByteArray packed;
    for (int group = 0; group < 6; ++group)
        packed.append(char(packInputStates(state, group * 4)));
    ctx.transaction([&] {
        ctx.run(QStringLiteral("INSERT OR REPLACE INTO controllers (device_id, controller, output_state, auto_timer, "
                               "input_states) VALUES (?, ?, ?, ?, ?)"),
                {deviceId, number, state.outputState, state.autoTimer, formatPackedHex(packed)});
    });
}

} // namespace lns::detail
