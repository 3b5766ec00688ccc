#pragma once

#include "host/pluginwindow.h"

#include <QPointer>

namespace mrv {

class fMain;

// The main window as the host interface meets it. Geometry is the outer
// frame in device pixels, rounded to the nearest pixel, halves to even. A
// window that has gone away is hidden and ignores every put.
class MainWindowAdapter final : public PlugInWindow
{
public:
    explicit MainWindowAdapter(fMain &window);

    lns::ObjectServer &LcaOS() override;
    void ProcessDeviceCommand(const QList<lns::AppDevice> &devices, const CommandTableEntry &record) override;
    void ProcessLonMarkObjectCommand(const QList<lns::LonMarkObject> &objects,
                                     const CommandTableEntry &record) override;
    void EndPlugIn() override;
    bool treeIsEmpty() const override;
    void setWaitCursor(bool wait) override;

    bool isVisible() const override;
    void setVisible(bool visible) override;
    bool isMinimized() const override;
    bool isMaximized() const override;
    void setMinimized(bool minimized) override;
    qint32 pixels(Edge edge) const override;
    void setPixels(Edge edge, qint32 value) override;

private:
    fMain &window() const;

    QPointer<fMain> m_window;
};

// Logical to device pixels and back, to the nearest pixel, halves to even.
qint32 toDevicePixels(int logical, qreal ratio);
int toLogicalPixels(qint32 device, qreal ratio);

} // namespace mrv
