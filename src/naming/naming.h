#pragma once

#include <QString>

namespace mrv {

// English names of LNS object classes and commands, for progress texts.
QString ObjectClassIdToName(qint16 classId);
QString CommandIdToName(qint32 commandId);

// n as three digits ("007"); "" below 0 or above 999.
QString FormatIndex3(qint16 n);

// Replaces the trailing instance placeholder of a catalogue key ("&", "&&",
// "&&&" or the last four of a longer run of "&") by the digits of n.
QString ExpandKeyIndex(const QString &key, qint16 n);

} // namespace mrv
