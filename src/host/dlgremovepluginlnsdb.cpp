/*
 * Builds the dialog that lists the Object Server's networks and removes the plug-in from the ones
 * the user selects. exec runs Form_Load before showing anything: it translates the controls, takes
 * the main window's Object Server, records it in the shared connection state, opens it and fills
 * the list. On an lns::Error a message box appears and exec returns Rejected without showing the
 * dialog. Both done and a failed load call Form_Unload, which closes the server at most once.
 * btnRemove_Click holds the busy lock across the removals and handles the selected rows in list
 * order.
 */
#include "dlgremovepluginlnsdb.h"

#include "datapoints/cmouser.h"
#include "host/networkremoval.h"
#include "host/pluginwindow.h"
#include "naming/connectionstate.h"
#include "platform/seams.h"
#include "texts/plugininfo.h"
#include "texts/textservice.h"
#include "texts/translatecontrols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mrv {

namespace {

const QString kFailureTitle = QStringLiteral("MRV - Controller");
const QString kObjectServerSource = QStringLiteral("LNS Object Server");

// The busy lock for one removal: the hourglass, and every window's input
// held off until the removal is done.
class BusyWhileRemoving
{
public:
    // Busy is set on the dialog as soon as the lock is made, before any button is disabled or any
    // network is touched.
    explicit BusyWhileRemoving(QWidget &dialog) { m_mouser.SetBusy(&dialog); }

private:
    CMouser m_mouser;
};

} // namespace

dlgRemovePluginLnsDb::dlgRemovePluginLnsDb(PlugInWindow &mainWindow, QWidget *parent)
    : QDialog(parent)
    , m_mainWindow(mainWindow)
    , Label1(new QLabel(this))
    , listNetworks(new QListWidget(this))
    , btnRemove(new QPushButton(this))
    , btnOk(new QPushButton(this))
{
    setObjectName(QStringLiteral("dlgRemovePluginLnsDb"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("Tag", 1262);
    Label1->setWordWrap(true);
    listNetworks->setObjectName(QStringLiteral("listNetworks"));
    // ExtendedSelection lets the user pick several networks for one press of Remove.
    listNetworks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    btnRemove->setProperty("Tag", 1261);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setProperty("Tag", 834);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRemove);
    buttons->addWidget(btnOk);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(listNetworks);
    layout->addLayout(buttons);

    connect(btnRemove, &QPushButton::clicked, this, &dlgRemovePluginLnsDb::btnRemove_Click);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::close);
}

int dlgRemovePluginLnsDb::exec()
{
    // A failed load still runs Form_Unload, which returns at once while m_server is unset, so a
    // failure before LcaOS returned closes nothing.
    if (!Form_Load()) {
        Form_Unload();
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void dlgRemovePluginLnsDb::done(int result)
{
    // The base class ends the dialog first; Form_Unload then closes the server, and m_unloaded
    // keeps a second done from closing it again.
    QDialog::done(result);
    Form_Unload();
}

bool dlgRemovePluginLnsDb::Form_Load()
{
    TranslateControls(this);
    setWindowTitle(GetText(1263, {QStringLiteral("%1"), kProductName}));
    try {
        m_server = &m_mainWindow.LcaOS();
        // The shared connection state is pointed at this same server before it is opened.
        connectionState().gObjectServer = m_server;
        m_server->Open();
        listNetworks->addItems(GetNetworkNames());
        return true;
    } catch (const lns::Error &error) {
        // Example: error number 5 with message "X" shows "LNS Object Server: X (5)".
        const QString text = kObjectServerSource + QStringLiteral(": ") + error.message() + QStringLiteral(" (")
            + QString::number(error.number()) + QLatin1Char(')');
        platform::msgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, kFailureTitle);
        return false;
    }
}

void dlgRemovePluginLnsDb::Form_Unload()
{
    if (m_unloaded || !m_server)
        return;
    m_unloaded = true;
    try {
        // A failing Close is swallowed because the dialog is going away and has nobody to report
        // to.
        m_server->Close();
    } catch (const lns::Error &) {
    }
}

QStringList dlgRemovePluginLnsDb::GetNetworkNames() const
{
    QStringList names;
    const lns::Networks networks = m_server->Networks();
    const int count = networks.Count();
    // The server's network collection is indexed from 1 to Count, not from 0.
    for (int position = 1; position <= count; ++position)
        names.append(networks.Item(position).Name());
    return names;
}

void dlgRemovePluginLnsDb::btnRemove_Click()
{
    const BusyWhileRemoving busy(*this);
    // Both buttons stay off while removing, so neither a second removal nor closing can start in
    // the middle of a run.
    btnRemove->setEnabled(false);
    btnOk->setEnabled(false);
    // Rows are only deselected, never taken out, so the indexes and count stay valid through the
    // loop.
    for (int row = 0; row < listNetworks->count(); ++row) {
        QListWidgetItem *entry = listNetworks->item(row);
        if (!entry->isSelected())
            continue;
        // Deselecting before the removal leaves only the networks still to be done selected if a
        // removal throws and ends the loop.
        entry->setSelected(false);
        RemovePlugInFromNetwork(*m_server, entry->text());
    }
    btnRemove->setEnabled(true);
    btnOk->setEnabled(true);
}

} // namespace mrv
