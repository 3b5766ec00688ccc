#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace programwindow {

// The moment a shown page's read begins, as the network database sees the
// show: once the show has named the properties of the shown object (the
// frame counts them on that object, its last step before the read), the
// first statement that `readsFirst` takes for the read's own. A predicate
// for testsupport::AtStatement: another program taken in there finds the
// page's items registered and named, and nothing read yet.
inline std::function<bool(const QString &)> readStartOf(int shownObjectIndex,
                                                        std::function<bool(const QString &)> readsFirst)
{
    const QString naming = QStringLiteral("SELECT COUNT(*) FROM config_properties WHERE ");
    const QString holder = QStringLiteral("holder_class = 28 AND holder_index = %1").arg(shownObjectIndex);
    auto named = std::make_shared<bool>(false);
    return [=, readsFirst = std::move(readsFirst)](const QString &sql) {
        if (sql.startsWith(naming) && sql.endsWith(holder))
            *named = true;
        return *named && readsFirst(sql);
    };
}

// The read's first step on a page whose values live on the device's central
// object: it looks that object up, the 18th of the device's LonMark objects.
inline bool looksUpCentralObject(const QString &sql)
{
    return sql.startsWith(QStringLiteral("SELECT id FROM lonmark_objects WHERE"))
        && sql.endsWith(QStringLiteral("LIMIT 1 OFFSET 17"));
}

// The read's first step on a page of network variables: it looks its
// variables up.
inline bool looksUpVariables(const QString &sql)
{
    return sql.contains(QStringLiteral(" FROM network_variables WHERE "));
}

} // namespace programwindow
