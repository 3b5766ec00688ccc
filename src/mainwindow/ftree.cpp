#include "ftree.h"

#include "datapoints/cmouser.h"
#include "datapoints/databasefault.h"
#include "datapoints/invform.h"
#include "datapoints/twips.h"
#include "datapoints/wincolor.h"
#include "lns/error.h"
#include "mainwindow/fmain.h"
#include "mainwindow/globals.h"
#include "mainwindow/treebuilder.h"
#include "mainwindow/treepictures.h"
#include "naming/connectionstate.h"
#include "platform/operationgate.h"
#include "platform/seams.h"
#include "platform/settings.h"
#include "texts/textservice.h"
#include "texts/translatecontrols.h"

#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <utility>

namespace mrv {

namespace {

// Design of the window, in twips.
constexpr int kLeft = 60;
constexpr int kInnerWidth = ftree::kWidthTwips - 2 * kLeft;
constexpr int kTreeTop = 150;
constexpr int kSeparatorHeight = 80;
constexpr int kDesignSeparatorTop = 3510;
constexpr int kDesignListHeight = 2890;
constexpr int kButtonsTop = 6540;
constexpr int kButtonHeight = 360;
constexpr int kButtonWidth = 1700;
constexpr int kButtonGap = 80;
constexpr int kObjectColumnWidth = 1950;
constexpr int kDesignHeight = kButtonsTop + kButtonHeight + kLeft;

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kTopNodeX = 500;
constexpr int kTopNodeY = 100;
constexpr int kProgressDone = 10000;
constexpr quint32 kWhite = 16777215;
const QString kDeviceRootKey = QStringLiteral("Dev00");

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(qMax(0, width)),
                 twipsToPixels(qMax(0, height)));
}

// The busy lock for as long as the tree is built.
class BusyLock
{
public:
    BusyLock() { m_mouser.SetBusy(); }

private:
    CMouser m_mouser;
};

int buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return kLeftButton;
    case Qt::RightButton:
        return kRightButton;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

QIcon nodeIcon(int picture, int selectedPicture)
{
    QIcon icon;
    icon.addPixmap(treePicture(picture).pixmap(16, 16), QIcon::Normal);
    icon.addPixmap(treePicture(selectedPicture).pixmap(16, 16), QIcon::Selected);
    return icon;
}

const CFeatures &catalogue()
{
    static const CFeatures empty;
    const FeaturesPtr &features = globals().gFeatures;
    return features ? *features : empty;
}

} // namespace

// The tree as the builder sees it: it refuses a key it holds and a parent it
// does not hold, as the tree control always has.
class ftree::Nodes final : public TreeSink
{
public:
    explicit Nodes(ftree &tree)
        : m_tree(tree)
    {
    }

    void addNode(const TreeNode &node) override
    {
        if (m_tree.m_nodes.contains(node.key))
            throw TreeError("the tree holds the key " + node.key.toStdString());
        QTreeWidgetItem *parent = nullptr;
        if (!node.parentKey.isEmpty()) {
            parent = m_tree.m_nodes.value(node.parentKey);
            if (!parent)
                throw TreeError("the tree has no parent " + node.parentKey.toStdString());
        }
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree.m_trvObjects);
        item->setText(0, node.caption);
        item->setData(0, Qt::UserRole, node.key);
        item->setIcon(0, nodeIcon(node.picture, node.selectedPicture));
        m_tree.m_nodes.insert(node.key, item);
        // A device or object shows its features from the start.
        if (parent && !parent->parent() && parent->childCount() == 1)
            parent->setExpanded(true);
    }

private:
    ftree &m_tree;
};

ftree::ftree(fMain &main, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
{
    setObjectName(QStringLiteral("ftree"));
    buildControls();

    // Load.
    TranslateControls(this);
    m_trvObjects->setToolTip(GetText(1236));
    m_lstDest->setToolTip(GetText(1235));
    m_lblSeparator->setToolTip(GetText(1237));
    m_lstDest->setHeaderLabels({GetText(904)});
    m_layout = {kDesignSeparatorTop, kDesignSeparatorTop - kTreeTop, kDesignSeparatorTop + kSeparatorHeight,
                kDesignListHeight};
    placeControls(m_layout);
    dropSeparatorAt(globals().gDestWindowHeight);
    int first = 1;
    RestoreColumnWidth(first);
}

ftree::~ftree()
{
    SaveColumnWidths();
}

void ftree::buildControls()
{
    setFixedWidth(twipsToPixels(kWidthTwips));
    setMinimumHeight(twipsToPixels(kDesignHeight));

    m_trvObjects = new QTreeWidget(this);
    m_trvObjects->setObjectName(QStringLiteral("trvObjects"));
    m_trvObjects->setHeaderHidden(true);
    m_trvObjects->setColumnCount(1);
    m_trvObjects->setIconSize(QSize(16, 16));
    // A caption wider than the pane is read by scrolling sideways, not cut.
    m_trvObjects->header()->setStretchLastSection(false);
    m_trvObjects->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_trvObjects->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_trvObjects, &QTreeWidget::itemExpanded, this, &ftree::fitColumnOnceExpanded);
    connect(m_trvObjects, &QTreeWidget::itemCollapsed, this, &ftree::fitColumnOnceExpanded);
    m_trvObjects->setContextMenuPolicy(Qt::PreventContextMenu);
    m_trvObjects->installEventFilter(this);
    m_trvObjects->viewport()->installEventFilter(this);
    connect(m_trvObjects, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { trvObjects_NodeClick(item); });

    m_lblSeparator = new QLabel(this);
    m_lblSeparator->setObjectName(QStringLiteral("lblSeparator"));
    m_lblSeparator->setFrameShape(QFrame::Panel);
    m_lblSeparator->setFrameShadow(QFrame::Raised);
    m_lblSeparator->setCursor(Qt::SplitVCursor);
    m_lblSeparator->installEventFilter(this);

    m_lstDest = new QTreeWidget(this);
    m_lstDest->setObjectName(QStringLiteral("lstDest"));
    m_lstDest->setRootIsDecorated(false);
    m_lstDest->setItemsExpandable(false);
    m_lstDest->setUniformRowHeights(true);
    m_lstDest->header()->setStretchLastSection(false); // columns keep the widths the user gave them
    m_lstDest->setColumnWidth(0, twipsToPixels(kObjectColumnWidth));

    m_cmdSelectAll = new QPushButton(this);
    m_cmdSelectAll->setObjectName(QStringLiteral("cmdSelectAll"));
    m_cmdSelectAll->setProperty("Tag", 1201);
    connect(m_cmdSelectAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
    m_cmdDeselectAll = new QPushButton(this);
    m_cmdDeselectAll->setObjectName(QStringLiteral("cmdDeselectAll"));
    m_cmdDeselectAll->setProperty("Tag", 1202);
    connect(m_cmdDeselectAll, &QPushButton::clicked, this, [this] { SelectAll(false); });
    m_cmdSelectAll->setGeometry(twipsRect(kLeft, kButtonsTop, kButtonWidth, kButtonHeight));
    m_cmdDeselectAll->setGeometry(
        twipsRect(kLeft + kButtonWidth + kButtonGap, kButtonsTop, kButtonWidth, kButtonHeight));
}

void ftree::placeControls(const SeparatorLayout &layout)
{
    m_trvObjects->setGeometry(twipsRect(kLeft, kTreeTop, kInnerWidth, layout.treeHeight));
    m_lblSeparator->setGeometry(twipsRect(kLeft, layout.separatorTop, kInnerWidth, kSeparatorHeight));
    m_lstDest->setGeometry(twipsRect(kLeft, layout.listTop, kInnerWidth, layout.listHeight));
}

SeparatorLayout ftree::separatorLayout() const
{
    return m_layout;
}

void ftree::dropSeparatorAt(int y)
{
    const std::optional<SeparatorLayout> next = separatorDroppedAt(y, m_layout);
    if (!next)
        return;
    platform::setSettingValue(platform::kOptionsSection, QStringLiteral("DestWindowHeight"), QString::number(y));
    m_layout = *next;
    placeControls(m_layout);
}

QString ftree::keyOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void ftree::ClearTree()
{
    m_trvObjects->clear();
    // A new tree starts at its top, where a press on the top node lands.
    m_trvObjects->scrollToTop();
    m_nodes.clear();
    m_trvObjects->viewport()->update();
}

void ftree::UpdateTree()
{
    BusyLock lock;
    const TreeContext context = currentTreeContext();
    m_main.SetProgressbarRange(0, context.entries);
    m_main.SetProgressbarValue(0);
    m_main.SetStatusBarText(GetText(1230));
    m_stoppedByDatabase = false;
    if (const std::optional<QString> failure = updateTreeNodes(context)) {
        // The pass ends here; the user learns why the tree stays short.
        m_main.SetStatusBarText(GetText(1384, {QStringLiteral("%1"), *failure}));
        m_main.ShowStatusError(true);
        return;
    }
    trvObjects_MouseDown(kLeftButton, 0, kTopNodeX, kTopNodeY);
    m_main.SetProgressbarValue(kProgressDone);
    m_main.SetStatusBarText(GetText(903));
    SetTreeViewBackColor(m_trvObjects, kWhite);
}

// What ended the pass, when a failure did.
std::optional<QString> ftree::updateTreeNodes(const TreeContext &context)
{
    Nodes nodes(*this);
    const CFeatures &features = catalogue();
    try {
        for (int i = 0; i < context.entries; ++i) {
            m_main.SetProgressbarValue(i);
            if (context.deviceMode) {
                if (i >= context.devices.size())
                    throw TreeError("the device list ends before the call list");
                addDeviceNodes(nodes, features, context.devices[i], i, connectionState().gNetworkName);
                continue;
            }
            if (i >= context.hostObjects.size())
                throw TreeError("the object list ends before the call list");
            const lns::LonMarkObject &object = context.hostObjects[i];
            if (const ObjectKind *kind = objectKindByProfile(object.ProfileNumber())) {
                try {
                    AddTrvNode(nodes, features, QString::fromLatin1(kind->code), object, i);
                } catch (const std::exception &error) {
                    // the object keeps the nodes it has; the next one follows,
                    // unless the database failed: then the pass ends with why
                    if (IsDatabaseFault(error))
                        throw;
                }
            }
        }
    } catch (const lns::Error &error) {
        m_stoppedByDatabase = IsDatabaseFault(error);
        return DatabaseFaultText(error);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

void ftree::SetTreeViewBackColor(QTreeWidget *tree, quint32 colour)
{
    if (!tree)
        return;
    QPalette palette = tree->palette();
    palette.setColor(QPalette::Base, colorFromWindows(static_cast<qint32>(colour)));
    tree->setPalette(palette);
    tree->viewport()->update();
}

void ftree::trvObjects_MouseDown(int button, int, int x, int y)
{
    m_pressRefused = false;
    if (m_bInKeyUp)
        return;
    if (!m_main.QueryUnloadForms()) {
        refusePress();
        return;
    }
    QTreeWidgetItem *item = m_trvObjects->itemAt(twipsToPixels(x), twipsToPixels(y));
    selectNode(item);
    if (button == kRightButton) {
        platform::eventPump().DoEvents();
        showContextMenu();
    }
}

// The page may not be left: the tree keeps showing the node of the page,
// and the click that the press began makes nothing current.
void ftree::refusePress()
{
    m_pressRefused = true;
    const std::optional<QString> &current = globals().gCurrentNode;
    if (QTreeWidgetItem *item = current ? node(*current) : nullptr)
        m_trvObjects->setCurrentItem(item);
}

void ftree::selectNode(QTreeWidgetItem *item)
{
    globals().gCurrentNode = item ? std::optional<QString>(keyOf(item)) : std::nullopt;
    if (!item)
        return;
    m_trvObjects->setCurrentItem(item);
    ItemSelected();
}

void ftree::trvObjects_KeyDown(int key, int shift)
{
    if (key == Qt::Key_Menu && shift == 0)
        showContextMenu();
}

void ftree::trvObjects_KeyPress(int key)
{
    if (key != 13 && key != 32)
        return;
    if (!m_main.QueryUnloadForms()) {
        refusePress();
        m_pressRefused = false;
        return;
    }
    selectNode(m_trvObjects->currentItem());
}

void ftree::trvObjects_KeyUp(int key, int shift)
{
    if (m_bInKeyUp)
        return;
    m_bInKeyUp = true;
    m_main.MDIForm_KeyUp(key, shift);
    m_bInKeyUp = false;
}

void ftree::trvObjects_NodeClick(QTreeWidgetItem *)
{
    if (m_pressRefused)
        return;
    QTreeWidgetItem *item = m_trvObjects->currentItem();
    Globals &g = globals();
    g.gCurrentNode = item ? std::optional<QString>(keyOf(item)) : std::nullopt;
    if (item) {
        try {
            if (auto object = objectOfNode(NodeKey(keyOf(item)), currentTreeContext()))
                g.gCurrentObject = *object;
        } catch (const std::exception &) {
        }
    }
    m_main.setImportConfigEnabled(!g.gCurrentObject.isNull());
}

// The page that a click or a key in the tree opened takes the keyboard focus
// as it shows; the user is still moving through the tree, so the keys go
// back to it: Up and Down move on, Enter or space opens the next page.
void ftree::keepKeyboardInTree()
{
    m_trvObjects->setFocus(Qt::OtherFocusReason);
}

// Expanding a row shows captions that the column did not measure yet. The
// column is measured once the expansion is through: measuring lays the rows
// out, and in the middle of "*", which expands a row and everything below
// it, that would show only the rows expanded so far until the next change
// of the tree.
void ftree::fitColumnOnceExpanded()
{
    if (std::exchange(m_columnFitPending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_columnFitPending = false;
            m_trvObjects->resizeColumnToContents(0);
        },
        Qt::QueuedConnection);
}

// The Edit menu, for a device's root node or for a page with configuration
// properties.
void ftree::showContextMenu()
{
    const std::optional<QString> &node = globals().gCurrentNode;
    if (node && node->startsWith(kDeviceRootKey)) {
        m_main.editMenu()->popup(QCursor::pos());
        return;
    }
    for (QWidget *page : m_main.pages()) {
        auto *form = dynamic_cast<INvForm *>(page);
        if (form && m_main.isPageVisible(page) && form->GetDisplayedCpItems())
            m_main.editMenu()->popup(QCursor::pos());
    }
}

bool ftree::eventFilter(QObject *watched, QEvent *event)
{
    // The application keeps the user's input away from the tree while an
    // operation runs; should a press or a key reach it all the same, it
    // leaves the page alone: the operation works on it.
    const bool userInput = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick
                           || event->type() == QEvent::KeyPress;
    if (userInput && platform::operationRunning() && (watched == m_trvObjects->viewport() || watched == m_trvObjects)) {
        if (event->type() != QEvent::KeyPress)
            m_pressRefused = true; // nor does its release click a node
        return true;
    }
    if (watched == m_trvObjects->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        trvObjects_MouseDown(buttonNumber(mouse->button()), fMain::shiftState(mouse->modifiers()), pixelsToTwips(at.x()),
                             pixelsToTwips(at.y()));
        if (m_pressRefused)
            return true; // a refused press does not move the tree's selection
        keepKeyboardInTree();
        return false;
    }
    if (watched == m_trvObjects->viewport() && event->type() == QEvent::MouseButtonRelease && m_pressRefused) {
        m_pressRefused = false;
        return true; // nor does its release click a node
    }
    if (watched == m_trvObjects && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        trvObjects_KeyDown(key->key(), fMain::shiftState(key->modifiers()));
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
            trvObjects_KeyPress(key->key() == Qt::Key_Space ? 32 : 13);
            keepKeyboardInTree();
            return true;
        }
        return key->key() == Qt::Key_Menu;
    }
    if (watched == m_trvObjects && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        trvObjects_KeyUp(key->key(), fMain::shiftState(key->modifiers()));
        return false;
    }
    if (watched == m_lblSeparator
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            m_draggingSeparator = true;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && m_draggingSeparator) {
            m_draggingSeparator = false;
            dropSeparatorAt(pixelsToTwips(m_lblSeparator->mapTo(this, mouse->position().toPoint()).y()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mrv
