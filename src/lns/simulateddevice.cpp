#include "simulateddevice.h"

#include "context.h"
#include "error.h"

namespace lns::detail {

qint64 deviceOfInterface(const Context &ctx, qint64 interfaceId)
{
    return ctx.scalar(QStringLiteral("SELECT owner_id FROM interfaces WHERE id = ? AND owner_kind = 'device'"), {interfaceId})
        .toLongLong();
}

void resetDevice(Context &ctx, qint64 deviceId)
{
    ctx.transaction([&] {
        const QVariant interfaceId = ctx.scalar(QStringLiteral("SELECT interface_id FROM devices WHERE id = ?"), {deviceId});
        ctx.run(QStringLiteral("UPDATE network_variables SET value = default_value WHERE interface_id = ?"), {interfaceId});
        ctx.run(QStringLiteral("UPDATE lonmark_objects SET enabled = 1 WHERE interface_id = ?"), {interfaceId});
    });
}

void sendObjectRequest(Context &ctx, qint64 deviceId, int objectIndex, int request)
{
    if (request != 1 && request != 7 && request != 0 && request != 2)
        throw Error(QStringLiteral("The object request %1 is not supported.").arg(request));
    ctx.transaction([&] {
        const QVariant interfaceId = ctx.scalar(QStringLiteral("SELECT interface_id FROM devices WHERE id = ?"), {deviceId});
        if (request != 2) {
            ctx.run(QStringLiteral("UPDATE lonmark_objects SET enabled = ? WHERE interface_id = ? AND idx = ?"),
                    {request == 1 ? 0 : 1, interfaceId, objectIndex});
        }
    });
}

} // namespace lns::detail
