#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file's content in one step: the new bytes go to a temporary
// file that takes the file's place only when every byte was written. On
// failure the file stays as it was and the result is false.
bool writeFileAtomically(const QString &path, const QByteArray &bytes);

// Makes a write past the process's file-size limit fail like a full disk,
// so that the writer reports it, instead of the system ending the program
// (SIGXFSZ) with its session and no word. Each program calls it first thing.
void survivePastFileSizeLimit();

} // namespace platform
