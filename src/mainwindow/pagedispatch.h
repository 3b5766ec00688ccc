#pragma once

#include "lns/lns.h"
#include "mainwindow/controllertypes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace mrv {

class fMain;

// A page's own arguments that are not what its show operation takes.
class PageCallError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One call of a page's public show operation: the page window, the
// operation, the LonMark object, the rights (for the operations that take
// them) and the page's own arguments in the order the operation takes them
// (first positions and NV indexes as int, the controller type key as
// QString, the input or output number as int).
struct PageCall
{
    QString page;
    QString operation;
    lns::LonMarkObject object;
    bool withRights = false;
    bool bWrite = false;
    bool bRead = false;
    QVariantList arguments;

    // The page's own arguments as the types its show operation takes them,
    // in their order: `const auto [j, typeKey] = call.argumentsAs<int, QString>();`.
    // Throws PageCallError when their number or the type of one differs.
    template <class... T>
    std::tuple<T...> argumentsAs() const;

private:
    template <class T>
    T argumentAt(qsizetype position) const;
    [[noreturn]] void refuseArguments(const QString &why) const;
};

template <class... T>
std::tuple<T...> PageCall::argumentsAs() const
{
    if (arguments.size() != qsizetype(sizeof...(T)))
        refuseArguments(QStringLiteral("%1 arguments where %2 are taken").arg(arguments.size()).arg(sizeof...(T)));
    return [this]<std::size_t... I>(std::index_sequence<I...>) {
        return std::tuple<T...>{argumentAt<T>(qsizetype(I))...};
    }(std::index_sequence_for<T...>{});
}

template <class T>
T PageCall::argumentAt(qsizetype position) const
{
    const QVariant &argument = arguments.at(position);
    if (argument.metaType() != QMetaType::fromType<T>())
        refuseArguments(QStringLiteral("argument %1 is a %2 where a %3 is taken")
                            .arg(position + 1)
                            .arg(QString::fromLatin1(argument.metaType().name()),
                                 QString::fromLatin1(QMetaType::fromType<T>().name())));
    return argument.value<T>();
}

// What opens a page: it loads the page when it is not loaded (fMain::loadPage)
// and calls the show operation the call names. A page that fails reports it
// by throwing; the dispatcher drops it.
using PageEntry = std::function<void(fMain &main, const PageCall &call)>;

// The page windows by name. Every page library adds its pages' entries from
// its registration function, which both programs call at start-up through
// registerAllPages (app/allpages.h); a page that is not registered cannot be
// opened.
class PageRegistry
{
public:
    void add(const QString &page, PageEntry entry) { m_entries.insert(page, std::move(entry)); }
    void remove(const QString &page) { m_entries.remove(page); }
    bool contains(const QString &page) const { return m_entries.contains(page); }
    // The entry of a page; nullptr when none is registered.
    const PageEntry *find(const QString &page) const;

private:
    QHash<QString, PageEntry> m_entries;
};

PageRegistry &pageRegistry();

// The page call for a selected node's key, or nullopt when the key opens no
// page (folder rows, the central object, keys the catalogue does not build).
// `object` is the current object; the contact-set page gets the device's
// blind actuator 0 instead. Throws lns::Error for the contact-set object and
// TreeError for a controller type row whose type or number is not a number
// or whose type is not in `types`.
std::optional<PageCall> PageCallForNode(const QString &key, const lns::LonMarkObject &object, bool bWrite,
                                        bool bRead, const QList<ControllerTypeEntry> &types);

} // namespace mrv
