/*
 * Builds the window of the description loader over a ConfigLoadPage, which holds the logic and its
 * DescriptionLoader. The constructor keeps the page under the name formConfigLoad, lays out the
 * description label, the file information box, the select button and the write-choice boxes, and
 * wires each control to the page. User actions go into the page through SelectFile and
 * SetWriteChoice. The page calls back through its changed hook, which refreshes every control from
 * the loader, and its rebuildTree hook, which rebuilds the feature catalogue and the object tree.
 * registerConfigLoadPage lets the dispatcher reach ShowForm.
 */
#include "formconfigload.h"

#include "mainwindow/globals.h"
#include "mainwindow/treewindow.h"
#include "naming/connectionstate.h"
#include "pages/pageregistration.h"
#include "pages/statemachine/configloadpage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mrv {

namespace {

// Text numbers that the headings and the select button carry in their Tag property.
constexpr int kTextCurrentDescription = 18;
constexpr int kTextSelectedFile = 19;
constexpr int kTextSelectFile = 20;
// One text number per write-choice box, indexed by the box's index in the constructor's loop.
constexpr std::array<int, formConfigLoad::kChoices> kChoiceTexts{24, 25, 26, 91};

// A left press on the tree's top node, in twips of the tree.
constexpr int kLeftButton = 1;
constexpr int kTopNodeX = 500;
constexpr int kTopNodeY = 100;

// Makes a caption label aligned top-left and owned by parent; it sets no text itself and stores
// only the text number as its Tag.
QLabel *heading(QWidget *parent, const QString &name, int text)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty("Tag", text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

formConfigLoad::formConfigLoad(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    // m_page points to the page that keepPage holds under the name formConfigLoad; the factory
    // builds it from the host and the system open at that moment.
    m_page = &keepPage<ConfigLoadPage>(
        QStringLiteral("formConfigLoad"), [](PageHost &host) { return std::make_unique<ConfigLoadPage>(host, connectionState().gSystem); });
    // The descriptions go to the system open now.
    m_page->loader().setSystem(connectionState().gSystem);
    // Loading has no read step, so the frame's Read button is hidden.
    btnRead()->hide();

    m_lblMatrixInfo = new QLabel(this);
    m_lblMatrixInfo->setObjectName(QStringLiteral("lblMatrixInfo"));
    // Selectable so that the running description can be copied.
    m_lblMatrixInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_txtFileInfo = new QPlainTextEdit(this);
    m_txtFileInfo->setObjectName(QStringLiteral("txtFileInfo"));
    m_txtFileInfo->setReadOnly(true);
    m_btnSelect = new QPushButton(this);
    m_btnSelect->setObjectName(QStringLiteral("btnSelect"));
    m_btnSelect->setProperty("Tag", kTextSelectFile);

    auto *grid = new QGridLayout;
    grid->addWidget(heading(this, QStringLiteral("lblMatrix0"), kTextCurrentDescription), 0, 0);
    grid->addWidget(m_lblMatrixInfo, 0, 1);
    grid->addWidget(heading(this, QStringLiteral("lblMatrix1"), kTextSelectedFile), 1, 0);
    grid->addWidget(m_txtFileInfo, 1, 1);
    auto *selectRow = new QHBoxLayout;
    selectRow->addWidget(m_btnSelect);
    selectRow->addStretch(1);
    grid->addLayout(selectRow, 2, 1);
    auto *choices = new QVBoxLayout;
    // Each box forwards its own index; clicked fires only on user clicks and not on setChecked, so
    // the ticks that showContent sets are never sent back to the page as choices.
    for (int index = 0; index < kChoices; ++index) {
        auto *box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("chkWriteDefault%1").arg(index));
        box->setProperty("Tag", kChoiceTexts.at(index));
        choices->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, index](bool ticked) { m_page->SetWriteChoice(index, ticked); });
        m_chkWriteDefault.at(index) = box;
    }
    grid->addLayout(choices, 3, 1);
    // Column 1 and row 1 take the spare room, so the file information box grows with the window.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    contentLayout()->addLayout(grid, 1);

    connect(m_btnSelect, &QPushButton::clicked, this, [this] { m_page->SelectFile(); });
    // The page drives the window only through these two hooks.
    m_page->changed = [this] { showContent(); };
    m_page->rebuildTree = [this] { rebuildTree(); };
    // Texts first, then the loader's current content.
    translate();
    showContent();
}

void formConfigLoad::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int basePosition)
{
    m_page->ShowForm(object, bWrite, bRead, basePosition);
}

// Copies the page's state into the controls: the matrix information, the loader's file information
// and one tick per choice box.
void formConfigLoad::showContent()
{
    DescriptionLoader &loader = m_page->loader();
    m_lblMatrixInfo->setText(m_page->matrixInfo());
    m_txtFileInfo->setPlainText(loader.FileInfo());
    for (int index = 0; index < kChoices; ++index)
        m_chkWriteDefault.at(index)->setChecked(loader.WriteChoice(index));
}

// The new catalogue keeps the rights the host gave; the tree's first node
// then replaces this page, which goes once control is back in the event loop.
void formConfigLoad::rebuildTree()
{
    BuildFeatureCatalogue();
    TreeWindow &tree = mainWindow().treeWindow();
    // The tree is cleared before UpdateTree, so it is filled only from the new catalogue.
    tree.ClearTree();
    tree.UpdateTree();
    tree.trvObjects_MouseDown(kLeftButton, 0, kTopNodeX, kTopNodeY);
}

void registerConfigLoadPage()
{
    // The call's first argument is the base position.
    registerPage<formConfigLoad>(QStringLiteral("formConfigLoad"), [](formConfigLoad &page, const PageCall &call) {
        page.ShowForm(call.object, call.bWrite, call.bRead, pageArgument<int>(call, 0));
    });
}

} // namespace mrv
