#include "mutils.h"

namespace mrv {

QString GetToken(const QString &text, int n, const QString &delimiter)
{
    if (n < 1 || delimiter.isEmpty())
        return {};
    qsizetype pos = 0;
    for (int counter = 1;; ++counter) {
        const qsizetype at = text.indexOf(delimiter, pos);
        if (at <= pos) // no delimiter left, or an empty token: the list ends here
            return {};
        if (counter == n)
            return text.mid(pos, at - pos);
        pos = at + delimiter.size();
    }
}

} // namespace mrv
