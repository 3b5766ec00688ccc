/*
 * Builds the register and deregister window around three buttons. Form_Load runs from the
 * constructor: it sets gRegistering, reads the language and translates the title and controls.
 * Register calls RegisterPlugIn; Deregister calls DeregisterPlugIn and then shows the removal
 * dialog modally before turning the buttons back on. The first done ends the plug-in through the
 * main window, and m_unloaded makes any later call only close the dialog.
 */
#include "fregisterplugin.h"

#include "host/dlgremovepluginlnsdb.h"
#include "host/pluginwindow.h"
#include "host/registration.h"
#include "mainwindow/globals.h"
#include "texts/producttitle.h"
#include "texts/textservice.h"
#include "texts/translatecontrols.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace mrv {

fRegisterPlugIn::fRegisterPlugIn(PlugInWindow &mainWindow, QWidget *parent)
    : QDialog(parent)
    , m_mainWindow(mainWindow)
    , bRegister(new QPushButton(this))
    , bDeregister(new QPushButton(this))
    , bExit(new QPushButton(this))
{
    setObjectName(QStringLiteral("fRegisterPlugIn"));
    bRegister->setObjectName(QStringLiteral("bRegister"));
    bRegister->setProperty("Tag", 851);
    bDeregister->setObjectName(QStringLiteral("bDeregister"));
    bDeregister->setProperty("Tag", 852);
    bExit->setObjectName(QStringLiteral("bExit"));
    bExit->setProperty("Tag", 853);
    // Without auto-default, pressing Enter does not trigger any of the three buttons on its own.
    bRegister->setAutoDefault(false);
    bDeregister->setAutoDefault(false);
    bExit->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bRegister);
    layout->addWidget(bDeregister);
    layout->addWidget(bExit);

    connect(bRegister, &QPushButton::clicked, this, &fRegisterPlugIn::bRegister_Click);
    connect(bDeregister, &QPushButton::clicked, this, &fRegisterPlugIn::bDeregister_Click);
    connect(bExit, &QPushButton::clicked, this, &QDialog::close);
    Form_Load();
}

void fRegisterPlugIn::Form_Load()
{
    // The main window, closing while this window is up, has no pages to ask.
    globals().gRegistering = true;
    // The language is read before the title and the translation so both come out in it.
    ReadLanguageSetting();
    setWindowTitle(ProductTitle());
    TranslateControls(this);
}

void fRegisterPlugIn::bRegister_Click()
{
    RegisterPlugIn(true);
}

void fRegisterPlugIn::bDeregister_Click()
{
    DeregisterPlugIn(true);
    dlgRemovePluginLnsDb removal(m_mainWindow, this);
    removal.exec();
    // All three buttons are turned on again once the removal dialog returns, whatever state
    // deregistration or the dialog left them in.
    bRegister->setEnabled(true);
    bDeregister->setEnabled(true);
    bExit->setEnabled(true);
}

void fRegisterPlugIn::done(int result)
{
    QDialog::done(result);
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_mainWindow.EndPlugIn();
}

} // namespace mrv
