#pragma once

#include "lns/lns.h"
#include "mainwindow/controllertypes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace mrv {

class fMain;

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
};

// What opens a page: it loads the page when it is not loaded (fMain::loadPage)
// and calls the show operation the call names. A page that fails reports it
// by throwing; the dispatcher drops it.
using PageEntry = std::function<void(fMain &main, const PageCall &call)>;

// The page windows by name. Every page registers its entry when its library
// is set up; a page that is not registered cannot be opened.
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
