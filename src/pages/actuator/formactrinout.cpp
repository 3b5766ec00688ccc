#include "formactrinout.h"

#include "datapoints/localenumbers.h"
#include "datapoints/spinedit.h"
#include "naming/mmain.h"
#include "pages/pageregistration.h"
#include "pages/userrelease.h"
#include "texts/textservice.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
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
constexpr qint16 kEditWidthTwips = 1320;
constexpr qint16 kLabelWidthTwips = 1445;
constexpr qint16 kMaxTextLength = 20;

} // namespace

formActrInOut::formActrInOut(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    setObjectName(QStringLiteral("formActrInOut"));
    auto page = std::make_unique<ActrInOutPage>(host());
    m_page = page.get();
    m_page->setCommandView(this);
    m_page->setMouseButtons(GetMouseButtons);
    setFrame(std::move(page));

    auto *grid = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        m_names[i] = new QLabel(this);
        m_names[i]->setObjectName(QStringLiteral("lblActrInOut%1").arg(i));
        grid->addWidget(m_names[i], i, 0);
    }
    m_edits[0] = setUpEdit("SpinEditFunction", 0, 5, kFunctionInvalid, QStringLiteral("(function)"),
                           kSettingFunctionTag);
    m_edits[1] = setUpEdit("SpinEditSetting", 0, 200, kSettingInvalid, QStringLiteral("(setting)"), kSettingValueTag);
    m_edits[2] = setUpEdit("SpinEditRotation", -17999, 18000, kRotationInvalid, QStringLiteral("(rotation)"),
                           kSettingRotationTag);
    auto *command = new QHBoxLayout;
    command->addWidget(m_edits[0]);
    command->addWidget(m_edits[1]);
    command->addWidget(new QLabel(QStringLiteral("%"), this));
    command->addWidget(m_edits[2]);
    command->addWidget(new QLabel(QStringLiteral("\u00B0"), this));
    command->addStretch(1);
    grid->addLayout(command, 0, 1);

    m_feedback = new QLabel(this);
    m_feedback->setObjectName(QStringLiteral("lblCtrlInOut"));
    m_feedback->setFrameShape(QFrame::Panel);
    m_feedback->setFrameShadow(QFrame::Sunken);
    m_feedback->setMinimumWidth(m_feedback->fontMetrics().horizontalAdvance(QStringLiteral("SET_STATE 100.0 -359.98 ")));
    grid->addWidget(m_feedback, 1, 1, Qt::AlignLeft);

    auto *buttons = new QHBoxLayout;
    m_cmdUp = addButton("cmdUp", BlindButton::Up, QStringLiteral("\u25B2"), kTextUpTip);
    m_cmdStop = addButton("cmdStop", BlindButton::Stop, QStringLiteral("\u25A0"), kTextStopTip);
    m_cmdDown = addButton("cmdDown", BlindButton::Down, QStringLiteral("\u25BC"), kTextDownTip);
    m_btnMaxAngle = addButton("btnMaxAngle", BlindButton::MaxAngle, QStringLiteral("\u2197"), kTextMaxAngleTip);
    m_btnMinAngle = addButton("btnMinAngle", BlindButton::MinAngle, QStringLiteral("\u2198"), kTextMinAngleTip);
    for (QPushButton *button : {m_cmdUp, m_cmdStop, m_cmdDown, m_btnMaxAngle, m_btnMinAngle})
        buttons->addWidget(button);
    m_chkEnableSetOff = new QCheckBox(this);
    m_chkEnableSetOff->setObjectName(QStringLiteral("chkEnableSetOff"));
    m_chkEnableSetOff->setProperty("Tag", kTextEnableSetOff);
    buttons->addSpacing(12);
    buttons->addWidget(m_chkEnableSetOff);
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 1);
    grid->setColumnStretch(1, 1);
    contentLayout()->addLayout(grid);

    QCheckBox *autoPoll = addAutoPollBox(QStringLiteral("chkAllAutoPoll"), kTextAutoPoll);
    translate();
    m_chkEnableSetOff->setToolTip(GetText(kTextEnableSetOffTip));
    autoPoll->setToolTip(GetText(kTextAutoPollTip));
    m_feedback->setText(invalidText());
    enableWriteControls(false);
}

SpinEdit *formActrInOut::setUpEdit(const char *name, qint32 minimum, qint32 maximum, qint32 invalid,
                                   const QString &label, qint16 tag)
{
    auto *spin = new SpinEdit(this);
    spin->setObjectName(QLatin1String(name));
    spin->SetSpinRange(minimum, maximum);
    spin->SetInvalid(invalid);
    spin->SetEditWidth(kEditWidthTwips);
    spin->SetMaxTextLen(kMaxTextLength);
    spin->SetLabel(label);
    spin->SetText(QString());
    spin->AlignLabel(0, kLabelWidthTwips);
    spin->SetClientReference(m_page);
    spin->SetWrap(true);
    spin->setTag(tag);
    connect(spin, &SpinEdit::SpinChanged, this, [this, tag] { m_page->onCommandChanged(tag); });
    return spin;
}

QPushButton *formActrInOut::addButton(const char *name, BlindButton button, const QString &symbol, int toolTip)
{
    auto *push = new QPushButton(symbol, this);
    push->setObjectName(QLatin1String(name));
    push->setToolTip(GetText(toolTip));
    push->setAutoDefault(false);
    connect(push, &QPushButton::pressed, this,
            [this, button] { m_page->pressButton(button, m_chkEnableSetOff->isChecked()); });
    new UserRelease(push, [this, button] { m_page->releaseButton(button, m_chkEnableSetOff->isChecked()); });
    return push;
}

void formActrInOut::ShowActrInOut(const lns::LonMarkObject &object, bool bWrite, bool bRead)
{
    m_page->Show(object, bWrite, bRead);
}

void formActrInOut::enableWriteControls(bool enabled)
{
    for (QPushButton *button : {m_cmdUp, m_cmdDown, m_cmdStop, m_btnMaxAngle, m_btnMinAngle})
        button->setEnabled(enabled);
}

void formActrInOut::setCommandText(qint16 tag, const QString &text)
{
    edit(tag)->SetText(text);
}

qint32 formActrInOut::commandValue(qint16 tag) const
{
    return edit(tag)->GetSpinValue();
}

void formActrInOut::processEvents()
{
    QCoreApplication::processEvents();
}

void formActrInOut::clearCommand()
{
    for (SpinEdit *spin : m_edits)
        spin->SetText(QString());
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
    registerPage<formActrInOut>(QStringLiteral("formActrInOut"), [](formActrInOut &page, const PageCall &call) {
        page.ShowActrInOut(call.object, call.bWrite, call.bRead);
    });
}

} // namespace mrv
