/*
 * Shows the plug-in's current activity in one label at least 320 pixels wide; setStatus puts the
 * text and status reads it back. The window carries the plug-in's name as its caption and is
 * translated once when built.
 */
#include "fprogress.h"

#include "texts/plugininfo.h"
#include "texts/translatecontrols.h"

#include <QLabel>
#include <QVBoxLayout>

namespace mrv {

// Qt::Dialog makes this widget its own top-level window even when it has a parent.
fProgress::fProgress(QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , Status(new QLabel(this))
{
    setObjectName(QStringLiteral("fProgress"));
    Status->setObjectName(QStringLiteral("Status"));
    Status->setProperty("Tag", 861);
    Status->setMinimumWidth(320);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Status);
    setWindowTitle(kPlugInName);
    TranslateControls(this);
}

void fProgress::setStatus(const QString &text)
{
    Status->setText(text);
}

QString fProgress::status() const
{
    return Status->text();
}

} // namespace mrv
