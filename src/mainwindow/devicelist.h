#pragma once

#include "mainwindow/treewindow.h"

#include <QListWidget>

namespace mrv {

// A plain list of the devices and LonMark objects the host handed over: the
// tree window's place holder.
class DeviceList final : public QListWidget, public TreeWindow
{
public:
    explicit DeviceList(QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void ClearTree() override;
    void UpdateTree() override;
    void SaveColumnWidths() override {}
};

} // namespace mrv
