#pragma once

#include "host/plugincontext.h"
#include "host/pluginwindow.h"
#include "mainwindow/features.h"

#include <QString>

namespace mrv {

// The object through which the LonWorks host drives the plug-in: identity,
// connection to a network, the host's commands and aliases, and the main
// window's visibility, state and geometry. Every object of a run shares one
// PlugInContext; the first one loads the main window, the last one to go
// ends the run while the window is hidden. Failures reach the host as
// AutomationError.
class LNSPlugInAPI
{
public:
    explicit LNSPlugInAPI(PlugInContext &context = plugInContext());
    ~LNSPlugInAPI();
    LNSPlugInAPI(const LNSPlugInAPI &) = delete;
    LNSPlugInAPI &operator=(const LNSPlugInAPI &) = delete;

    FeaturesPtr Features();
    void setFeatures(const FeaturesPtr &features);

    qint32 batch() const;
    // 0 processes the call list at once, also when it was 0 before.
    void setBatch(qint32 value);

    void SendAliasNames(const QString &objectName, const QString &aliasName);
    // Never fails: a failing run ends here and the command stays listed.
    void SendCommand(qint32 commandId, qint16 objectClassId, const QString &objectName);

    bool Visible() const;
    void setVisible(bool visible);

    QString networkName() const;
    // Opens the Object Server, the network of that name and its first system.
    void setNetworkName(const QString &name);
    QString NetworkInterfaceName() const;
    void setNetworkInterfaceName(const QString &name);
    bool Remote() const;
    void setRemote(bool remote);

    qint32 Height() const;
    void setHeight(qint32 pixels);
    qint32 Width() const;
    void setWidth(qint32 pixels);
    qint32 Left() const;
    void setLeft(qint32 pixels);
    qint32 Top() const;
    void setTop(qint32 pixels);
    bool Minimized() const;
    void setMinimized(bool minimized);

    QString ManufacturerID() const;
    void setManufacturerID(const QString &);
    QString ManufacturerName() const;
    void setManufacturerName(const QString &);
    QString LcaVersion() const;
    void setLcaVersion(const QString &);
    QString Version() const;
    void setVersion(const QString &);
    QString Name() const;
    void setName(const QString &);

private:
    PlugInWindow &window() const;
    void openNetwork(const QString &name);
    void switchRemote(bool remote);
    void setEdge(PlugInWindow::Edge edge, qint32 pixels);
    [[noreturn]] static void refuseWrite();

    PlugInContext &m_context;
    QString m_networkInterfaceName;
};

} // namespace mrv
