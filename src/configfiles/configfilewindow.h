#pragma once

#include <QString>

namespace mrv {

// What the configuration files show of their work in the main window: the
// status bar, the progress bar and its error mark, and the highlighted row
// of the target list. The main window hands its own; the default shows
// nothing.
class ConfigFileWindow
{
public:
    virtual ~ConfigFileWindow() = default;
    virtual void SetStatusBarText(const QString &) {}
    virtual void SetProgressbarRange(int, int) {}
    // A value above the maximum shows a full bar.
    virtual void SetProgressbarValue(int) {}
    virtual void ShowStatusError(bool) {}
    // Highlights (or not) row `row` (1-based) of the target list.
    virtual void selectTargetRow(int, bool) {}
};

} // namespace mrv
