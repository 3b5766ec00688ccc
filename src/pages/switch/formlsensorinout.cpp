/*
 * Builds the light switch operation window. It has a label row for the output value and a feedback
 * row with two numeric edits: the level, from 0 to 200, and the state, from 0 to 1. The page calls
 * outputShown and feedbackShown to refresh those rows. Changes the user makes in the spin controls
 * go to setLevel or setState. m_displaying blocks these forwards while showFeedback writes the
 * page's own values, so a shown value is not sent back as an edit.
 */
#include "formlsensorinout.h"

#include "datapoints/nvtable.h"
#include "datapoints/spinedit.h"
#include "pages/pageservices.h"
#include "pages/switch/lsensorinout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace mrv {

namespace {

constexpr int kTextAutoPoll = 1147;
const QColor kValidBackground(192, 192, 192);
const QColor kInvalidBackground(255, 128, 128);

void setBackground(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, color);
    label->setPalette(palette);
}

} // namespace

formLSensorInOut::formLSensorInOut(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    m_page = &keepPage<LightSwitchInOutPage>(QStringLiteral("formLSensorInOut"), [](PageHost &host) { return std::make_unique<LightSwitchInOutPage>(host); });

    // These caption texts stand only until ShowSensorInOut replaces them with the variables'
    // names.
    m_lblSensorOut = new QLabel(QStringLiteral("Istwert"), this);
    m_lblSensorOut->setObjectName(QStringLiteral("lblSensorOut"));
    m_lblSensorOutValue = new QLabel(this);
    m_lblSensorOutValue->setObjectName(QStringLiteral("lblSensorOutValue"));
    m_lblSensorOutValue->setAutoFillBackground(true);
    m_lblSensorOutValue->setFrameShape(QFrame::Panel);
    m_lblSensorOutValue->setFrameShadow(QFrame::Sunken);
    // The width fits two four-digit values separated by a comma.
    m_lblSensorOutValue->setMinimumWidth(m_lblSensorOutValue->fontMetrics().horizontalAdvance(QStringLiteral("0000, 0000")));
    m_lblSensorFb = new QLabel(QStringLiteral("Feedback"), this);
    m_lblSensorFb->setObjectName(QStringLiteral("lblSensorFb"));
    // addEdit hands m_page to each edit, so the page must exist before the edits are made.
    m_percent = addEdit(QStringLiteral("SpinEditSettingPercent"), kSwitchLevelTag, SwitchLevelCaption(), 200);
    m_onOff = addEdit(QStringLiteral("SpinEditSettingOnOff"), kSwitchStateTag, SwitchStateCaption(), 1);

    auto *grid = new QGridLayout;
    grid->addWidget(m_lblSensorOut, 0, 0);
    grid->addWidget(m_lblSensorOutValue, 0, 1);
    grid->addWidget(m_lblSensorFb, 1, 0);
    auto *edits = new QHBoxLayout;
    edits->addWidget(m_percent);
    edits->addWidget(m_onOff);
    edits->addStretch(1);
    grid->addLayout(edits, 1, 1);
    grid->setColumnStretch(2, 1);
    contentLayout()->addLayout(grid);

    // One box polls both variables; only the output's updates are shown.
    addAutoPollBox(QStringLiteral("chkAllAutoPoll"), kTextAutoPoll)->setObjectName(QStringLiteral("chkAutoPoll"));
    m_page->outputShown = [this] { showOutput(); };
    m_page->feedbackShown = [this] { showFeedback(); };
    translate();
    // Before any callback arrives, the label shows the page's current text on the valid
    // background.
    m_lblSensorOutValue->setText(m_page->outputText());
    setBackground(m_lblSensorOutValue, kValidBackground);
}

SpinEdit *formLSensorInOut::addEdit(const QString &name, qint16 tag, const QString &caption, qint32 maximum)
{
    auto *edit = new SpinEdit(this);
    edit->setObjectName(name);
    edit->setTag(tag);
    edit->SetClientReference(m_page);
    edit->SetLabel(caption);
    edit->AlignLabel(0, 700);
    edit->SetMaxTextLen(11);
    edit->SetSpinRange(0, maximum);
    edit->SetInvalid(-1);
    edit->SetText(QStringLiteral("0"));
    connect(edit, &SpinEdit::SpinChanged, this, [this, edit, tag] {
        // This ignores the spin changes caused by showFeedback's SetText calls.
        if (m_displaying)
            return;
        // The tag decides which page value the edit sets; any tag other than the level's goes to
        // the state.
        if (tag == kSwitchLevelTag)
            m_page->setLevel(edit->GetSpinValue());
        else
            m_page->setState(edit->GetSpinValue());
    });
    return edit;
}

void formLSensorInOut::ShowSensorInOut(const lns::LonMarkObject &object, bool bWrite, bool bRead)
{
    // The output and the feedback are named from their own first variables, each offset by the
    // instance number.
    const int k = instanceNumber(object);
    m_lblSensorOut->setText(GetNvName(LightSwitchInOutPage::kFirstOutputNv + k, false));
    m_lblSensorFb->setText(GetNvName(LightSwitchInOutPage::kFirstFeedbackNv + k, false));
    m_page->ShowForm(object, bWrite, bRead);
}

void formLSensorInOut::showOutput()
{
    m_lblSensorOutValue->setText(m_page->outputText());
    setBackground(m_lblSensorOutValue, m_page->outputValid() ? kValidBackground : kInvalidBackground);
}

void formLSensorInOut::showFeedback()
{
    // The flag is raised for both SetText calls and lowered only after both have run.
    m_displaying = true;
    m_percent->SetText(m_page->levelText());
    m_onOff->SetText(m_page->stateText());
    m_displaying = false;
}

} // namespace mrv
