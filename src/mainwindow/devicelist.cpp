/*
 * Fills a flat list with the name of each device in gDevices, then, for each LonMark object, its
 * third ancestor's name, a backslash and its own name.
 */
#include "devicelist.h"

#include "mainwindow/globals.h"

namespace mrv {

DeviceList::DeviceList(QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("ftree"));
}

void DeviceList::ClearTree()
{
    clear();
}

void DeviceList::UpdateTree()
{
    clear();
    for (const lns::AppDevice &device : globals().gDevices) {
        // A name that throws lns::Error leaves only that entry out; the rest are still listed.
        try {
            addItem(device.Name());
        } catch (const lns::Error &) {
        }
    }
    for (const lns::LonMarkObject &object : globals().gLonMarkObjects) {
        try {
            addItem(object.Parent().Parent().Parent().Name() + QLatin1Char('\\') + object.Name());
        } catch (const lns::Error &) {
        }
    }
}

} // namespace mrv
