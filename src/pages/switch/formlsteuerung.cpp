/*
 * Builds the window of the light switch control sequence page and keeps it in step with the
 * LightSwitchSequencePage that holds the values. The constructor creates the contact pair, the
 * behaviour pair with its combination list and the send-after-reset box, and forwards each user
 * click to the page's choose and set methods. It also installs showValues as the page's
 * displayChanged callback, so the page pushes every change back into the widgets. While showValues
 * writes the widgets it raises m_showing, and every click handler checks that flag, so values
 * shown by code never travel back to the page as choices.
 */
#include "formlsteuerung.h"

#include "texts/textservice.h"
#include "pages/switch/lsteuerung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mrv {

namespace {

constexpr int kTextNormOpen = 1194;
constexpr int kTextNormClosed = 1193;
constexpr int kTextSwitch = 94;
constexpr int kTextPushButton = 95;
constexpr int kTextBehaviour = 1175;
constexpr int kTextContactType = 1195;
constexpr int kTextSendAfterReset = 1297;

} // namespace

formLSteuerung::formLSteuerung(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    // The page object comes from keepPage under the window's name; the lambda only tells it how to
    // build one from the host.
    m_page = &keepPage<LightSwitchSequencePage>(QStringLiteral("formLSteuerung"), [](PageHost &host) { return std::make_unique<LightSwitchSequencePage>(host); });

    // Contact type: its own pair, apart from the behaviour's.
    auto *contactFrame = new QGroupBox(this);
    // Labels and options keep their text number in a "Tag" property; these are all set before
    // translate() runs at the end of the constructor.
    contactFrame->setObjectName(QStringLiteral("fraContactType"));
    m_lblContact = new QLabel(contactFrame);
    m_lblContact->setObjectName(QStringLiteral("lblSteuerung_1"));
    m_lblContact->setProperty("Tag", kTextContactType);
    m_optNormOpen = addOption(QStringLiteral("optNormOpen"), kTextNormOpen, contactFrame);
    m_optNormClosed = addOption(QStringLiteral("optNormClosed"), kTextNormClosed, contactFrame);
    auto *contactLayout = new QVBoxLayout(contactFrame);
    contactLayout->addWidget(m_lblContact);
    contactLayout->addWidget(m_optNormOpen);
    contactLayout->addWidget(m_optNormClosed);
    // QRadioButton::clicked is emitted for user clicks and not for setChecked, and the m_showing
    // check mutes the handler during showValues as well.
    connect(m_optNormOpen, &QRadioButton::clicked, this, [this] {
        if (!m_showing)
            m_page->chooseContact(ContactOption::NormallyOpen);
    });
    connect(m_optNormClosed, &QRadioButton::clicked, this, [this] {
        if (!m_showing)
            m_page->chooseContact(ContactOption::NormallyClosed);
    });

    // The behaviour frame holds the switch and push-button pair together with the combination
    // list, which belongs to the switch option.
    m_fraSwitchtype = new QGroupBox(this);
    m_fraSwitchtype->setObjectName(QStringLiteral("fraSwitchtype"));
    m_optSwitch = addOption(QStringLiteral("optSwitch"), kTextSwitch, m_fraSwitchtype);
    m_optPushButton = addOption(QStringLiteral("optPushButton"), kTextPushButton, m_fraSwitchtype);
    m_lblBehaviour = new QLabel(m_fraSwitchtype);
    m_lblBehaviour->setObjectName(QStringLiteral("lblSteuerung_0"));
    m_lblBehaviour->setProperty("Tag", kTextBehaviour);
    m_cboSteuerung = new QComboBox(m_fraSwitchtype);
    m_cboSteuerung->setObjectName(QStringLiteral("cboSteuerung"));
    m_cboSteuerung->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    passReturnToPage(m_cboSteuerung);
    // The buddy lets the behaviour label's mnemonic move focus to the combination list.
    m_lblBehaviour->setBuddy(m_cboSteuerung);
    auto *behaviourLayout = new QGridLayout(m_fraSwitchtype);
    behaviourLayout->addWidget(m_optSwitch, 0, 0);
    behaviourLayout->addWidget(m_lblBehaviour, 0, 1);
    behaviourLayout->addWidget(m_cboSteuerung, 0, 2);
    behaviourLayout->addWidget(m_optPushButton, 1, 0);
    // Stretching the empty fourth column keeps the option, the label and the list packed to the
    // left.
    behaviourLayout->setColumnStretch(3, 1);
    connect(m_optSwitch, &QRadioButton::clicked, this, [this] {
        if (!m_showing)
            m_page->chooseBehaviour(BehaviourOption::Switch);
    });
    connect(m_optPushButton, &QRadioButton::clicked, this, [this] {
        if (!m_showing)
            m_page->chooseBehaviour(BehaviourOption::PushButton);
    });
    // activated carries the chosen entry's index and is emitted only when the user picks an entry,
    // not when showValues calls setCurrentIndex.
    connect(m_cboSteuerung, &QComboBox::activated, this, [this](int entry) {
        if (!m_showing)
            m_page->chooseCombination(entry);
    });

    m_chkSendAfterReset = new QCheckBox(this);
    m_chkSendAfterReset->setObjectName(QStringLiteral("chkSendAfterReset"));
    passReturnToPage(m_chkSendAfterReset);
    // ticked is the box's new state after the click; the page receives a plain bool even when the
    // box showed grayed before.
    connect(m_chkSendAfterReset, &QCheckBox::clicked, this, [this](bool ticked) {
        if (!m_showing)
            m_page->setSendAfterReset(ticked);
    });

    contentLayout()->addWidget(contactFrame);
    contentLayout()->addWidget(m_fraSwitchtype);
    contentLayout()->addWidget(m_chkSendAfterReset);

    // The callback is installed before the first showValues, so every later change the page makes
    // reaches the widgets.
    m_page->displayChanged = [this] { showValues(); };
    translate();
    // The caption's %1 is filled with the name nvoSwitch; this box has no Tag, so its text is set
    // here directly.
    m_chkSendAfterReset->setText(GetText(kTextSendAfterReset).replace(QStringLiteral("%1"), QStringLiteral("nvoSwitch")));
    // Fills the widgets once from the page's current values.
    showValues();
}

// Creates a radio button under the given frame, named and tagged for translation, with Return
// passed on to the page.
QRadioButton *formLSteuerung::addOption(const QString &name, int tag, QWidget *parent)
{
    auto *option = new QRadioButton(parent);
    option->setObjectName(name);
    option->setProperty("Tag", tag);
    passReturnToPage(option);
    return option;
}

void formLSteuerung::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead)
{
    m_page->ShowForm(object, bWrite, bRead);
}

// Selects one option of a pair; without `any`, neither.
void formLSteuerung::select(QRadioButton *on, QRadioButton *off, bool any)
{
    // An auto-exclusive button that is checked cannot be unchecked by setChecked(false), so
    // exclusivity is suspended while both are set; with any false both end up unchecked.
    on->setAutoExclusive(false);
    off->setAutoExclusive(false);
    on->setChecked(any);
    off->setChecked(false);
    on->setAutoExclusive(true);
    off->setAutoExclusive(true);
}

void formLSteuerung::showValues()
{
    // Raised for the whole method so that none of the widget updates below is forwarded to the
    // page.
    m_showing = true;
    switch (m_page->contact()) {
    case ContactOption::NormallyOpen: select(m_optNormOpen, m_optNormClosed, true); break;
    case ContactOption::NormallyClosed: select(m_optNormClosed, m_optNormOpen, true); break;
    // No contact type known: both options are shown unchecked.
    case ContactOption::None: select(m_optNormOpen, m_optNormClosed, false); break;
    }
    const BehaviourDisplay &behaviour = m_page->behaviour();
    switch (behaviour.option) {
    case BehaviourOption::Switch: select(m_optSwitch, m_optPushButton, true); break;
    case BehaviourOption::PushButton: select(m_optPushButton, m_optSwitch, true); break;
    case BehaviourOption::None: select(m_optSwitch, m_optPushButton, false); break;
    }
    // The list is refilled only when the page has its items, and only when the texts differ, so an
    // unchanged list keeps its items and is not cleared each time.
    if (m_page->hasCpItems()) {
        const QStringList entries = m_page->combinationEntries();
        QStringList current;
        for (int i = 0; i < m_cboSteuerung->count(); ++i)
            current << m_cboSteuerung->itemText(i);
        if (current != entries) {
            m_cboSteuerung->clear();
            m_cboSteuerung->addItems(entries);
        }
    }
    // Only the switch behaviour shows an entry; for push button or none, -1 leaves the list with
    // no selection.
    m_cboSteuerung->setCurrentIndex(behaviour.option == BehaviourOption::Switch ? behaviour.entry : -1);
    // The list and its label are enabled and disabled together.
    m_cboSteuerung->setEnabled(m_page->combinationEnabled());
    m_lblBehaviour->setEnabled(m_page->combinationEnabled());
    // In Qt, setting PartiallyChecked makes a check box tristate, so the grayed state can be shown
    // here.
    switch (m_page->sendAfterReset()) {
    case SendAfterResetState::Unticked: m_chkSendAfterReset->setCheckState(Qt::Unchecked); break;
    case SendAfterResetState::Ticked: m_chkSendAfterReset->setCheckState(Qt::Checked); break;
    case SendAfterResetState::Grayed: m_chkSendAfterReset->setCheckState(Qt::PartiallyChecked); break;
    }
    // Only a read value shows grayed; a click ticks or unticks.
    if (m_page->sendAfterReset() != SendAfterResetState::Grayed)
        m_chkSendAfterReset->setTristate(false);
    // Clicks are forwarded to the page again from here on.
    m_showing = false;
}

} // namespace mrv
