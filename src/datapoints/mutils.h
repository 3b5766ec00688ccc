#pragma once

#include <QString>

namespace mrv {

// The n-th token (counted from 1) of a text whose tokens each end with
// delimiter. A token is found only when it and every token before it are
// non-empty and followed by the delimiter; anything else gives "".
QString GetToken(const QString &text, int n, const QString &delimiter);

} // namespace mrv
