#include "formsteps.h"

#include "datapoints/localenumbers.h"
#include "datapoints/updown.h"
#include "pages/pairbinding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace mrv {

HeartbeatWindow::HeartbeatWindow(fMain &main, HeartbeatKind kind, const QString &name, QWidget *parent)
    : PageWindow(main, parent)
{
    setObjectName(name);
    auto page = std::make_unique<HeartbeatPage>(host(), kind);
    m_page = page.get();
    setFrame(std::move(page));

    m_lblSteps = new QLabel(this);
    m_lblSteps->setObjectName(QStringLiteral("lblSteps"));
    m_lblSteps->setProperty("Tag", m_page->captionText());
    m_txtSteps = new QLineEdit(this);
    m_txtSteps->setObjectName(QStringLiteral("txtSteps"));
    const QString widest = std::max(invalidText(), QStringLiteral("254"), [](const QString &a, const QString &b) {
        return a.size() < b.size();
    });
    m_txtSteps->setFixedWidth(m_txtSteps->fontMetrics().horizontalAdvance(widest + QStringLiteral("00")) + 8);
    m_spinSteps = new UpDown(this);
    m_spinSteps->setObjectName(QStringLiteral("spinSteps"));
    m_lblSteps->setBuddy(m_txtSteps);

    auto *row = new QHBoxLayout;
    row->addWidget(m_lblSteps);
    row->addWidget(m_txtSteps);
    row->addWidget(m_spinSteps);
    row->addStretch(1);
    contentLayout()->addLayout(row);

    new PairBinding(m_page->steps(), *m_page, m_txtSteps, m_spinSteps);
    translate();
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
