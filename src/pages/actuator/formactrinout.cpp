/*
 * Builds the window of the blind actuator's InOut page and serves as that page's command view.
 * Three command spin edits (function, setting, rotation) sit beside the command variable's name,
 * with a feedback label, five blind buttons, the set-off box and an auto-poll box. Edit changes
 * are forwarded to ActrInOutPage under the edit's tag. Button presses and releases go to the page
 * with the set-off box's state at that moment. The page writes back through setCommandText,
 * showFeedback, clearCommand and showVariableNames.
 */
#include "formactrinout.h"

#include "datapoints/localenumbers.h"
#include "datapoints/spinedit.h"
#include "naming/mmain.h"
#include "pages/actuator/commandedits.h"
#include "pages/pageregistration.h"
#include "pages/userbuttons.h"
#include "texts/textservice.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>

namespace mrv {

namespace {

constexpr int kTextAutoPoll = 1124;
constexpr int kTextEnableSetOff = 1123;
constexpr int kTextEnableSetOffTip = 1148;
constexpr int kTextAutoPollTip = 1227;
constexpr int kTextUpTip = 1128;
constexpr int kTextDownTip = 1126;
constexpr int kTextStopTip = 1127;
constexpr int kTextMaxAngleTip = 1129;
constexpr int kTextMinAngleTip = 1125;
// Design width of each command box in twips, and the longest text it takes.
constexpr qint16 kEditWidthTwips = 1320;
constexpr qint16 kMaxTextLength = 20;

// The widest texts a command field shows: every function name, a setting
// or rotation at the end of its range, a raw number the device may hold,
// and the invalid text.
QStringList widestTexts(qint16 tag)
{
    // The invalid text is a candidate for every field.
    QStringList texts{invalidText()};
    switch (tag) {
    case kSettingFunctionTag:
        // All six function names plus "254", a raw value beyond the range the device may hold.
        for (int function = 0; function <= 5; ++function)
            texts.append(SettingFunctionText(function));
        texts.append(QStringLiteral("254"));
        break;
    case kSettingValueTag:
        texts.append({SettingValueText(199), QStringLiteral("254")});
        break;
    default:
        // Any other tag is treated as the rotation: the longest rotation text and the widest
        // 16-bit number.
        texts.append({SettingRotationText(-17999), QStringLiteral("-32768")});
        break;
    }
    return texts;
}

} // namespace

formActrInOut::formActrInOut(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    m_page = &keepPage<ActrInOutPage>(QStringLiteral("formActrInOut"), [](PageHost &host) { return std::make_unique<ActrInOutPage>(host); });
    // The page reads and writes the edits through this window, and learns the mouse buttons
    // through GetMouseButtons.
    m_page->setCommandView(this);
    m_page->setMouseButtons(GetMouseButtons);

    // The variables' names head the rows; the command's fields carry their
    // captions above the boxes, so that the three fit beside the name in
    // either language.
    auto *grid = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        m_names[i] = new QLabel(this);
        m_names[i]->setObjectName(QStringLiteral("lblActrInOut%1").arg(i));
        // The first name sits at the bottom of its row, level with the boxes below their captions.
        grid->addWidget(m_names[i], i, 0, Qt::AlignLeft | (i == 0 ? Qt::AlignBottom : Qt::AlignVCenter));
    }
    m_edits[0] = setUpEdit("SpinEditFunction", 0, 5, kFunctionInvalid, kSettingFunctionTag);
    m_edits[1] = setUpEdit("SpinEditSetting", 0, 200, kSettingInvalid, kSettingValueTag);
    // Ranges: function 0 to 5, setting 0 to 200 %, rotation -17999 to 18000, each with its own
    // invalid position.
    m_edits[2] = setUpEdit("SpinEditRotation", -17999, 18000, kRotationInvalid, kSettingRotationTag);
    auto *command = new QHBoxLayout;
    command->addWidget(m_edits[0], 0, Qt::AlignBottom);
    command->addWidget(m_edits[1], 0, Qt::AlignBottom);
    command->addWidget(unitLabel(0, QStringLiteral("%")), 0, Qt::AlignBottom);
    command->addWidget(m_edits[2], 0, Qt::AlignBottom);
    command->addWidget(unitLabel(1, QStringLiteral("\u00B0")), 0, Qt::AlignBottom);
    command->addStretch(1);
    grid->addLayout(command, 0, 1);
    m_names[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // As tall as a box with its text centred, the bottom-aligned name lines up with the text in
    // the boxes.
    m_names[0]->setMinimumHeight(m_edits[0]->textBox()->height());

    m_feedback = new QLabel(this);
    m_feedback->setObjectName(QStringLiteral("lblCtrlInOut"));
    m_feedback->setFrameShape(QFrame::Panel);
    m_feedback->setFrameShadow(QFrame::Sunken);
    // The widest feedback: the longest function name with a setting and a
    // rotation that are not set.
    m_feedback->setMinimumWidth(labelWidthFor(m_feedback, {QStringLiteral("SET_STATE 127.5 -655.36")}));
    grid->addWidget(m_feedback, 1, 1, Qt::AlignLeft);

    auto *buttons = new QHBoxLayout;
    m_cmdUp = addButton("cmdUp", BlindButton::Up, QStringLiteral("\u25B2"), kTextUpTip);
    m_cmdStop = addButton("cmdStop", BlindButton::Stop, QStringLiteral("\u25A0"), kTextStopTip);
    m_cmdDown = addButton("cmdDown", BlindButton::Down, QStringLiteral("\u25BC"), kTextDownTip);
    m_btnMaxAngle = addButton("btnMaxAngle", BlindButton::MaxAngle, QStringLiteral("\u2197"), kTextMaxAngleTip);
    m_btnMinAngle = addButton("btnMinAngle", BlindButton::MinAngle, QStringLiteral("\u2198"), kTextMinAngleTip);
    for (QPushButton *button : {m_cmdUp, m_cmdStop, m_cmdDown, m_btnMaxAngle, m_btnMinAngle})
        buttons->addWidget(button);
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 1);
    // A row of its own: the caption is long in either language.
    m_chkEnableSetOff = new QCheckBox(this);
    m_chkEnableSetOff->setObjectName(QStringLiteral("chkEnableSetOff"));
    m_chkEnableSetOff->setProperty("Tag", kTextEnableSetOff);
    grid->addWidget(m_chkEnableSetOff, 3, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    contentLayout()->addLayout(grid);

    // Added after the grid, so it comes below the command rows.
    QCheckBox *autoPoll = addAutoPollBox(QStringLiteral("chkAllAutoPoll"), kTextAutoPoll);
    translate();
    // The tooltips are set after translate().
    m_chkEnableSetOff->setToolTip(GetText(kTextEnableSetOffTip));
    autoPoll->setToolTip(GetText(kTextAutoPollTip));
    // The feedback starts as the invalid text.
    m_feedback->setText(invalidText());
    // Only the five buttons depend on write permission.
    enableWriteControls(false);
}

SpinEdit *formActrInOut::setUpEdit(const char *name, qint32 minimum, qint32 maximum, qint32 invalid, qint16 tag)
{
    auto *spin = new SpinEdit(this);
    spin->setObjectName(QLatin1String(name));
    spin->SetSpinRange(minimum, maximum);
    spin->SetInvalid(invalid);
    spin->SetEditWidth(kEditWidthTwips);
    spin->SetMaxTextLen(kMaxTextLength);
    spin->SetLabel(SettingFieldCaption(tag));
    // The edit starts empty; placeCaptionAbove may widen the box beyond 1320 twips to fit the
    // widest text.
    spin->SetText(QString());
    placeCaptionAbove(spin, kEditWidthTwips, widestTexts(tag));
    spin->SetClientReference(m_page);
    // Stepping past either end of the range wraps around to the other.
    spin->SetWrap(true);
    spin->setTag(tag);
    // Both signals reach the page with this edit's tag, so one handler serves all three edits.
    connect(spin, &SpinEdit::SpinChanged, this, [this, tag] { m_page->onCommandChanged(tag); });
    connect(spin, &SpinEdit::TextChanged, this, [this, tag] { m_page->onCommandTextChanged(tag); });
    return spin;
}

// A unit beside a field's box, level with the box's text.
QLabel *formActrInOut::unitLabel(int index, const QString &unit)
{
    auto *label = new QLabel(unit, this);
    label->setObjectName(QStringLiteral("lblUnit%1").arg(index));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label is as tall as a box, so its centred unit sits level with the box's text once
    // bottom-aligned in the row.
    label->setFixedHeight(m_edits[0]->textBox()->height());
    return label;
}

QPushButton *formActrInOut::addButton(const char *name, BlindButton button, const QString &symbol, int toolTip)
{
    auto *push = new QPushButton(symbol, this);
    push->setObjectName(QLatin1String(name));
    push->setToolTip(GetText(toolTip));
    // With autoDefault off, Enter in an edit does not press a blind button.
    push->setAutoDefault(false);
    // Press and release are reported apart, each with the set-off box read at that moment.
    new UserPress(push, [this, button] { m_page->pressButton(button, m_chkEnableSetOff->isChecked()); });
    new UserRelease(push, [this, button] { m_page->releaseButton(button, m_chkEnableSetOff->isChecked()); });
    return push;
}

void formActrInOut::ShowActrInOut(const lns::LonMarkObject &object, bool bWrite, bool bRead)
{
    m_page->Show(object, bWrite, bRead);
}

void formActrInOut::enableWriteControls(bool enabled)
{
    // The edits and the set-off box are not affected.
    for (QPushButton *button : {m_cmdUp, m_cmdDown, m_cmdStop, m_btnMaxAngle, m_btnMinAngle})
        button->setEnabled(enabled);
}

void formActrInOut::setCommandText(qint16 tag, const QString &text)
{
    // The text goes to the edit chosen by the tag.
    edit(tag)->SetText(text);
}

qint32 formActrInOut::commandValue(qint16 tag) const
{
    return edit(tag)->GetSpinValue();
}

void formActrInOut::processEvents()
{
    // Runs the application's pending events when the page asks for it.
    QCoreApplication::processEvents();
}

void formActrInOut::clearCommand()
{
    for (SpinEdit *spin : m_edits)
        spin->SetText(QString());
    // After clearing, the feedback shows a single space, not the invalid text it starts with.
    m_feedback->setText(QStringLiteral(" "));
}

void formActrInOut::showFeedback(const QString &text)
{
    m_feedback->setText(text);
}

void formActrInOut::showVariableNames(const QString &command, const QString &feedback)
{
    m_names[0]->setText(command);
    m_names[1]->setText(feedback);
}

void registerActrInOutPage()
{
    // The InOut page's handler calls ShowActrInOut with the call's object and flags.
    registerPage<formActrInOut>(QStringLiteral("formActrInOut"), [](formActrInOut &page, const PageCall &call) {
        page.ShowActrInOut(call.object, call.bWrite, call.bRead);
    });
}

} // namespace mrv
