/*
 * Builds the blind switch observation window. It has one row with the output variable's name and a
 * sunken label showing the command it carries, plus an auto-poll box. The page calls back through
 * displayChanged whenever its output changes. showValue then copies the page's text into the label
 * and colours the label's background grey when the value is valid and light red when it is not.
 */
#include "formbsensorinout.h"

#include "datapoints/nvtable.h"
#include "pages/pageservices.h"
#include "pages/switch/bsensorinout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace mrv {

namespace {

constexpr int kTextAutoPoll = 1147;
const QColor kValidBackground(192, 192, 192);
const QColor kInvalidBackground(255, 128, 128);

} // namespace

formBSensorInOut::formBSensorInOut(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    m_page = &keepPage<BlindSwitchInOutPage>(QStringLiteral("formBSensorInOut"), [](PageHost &host) { return std::make_unique<BlindSwitchInOutPage>(host); });

    m_lblSensorOut = new QLabel(this);
    m_lblSensorOut->setObjectName(QStringLiteral("lblSensorOut"));
    m_lblSensorOutValue = new QLabel(this);
    m_lblSensorOutValue->setObjectName(QStringLiteral("lblSensorOutValue"));
    // Without background filling, the Window colour that showValue sets on the palette would not
    // be painted.
    m_lblSensorOutValue->setAutoFillBackground(true);
    m_lblSensorOutValue->setFrameShape(QFrame::Panel);
    m_lblSensorOutValue->setFrameShadow(QFrame::Sunken);
    // The width fits the sample command plus 12 pixels, so long commands do not make the label
    // grow.
    m_lblSensorOutValue->setMinimumWidth(
        m_lblSensorOutValue->fontMetrics().horizontalAdvance(QStringLiteral("SET_STATE 100.0 -359.00")) + 12);

    auto *row = new QHBoxLayout;
    row->addWidget(m_lblSensorOut);
    row->addWidget(m_lblSensorOutValue);
    row->addStretch(1);
    contentLayout()->addLayout(row);

    addAutoPollBox(QStringLiteral("chkAutoPoll"), kTextAutoPoll);
    // The callback is hooked before the first showValue, so every later page change reaches the
    // label.
    m_page->displayChanged = [this] { showValue(); };
    translate();
    showValue();
}

void formBSensorInOut::ShowSensorInOut(const lns::LonMarkObject &object, bool bWrite, bool bRead)
{
    // The label names the variable at kFirstOutputNv plus the object's instance number, so
    // instance 2 shows the name of kFirstOutputNv + 2.
    m_lblSensorOut->setText(GetNvName(BlindSwitchInOutPage::kFirstOutputNv + instanceNumber(object), false));
    m_page->ShowForm(object, bWrite, bRead);
}

void formBSensorInOut::showValue()
{
    m_lblSensorOutValue->setText(m_page->outputText());
    QPalette palette = m_lblSensorOutValue->palette();
    palette.setColor(QPalette::Window, m_page->outputValid() ? kValidBackground : kInvalidBackground);
    m_lblSensorOutValue->setPalette(palette);
}

} // namespace mrv
