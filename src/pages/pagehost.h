#pragma once

#include "lns/lonmarkobject.h"

#include <QList>
#include <QString>

#include <optional>

namespace mrv {

// What a page's logic needs of the program around it: the main window's
// status bar and the ticked rows of the target list. The page window hands
// the main window in; tests hand in a recording host.
class PageHost
{
public:
    virtual ~PageHost() = default;
    virtual void SetStatusBarText(const QString &text) = 0;
    // A status text that names a box (name, as it stands in text): where the
    // status bar is too narrow, the host keeps the name whole and shortens
    // the message after it.
    virtual void SetStatusBarTextNaming(const QString &text, const QString & /*name*/) { SetStatusBarText(text); }
    // Which writing panel 1 of the status bar shows now: every text written
    // to it counts anew, the same words again too; 0 where the host keeps
    // no count.
    virtual quint64 StatusBarWriting() const { return 0; }
    virtual void SetProgressbarRange(int iMin, int iMax) = 0;
    virtual void SetProgressbarValue(int value) = 0;
    virtual void ShowStatusError(bool bActive) = 0;
    // One entry per row of the target list, in row order: the row's object
    // where the row is ticked, an empty object where it is not.
    virtual QList<lns::LonMarkObject> GetSelectedObjects() = 0;
};

// What a page's logic tells its own window. Every member has a harmless
// default, so logic runs without a window at all.
class PageView
{
public:
    virtual ~PageView() = default;
    // The window is hidden while the show operation fills it.
    virtual void setWindowShown(bool /*shown*/) {}
    // The title label: "device\object\title", in bold.
    virtual void showTitle(const lns::LonMarkObject & /*object*/, const QString & /*title*/) {}
    // The logic's PageButtons changed; the window mirrors them.
    virtual void buttonsChanged() {}
    // The page's own edit and drive controls follow the write permission.
    virtual void enableWriteControls(bool /*enabled*/) {}
    // Polling could not be switched on or off: the auto-poll check box
    // shows whether it is on, without the handling of a click of the user.
    virtual void showAutoPoll(bool /*ticked*/) {}
    // Called once the window is shown: it takes the keyboard focus.
    virtual void activate() {}
    // Write is about to take the page's values: the entry being typed in
    // the control that has the focus is committed first, as Return or
    // leaving the control commits it, so the control shows what is sent.
    virtual void commitFocusedEntry() {}
    // A write was refused because an entry is refused: the entry keeps the focus.
    virtual void focusRefusedEntry() {}
    // The caption of a numeric edit of the window that holds an entry the
    // user typed and the edit refuses (shown red); nothing when none does.
    virtual std::optional<QString> refusedNumericEntry() const { return std::nullopt; }
};

} // namespace mrv
