#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The bytes of a file the user picked, or nullopt when it cannot be read,
// is no regular file (a FIFO or a device would hold the program in open()
// or read() until something else writes to it) or is larger than maxBytes.
// A file refused for its type or size is not read at all.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes);

} // namespace platform
