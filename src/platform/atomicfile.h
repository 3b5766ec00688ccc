#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file's content in one step: the new bytes go to a temporary
// file that takes the file's place only when every byte was written. On
// failure the file stays as it was and the result is false.
bool writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace platform
