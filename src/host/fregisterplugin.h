#pragma once

#include <QDialog>

class QPushButton;

namespace mrv {

class PlugInWindow;

// The window a user sees when starting the program without "/regplugin" or
// "/deregplugin": it registers the plug-in, deregisters it and removes it
// from the networks the user picks, and ends the program when it closes.
class fRegisterPlugIn : public QDialog
{
    Q_OBJECT

public:
    explicit fRegisterPlugIn(PlugInWindow &mainWindow, QWidget *parent = nullptr);

    // Closing ends the program through the main window.
    void done(int result) override;

private:
    void Form_Load();
    void bRegister_Click();
    void bDeregister_Click();

    PlugInWindow &m_mainWindow;
    bool m_unloaded = false;

    QPushButton *bRegister;
    QPushButton *bDeregister;
    QPushButton *bExit;
};

} // namespace mrv
