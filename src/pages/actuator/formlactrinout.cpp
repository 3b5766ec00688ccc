/*
 * Builds the light actuator's operation window: a level edit and a state edit side by side next to
 * the command variable's name, a coloured feedback label next to the feedback variable's name, and
 * an auto-poll box. As LampCommandView it lets LActrInOutPage write command texts, feedback and
 * names and read the spin values back. Each edit reports spin changes and text changes to the page
 * separately, keyed by its tag. The file's tail registers both light actuator windows with the
 * dispatcher.
 */
#include "formlactrinout.h"

#include "datapoints/localenumbers.h"
#include "datapoints/spinedit.h"
#include "pages/actuator/commandedits.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mrv {

namespace {

constexpr int kTextAutoPoll = 1124;
constexpr int kEditWidthTwips = 1100;
constexpr qint16 kMaxTextLength = 11;
// The feedback background is grey normally and light red when a SwitchFeedback has alarm set.
const QColor kNormalOutput(192, 192, 192);
const QColor kAlarmOutput(255, 128, 128);

// The widest texts an edit of the command shows: the level or state names,
// a raw number the device may hold, and the invalid text.
QStringList widestTexts(int tag)
{
    // Every list holds the invalid text and "254", so the caption placed above an edit leaves room
    // for the not-set text and a raw value as well as the names.
    if (tag == LActrInOutPage::kLevelTag)
        return {invalidText(), SwitchLevelTextOfByte(199), QStringLiteral("254")};
    return {invalidText(), SwitchStateTextOfByte(0), SwitchStateTextOfByte(1), QStringLiteral("254")};
}

} // namespace

formLActrInOut::formLActrInOut(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    m_page = &keepPage<LActrInOutPage>(QStringLiteral("formLActrInOut"), [](PageHost &host) { return std::make_unique<LActrInOutPage>(host); });
    // The view is attached before the edits exist; their handlers use m_page only when a signal
    // arrives.
    m_page->setCommandView(this);

    // The variables' names head the rows; the command's edits carry their
    // captions above the boxes.
    auto *grid = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        m_names[i] = new QLabel(this);
        m_names[i]->setObjectName(QStringLiteral("lblActrInOut%1").arg(i));
        // The command name sits at the bottom of its cell so it lines up with the edit boxes,
        // whose captions sit above them.
        grid->addWidget(m_names[i], i, 0, Qt::AlignLeft | (i == 0 ? Qt::AlignBottom : Qt::AlignVCenter));
    }
    m_percent = setUpEdit("SpinEditSettingPercent", 200, SwitchLevelCaption(), LActrInOutPage::kLevelTag);
    m_onOff = setUpEdit("SpinEditSettingOnOff", 1, SwitchStateCaption(), LActrInOutPage::kStateTag);
    auto *command = new QHBoxLayout;
    command->addWidget(m_percent, 0, Qt::AlignBottom);
    command->addWidget(m_onOff, 0, Qt::AlignBottom);
    command->addStretch(1);
    grid->addLayout(command, 0, 1);
    m_names[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The minimum height equals the edit box's height, so the vertically centred name lines up
    // with the box rather than with the caption.
    m_names[0]->setMinimumHeight(m_percent->textBox()->height());

    m_output = new QLabel(this);
    m_output->setObjectName(QStringLiteral("lblActorOutput"));
    m_output->setAutoFillBackground(true);
    m_output->setFrameShape(QFrame::Panel);
    m_output->setFrameShadow(QFrame::Sunken);
    // The widest feedback: level and state both not set, or raw numbers.
    const QString invalid = invalidText();
    // The width covers four candidate texts, so the label keeps its size as the feedback changes
    // between set, unset and raw values.
    m_output->setMinimumWidth(labelWidthFor(m_output, {invalid + QLatin1Char(' ') + invalid,
                                                       QStringLiteral("254 254"), SwitchFeedbackOf(QStringLiteral("C801")).text,
                                                       SwitchFeedbackOf(QStringLiteral("0000")).text}));
    // Starts with a blank, non-alarm feedback, so the panel opens in the normal grey.
    showFeedback({QStringLiteral(" "), false});
    grid->addWidget(m_output, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    contentLayout()->addLayout(grid);

    addAutoPollBox(QStringLiteral("chkAllAutoPoll"), kTextAutoPoll);
    translate();
    enableWriteControls(false);
}

SpinEdit *formLActrInOut::setUpEdit(const char *name, qint32 maximum, const QString &label, int tag)
{
    auto *edit = new SpinEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->SetSpinRange(0, maximum);
    // -1 lies outside 0..maximum (0..200 for the level, 0..1 for the state), so it can mark a
    // not-set value.
    edit->SetInvalid(-1);
    edit->SetEditWidth(kEditWidthTwips);
    edit->SetMaxTextLen(kMaxTextLength);
    edit->SetLabel(label);
    edit->SetText(QStringLiteral("0"));
    // The caption goes above the box, sized by the widest texts this tag's edit may show.
    placeCaptionAbove(edit, kEditWidthTwips, widestTexts(tag));
    edit->SetClientReference(m_page);
    edit->setTag(tag);
    // Spin changes and typed text go to different page handlers, both keyed by the same tag.
    connect(edit, &SpinEdit::SpinChanged, this, [this, tag] { m_page->onCommandChanged(tag); });
    connect(edit, &SpinEdit::TextChanged, this, [this, tag] { m_page->onCommandTextChanged(tag); });
    return edit;
}

void formLActrInOut::ShowActrInOut(const lns::LonMarkObject &object, bool bWrite, bool bRead)
{
    m_page->ShowForm(object, bWrite, bRead);
}

void formLActrInOut::enableWriteControls(bool enabled)
{
    m_percent->Enable(enabled);
    m_onOff->Enable(enabled);
}

void formLActrInOut::setCommandText(int tag, const QString &text)
{
    // edit(tag) maps kLevelTag to m_percent and any other tag to m_onOff.
    edit(tag)->SetText(text);
}

qint32 formLActrInOut::commandValue(int tag) const
{
    return edit(tag)->GetSpinValue();
}

void formLActrInOut::clearCommand()
{
    m_percent->SetText(QString());
    m_onOff->SetText(QString());
    // The palette is left as it was, so an alarm colour stays until the next showFeedback.
    m_output->setText(QStringLiteral(" "));
}

void formLActrInOut::showFeedback(const SwitchFeedback &feedback)
{
    m_output->setText(feedback.text);
    QPalette palette = m_output->palette();
    // The palette is copied, changed and set back; only the Window colour changes, and the frame
    // and text colours stay.
    palette.setColor(QPalette::Window, feedback.alarm ? kAlarmOutput : kNormalOutput);
    m_output->setPalette(palette);
}

void formLActrInOut::showVariableNames(const QString &command, const QString &feedback)
{
    m_names[0]->setText(command);
    m_names[1]->setText(feedback);
}

} // namespace mrv

#include "pages/actuator/formlactrsteuerung.h"
#include "pages/pageregistration.h"

namespace mrv {

void registerLightActuatorPages()
{
    // Each window is registered under the same name its constructor passes to keepPage.
    registerPage<formLActrInOut>(QStringLiteral("formLActrInOut"), [](formLActrInOut &page, const PageCall &call) {
        page.ShowActrInOut(call.object, call.bWrite, call.bRead);
    });
    registerPage<formLActrSteuerung>(QStringLiteral("formLActrSteuerung"),
                                     [](formLActrSteuerung &page, const PageCall &call) {
                                         page.ShowForm(call.object, call.bWrite, call.bRead);
                                     });
}

} // namespace mrv
