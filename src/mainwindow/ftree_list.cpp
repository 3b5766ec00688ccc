// The node selection and the target list of the tree window.
#include "datapoints/lnsobjects.h"
#include "ftree.h"

#include "datapoints/databasefault.h"
#include "datapoints/nvtable.h"
#include "datapoints/twips.h"
#include "mainwindow/fmain.h"
#include "mainwindow/globals.h"
#include "platform/operationgate.h"
#include "platform/settings.h"
#include "texts/textservice.h"

#include <QTreeWidget>

#include <limits>

namespace mrv {

namespace {

QString columnWidthSetting(int column)
{
    return QStringLiteral("DestColWidth") + QString::number(column);
}

} // namespace

void ftree::ItemSelected()
{
    m_main.selectionBegins();
    m_main.setImportConfigEnabled(false);
    Globals &g = globals();
    if (!g.gCurrentNode)
        return;
    try {
        const NodeKey key(*g.gCurrentNode);
        const TreeContext context = currentTreeContext();
        if (const auto object = objectOfNode(key, context))
            g.gCurrentObject = *object;
        updateList(key, context);
        // The page shown goes now, and only now: what the user did on it and
        // still waits for its turn was meant for it. A selection that fails
        // before leaves the page, and what waits, as they were.
        platform::pageChanges();
        m_main.InitForms();
        const Rights rights = g.gFeatures ? rightsOfNode(*g.gFeatures, key) : Rights{};
        m_main.ShowPropertyChild(rights.bWrite, rights.bRead);
        m_main.setImportConfigEnabled(!g.gCurrentObject.isNull());
    } catch (const std::exception &) {
        // The page is not opened; the list stays as far as it got. A
        // database another program holds is told, in the status bar and
        // by its box: the user can try again.
        if (const std::optional<lns::Error> fault = DatabaseFaultOf(std::current_exception()))
            m_main.ShowDisplayFault(*fault);
    }
}

// Refills the list when the node belongs to another object than the one
// listed (or always, for the device and node object rows), so that the
// user's ticks stay while the user moves among the pages of one object.
// Rows that no longer stand for the objects the node lists (the host has
// added one of its kind) are refilled too: a Write must reach every one.
void ftree::updateList(const NodeKey &key, const TreeContext &context)
{
    Globals &g = globals();
    const Listing listing = listingOf(key, context);
    const QString listedKey = GetKeyHeadTail(key.text);
    if (listing.refillAlways || listedKey != g.gListedKey || listing.objects != m_rowObjects)
        fillList(listing, listedKey);
    else if (!listing.objectsFollowRows)
        g.gListedObjects = listing.objects;
}

void ftree::fillList(const Listing &listing, const QString &listedKey)
{
    Globals &g = globals();
    const QList<ListRow> rows = rowsOf(listing, g.gCurrentObject);
    m_lstDest->clear();
    m_lstDest->setColumnCount(1);
    m_lstDest->setHeaderLabels({GetText(listing.deviceRows ? 905 : 904)});
    for (const ListRow &row : rows) {
        auto *item = new QTreeWidgetItem(m_lstDest, {row.text});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    g.gListedObjects = listing.objects;
    m_rowObjects = listing.objects;
    m_rowsAreDevices = listing.deviceRows;
    g.gListedKey = listedKey;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].ticked)
            m_lstDest->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
    if (!listing.deviceColumn)
        return;
    m_lstDest->setColumnCount(2);
    m_lstDest->headerItem()->setText(1, GetText(905));
    int column = m_lstDest->columnCount();
    RestoreColumnWidth(column);
    for (int i = 0; i < rows.size(); ++i)
        m_lstDest->topLevelItem(i)->setText(1, rows[i].deviceName);
}

QList<bool> ftree::tickedRows() const
{
    QList<bool> ticked;
    for (int i = 0; i < m_lstDest->topLevelItemCount(); ++i)
        ticked.append(m_lstDest->topLevelItem(i)->checkState(0) == Qt::Checked);
    return ticked;
}

bool ftree::GetSelectedObjects(QList<lns::LonMarkObject> &objects)
{
    return selectedEntries(tickedRows(), globals().gListedObjects, objects);
}

// Rows give devices only while they stand for devices: the device of each
// row's node object. Rows of other objects give none, so a ticked one ends
// the walk with false. A failing database is the caller's to report.
bool ftree::GetSelectedDevices(QList<lns::AppDevice> &devices)
{
    QList<lns::AppDevice> rowDevices;
    if (m_rowsAreDevices) {
        try {
            for (const lns::LonMarkObject &object : globals().gListedObjects)
                rowDevices.append(deviceOf(object));
        } catch (const lns::Error &error) {
            if (IsDatabaseFault(error))
                throw;
            return false;
        }
    }
    return selectedEntries(tickedRows(), rowDevices, devices);
}

void ftree::SelectAll(bool ticked)
{
    for (int i = 0; i < m_lstDest->topLevelItemCount(); ++i)
        m_lstDest->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void ftree::SaveColumnWidths()
{
    // One write for all: a settings file another program holds is waited
    // for once.
    QList<std::pair<QString, QString>> widths;
    for (int c = 1; c <= m_lstDest->columnCount(); ++c)
        widths.append({columnWidthSetting(c), QString::number(pixelsToTwips(m_lstDest->columnWidth(c - 1)))});
    platform::setSettingValues(platform::kOptionsSection, widths);
}

// A stored width that is not a whole number of twips from 0 to 32767 leaves
// the column as it is.
void ftree::RestoreColumnWidth(int &column)
{
    if (column < 1)
        column = 1;
    if (column > m_lstDest->columnCount())
        return;
    const int current = pixelsToTwips(m_lstDest->columnWidth(column - 1));
    bool ok = false;
    const int width =
        platform::settingValue(platform::kOptionsSection, columnWidthSetting(column), QString::number(current)).trimmed().toInt(&ok);
    if (ok && width >= 0 && width <= std::numeric_limits<qint16>::max())
        m_lstDest->setColumnWidth(column - 1, twipsToPixels(width));
}

void removeListColumn(QTreeWidget *list, int column)
{
    const int count = list->columnCount();
    if (column < 0 || column >= count)
        return;
    const auto moveUp = [&](QTreeWidgetItem *item) {
        for (int c = column; c < count - 1; ++c) {
            item->setText(c, item->text(c + 1));
            item->setToolTip(c, item->toolTip(c + 1));
            item->setData(c, Qt::UserRole, item->data(c + 1, Qt::UserRole));
        }
    };
    moveUp(list->headerItem());
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        moveUp(list->topLevelItem(i));
    for (int c = column; c < count - 1; ++c)
        list->setColumnWidth(c, list->columnWidth(c + 1));
    list->setColumnCount(count - 1);
}

} // namespace mrv
