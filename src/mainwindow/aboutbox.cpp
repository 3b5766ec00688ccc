/*
 * Builds the About dialog as a vertical stack of named labels (icon, bold product title, version
 * line, description, publisher) above a single OK button that accepts the dialog. Every control is
 * created and named before TranslateControls runs, and the window title is set only after that
 * call.
 */
#include "aboutbox.h"

#include "mainwindow/treepictures.h"
#include "texts/plugininfo.h"
#include "texts/textservice.h"
#include "texts/translatecontrols.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mrv {

namespace {

constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 1;
constexpr int kVersionRevision = 0;

// Creates a label owned by parent and gives it an object name, so each control of the box can be
// found by name.
QLabel *label(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    auto *layout = new QVBoxLayout(this);
    auto *icon = label(this, QStringLiteral("picIcon"), QString());
    // Picture 2 of the tree pictures, drawn at 32 by 32 pixels.
    icon->setPixmap(treePicture(2).pixmap(32, 32));
    layout->addWidget(icon);
    auto *title = label(this, QStringLiteral("lblTitle"), kProductName);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    // Text 968 followed by the numbers: with the constants above, the line reads text 968 and then
    // " 1.1.0".
    layout->addWidget(label(this, QStringLiteral("lblVersion"),
                            GetText(968) + QStringLiteral(" %1.%2.%3")
                                               .arg(kVersionMajor)
                                               .arg(kVersionMinor)
                                               .arg(kVersionRevision)));
    layout->addWidget(label(this, QStringLiteral("lblDescription"),
                            QStringLiteral("LNS Plugin VANTO418 for MEROVA 9FF3A1050A060400")));
    layout->addWidget(label(this, QStringLiteral("lblPublisher"), kManufacturerName));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOk"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // Runs once all the controls exist, so it reaches every one of them.
    TranslateControls(this);
    // Text 800, with the product name given for its "%1".
    setWindowTitle(GetText(800, {QStringLiteral("%1"), kProductName}));
}

} // namespace mrv
