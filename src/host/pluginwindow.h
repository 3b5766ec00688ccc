#pragma once

#include "lns/lns.h"
#include "naming/commandtable.h"

#include <QList>

namespace mrv {

// What the plug-in's host interface needs of the main window: its Object
// Server, the two commands that hand it devices or objects, the end of the
// run, and the window's visibility, state, geometry and cursor.
class PlugInWindow
{
public:
    enum class Edge { Left, Top, Width, Height };

    virtual ~PlugInWindow() = default;

    virtual lns::ObjectServer &LcaOS() = 0;
    virtual void ProcessDeviceCommand(const QList<lns::AppDevice> &devices, const CommandTableEntry &record) = 0;
    virtual void ProcessLonMarkObjectCommand(const QList<lns::LonMarkObject> &objects,
                                             const CommandTableEntry &record) = 0;
    // Closes what is open of the connection and ends the program.
    virtual void EndPlugIn() = 0;
    // Whether the tree shows anything yet.
    virtual bool treeIsEmpty() const = 0;
    virtual void setWaitCursor(bool wait) = 0;

    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isMinimized() const = 0;
    virtual bool isMaximized() const = 0;
    // Minimised for true, normal for false.
    virtual void setMinimized(bool minimized) = 0;
    // The outer frame in screen pixels.
    virtual qint32 pixels(Edge edge) const = 0;
    virtual void setPixels(Edge edge, qint32 value) = 0;
};

} // namespace mrv
