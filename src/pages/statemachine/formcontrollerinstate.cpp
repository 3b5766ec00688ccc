/*
 * Builds the window for one input state of a controller's state machine, over a
 * ControllerInStatePage that holds the logic and the InputStatePage data. The constructor makes
 * every control once, lays them out in a scroll area, connects them, sizes the labels and leaves
 * the controls disabled. The page calls back through two handlers: showElement lays the controls
 * out from the state's layout and fills them from its values, and collectValues copies the shown
 * controls back into those values. User changes reach the page through userEdit, which
 * m_displaying silences while showElement fills the controls.
 */
#include "formcontrollerinstate.h"

#include "datapoints/datetimefield.h"
#include "datapoints/recordreaders.h"
#include "datapoints/spinedit.h"
#include "datapoints/twips.h"
#include "pages/pageregistration.h"
#include "pages/statemachine/controllerinstatepage.h"
#include "texts/textservice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace mrv {

namespace {

constexpr int kTextSigned = 42;
constexpr int kTextSeconds = 16;
constexpr int kTextMinutes = 17;
// Caption text numbers of the timer options and the window options, by option index.
constexpr std::array kTimerCaptions{113, 114, 115};
constexpr std::array kWindowCaptions{108, 109};
// The three value edits in row order: index i pairs value i with picker i, time label i and timer
// option i.
constexpr std::array kValueTags{InputTag::Value1, InputTag::Value2, InputTag::Value3};
// Every text a numeric edit's label can take; the labels are as wide as the
// widest of them, so that the edits line up in either language.
constexpr std::array kLabelTexts{43, 44, 45, 46, 47, 49, 50, 51, 52, 53, 54, 55, 56, 954, 1151, 1152, 1295};

} // namespace

formControllerInState::formControllerInState(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    // The page is built with the host and the automatic timer unit.
    m_page = &keepPage<ControllerInStatePage>(QStringLiteral("formControllerInState"), [](PageHost &host) { return std::make_unique<ControllerInStatePage>(host, &gAutoTimerUnit()); });
    // The first handler shows the current element, the second hands the controls' values back to
    // the page.
    m_page->setWindowHandlers([this] { showElement(); }, [this] { collectValues(); });

    // The controls must exist before they are laid out and connected; alignLabels runs after
    // translate and measures the candidate texts in the window's font; writing stays disabled
    // until the rights allow it.
    createControls();
    layOutControls();
    connectChanges();
    translate();
    alignLabels();
    enableWriteControls(false);
}

// Creates a numeric edit inside the controls widget and files it in m_edits by its tag, which must
// lie in 1..10 or at() throws. The range 0..0 and the text 0 hold until applyEdit gives the input
// type's range; the label starts as the tag's default caption.
SpinEdit *formControllerInState::addSpinEdit(const char *name, qint16 tag, int editWidth, int maxTextLen)
{
    auto *edit = new SpinEdit(m_controls);
    edit->setObjectName(QLatin1String(name));
    edit->setTag(tag);
    edit->SetClientReference(m_page);
    edit->SetSpinRange(0, 0);
    edit->SetText(QStringLiteral("0"));
    edit->SetEditWidth(static_cast<qint16>(editWidth));
    edit->SetMaxTextLen(static_cast<qint16>(maxTextLen));
    edit->SetLabel(GetText(inputEditCaption(tag)));
    m_edits.at(tag) = edit;
    return edit;
}

// A radio button with its caption text number as Tag; the window filters its key presses so that
// Return on it writes.
QRadioButton *formControllerInState::addOption(const char *name, int captionText, QWidget *parent)
{
    auto *option = new QRadioButton(parent);
    option->setObjectName(QLatin1String(name));
    option->setProperty("Tag", captionText);
    option->installEventFilter(this);
    return option;
}

void formControllerInState::createControls()
{
    m_controls = new QWidget(this);
    m_controls->setObjectName(QStringLiteral("controls"));
    addSpinEdit("SpinEditNvSel", InputTag::Selector, 3350, 45);
    addSpinEdit("SpinEditValue1", InputTag::Value1, 1500, 30);
    addSpinEdit("SpinEditValue2", InputTag::Value2, 1500, 30);
    addSpinEdit("SpinEditValue3", InputTag::Value3, 1500, 30);
    m_fraFade = new QWidget(m_controls);
    m_fraFade->setObjectName(QStringLiteral("fraFade"));
    m_fraDelay = new QWidget(m_controls);
    m_fraDelay->setObjectName(QStringLiteral("fraDelay"));
    // The delay and fade edits are made in the controls widget, then moved into their frames so
    // that each sits with its unit options; they stay filed in m_edits.
    SpinEdit *fade = addSpinEdit("SpinEditFade", InputTag::Fade, 1000, 8);
    fade->setParent(m_fraFade);
    SpinEdit *delay = addSpinEdit("SpinEditDelay", InputTag::Delay, 1000, 8);
    delay->setParent(m_fraDelay);
    addSpinEdit("SpinEditRecHeartbeat", InputTag::RecHeartbeat, 1380, 8);
    addSpinEdit("SpinEditLength", InputTag::Length, 1380, 3);
    addSpinEdit("SpinEditIndex", InputTag::Index, 1380, 3);
    addSpinEdit("SpinEditMode", InputTag::Mode, 3400, 50);

    m_chkSigned = new QCheckBox(m_controls);
    m_chkSigned->setObjectName(QStringLiteral("chkSigned"));
    m_chkSigned->setProperty("Tag", kTextSigned);

    m_timerGroup = new QButtonGroup(this);
    m_windowGroup = new QButtonGroup(this);
    // Per value row: a picker showing hours, minutes and seconds, a label that is the picker's
    // buddy, and a timer option whose id in the group is its index. Pickers and labels are named
    // from 1, options from 0.
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        m_dtpTime[i] = new DateTimeField(m_controls);
        m_dtpTime[i]->setObjectName(QStringLiteral("dtpTime") + n);
        m_dtpTime[i]->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        m_lblTime[i] = new QLabel(m_controls);
        m_lblTime[i]->setObjectName(QStringLiteral("lblTime") + n);
        m_lblTime[i]->setBuddy(m_dtpTime[i]);
        m_optTimer[i] = addOption("optTimer", kTimerCaptions[i], m_controls);
        m_optTimer[i]->setObjectName(QStringLiteral("optTimer") + QString::number(i));
        m_timerGroup->addButton(m_optTimer[i], i);
    }
    for (int i = 0; i < 2; ++i) {
        m_optWindow[i] = addOption("optWindow", kWindowCaptions[i], m_controls);
        m_optWindow[i]->setObjectName(QStringLiteral("optWindow") + QString::number(i));
        m_windowGroup->addButton(m_optWindow[i], i);
        m_lblUnit[i] = new QLabel(m_controls);
        m_lblUnit[i]->setObjectName(QStringLiteral("lblUnit") + QString::number(i));
    }
    m_optDelaySec = addOption("optDelaySec", kTextSeconds, m_fraDelay);
    m_optDelayMin = addOption("optDelayMin", kTextMinutes, m_fraDelay);
    m_optFadeSec = addOption("optFadeSec", kTextSeconds, m_fraFade);
    m_optFadeMin = addOption("optFadeMin", kTextMinutes, m_fraFade);
    // Seconds take id 0 and minutes id 1 in both unit groups, the unit numbers that
    // SetDelayUnitOptions and SetFadeUnitOptions take and collectValues reads back.
    m_delayGroup = new QButtonGroup(this);
    m_delayGroup->addButton(m_optDelaySec, 0);
    m_delayGroup->addButton(m_optDelayMin, 1);
    m_fadeGroup = new QButtonGroup(this);
    m_fadeGroup->addButton(m_optFadeSec, 0);
    m_fadeGroup->addButton(m_optFadeMin, 1);
}

// One column of edits; the controls that belong to an edit stand to its
// right: the signed box beside the length, the time picker and the unit in
// a value's row, the timer options beside the values, the unit options
// beside the delay and the fade.
void formControllerInState::layOutControls()
{
    // Puts an edit beside its two stacked unit options in the frame, so the grid places and hides
    // the frame as one widget.
    const auto frameRow = [](QWidget *frame, SpinEdit *edit, QRadioButton *seconds, QRadioButton *minutes) {
        auto *units = new QVBoxLayout;
        units->setSpacing(0);
        units->addWidget(seconds);
        units->addWidget(minutes);
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(edit, 0, Qt::AlignVCenter);
        row->addLayout(units);
        row->addStretch(1);
    };
    frameRow(m_fraDelay, spinEdit(InputTag::Delay), m_optDelaySec, m_optDelayMin);
    frameRow(m_fraFade, spinEdit(InputTag::Fade), m_optFadeSec, m_optFadeMin);

    auto *grid = new QGridLayout(m_controls);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(spinEdit(InputTag::Selector), 0, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(spinEdit(InputTag::Length), 1, 0, Qt::AlignLeft);
    grid->addWidget(m_chkSigned, 1, 1);
    grid->addWidget(spinEdit(InputTag::Index), 2, 0, Qt::AlignLeft);
    for (int i = 0; i < 3; ++i) {
        auto *row = new QHBoxLayout;
        row->addWidget(spinEdit(kValueTags[i]));
        row->addWidget(m_lblTime[i]);
        row->addWidget(m_dtpTime[i]);
        // Only the first two value rows have a unit label, as there are two.
        if (i < 2)
            row->addWidget(m_lblUnit[i]);
        // No stretch: a row whose controls are all hidden takes no space.
        grid->addLayout(row, 3 + i, 0, Qt::AlignLeft);
        grid->addWidget(m_optTimer[i], 3 + i, 1);
    }
    grid->addWidget(m_optWindow[0], 6, 0, 1, 2);
    grid->addWidget(m_optWindow[1], 7, 0, 1, 2);
    grid->addWidget(m_fraDelay, 8, 0, 1, 2);
    grid->addWidget(m_fraFade, 9, 0, 1, 2);
    grid->addWidget(spinEdit(InputTag::RecHeartbeat), 10, 0, Qt::AlignLeft);
    grid->addWidget(spinEdit(InputTag::Mode), 11, 0, 1, 2, Qt::AlignLeft);
    // Column 2 and row 12 hold nothing and take the spare space, so the controls stay at the top
    // left.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(12, 1);
    // The generic input's controls are more than a short page holds with a
    // wide font; they scroll rather than being cut.
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("scrControls"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(m_controls);
    contentLayout()->addWidget(area, 1);
}

// Gives every edit's label one width: the widest text of kLabelTexts in the window's font plus 12
// pixels, turned into twips for AlignLabel. The time labels get the same width back in pixels, so
// the pickers line up with the edits. For example a widest text of 140 pixels gives
// pixelsToTwips(152).
void formControllerInState::alignLabels()
{
    int widest = 0;
    for (const int text : kLabelTexts)
        widest = std::max(widest, fontMetrics().horizontalAdvance(GetText(text)));
    const auto width = static_cast<qint16>(pixelsToTwips(widest + 12));
    for (SpinEdit *edit : m_edits) {
        if (edit)
            edit->AlignLabel(0, width);
    }
    for (QLabel *label : m_lblTime)
        label->setFixedWidth(twipsToPixels(width));
}

void formControllerInState::connectChanges()
{
    // Each edit reports with its tag as the control number; the other controls use the page's own
    // control numbers.
    for (qint16 tag = 1; tag <= InputTag::Count; ++tag) {
        if (SpinEdit *edit = m_edits.at(tag))
            connect(edit, &SpinEdit::SpinChanged, this, [this, tag] { userEdit(tag); });
    }
    connect(m_chkSigned, &QCheckBox::toggled, this, [this] { userEdit(ControllerInStatePage::SignedBox); });
    for (int i = 0; i < 3; ++i) {
        DateTimeField *picker = m_dtpTime[i];
        const int control = ControllerInStatePage::Picker1 + i;
        connect(picker, &DateTimeField::timeChanged, this, [this, control] { userEdit(control); });
        connect(picker, &DateTimeField::typed, this, [this, control] { userEdit(control); });
        // Return in a picker goes to the frame directly rather than through userEdit.
        connect(picker, &DateTimeField::returnPressed, this, [this] { frame().ReturnPressed(); });
    }
    const std::pair<QButtonGroup *, int> groups[] = {{m_windowGroup, ControllerInStatePage::WindowOption},
                                                     {m_delayGroup, ControllerInStatePage::DelayUnit},
                                                     {m_fadeGroup, ControllerInStatePage::FadeUnit}};
    // idToggled fires for the option turned off as well as the one turned on; only the one turned
    // on counts as an edit.
    for (const auto &[group, control] : groups)
        connect(group, &QButtonGroup::idToggled, this, [this, control](int, bool checked) {
            if (checked)
                userEdit(control);
        });
    // The timer group goes through selectTimer, so the pickers are enabled before the edit is
    // reported.
    connect(m_timerGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            selectTimer(id);
    });
}

void formControllerInState::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int stateIndex,
                                     const QString &descriptionKey)
{
    m_page->ShowForm(object, bWrite, bRead, stateIndex, descriptionKey);
}

SpinEdit *formControllerInState::spinEdit(qint16 tag) const
{
    return m_edits.at(tag);
}

void formControllerInState::enableWriteControls(bool enabled)
{
    // Disabling the container disables every control inside it at once.
    m_controls->setEnabled(enabled);
}

// Return on an option writes, as it does in an edit; the time pickers
// report their Return once the time typed is their value.
bool formControllerInState::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only while the Write button is enabled; otherwise the key goes on to the base filter.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && btnWrite()->isEnabled()) {
            frame().Write();
            // Consumed, so the option does not also act on the key.
            return true;
        }
    }
    return PageWindow::eventFilter(watched, event);
}

void formControllerInState::userEdit(int control)
{
    // Drops the change while showElement fills the controls, so showing an element never counts as
    // an edit.
    if (!m_displaying)
        m_page->controlEdited(control);
}

void formControllerInState::selectTimer(int index)
{
    // The option index is cast to TimerKind; only the pickers that kind uses are enabled, then the
    // timer option is reported as edited.
    const std::array<bool, 3> enabled = pickersEnabled(static_cast<TimerKind>(index));
    for (int i = 0; i < 3; ++i)
        m_dtpTime[i]->setEnabled(enabled[i]);
    userEdit(ControllerInStatePage::TimerOption);
}

// Hides every control that depends on the input type before showElement shows the ones the layout
// asks for.
void formControllerInState::hideAll()
{
    for (SpinEdit *edit : m_edits) {
        if (edit)
            edit->hide();
    }
    for (QWidget *control : std::initializer_list<QWidget *>{m_chkSigned, m_fraDelay, m_fraFade})
        control->hide();
    for (int i = 0; i < 3; ++i) {
        m_dtpTime[i]->hide();
        m_lblTime[i]->hide();
        m_optTimer[i]->hide();
    }
    for (QRadioButton *option : m_optWindow)
        option->hide();
    // The fade edit lives in the fade frame, which is already hidden; it is shown again here so
    // that the frame alone decides, until showElement sets it from fadeEdit.
    spinEdit(InputTag::Fade)->show();
}

void formControllerInState::applyEdit(qint16 tag, const EditLayout &layout)
{
    SpinEdit *edit = spinEdit(tag);
    // Range, invalid value, enabling and wrap come from the layout, the text from the state's
    // values; a labelText of 0 or less keeps the current label.
    edit->SetSpinRange(layout.minimum, layout.maximum);
    edit->SetInvalid(layout.invalid);
    edit->Enable(layout.enabled);
    edit->SetText(m_page->state().values().edit(tag).text);
    edit->SetWrap(layout.wrap);
    if (layout.labelText > 0)
        edit->SetLabel(GetText(layout.labelText));
}

void formControllerInState::SetFadeUnitOptions(int unit)
{
    // Exclusivity is lifted while setting: an exclusive group does not let its checked option be
    // unchecked, so a unit other than 0 or 1 could not leave both options off.
    m_fadeGroup->setExclusive(false);
    m_optFadeSec->setChecked(unit == 0);
    m_optFadeMin->setChecked(unit == 1);
    m_fadeGroup->setExclusive(true);
}

void formControllerInState::SetDelayUnitOptions(int unit)
{
    m_delayGroup->setExclusive(false);
    m_optDelaySec->setChecked(unit == 0);
    m_optDelayMin->setChecked(unit == 1);
    m_delayGroup->setExclusive(true);
}

// Lays the page out for the shown input's type and shows the element's values.
void formControllerInState::showElement()
{
    const InputStatePage &state = m_page->state();
    const InputStateLayout &layout = state.layout();
    const InputStateValues &values = state.values();
    const qint16 type = state.InputType();
    m_displaying = true;
    for (int i = 0; i < 3; ++i)
        spinEdit(kValueTags[i])->SetLabel(GetText(49 + i));
    hideAll();
    // An element the page cannot show leaves every control hidden, the fade edit and the unit
    // labels too.
    if (m_page->elementUnshowable()) {
        spinEdit(InputTag::Fade)->hide();
        for (QLabel *unit : m_lblUnit)
            unit->hide();
        m_displaying = false;
        return;
    }
    for (int i = 0; i < 2; ++i) {
        // Without units in the layout the labels keep their current text.
        if (layout.units)
            m_lblUnit[i]->setText(layout.units->at(i));
        // An empty unit takes no room, so that hidden value rows close up.
        m_lblUnit[i]->setVisible(!m_lblUnit[i]->text().isEmpty());
    }
    // A type outside Generic to WindowContact leaves the edits hidden, though the unit labels may
    // already show.
    if (type < InputType::Generic || type > InputType::WindowContact) {
        m_displaying = false;
        return;
    }
    for (qint16 tag = 1; tag <= InputTag::Count; ++tag) {
        const EditLayout &edit = layout.edit(tag);
        // The receive heartbeat gets its range like the others but never shows.
        if (edit.visible || (tag == InputTag::RecHeartbeat && edit.maximum > 0))
            applyEdit(tag, edit);
        // The fade edit's visibility comes from fadeEdit below, not from its edit layout.
        if (tag != InputTag::Fade)
            spinEdit(tag)->setVisible(edit.visible);
    }
    spinEdit(InputTag::RecHeartbeat)->hide();
    spinEdit(InputTag::Fade)->setVisible(layout.fadeEdit);
    m_chkSigned->setVisible(layout.signedBox);
    m_chkSigned->setChecked(values.signedField);
    m_fraDelay->setVisible(layout.delayFrame);
    m_fraFade->setVisible(layout.fadeFrame);
    if (layout.setsFadeUnit)
        SetFadeUnitOptions(values.fadeUnit);
    if (layout.setsDelayUnit)
        SetDelayUnitOptions(values.delayUnit);
    for (int i = 0; i < 3; ++i) {
        m_dtpTime[i]->setVisible(layout.pickers[i]);
        m_lblTime[i]->setVisible(layout.pickers[i]);
        m_lblTime[i]->setText(GetText(layout.edit(kValueTags[i]).labelText));
        m_dtpTime[i]->setTime(values.times[i]);
        m_optTimer[i]->setVisible(layout.timerOptions);
    }
    // Without timer options the pickers are enabled as for TimeRange; the edit that selectTimer
    // reports is dropped, since m_displaying is still set.
    if (layout.timerOptions)
        m_optTimer[static_cast<int>(values.timer)]->setChecked(true);
    selectTimer(layout.timerOptions ? static_cast<int>(values.timer) : static_cast<int>(TimerKind::TimeRange));
    for (QRadioButton *option : m_optWindow)
        option->setVisible(layout.windowOptions);
    // The window rule is used as the option index, so it must be 0 or 1.
    if (layout.windowOptions)
        m_optWindow[static_cast<int>(values.window)]->setChecked(true);
    m_displaying = false;
}

// What the controls show goes into the page's values; controls the input's
// type does not show leave the values as the element gave them.
void formControllerInState::collectValues()
{
    InputStatePage &state = m_page->state();
    const InputStateLayout &layout = state.layout();
    InputStateValues &values = state.values();
    for (qint16 tag = 1; tag <= InputTag::Count; ++tag) {
        // The fade edit counts as shown by fadeEdit, matching showElement.
        const bool shown = tag == InputTag::Fade ? layout.fadeEdit : layout.edit(tag).visible;
        if (shown)
            state.setEditText(tag, spinEdit(tag)->GetTextValue());
    }
    if (layout.signedBox)
        values.signedField = m_chkSigned->isChecked();
    // checkedId is -1 when no option is on, for example after a unit other than 0 or 1 was shown;
    // the value is then left as it was.
    if (layout.setsDelayUnit && m_delayGroup->checkedId() >= 0)
        values.delayUnit = m_delayGroup->checkedId();
    if (layout.setsFadeUnit && m_fadeGroup->checkedId() >= 0)
        values.fadeUnit = m_fadeGroup->checkedId();
    for (int i = 0; i < 3; ++i) {
        if (layout.pickers[i])
            values.times[i] = m_dtpTime[i]->time();
    }
    if (layout.timerOptions && m_timerGroup->checkedId() >= 0)
        values.timer = static_cast<TimerKind>(m_timerGroup->checkedId());
    if (layout.windowOptions && m_windowGroup->checkedId() >= 0)
        values.window = static_cast<WindowRule>(m_windowGroup->checkedId());
}

void registerControllerInStatePage()
{
    registerPage<formControllerInState>(
        QStringLiteral("formControllerInState"), [](formControllerInState &page, const PageCall &call) {
            // Argument 0 is the state index, argument 1 the description key.
            page.ShowForm(call.object, call.bWrite, call.bRead, pageArgument<int>(call, 0),
                          pageArgument<QString>(call, 1));
        });
}

} // namespace mrv
