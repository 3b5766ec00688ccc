/*
 * Adapts fMain to the PlugInWindow interface through a QPointer that becomes null once the window
 * is destroyed. Calls that need the window go through window(), which throws lns::Error after the
 * window is gone; EndPlugIn, setWaitCursor and the state queries then do nothing or report false
 * instead. Geometry is read from and written to the outer frame and converted between logical and
 * device pixels with the window's device pixel ratio.
 */
#include "mainwindowadapter.h"

#include "mainwindow/fmain.h"
#include "mainwindow/globals.h"

#include <cmath>

namespace mrv {

qint32 toDevicePixels(int logical, qreal ratio)
{
    // nearbyint rounds in the current rounding mode, by default to nearest with halves to even: 3
    // × 1.5 = 4.5 gives 4, and 5 × 1.5 = 7.5 gives 8.
    return static_cast<qint32>(std::nearbyint(logical * ratio));
}

int toLogicalPixels(qint32 device, qreal ratio)
{
    // Example: 7 device pixels at ratio 2 is 3.5, which rounds to 4.
    return static_cast<int>(std::nearbyint(device / ratio));
}

MainWindowAdapter::MainWindowAdapter(fMain &window)
    : m_window(&window)
{
}

fMain &MainWindowAdapter::window() const
{
    if (!m_window)
        throw lns::Error(QStringLiteral("The main window has been closed."));
    return *m_window;
}

lns::ObjectServer &MainWindowAdapter::LcaOS()
{
    return window().LcaOS();
}

void MainWindowAdapter::ProcessDeviceCommand(const QList<lns::AppDevice> &devices, const CommandTableEntry &record)
{
    window().ProcessDeviceCommand(devices, record);
}

void MainWindowAdapter::ProcessLonMarkObjectCommand(const QList<lns::LonMarkObject> &objects,
                                                    const CommandTableEntry &record)
{
    window().ProcessLonMarkObjectCommand(objects, record);
}

void MainWindowAdapter::EndPlugIn()
{
    if (m_window)
        m_window->EndPlugIn();
}

bool MainWindowAdapter::treeIsEmpty() const
{
    // the tree shows what the commands brought and nothing else
    return globals().gDevices.isEmpty() && globals().gLonMarkObjects.isEmpty();
}

void MainWindowAdapter::setWaitCursor(bool wait)
{
    if (m_window)
        m_window->setWaitCursor(wait);
}

bool MainWindowAdapter::isVisible() const
{
    return m_window && m_window->isVisible();
}

void MainWindowAdapter::setVisible(bool visible)
{
    window().setVisible(visible);
}

bool MainWindowAdapter::isMinimized() const
{
    return m_window && m_window->windowState().testFlag(Qt::WindowMinimized);
}

bool MainWindowAdapter::isMaximized() const
{
    return m_window && m_window->windowState().testFlag(Qt::WindowMaximized);
}

void MainWindowAdapter::setMinimized(bool minimized)
{
    window().setWindowState(minimized ? Qt::WindowMinimized : Qt::WindowNoState);
}

qint32 MainWindowAdapter::pixels(Edge edge) const
{
    const fMain &w = window();
    const QRect frame = w.frameGeometry();
    const qreal ratio = w.devicePixelRatioF();
    switch (edge) {
    case Edge::Left: return toDevicePixels(frame.x(), ratio);
    case Edge::Top: return toDevicePixels(frame.y(), ratio);
    case Edge::Width: return toDevicePixels(frame.width(), ratio);
    case Edge::Height: return toDevicePixels(frame.height(), ratio);
    }
    // Reached only for an Edge value outside the four named cases.
    return 0;
}

void MainWindowAdapter::setPixels(Edge edge, qint32 value)
{
    fMain &w = window();
    const QRect frame = w.frameGeometry();
    const int logical = toLogicalPixels(value, w.devicePixelRatioF());
    switch (edge) {
    // move places the frame, so setting Left or Top keeps the frame's other coordinate.
    case Edge::Left: w.move(logical, frame.y()); break;
    case Edge::Top: w.move(frame.x(), logical); break;
    // The frame's extra over the client size is subtracted: with a frame 10 wider than its client,
    // a width of 810 makes the client 800.
    case Edge::Width: w.resize(logical - (frame.width() - w.width()), w.height()); break;
    case Edge::Height: w.resize(w.width(), logical - (frame.height() - w.height())); break;
    }
}

} // namespace mrv
