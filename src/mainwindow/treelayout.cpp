/*
 * Holds the table of object kinds and their layout positions, with lookups by code and by profile,
 * key parsing and the check of a separator drop position.
 */
#include "treelayout.h"

#include "naming/naming.h"

#include <iterator>

namespace mrv {

namespace {

// Each entry reads as code, first position, profile and count. Positions run on without gaps, each
// first position being the previous one plus its count, e.g. 2 + 4 = 6 from "LSe" to "BSe".
const ObjectKind kKinds[] = {
    {"Nod", 1, 0, 1},      {"LSe", 2, 20012, 4}, {"BSe", 6, 20010, 4},  {"BAc", 10, 20011, 4},
    {"LAc", 14, 3040, 4},  {"Met", 18, 20014, 1}, {"BCo", 19, 22003, 4}, {"LCo", 23, 22005, 2},
};

bool isDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

const ObjectKind *objectKindByCode(const QString &code)
{
    for (const ObjectKind &kind : kKinds) {
        if (code == QLatin1String(kind.code))
            return &kind;
    }
    return nullptr;
}

const ObjectKind *objectKindByProfile(int profile)
{
    for (const ObjectKind &kind : kKinds) {
        // Profile 0 never matches, so "Nod" cannot be found by profile.
        if (kind.profile == profile && profile != 0)
            return &kind;
    }
    return nullptr;
}

bool isObjectNodeHead(const QString &keyHead)
{
    if (keyHead.size() != 5)
        return false;
    const ObjectKind *kind = objectKindByCode(keyHead.left(3));
    const QString digits = keyHead.right(2);
    // E.g. "BAc03" is accepted and "BAc04" refused, as "BAc" has four instances.
    return kind && isDigits(digits) && digits.toInt() < kind->count;
}

std::optional<int> NodeKey::index() const
{
    const QString digits = indexDigits();
    if (text.size() < 3 || !isDigits(digits))
        return std::nullopt;
    return digits.toInt();
}

std::optional<SeparatorLayout> separatorDroppedAt(int y, const SeparatorLayout &current)
{
    constexpr int kLowest = 150;
    constexpr int kHighest = 5895;
    constexpr int kListGap = 80;
    // Drops at or outside 150 and 5895 are refused. E.g. top 1000 and list height 2000 dropped at
    // 1200 give 1200, 1050, 1280 and 1800.
    if (y <= kLowest || y >= kHighest)
        return std::nullopt;
    const int moved = y - current.separatorTop;
    return SeparatorLayout{y, y - kLowest, y + kListGap, current.listHeight - moved};
}

QString nodeKey(const QString &expandedRowKey, int index)
{
    return expandedRowKey + FormatIndex3(static_cast<qint16>(index));
}

} // namespace mrv
