/*
 * Builds the window for one output state over an OutputStatePage, which holds the values and
 * decides which controls apply. Option buttons choose the action; the target selector, the value
 * edits, the raw hex value, the manual box and the delay edit with its unit follow. Values come
 * from the page through its shown hook into showValues, and user changes go back through
 * setAction, setEditText, setRawValue, setManual and MoveTarget; m_filling keeps the window's own
 * filling from counting as edits. showControlsOfAction runs after each change of action, values or
 * rights to show what the page's controls() asks for.
 */
#include "formcontrolleroutstate.h"

#include "datapoints/refusedcolour.h"
#include "datapoints/busyfocus.h"
#include "datapoints/spinedit.h"
#include "datapoints/updown.h"
#include "naming/connectionstate.h"
#include "datapoints/lnsrecords.h"
#include "pages/pageregistration.h"
#include "pages/statemachine/formcontrollerrechb.h"
#include "pages/statemachine/outputstatepage.h"
#include "texts/textservice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mrv {

namespace {

constexpr int kTextFirstOption = 75; // 75 no action, 76 learn scene, 77-80 slat tracking, 81 drive command
constexpr int kTextTargetCaption = 82;
constexpr int kTextManual = 83;
constexpr qint16 kEditWidth = 1300;
constexpr qint16 kMaxTextLength = 20;
constexpr int kRawValueDigits = 8;

// The text of each option, by its index.
int optionText(int index)
{
    // For example None gives 75, Drive gives 81, and index 2 gives 75 + 1 + 2 = 78.
    if (index == int(OutputAction::None))
        return kTextFirstOption;
    if (index == int(OutputAction::Drive))
        return kTextFirstOption + 6;
    return kTextFirstOption + 1 + index; // learn scene and the four slat tables
}

// Passed to the page as a callable, so each call reads the records of the system open at that
// time.
ExtensionList currentSystemRecords()
{
    return systemRecords(connectionState().gSystem);
}

} // namespace

formControllerOutState::formControllerOutState(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    m_page = &keepPage<OutputStatePage>(QStringLiteral("formControllerOutState"), [](PageHost &host) { return std::make_unique<OutputStatePage>(host, currentSystemRecords); });
    // Which part was shown is ignored; every control is filled again.
    m_page->shown = [this](OutputStatePage::Shown) { showValues(); };

    buildOptions();
    buildValueEdits();
    // Texts once the controls exist; then only the action's controls show, and writing stays
    // disabled until the rights allow it.
    translate();
    showControlsOfAction();
    enableWriteControls(false);
}

void formControllerOutState::buildOptions()
{
    m_optionGroup = new QButtonGroup(this);
    // Each option's id in the group is its index, which optionChosen casts to OutputAction.
    for (int i = 0; i < int(m_options.size()); ++i) {
        m_options[i] = new QRadioButton(this);
        m_options[i]->setObjectName(QStringLiteral("optSource%1").arg(i));
        m_options[i]->setProperty("Tag", optionText(i));
        passReturnToPage(m_options[i]);
        m_optionGroup->addButton(m_options[i], i);
    }
    // Checked before the group is connected, so this default reaches neither optionChosen nor the
    // page.
    m_options[int(OutputAction::Drive)]->setChecked(true);
    connect(m_optionGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            optionChosen(id);
    });

    m_lblStateName = new QLabel(this);
    m_lblStateName->setProperty("Tag", kTextTargetCaption);
    m_txtStateEdit = new QLineEdit(this);
    m_txtStateEdit->setObjectName(QStringLiteral("txtStateEdit"));
    m_txtStateEdit->setReadOnly(true);
    passReturnToPage(m_txtStateEdit);
    m_spinStateEdit = new UpDown(this);
    m_spinStateEdit->setObjectName(QStringLiteral("spinStateEdit"));
    // The selector runs from 0 to kNoTarget; MoveTarget decides which numbers are used.
    m_spinStateEdit->setRange(0, kNoTarget);
    connect(m_spinStateEdit, &UpDown::valueChanged, this, &formControllerOutState::targetMoved);

    auto *target = new QHBoxLayout;
    // Indented by 24 pixels, the same as the value row's left margin, so the target row sits under
    // its option.
    target->addSpacing(24);
    target->addWidget(m_lblStateName);
    target->addWidget(m_txtStateEdit, 1);
    target->addWidget(m_spinStateEdit);

    QVBoxLayout *content = contentLayout();
    // The screen order differs from the index order: None, learn scene and its target row, the
    // four slat options, then Drive.
    content->addWidget(m_options[int(OutputAction::None)]);
    content->addWidget(m_options[int(OutputAction::LearnScene)]);
    content->addLayout(target);
    for (int i = 1; i <= 4; ++i)
        content->addWidget(m_options[i]);
    content->addWidget(m_options[int(OutputAction::Drive)]);
}

// Each edit takes its range from the page's table for the tag, wraps, and is filed in m_edits by
// tag; its text changes go to the page unless the window is filling.
SpinEdit *formControllerOutState::addEdit(qint16 tag, const QString &label, qint16 alignment)
{
    auto *edit = new SpinEdit(this);
    const OutputStatePage::EditRange range = OutputStatePage::editRange(tag);
    edit->SetMaxTextLen(kMaxTextLength);
    edit->SetSpinRange(range.minimum, range.maximum);
    edit->SetInvalid(range.invalid);
    edit->SetWrap(true);
    edit->SetEditWidth(kEditWidth);
    edit->SetLabel(label);
    edit->SetClientReference(m_page);
    edit->setTag(tag);
    edit->SetText(QStringLiteral("0"));
    edit->AlignLabel(alignment);
    m_edits[tag] = edit;
    connect(edit, &SpinEdit::TextChanged, this, [this, edit, tag] {
        if (!m_filling)
            m_page->setEditText(tag, edit->GetTextValue());
    });
    return edit;
}

void formControllerOutState::buildValueEdits()
{
    // The setting edits, the switch edits and the raw box share one row, so it can hide as a
    // whole.
    m_valueRow = new QWidget(this);
    auto *values = new QHBoxLayout(m_valueRow);
    values->setContentsMargins(24, 0, 0, 0);
    values->addWidget(addEdit(OutputTag::Function, OutputStatePage::editCaption(OutputTag::Function), 1));
    values->addWidget(addEdit(OutputTag::Setting, OutputStatePage::editCaption(OutputTag::Setting), 1));
    values->addWidget(addEdit(OutputTag::Rotation, OutputStatePage::editCaption(OutputTag::Rotation), 1));
    values->addWidget(addEdit(OutputTag::Value, OutputStatePage::editCaption(OutputTag::Value), 1));
    values->addWidget(addEdit(OutputTag::State, OutputStatePage::editCaption(OutputTag::State), 1));
    m_txtOutValue = new QLineEdit(this);
    m_txtOutValue->setObjectName(QStringLiteral("txtOutValue"));
    // Holds at most the 8 hex digits a raw value has.
    m_txtOutValue->setMaxLength(kRawValueDigits);
    passReturnToPage(m_txtOutValue);
    // The window watches this box for the focus leaving it.
    m_txtOutValue->installEventFilter(this);
    values->addWidget(m_txtOutValue);
    values->addStretch(1);
    connect(m_txtOutValue, &QLineEdit::textChanged, this, &formControllerOutState::rawValueEdited);

    m_chkHand = new QCheckBox(this);
    m_chkHand->setObjectName(QStringLiteral("chkHand"));
    m_chkHand->setProperty("Tag", kTextManual);
    passReturnToPage(m_chkHand);
    connect(m_chkHand, &QCheckBox::toggled, this, [this](bool ticked) {
        if (!m_filling)
            m_page->setManual(ticked);
    });

    auto *delay = new QHBoxLayout;
    delay->addWidget(addEdit(OutputTag::Delay, OutputStatePage::editCaption(OutputTag::Delay), 0));
    // A placeholder until the page gives a delay unit text.
    m_lblUnit = new QLabel(QStringLiteral("Unit"), this);
    m_lblUnit->setObjectName(QStringLiteral("lblUnit"));
    delay->addWidget(m_lblUnit);
    delay->addStretch(1);

    QVBoxLayout *content = contentLayout();
    content->addWidget(m_valueRow);
    content->addSpacing(8);
    content->addWidget(m_chkHand);
    content->addLayout(delay);
    content->addStretch(1);
}

void formControllerOutState::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead,
                                      const QString &descriptionKey, int state, int base)
{
    // Set first, so that showControlsOfAction, here or from the shown hook, uses the new rights.
    m_writeAllowed = bWrite;
    m_page->ShowForm(object, bWrite, bRead, descriptionKey, state, base);
    showControlsOfAction();
}

// The values the logic holds go into the controls without counting as edits.
void formControllerOutState::showValues()
{
    m_filling = true;
    const OutputStateValues &values = m_page->values();
    m_options.at(int(values.action))->setChecked(true);
    for (qint16 tag = 1; tag <= OutputTag::Count; ++tag) {
        // An empty text leaves the edit's current text.
        if (!values.edit(tag).text.isEmpty())
            m_edits[tag]->SetText(values.edit(tag).text);
    }
    m_spinStateEdit->setValue(values.target);
    m_txtStateEdit->setText(m_page->TargetName());
    m_txtOutValue->setText(values.rawValue);
    // The raw box starts unmarked; the red mark comes only on leaving it.
    markRawValue(true);
    m_chkHand->setChecked(values.manual);
    // An empty unit text keeps the current label.
    if (!m_page->DelayUnitText().isEmpty())
        m_lblUnit->setText(m_page->DelayUnitText());
    showControlsOfAction();
    m_filling = false;
}

void formControllerOutState::showControlsOfAction()
{
    const OutputStateControls controls = m_page->controls();
    for (const qint16 tag : {OutputTag::Function, OutputTag::Setting, OutputTag::Rotation})
        m_edits[tag]->setVisible(controls.setting);
    for (const qint16 tag : {OutputTag::Value, OutputTag::State})
        m_edits[tag]->setVisible(controls.switchValue);
    m_txtOutValue->setVisible(controls.rawValue);
    // The row hides when none of its parts show.
    m_valueRow->setVisible(controls.setting || controls.switchValue || controls.rawValue);
    for (QWidget *control : {static_cast<QWidget *>(m_lblStateName), static_cast<QWidget *>(m_txtStateEdit),
                             static_cast<QWidget *>(m_spinStateEdit)})
        control->setVisible(controls.target);
    // The slat options are enabled only when the action allows slat tracking and writing is
    // allowed.
    for (int i = 1; i <= 4; ++i)
        m_options[i]->setEnabled(controls.slatTracking && m_writeAllowed);
}

void formControllerOutState::optionChosen(int index)
{
    // While filling, the page already holds the action; the controls still follow it.
    if (!m_filling)
        m_page->setAction(static_cast<OutputAction>(index));
    showControlsOfAction();
}

// The selector skips the states the description does not use.
void formControllerOutState::targetMoved()
{
    if (m_filling)
        return;
    // The page may settle on another number than asked; the selector is set to it under m_filling,
    // so the valueChanged this causes returns at once.
    const int settled = m_page->MoveTarget(m_spinStateEdit->value());
    m_filling = true;
    m_spinStateEdit->setValue(settled);
    m_filling = false;
    m_txtStateEdit->setText(m_page->TargetName());
}

void formControllerOutState::rawValueEdited()
{
    if (m_filling)
        return;
    m_page->setRawValue(m_txtOutValue->text());
    // Typing only clears the red mark; it never sets it, which happens on leaving the box.
    if (ValidateHexText(m_txtOutValue->text(), kRawValueDigits))
        markRawValue(true);
}

void formControllerOutState::markRawValue(bool valid)
{
    QPalette palette = m_txtOutValue->palette();
    // White when valid, the refused colour otherwise.
    palette.setColor(QPalette::Base, valid ? QColor(Qt::white) : kRefusedBackground);
    m_txtOutValue->setPalette(palette);
}

bool formControllerOutState::eventFilter(QObject *watched, QEvent *event)
{
    // The event still goes on to the base filter; only the raw box's focus loss is checked.
    if (watched == m_txtOutValue && event->type() == QEvent::FocusOut)
        rawValueLeft(static_cast<QFocusEvent *>(event)->reason());
    return PageWindow::eventFilter(watched, event);
}

// A raw value that is not 8 hex digits shows red when the box is left, and
// the focus comes back to the box once the move is through: after a click,
// once the click has acted, however long the button was held. What the click
// or key that left it does still happens: Write refuses the text itself.
// Another window, a popup or the busy lock taking the focus is no leaving.
void formControllerOutState::rawValueLeft(Qt::FocusReason reason)
{
    const bool valid = ValidateHexText(m_txtOutValue->text(), kRawValueDigits);
    markRawValue(valid);
    const bool userLeft = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason
                          || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason
                          || reason == Qt::OtherFocusReason;
    // The focus is brought back only for an invalid value that the user left, in a box that is
    // visible and enabled.
    if (valid || !userLeft || !m_txtOutValue->isVisible() || !m_txtOutValue->isEnabled())
        return;
    BusyFocus::placeFocusAfterMove(m_txtOutValue, reason);
}

void formControllerOutState::enableWriteControls(bool enabled)
{
    // Stored for showControlsOfAction, which then disables the slat options again unless the
    // action allows them.
    m_writeAllowed = enabled;
    for (QRadioButton *option : m_options)
        option->setEnabled(enabled);
    for (qint16 tag = 1; tag <= OutputTag::Count; ++tag)
        m_edits[tag]->Enable(enabled);
    m_spinStateEdit->setEnabled(enabled);
    m_txtOutValue->setEnabled(enabled);
    m_chkHand->setEnabled(enabled);
    showControlsOfAction();
}

void formControllerOutState::focusRefusedEntry()
{
    // A tag of 0 means no entry was refused, and nothing gets the focus.
    if (const qint16 tag = m_page->refusedTag())
        m_edits[tag]->textBox()->setFocus();
}

void registerOutputStatePages()
{
    registerPage<formControllerOutState>(
        QStringLiteral("formControllerOutState"), [](formControllerOutState &page, const PageCall &call) {
            page.ShowForm(call.object, call.bWrite, call.bRead, pageArgument<QString>(call, 0),
                          pageArgument<int>(call, 1), pageArgument<int>(call, 2));
        });
    // The receive heartbeat page is registered here too; its argument 0 is the description key.
    registerPage<formControllerRecHb>(QStringLiteral("formControllerRecHb"),
                                      [](formControllerRecHb &page, const PageCall &call) {
                                          page.ShowForm(call.object, call.bWrite, call.bRead,
                                                        pageArgument<QString>(call, 0));
                                      });
}

} // namespace mrv
