/*
 * Splits an LNS path name into parts at "/" and returns single parts, optionally only the text
 * after a colon, with SplitFirst doing each split.
 */
#include "objectpath.h"

namespace mrv {

QString SplitFirst(const QString &text, const QString &delimiter, QString &rest)
{
    // text may be rest itself, so take both parts before writing rest
    const qsizetype at = delimiter.isEmpty() ? -1 : text.indexOf(delimiter);
    const QString head = at < 0 ? text : text.left(at);
    // Only the tail is trimmed: "a / b" splits into "a " and "b".
    const QString tail = at < 0 ? QString() : text.mid(at + delimiter.size()).trimmed();
    rest = tail;
    return head;
}

int ObjectPath::ParseObjectPath(const QString &name)
{
    m_parts.clear();
    QString rest = name;
    // Example "A/B//C": parts A and B are kept, then the trimmed rest "/C" gives an empty head,
    // which ends the loop and drops C.
    for (QString part = SplitFirst(rest, QStringLiteral("/"), rest); !part.isEmpty();
         part = SplitFirst(rest, QStringLiteral("/"), rest)) {
        m_parts.append(part);
    }
    return gPathCount();
}

QString ObjectPath::GetPathPart(int n, bool afterColon) const
{
    if (n < 1 || n > gPathCount())
        return {};
    const QString &part = m_parts[n - 1];
    const qsizetype colon = part.indexOf(QLatin1Char(':'));
    if (!afterColon || colon < 0)
        return part;
    const QString afterIt = part.mid(colon + 1).trimmed();
    // "Dev:" or "Dev: " returns the whole part, since nothing follows the colon.
    return afterIt.isEmpty() ? part : afterIt;
}

} // namespace mrv
