#pragma once

#include <QByteArray>
#include <QString>

namespace lns {

// The text forms in which the Object Server hands values out and takes them
// in. Every parser throws lns::Error naming the fault; none accepts a value
// of another byte length than the variable's.

// "RAW_HEX": one hex field per byte, separated by TAB. Given out in lower
// case without leading zeros ("a\t10\tff\t0"); read with one or two digits
// per field in either case.
QString formatRawHex(const QByteArray &bytes);
QByteArray parseRawHex(const QString &text, int byteLength);

// "RAW_HEX_PACKED": continuous hex, two digits per byte; given out in upper
// case, read in either case.
QString formatPackedHex(const QByteArray &bytes);
QByteArray parsePackedHex(const QString &text, int byteLength);

// "RAW": one decimal field (0 to 255) per byte, separated by TAB.
QString formatRawDecimal(const QByteArray &bytes);
QByteArray parseRawDecimal(const QString &text, int byteLength);

// "SNVT_obj_request": "<object index>,<request>", the request by name
// ("RQ_UPDATE_STATUS") or number. Raw form: object index (2 bytes,
// big-endian), request code (1 byte).
QString formatObjectRequest(const QByteArray &bytes);
QByteArray parseObjectRequest(const QString &text);
QString objectRequestName(int code); // empty for a code without a name
int objectRequestCode(const QString &name); // -1 for an unknown name

// "SNVT_obj_status": "<object index>,<invalid id>,<disabled>,<invalid
// request>", the flags as 0 or 1, so the third field starts with "0" for an
// enabled object. Raw form: object index (2 bytes, big-endian), then a flag
// byte (bit 7 invalid id, bit 6 invalid request, bit 5 disabled) and three
// bytes 0.
QString formatObjectStatus(const QByteArray &bytes);
QByteArray objectStatusBytes(int objectIndex, bool invalidId, bool invalidRequest, bool disabled);

} // namespace lns
