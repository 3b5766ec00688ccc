// The page dispatcher: the selected tree node's page, opened through the
// entry its page registered.
#include "fmain.h"

#include "datapoints/databasefault.h"
#include "mainwindow/ftree.h"
#include "mainwindow/globals.h"
#include "mainwindow/treewindow.h"
#include "texts/textservice.h"

#include <QTreeWidget>

namespace mrv {

namespace {

// Removes the columns a page added to the target list: every column headed
// neither "Object" nor "Device".
void removePageColumns(QTreeWidget *list)
{
    if (!list)
        return;
    const QString object = GetText(904);
    const QString device = GetText(905);
    for (int c = list->columnCount() - 1; c >= 0; --c) {
        const QString header = list->headerItem()->text(c);
        if (header != object && header != device)
            removeListColumn(list, c);
    }
}

} // namespace

void fMain::ShowPropertyChild(bool bWrite, bool bRead)
{
    const Globals &g = globals();
    if (!g.gCurrentNode)
        return;
    m_updateGuard = true;
    try {
        removePageColumns(m_tree->lstDest());
        if (const auto call = PageCallForNode(*g.gCurrentNode, g.gCurrentObject, bWrite, bRead, g.gControllerTypes))
            openPage(*call);
    } catch (const std::exception &) {
        // The page stays closed; a database another program holds is told,
        // so that the user knows to try again.
        if (const std::optional<lns::Error> fault = DatabaseFaultOf(std::current_exception()))
            ShowDisplayFault(*fault);
    }
    m_updateGuard = false;
}

// A page whose window is not part of the program shows nothing and says so;
// the next page that opens takes that notice away again.
void fMain::openPage(const PageCall &call)
{
    const PageEntry *entry = pageRegistry().find(call.page);
    if (!entry) {
        m_missingPageText = GetText(940, {QStringLiteral("%1"), call.page});
        SetStatusBarText(m_missingPageText);
        return;
    }
    if (!m_missingPageText.isEmpty() && statusText() == m_missingPageText)
        SetStatusBarText(GetText(903));
    m_missingPageText.clear();
    (*entry)(*this, call);
}

} // namespace mrv
