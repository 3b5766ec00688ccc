#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace lns {
class ObjectServer;
}

namespace mrv {

class PlugInWindow;

// Lists the networks of the Object Server and removes the plug-in's
// component applications from those the user selects. It opens the main
// window's Object Server when it is shown and closes it when it goes.
class dlgRemovePluginLnsDb : public QDialog
{
    Q_OBJECT

public:
    explicit dlgRemovePluginLnsDb(PlugInWindow &mainWindow, QWidget *parent = nullptr);

    // Loads and shows the dialog modal. When the loading fails the failure
    // is shown in a message box and the dialog closes at once.
    int exec() override;
    void done(int result) override;

private:
    bool Form_Load();
    void Form_Unload();
    void btnRemove_Click();
    QStringList GetNetworkNames() const;

    PlugInWindow &m_mainWindow;
    lns::ObjectServer *m_server = nullptr;
    bool m_unloaded = false;

    QLabel *Label1;
    QListWidget *listNetworks;
    QPushButton *btnRemove;
    QPushButton *btnOk;
};

} // namespace mrv
