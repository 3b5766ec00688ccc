#pragma once

class QWidget;

namespace mrv {

// What the main window needs of the tree window beside its pages.
class TreeWindow
{
public:
    virtual ~TreeWindow() = default;
    virtual QWidget *widget() = 0;
    virtual void ClearTree() = 0;
    virtual void UpdateTree() = 0;
    virtual void SaveColumnWidths() = 0;
};

} // namespace mrv
