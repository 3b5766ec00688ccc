/*
 * Builds the transition page window: a StateDiagramArea drawn from the TransitStatePage's nodes
 * and a cmdMatrix button, both refreshed by showDiagram whenever the page's changed callback
 * fires. The button, a state box or a transition picture each open the shared controller matrix
 * view on the current object, with the selection built by matrixForAll, matrixForBox or
 * matrixForPicture. Before each opening, openedMatrixView ties the view's key releases and status
 * bar to this window's main window through guarded pointers, because the view can outlive both.
 * Registration lets the dispatcher call ShowForm with a description key as argument 0 and a base
 * index as argument 1.
 */
#include "formcontrollertransitstate.h"

#include "naming/connectionstate.h"
#include "datapoints/lnsrecords.h"
#include "mainwindow/fmain.h"
#include "pages/pageregistration.h"
#include "pages/statemachine/fcontrollermatrixview.h"
#include "pages/statemachine/statediagramwidget.h"
#include "pages/statemachine/transitstatepage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace mrv {

namespace {

constexpr int kTextDetails = 13;

ExtensionList systemDescriptionRecords()
{
    return systemRecords(connectionState().gSystem);
}

// Hands the key releases of the matrix view to the main window that opened
// it last, as a page window does with its own; the view outlives the pages
// and may outlive the main window.
class MatrixViewKeyForwarder final : public QObject
{
public:
    explicit MatrixViewKeyForwarder(QObject *view)
        : QObject(view)
    {
        setObjectName(QStringLiteral("matrixViewKeyForwarder"));
    }
    void setMainWindow(fMain &main) { m_main = &main; }

protected:
    // Only key releases aimed at the view itself are forwarded and consumed by returning true.
    // m_busy drops any release that reaches this filter again while MDIForm_KeyUp is running, and
    // a destroyed main window leaves m_main null, so the event passes through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyRelease || watched != parent() || !m_main || m_busy)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        m_busy = true;
        m_main->MDIForm_KeyUp(key->key(), fMain::shiftState(key->modifiers()));
        m_busy = false;
        return true;
    }

private:
    // QPointer turns null when the main window is destroyed, which the filter checks before each
    // use.
    QPointer<fMain> m_main;
    bool m_busy = false;
};

void forwardKeysOf(fControllerMatrixView &view, fMain &main)
{
    // Only direct children with this object name are searched, so repeated openings reuse one
    // forwarder with one installed filter; each call only retargets it, and the main window that
    // opened the view last receives its keys.
    auto *forwarder = view.findChild<MatrixViewKeyForwarder *>(QStringLiteral("matrixViewKeyForwarder"),
                                                                Qt::FindDirectChildrenOnly);
    if (!forwarder) {
        forwarder = new MatrixViewKeyForwarder(&view);
        view.installEventFilter(forwarder);
    }
    forwarder->setMainWindow(main);
}

} // namespace

formControllerTransitState::formControllerTransitState(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    m_page = &keepPage<TransitStatePage>(QStringLiteral("formControllerTransitState"), [](PageHost &host) { return std::make_unique<TransitStatePage>(host, systemDescriptionRecords); });

    m_fraPaint = new StateDiagramArea(this);
    m_fraPaint->setObjectName(QStringLiteral("fraPaint"));
    // 6135 x 4815 twips at design time
    m_fraPaint->setMinimumSize(409, 321);
    m_cmdMatrix = new QPushButton(this);
    m_cmdMatrix->setObjectName(QStringLiteral("cmdMatrix"));
    m_cmdMatrix->setProperty("Tag", kTextDetails);
    // Stays disabled until showDiagram reads matrixEnabled from the page.
    m_cmdMatrix->setEnabled(false);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_cmdMatrix);
    contentLayout()->addWidget(m_fraPaint, 1);
    contentLayout()->addLayout(row);

    connect(m_cmdMatrix, &QPushButton::clicked, this, &formControllerTransitState::cmdMatrix_Click);
    connect(m_fraPaint->diagram(), &StateDiagramWidget::stateBoxClicked, this,
            &formControllerTransitState::lblState_Click);
    connect(m_fraPaint->diagram(), &StateDiagramWidget::transitionClicked, this,
            &formControllerTransitState::imTransit_Click);
    m_page->changed = [this] { showDiagram(); };
    translate();
    // Drawn once here, before any ShowForm, from the nodes the page holds at construction.
    showDiagram();
}

void formControllerTransitState::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead,
                                          const QString &descriptionKey, int baseIndex)
{
    m_page->ShowForm(object, bWrite, bRead, descriptionKey, baseIndex);
}

void formControllerTransitState::showDiagram()
{
    m_fraPaint->setNodes(m_page->nodes());
    m_cmdMatrix->setEnabled(m_page->matrixEnabled());
}

fControllerMatrixView &formControllerTransitState::openedMatrixView()
{
    fControllerMatrixView &view = matrixView();
    forwardKeysOf(view, mainWindow());
    // The view outlives this page, and a main window may go before it.
    const QPointer<fMain> main(&mainWindow());
    // Each callback holds the guarded pointer: once the main window is gone, statusWriting yields
    // 0 and text and error calls do nothing.
    view.setStatusBar({[main] { return main ? main->statusWriting() : quint64(0); },
                       [main](const QString &text) {
                           if (main)
                               main->SetStatusBarText(text);
                       },
                       [main](bool active) {
                           if (main)
                               main->ShowStatusError(active);
                       }});
    view.placeBeside(mainWindow());
    return view;
}

void formControllerTransitState::cmdMatrix_Click()
{
    openMatrixView(openedMatrixView(), m_page->currentObject(), m_page->descriptionKey(), matrixForAll());
}

void formControllerTransitState::lblState_Click(int k)
{
    // Any node index is a valid state box, including 0.
    if (k < 0 || k >= m_page->nodes().size())
        return;
    openMatrixView(openedMatrixView(), m_page->currentObject(), m_page->descriptionKey(),
                   matrixForBox(m_page->nodes(), k));
}

void formControllerTransitState::imTransit_Click(int k)
{
    // Transition pictures are numbered from 1, so index 0 is ignored here, unlike for a state box.
    if (k <= 0 || k >= m_page->nodes().size())
        return;
    openMatrixView(openedMatrixView(), m_page->currentObject(), m_page->descriptionKey(),
                   matrixForPicture(m_page->nodes(), k));
}

void registerTransitStatePage()
{
    registerPage<formControllerTransitState>(
        QStringLiteral("formControllerTransitState"), [](formControllerTransitState &page, const PageCall &call) {
            page.ShowForm(call.object, call.bWrite, call.bRead, pageArgument<QString>(call, 0),
                          pageArgument<int>(call, 1));
        });
}

} // namespace mrv
