#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

// A folder of the fuzzer's own for the whole run; MRV_DATA_DIR points at it.
QString workFolder();
// Writes the input to the file name in the work folder and returns its path.
QString writeInput(const QString &fileName, const QByteArray &bytes);
QByteArray bytesOf(const uint8_t *data, size_t size);

} // namespace fuzzsupport
