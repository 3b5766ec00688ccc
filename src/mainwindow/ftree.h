#pragma once

#include "mainwindow/selection.h"
#include "mainwindow/treelayout.h"
#include "mainwindow/treewindow.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mrv {

class fMain;

// The navigation pane beside the pages: the tree trvObjects of the devices or
// objects the host handed over, with the features the catalogue allows them,
// and below it the target list lstDest whose ticked rows a page writes to.
// A separator between the two can be dragged.
class ftree final : public QWidget, public TreeWindow
{
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 3600;

    explicit ftree(fMain &main, QWidget *parent = nullptr);
    ~ftree() override;

    QWidget *widget() override { return this; }
    void ClearTree() override;
    void UpdateTree() override;
    bool stoppedByDatabase() const override { return m_stoppedByDatabase; }
    void SaveColumnWidths() override;
    // Makes the current node's object current, brings the target list up to
    // date and opens the node's page.
    void ItemSelected();
    void trvObjects_MouseDown(int button, int shift, int x, int y) override;
    bool GetSelectedObjects(QList<lns::LonMarkObject> &objects) override;
    bool GetSelectedDevices(QList<lns::AppDevice> &devices) override;
    // colour as 0x00BBGGRR.
    void SetTreeViewBackColor(QTreeWidget *tree, quint32 colour);
    QTreeWidget *lstDest() override { return m_lstDest; }

    // The separator dropped at height y (twips of this window).
    void dropSeparatorAt(int y);
    // Sets a list column's width from the settings; a column number below 1
    // is taken (and handed back) as 1.
    void RestoreColumnWidth(int &column);
    void trvObjects_KeyDown(int key, int shift);
    // Enter and space select the tree's selected node.
    void trvObjects_KeyPress(int key);
    void trvObjects_KeyUp(int key, int shift);
    // The tree's own click on a node: it becomes current without a page.
    void trvObjects_NodeClick(QTreeWidgetItem *item);

    QTreeWidget *trvObjects() const { return m_trvObjects; }
    QLabel *lblSeparator() const { return m_lblSeparator; }
    QPushButton *cmdSelectAll() const { return m_cmdSelectAll; }
    QPushButton *cmdDeselectAll() const { return m_cmdDeselectAll; }
    // The node of a key; nullptr when the tree has none.
    QTreeWidgetItem *node(const QString &key) const { return m_nodes.value(key); }
    static QString keyOf(const QTreeWidgetItem *item);
    SeparatorLayout separatorLayout() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Nodes;

    void buildControls();
    void placeControls(const SeparatorLayout &layout);
    void SelectAll(bool ticked);
    void showContextMenu();
    void selectNode(QTreeWidgetItem *item);
    void refusePress();
    void keepKeyboardInTree();
    void fitColumnOnceExpanded();
    std::optional<QString> updateTreeNodes(const TreeContext &context);
    void updateList(const NodeKey &key, const TreeContext &context);
    void fillList(const Listing &listing, const QString &listedKey);
    QList<bool> tickedRows() const;

    fMain &m_main;
    QTreeWidget *m_trvObjects = nullptr;
    QTreeWidget *m_lstDest = nullptr;
    QLabel *m_lblSeparator = nullptr;
    QPushButton *m_cmdSelectAll = nullptr;
    QPushButton *m_cmdDeselectAll = nullptr;
    QHash<QString, QTreeWidgetItem *> m_nodes;
    SeparatorLayout m_layout;
    bool m_bInKeyUp = false;
    bool m_pressRefused = false; // the shown page refused the last press
    bool m_draggingSeparator = false;
    bool m_columnFitPending = false;
    bool m_rowsAreDevices = false;
    // The objects the rows were filled for, one per row.
    QList<lns::LonMarkObject> m_rowObjects;
    bool m_stoppedByDatabase = false; // the network database ended the last UpdateTree
};

// Removes one column of a list, moving the later ones up.
void removeListColumn(QTreeWidget *list, int column);

} // namespace mrv
