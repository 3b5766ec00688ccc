/*
 * Builds the light actuator's parameter window: a send-after-reset check box that can show a
 * greyed state and a default-value combo box with off, on and invalid entries. As
 * LActrSteuerungPage's parameter view it receives values through showSendAfterReset and
 * showDefaultEntry and reports user edits through editSendAfterReset and editDefaultEntry. Values
 * shown by the page are kept from echoing back as edits.
 */
#include "formlactrsteuerung.h"

#include "datapoints/localenumbers.h"
#include "texts/textservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace mrv {

namespace {

constexpr int kTextSendAfterReset = 1297;
constexpr int kTextDefaultValue = 1306;
constexpr int kTextOff = 85;
constexpr int kTextOn = 86;
const QString kFeedbackName = QStringLiteral("nvoLampValueFB");

} // namespace

formLActrSteuerung::formLActrSteuerung(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    m_page = &keepPage<LActrSteuerungPage>(QStringLiteral("formLActrSteuerung"), [](PageHost &host) { return std::make_unique<LActrSteuerungPage>(host); });
    m_page->setParameterView(this);

    m_sendAfterReset = new QCheckBox(this);
    m_sendAfterReset->setObjectName(QStringLiteral("chkSendAfterReset"));
    auto *lblDefaultValue = new QLabel(this);
    lblDefaultValue->setObjectName(QStringLiteral("lblDefaultValue"));
    m_defaultValue = new QComboBox(this);
    m_defaultValue->setObjectName(QStringLiteral("cboDefaultValue"));
    lblDefaultValue->setBuddy(m_defaultValue);

    auto *grid = new QGridLayout;
    grid->addWidget(m_sendAfterReset, 0, 0, 1, 2);
    grid->addWidget(lblDefaultValue, 1, 0);
    grid->addWidget(m_defaultValue, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    contentLayout()->addLayout(grid);

    translate();
    m_sendAfterReset->setText(GetText(kTextSendAfterReset, {QStringLiteral("%1"), kFeedbackName}));
    lblDefaultValue->setText(GetText(kTextDefaultValue, {QStringLiteral("%1"), kFeedbackName}));
    // The entries' order sets the index exchanged with the page: 0 is off, 1 is on, 2 is the
    // invalid text.
    m_defaultValue->addItems({QStringLiteral("0, ") + GetText(kTextOff), QStringLiteral("100, ") + GetText(kTextOn),
                              invalidText()});
    // Nothing is selected until the page shows an entry.
    m_defaultValue->setCurrentIndex(-1);

    connect(m_sendAfterReset, &QCheckBox::clicked, this, &formLActrSteuerung::sendAfterResetClicked);
    connect(m_defaultValue, &QComboBox::activated, this, [this](int entry) {
        // activated fires on user choice; m_showing also drops it while showDefaultEntry is
        // setting the index.
        if (!m_showing)
            m_page->editDefaultEntry(entry);
    });
    passReturnToPage(m_sendAfterReset);
    passReturnToPage(m_defaultValue);
    // The controls start disabled.
    enableWriteControls(false);
}

void formLActrSteuerung::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead)
{
    m_page->ShowForm(object, bWrite, bRead);
}

void formLActrSteuerung::enableWriteControls(bool enabled)
{
    m_sendAfterReset->setEnabled(enabled);
    m_defaultValue->setEnabled(enabled);
}

// A click takes a greyed box to ticked; the user can only tick or untick.
void formLActrSteuerung::sendAfterResetClicked()
{
    if (m_sendAfterReset->checkState() == Qt::PartiallyChecked)
        m_sendAfterReset->setCheckState(Qt::Checked);
    // The tristate flag is dropped only after any partial state has been turned into ticked, so
    // isChecked then reads a plain two-state value.
    m_sendAfterReset->setTristate(false);
    m_page->editSendAfterReset(m_sendAfterReset->isChecked() ? SendAfterReset::Ticked : SendAfterReset::Unticked);
}

void formLActrSteuerung::showSendAfterReset(SendAfterReset state)
{
    // Blocks the box's signals while the page's value is applied, so showing a value is not
    // reported back as a change.
    const QSignalBlocker blocker(m_sendAfterReset);
    // The tristate flag is on only while greyed, so the partial state can come from the page but
    // not from the user's clicks.
    m_sendAfterReset->setTristate(state == SendAfterReset::Greyed);
    m_sendAfterReset->setCheckState(state == SendAfterReset::Ticked ? Qt::Checked
                                    : state == SendAfterReset::Greyed ? Qt::PartiallyChecked
                                                                      : Qt::Unchecked);
}

void formLActrSteuerung::showDefaultEntry(int entry)
{
    // The flag brackets setCurrentIndex so the activated handler ignores it; an entry of -1 clears
    // the selection.
    m_showing = true;
    m_defaultValue->setCurrentIndex(entry);
    m_showing = false;
}

} // namespace mrv
