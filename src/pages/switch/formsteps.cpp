/*
 * Builds the heartbeat window shared by formSteps and formRecHrtBt, which differ only in the
 * HeartbeatKind and the name under which their HeartbeatPage is kept. One row holds the caption,
 * the steps box and its up-down, created through addPairRow and bound to the page's steps value.
 */
#include "formsteps.h"

#include "datapoints/localenumbers.h"
#include "datapoints/updown.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace mrv {

HeartbeatWindow::HeartbeatWindow(fMain &main, HeartbeatKind kind, const QString &name, QWidget *parent)
    : PageWindow(main, parent)
{
    // The kind is captured, so the page is built as a send or a receive heartbeat.
    m_page = &keepPage<HeartbeatPage>(name, [kind](PageHost &host) { return std::make_unique<HeartbeatPage>(host, kind); });

    auto *row = new QGridLayout;
    // Sizes the box for the longer of the invalid text and "254", preferring the invalid text on
    // equal length.
    const QString widest = std::max(invalidText(), QStringLiteral("254"), [](const QString &a, const QString &b) {
        return a.size() < b.size();
    });
    const PairRow steps = addPairRow(row, 0, m_page->steps(),
                                     {.captionName = QStringLiteral("lblSteps"),
                                      .boxName = QStringLiteral("txtSteps"),
                                      .upDownName = QStringLiteral("spinSteps"),
                                      .captionText = m_page->captionText(),
                                      .widestValue = widest});
    m_lblSteps = steps.caption;
    m_txtSteps = steps.box;
    m_spinSteps = steps.upDown;
    // The empty fourth column takes the spare width.
    row->setColumnStretch(3, 1);
    contentLayout()->addLayout(row);

    translate();
    // The tooltip is set after translate().
    m_lblSteps->setToolTip(m_page->stepsToolTip());
    enableWriteControls(false);
}

void HeartbeatWindow::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int firstObjectPosition,
                               int firstNvIndex)
{
    m_page->ShowForm(object, bWrite, bRead, firstObjectPosition, firstNvIndex);
}

void HeartbeatWindow::enableWriteControls(bool enabled)
{
    m_txtSteps->setEnabled(enabled);
    m_spinSteps->setEnabled(enabled);
}

// The steps box is the only entry, so it takes the focus.
void HeartbeatWindow::focusRefusedEntry()
{
    m_txtSteps->setFocus();
}

formSteps::formSteps(fMain &main, QWidget *parent)
    : HeartbeatWindow(main, HeartbeatKind::Send, QStringLiteral("formSteps"), parent)
{
}

formRecHrtBt::formRecHrtBt(fMain &main, QWidget *parent)
    : HeartbeatWindow(main, HeartbeatKind::Receive, QStringLiteral("formRecHrtBt"), parent)
{
}

} // namespace mrv
