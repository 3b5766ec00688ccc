/*
 * Builds a modal warning dialog with a message label, a checkbox and a close button, placed
 * between two separator lines, then passes its controls to TranslateControls. The checkbox starts
 * from the MsgIfCommFailure option, which defaults to "1". While it is toggled, its state is
 * copied onto the menOptionsShowErrorMsg action of any top-level window. The state is saved to the
 * setting only when the close button is pressed.
 */
#include "formmsg.h"

#include "platform/seams.h"
#include "platform/settings.h"
#include "texts/plugininfo.h"
#include "texts/translatecontrols.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace mrv {

namespace {

const QString kSetting = QStringLiteral("MsgIfCommFailure");

// The frame is given its parent at creation, so the dialog owns it.
QFrame *separator(QWidget *parent, const QString &name)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

formMsg::formMsg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("formMsg"));
    setWindowTitle(kPlugInName);
    setModal(true);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgIcon"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);

    m_lblMsg = new QLabel(this);
    m_lblMsg->setObjectName(QStringLiteral("lblMsg"));
    // Tag is a dynamic property, set before TranslateControls runs.
    m_lblMsg->setProperty("Tag", 1258);
    m_lblMsg->setWordWrap(true);
    m_lblMsg->setMinimumWidth(320);

    m_chkShowErrorMsg = new QCheckBox(this);
    m_chkShowErrorMsg->setObjectName(QStringLiteral("chkShowErrorMsg"));
    m_chkShowErrorMsg->setProperty("Tag", 1231);

    m_cmdClose = new QPushButton(this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    m_cmdClose->setProperty("Tag", 1232);
    m_cmdClose->setDefault(true);

    auto *message = new QHBoxLayout;
    message->addWidget(icon);
    message->addWidget(m_lblMsg, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_chkShowErrorMsg);
    buttons->addStretch(1);
    buttons->addWidget(m_cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(separator(this, QStringLiteral("Line1")));
    layout->addLayout(message);
    layout->addWidget(separator(this, QStringLiteral("Line2")));
    layout->addLayout(buttons);

    TranslateControls(this);
    // A missing setting counts as ticked, non-numeric text as unticked, and any nonzero integer as
    // ticked.
    const bool wanted =
        platform::settingValue(platform::kOptionsSection, kSetting, QStringLiteral("1")).trimmed().toInt() != 0;
    m_chkShowErrorMsg->setChecked(wanted);

    // Connected after setChecked, so setting the starting state does not touch the menu.
    connect(m_chkShowErrorMsg, &QCheckBox::toggled, this, &formMsg::chkShowErrorMsg_Click);
    connect(m_cmdClose, &QPushButton::clicked, this, &formMsg::cmdClose_Click);
}

void formMsg::chkShowErrorMsg_Click()
{
    // The menu entry shows the choice at once; only OK saves it.
    const bool ticked = m_chkShowErrorMsg->isChecked();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *entry = window->findChild<QAction *>(QStringLiteral("menOptionsShowErrorMsg")))
            entry->setChecked(ticked);
    }
}

void formMsg::cmdClose_Click()
{
    platform::setSettingValue(platform::kOptionsSection, kSetting,
                              m_chkShowErrorMsg->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Pending events run before the dialog is accepted.
    platform::eventPump().DoEvents();
    accept();
}

} // namespace mrv
