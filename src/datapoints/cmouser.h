#pragma once

#include <QPointer>
#include <QWidget>

namespace mrv {

// Mouse pointers as the program numbers them.
enum MousePointer : qint16 { vbDefault = 0, vbArrow = 1, vbSizeWE = 9, vbHourglass = 11 };

// The busy lock: for the span of a long operation it disables every window
// and the input controls on them and shows the hourglass; releasing it (or
// ending the object) enables them again and puts the pointer back. The same
// class sets one window's pointer for shorter spans. A window argument of
// nullptr means the main window.
//
// The lock's controls are not counted: inside a locked operation a second
// lock finds everything disabled already, and the first release enables
// everything. The lock joins the operation it is taken in
// (platform::joinOperation): a click's, a key's or a timer's tick's, which
// runs from its first lock (or the tick) until that is handled, or one of
// its own, which runs until the outermost lock is released.
// After the last release the keyboard focus goes back where it was when the
// first lock began (BusyFocus).
class CMouser
{
public:
    CMouser() = default;
    ~CMouser();
    CMouser(const CMouser &) = delete;
    CMouser &operator=(const CMouser &) = delete;

    // Remembers the window and its pointer, then shows pointer.
    void SetCursor(QWidget *window, qint16 pointer);
    // Disables all windows and their input controls, then SetCursor with the hourglass.
    void SetBusy(QWidget *window = nullptr);
    // Enables again and puts the remembered pointer back, if anything is remembered.
    void ReleaseLinks();
    void SetTrackWE(QWidget *window = nullptr);

private:
    static void DisableControls();
    static void RestoreControls();

    bool m_active = false;
    bool m_spell = false; // SetBusy began a busy spell that the release ends
    bool m_joined = false; // SetBusy joined an operation, which the release leaves
    int m_ownSpan = 0; // the operation the lock began of its own, if any
    bool m_hadWindow = false;
    QPointer<QWidget> m_window;
    qint16 m_previousPointer = vbDefault;
};

// The main window: the top-level widget named "fMain", or nullptr.
QWidget *mainWindow();
// The pointer the program set on a window (vbDefault until it sets one);
// nullptr stands for the main window when there is none.
qint16 mousePointer(QWidget *window);
void setMousePointer(QWidget *window, qint16 pointer);

} // namespace mrv
