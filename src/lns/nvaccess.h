#pragma once

#include "lns/context.h"

#include <QList>
#include <QString>

namespace lns::detail {

// The data-server options of a variable as this server holds them, loaded
// on first use from what DsSaveOptions stored.
DsOptions &dsOptions(Context &ctx, qint64 nvId);
void checkFormatType(const Context &ctx, qint64 nvId, const QString &formatType);
// Stores the variable's current options; they come back after a reopen.
void saveDsOptions(Context &ctx, qint64 nvId);
// A system was opened: variables whose saved options poll start polling.
void loadSavedPolling(Context &ctx, qint64 systemId);
// A system was closed: its variables' options are dropped (saved ones come back).
void forgetSystemOptions(Context &ctx, qint64 systemId);

// Counts one poll tick and gives the variables due for a poll, in a fixed order.
QList<qint64> takeDuePolls(Context &ctx);

// The variable's value from the device, in its DsFormatType.
QString readNvText(Context &ctx, qint64 nvId);
// Writes a value, given in the variable's DsFormatType, to the device.
void writeNvText(Context &ctx, qint64 nvId, const QString &text);

} // namespace lns::detail
