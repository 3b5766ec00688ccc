/*
 * Implements the host-facing plug-in object over one shared PlugInContext. The first object made
 * builds the command table, loads the main window, points the connection state at its Object
 * Server and builds the feature catalogue when a builder is set; the instance count then decides
 * which object ends the run. Commands queue in gCommands and run through ProcessCommands at once
 * unless batch mode is on, in which case setting batch to 0 runs them. openNetwork and
 * switchRemote keep gServerOpen and gNetworkOpen in step with the server. Geometry and window
 * state pass to the PlugInWindow, and the identity properties refuse writes.
 */
#include "lnspluginapi.h"

#include "host/commandprocessing.h"
#include "naming/commandtable.h"
#include "texts/automationerror.h"
#include "texts/plugininfo.h"
#include "texts/textservice.h"

namespace mrv {

namespace {

// Mask of the connection-kind bits in the server's connection flags; openNetwork sets exactly one
// of the two kinds below inside it.
constexpr int kConnectionKindBits = 0x30;
constexpr int kInternetConnection = 0x10;
constexpr int kOtherConnection = 0x20;
constexpr int kPostOpenSetting = 200;

const QString kInternet = QStringLiteral("Internet");

// The main window's cursor while the network opens.
class WaitCursor
{
public:
    explicit WaitCursor(PlugInWindow &window)
        : m_window(window)
    {
        m_window.setWaitCursor(true);
    }
    // The destructor restores the cursor even when opening the network throws.
    ~WaitCursor() { m_window.setWaitCursor(false); }

private:
    PlugInWindow &m_window;
};

// Runs a call for the host, which sees every failure as an automation error
// of the plug-in: one that is none yet gets this number.
template <class Call>
void asHostError(qint32 number, Call &&call)
{
    try {
        call();
    } catch (const AutomationError &error) {
        // An error already raised by the plug-in passes through unchanged; any other automation
        // error is rebuilt from its number and description.
        if (error.source() == kPlugInName)
            throw;
        throw AutomationError(error.number(), error.description());
    } catch (const lns::Error &error) {
        // LNS and standard errors take the number passed in and keep their own message.
        throw AutomationError(number, error.message());
    } catch (const std::exception &error) {
        throw AutomationError(number, QString::fromLocal8Bit(error.what()));
    }
}

} // namespace

LNSPlugInAPI::LNSPlugInAPI(PlugInContext &context)
    : m_context(context)
{
    ReadLanguageSetting();
    // Only the first object of a run does this setup; later ones only raise the count.
    if (m_context.gInstanceCount == 0) {
        InitCommandTable();
        // Loading the main window gives the run its Object Server, which the
        // catalogue reads the controller types through.
        m_context.window = m_context.loadMainWindow();
        m_context.connection->gObjectServer = &m_context.window->LcaOS();
        if (m_context.buildFeatureCatalogue)
            m_context.buildFeatureCatalogue();
        // Both flags start false, so the first networkName put opens the server as well as the
        // network.
        m_context.connection->gServerOpen = false;
        m_context.connection->gNetworkOpen = false;
    }
    ++m_context.gInstanceCount;
}

LNSPlugInAPI::~LNSPlugInAPI()
{
    --m_context.gInstanceCount;
    // Only the last object to go, and only when a window was loaded, may end the run.
    if (m_context.gInstanceCount != 0 || !m_context.window)
        return;
    try {
        // A visible window is left open and keeps the run going; only a hidden one is ended.
        if (!m_context.window->isVisible())
            m_context.window->EndPlugIn();
    } catch (const std::exception &) {
        // the host is gone; there is nobody to tell
    }
}

PlugInWindow &LNSPlugInAPI::window() const
{
    return *m_context.window;
}

FeaturesPtr LNSPlugInAPI::Features()
{
    // The features object is created on first request, so Features never returns null.
    if (!m_context.shared->gFeatures)
        m_context.shared->gFeatures = std::make_shared<CFeatures>();
    return m_context.shared->gFeatures;
}

void LNSPlugInAPI::setFeatures(const FeaturesPtr &features)
{
    m_context.shared->gFeatures = features;
    // One object serves as both the features and the rights catalogue.
    m_context.shared->rightsCatalogue = features;
}

qint32 LNSPlugInAPI::batch() const
{
    return m_context.gBatchMode;
}

void LNSPlugInAPI::setBatch(qint32 value)
{
    m_context.gBatchMode = value;
    // Setting 0 runs the queued commands even when batch was already 0; failures reach the host
    // under kErrorObjectNotFound unless already the plug-in's.
    if (value == 0)
        asHostError(kErrorObjectNotFound, [this] { ProcessCommands(m_context, m_context.gCommands); });
}

void LNSPlugInAPI::SendAliasNames(const QString &objectName, const QString &aliasName)
{
    m_context.gAliasNames->append(AliasEntry{objectName, aliasName});
}

void LNSPlugInAPI::SendCommand(qint32 commandId, qint16 objectClassId, const QString &objectName)
{
    // The command is queued before the batch check, so in batch mode it waits for setBatch(0).
    m_context.gCommands.append(QueuedCommand{commandId, objectClassId, objectName});
    if (m_context.gBatchMode != 0)
        return;
    try {
        ProcessCommands(m_context, m_context.gCommands);
    } catch (const std::exception &) {
        // the host learns of a failed run only through batch
    }
}

bool LNSPlugInAPI::Visible() const
{
    return window().isVisible();
}

void LNSPlugInAPI::setVisible(bool visible)
{
    window().setVisible(visible);
}

QString LNSPlugInAPI::networkName() const
{
    return m_context.connection->gNetworkName;
}

void LNSPlugInAPI::setNetworkName(const QString &name)
{
    WaitCursor wait(window());
    ConnectionState &g = *m_context.connection;
    // Asking again for the network that is already open does nothing, while a closed network of
    // the same name is opened again.
    if (name == g.gNetworkName && g.gNetworkOpen)
        return;
    try {
        openNetwork(name);
    } catch (const std::exception &) {
        // Any failure leaves no network recorded, so the next request opens from scratch.
        g.gNetworkOpen = false;
        g.gNetworkName.clear();
        throw AutomationError(kErrorWindowOrNetwork, QStringLiteral("Cannot open the network ") + name);
    }
}

void LNSPlugInAPI::openNetwork(const QString &name)
{
    ConnectionState &g = *m_context.connection;
    lns::ObjectServer &server = *g.gObjectServer;
    const QString &interfaceName = m_networkInterfaceName;
    // Remote as it was on entry decides below whether connection flags are set; a non-empty
    // interface name asks for a remote server.
    const bool remoteOnEntry = server.Remote();
    const bool wantRemote = !interfaceName.isEmpty();
    // Remote is changed only on a closed server, and gServerOpen is cleared so the server is
    // reopened below.
    if (wantRemote != remoteOnEntry) {
        if (server.IsOpen()) {
            server.Close();
            g.gServerOpen = false;
        }
        server.setRemote(wantRemote);
    }
    // The connection flags are chosen only for a server that was remote
    // before this call, that is after the host set Remote.
    bool internet = false;
    // The server is reopened only when not known to be open; it may still report IsOpen, so it is
    // closed first.
    if (!g.gServerOpen) {
        if (server.IsOpen())
            server.Close();
        server.setOpenOption(false);
        if (remoteOnEntry) {
            internet = interfaceName == kInternet;
            // The kind bits are cleared and one is set: flags 0x31 with "Internet" become 0x11,
            // and with any other interface 0x21.
            const int flags = server.ConnectionFlags() & ~kConnectionKindBits;
            server.setConnectionFlags(flags | (internet ? kInternetConnection : kOtherConnection));
        }
        server.Open();
        g.gServerOpen = true;
    }
    // A named interface other than Internet is chosen from the server's list; an Internet
    // connection chooses none.
    if (!interfaceName.isEmpty() && !internet)
        server.setConnectionInterface(server.NetworkInterfaces().Item(interfaceName));

    g.gNetwork = server.Networks().Item(name);
    g.gNetwork.Open();
    // The name is stored as the server spells it, not as the host asked for it.
    g.gNetworkName = g.gNetwork.Name();
    // Systems are indexed from 1; only the first one is opened.
    g.gSystem = g.gNetwork.Systems().Item(1);
    g.gSystem.Open();
    if (internet) {
        // The system setting is changed inside a bulk change.
        g.gSystem.setBulkChange(true);
        g.gSystem.setInternetSetting(0);
        g.gSystem.setBulkChange(false);
    }
    // The network counts as open before PostOpenSetting and AfterNetworkOpen run.
    g.gNetworkOpen = true;
    g.gSystem.PostOpenSetting(kPostOpenSetting);
    AfterNetworkOpen(g.gNetworkName);
}

QString LNSPlugInAPI::NetworkInterfaceName() const
{
    return m_networkInterfaceName;
}

void LNSPlugInAPI::setNetworkInterfaceName(const QString &name)
{
    // The name is only stored; it takes effect on the next networkName put.
    m_networkInterfaceName = name;
}

bool LNSPlugInAPI::Remote() const
{
    return m_context.connection->gObjectServer->Remote();
}

void LNSPlugInAPI::setRemote(bool remote)
{
    asHostError(kErrorWindowOrNetwork, [this, remote] { switchRemote(remote); });
}

// Closing the Object Server closes its networks and systems as well; a
// network the host wants again is opened anew by networkName.
void LNSPlugInAPI::switchRemote(bool remote)
{
    ConnectionState &g = *m_context.connection;
    lns::ObjectServer &server = *g.gObjectServer;
    const bool wasOpen = server.IsOpen();
    // gServerOpen copies the server's real state here, so openNetwork later reopens the server
    // only when it was closed.
    g.gServerOpen = wasOpen;
    if (wasOpen) {
        server.Close();
        // The network flag and name are cleared because closing the server closed the network too.
        g.gNetworkOpen = false;
        g.gNetworkName.clear();
    }
    server.setRemote(remote);
    if (wasOpen)
        server.Open();
}

qint32 LNSPlugInAPI::Height() const
{
    return window().pixels(PlugInWindow::Edge::Height);
}

void LNSPlugInAPI::setHeight(qint32 pixels)
{
    setEdge(PlugInWindow::Edge::Height, pixels);
}

qint32 LNSPlugInAPI::Width() const
{
    return window().pixels(PlugInWindow::Edge::Width);
}

void LNSPlugInAPI::setWidth(qint32 pixels)
{
    setEdge(PlugInWindow::Edge::Width, pixels);
}

qint32 LNSPlugInAPI::Left() const
{
    return window().pixels(PlugInWindow::Edge::Left);
}

void LNSPlugInAPI::setLeft(qint32 pixels)
{
    setEdge(PlugInWindow::Edge::Left, pixels);
}

qint32 LNSPlugInAPI::Top() const
{
    return window().pixels(PlugInWindow::Edge::Top);
}

void LNSPlugInAPI::setTop(qint32 pixels)
{
    setEdge(PlugInWindow::Edge::Top, pixels);
}

void LNSPlugInAPI::setEdge(PlugInWindow::Edge edge, qint32 pixels)
{
    // Moving and sizing are refused in either state before the window is touched.
    if (window().isMinimized() || window().isMaximized())
        throw AutomationError(kErrorWindowOrNetwork,
                              QStringLiteral("Plug-in can't be moved or sized while minimized or maximized"));
    window().setPixels(edge, pixels);
}

bool LNSPlugInAPI::Minimized() const
{
    return window().isMinimized();
}

void LNSPlugInAPI::setMinimized(bool minimized)
{
    // A failure to change the state is swallowed, and the visibility check below runs either way.
    try {
        window().setMinimized(minimized);
    } catch (const std::exception &) {
        // the state stays as it was
    }
    // A hidden window reports this error after the change has already been tried.
    if (!window().isVisible())
        throw AutomationError(kErrorWindowOrNetwork,
                              QStringLiteral("Can not modify the minimzed property when invisble. The property "
                                             "will be applied the next time the plug-in is made visible"));
}

void LNSPlugInAPI::refuseWrite()
{
    // Every identity setter ends here, so those properties stay read-only to the host.
    throw AutomationError(kErrorReadOnlyProperty, QStringLiteral("Attempt to write to read-only property"));
}

QString LNSPlugInAPI::ManufacturerID() const
{
    return kManufacturerId;
}

void LNSPlugInAPI::setManufacturerID(const QString &)
{
    refuseWrite();
}

QString LNSPlugInAPI::ManufacturerName() const
{
    return kManufacturerName;
}

void LNSPlugInAPI::setManufacturerName(const QString &)
{
    refuseWrite();
}

QString LNSPlugInAPI::LcaVersion() const
{
    return kLcaVersion;
}

void LNSPlugInAPI::setLcaVersion(const QString &)
{
    refuseWrite();
}

QString LNSPlugInAPI::Version() const
{
    return kPlugInVersion;
}

void LNSPlugInAPI::setVersion(const QString &)
{
    refuseWrite();
}

QString LNSPlugInAPI::Name() const
{
    return kPlugInName;
}

void LNSPlugInAPI::setName(const QString &)
{
    refuseWrite();
}

} // namespace mrv
