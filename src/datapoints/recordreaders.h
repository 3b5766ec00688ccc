#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace mrv {

// The texts of one LNS extension record, as the caller read them from an
// object's Extensions. A caller that fails to read a record leaves it out.
struct ExtensionTexts
{
    QString Name;
    QString Value1;
    QString Value2;
    QString Value3;
};
using ExtensionList = QList<ExtensionTexts>;

// Controller descriptions live in the records "TARVIN_Matrix_1" to
// "TARVIN_Matrix_100" of the network's first system: Value1 is the key,
// Value2 the 24 input states of five "\"-terminated tokens each, Value3 the
// 24 output states of seven tokens each. A controller object's record
// "TARVIN_Matrix" names the description loaded into it.
//
// The readers take the system's records (systemRecords) and give their
// fallbacks when no description has the key; they never throw.

inline constexpr qint32 kFallbackBackColor = 0x1F1F1F;
inline constexpr qint32 kBlackTextColor = 0;
inline constexpr qint32 kWhiteTextColor = 0xFFFFFF;

// A controller object's "TARVIN_Matrix" record, if it has one.
std::optional<ExtensionTexts> GetMatrixExtension(const ExtensionList &objectRecords);
// The key when a description with it exists, else "".
QString FindMatrixDescription(const ExtensionList &systemRecords, const QString &key);

// The name of input or output state i (0 to 23); "255" without a description.
QString GetInputStateField(const ExtensionList &systemRecords, int i, const QString &key);
QString GetOutputStateField(const ExtensionList &systemRecords, int i, const QString &key);
// The state's colours as Windows colour values (red in the low byte). The back
// colour falls back to dark grey; the text colour is black or white.
qint32 GetOutputStateBackColor(const ExtensionList &systemRecords, int i, const QString &key);
qint32 GetOutputStateTextColor(const ExtensionList &systemRecords, int i, const QString &key);
// Input type 0 to 16 of an input in use, output type 0 to 2; 255 otherwise.
qint16 GetInputStateType(const ExtensionList &systemRecords, int i, const QString &key);
qint16 GetOutputStateType(const ExtensionList &systemRecords, int i, const QString &key);

// The 2-bit field of input i in a transition condition: byte i / 4, counted
// from the most significant bits. Throws ConversionError when that byte is
// missing or not hex.
qint16 GetInputStateBits(const QString &conditionHex, int i);

// "TARVIN_<program ID>_HALL", the device's hall record.
QString GetHallExtensionName();
// Value1, Value2 or Value3 (field 1 to 3) of the device's hall record; of
// several such records the last one counts. "" when there is none.
QString GetExtensionValue(const ExtensionList &deviceRecords, int field);

// The field descriptor byte of an input state: length code x 32 + signed flag
// x 16 + byte index. Field lengths 0, 1, 2 (1, 2, 4 bytes) map to codes 1, 2,
// 4, anything else to 7 and back to -1; byte indexes beyond 0 to 6 become 15.
qint32 LengthToCode(qint32 selection);
qint32 CodeToLength(qint32 code);
qint32 LimitByteIndex(qint32 byteIndex);

// The time unit of the controllers' auto timer as the state machine pages
// know it; -1 until they have learnt it.
qint16 &gAutoTimerUnit();

} // namespace mrv
