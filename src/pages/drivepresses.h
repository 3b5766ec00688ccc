#pragma once

#include <QHash>
#include <QSet>

#include <functional>

namespace mrv {

// The press and release rule of the blind pages' drive buttons. A press
// writes its button's command at once; the user's release of a held button
// sends SET_OFF when "SET_OFF if key released" is ticked, and a button
// whose press sent nothing holds nothing.
//
// The write's busy lock disables the held button, which then reports a
// release the user never made, and the user's real release finds the button
// no longer down. So a release that comes while the press's own command is
// written is noted and acts right after the command, whatever other mouse
// button is down then; so does the command's end with no mouse button down,
// the release having gone where the page never saw it (a notice the command
// opened took it).
class DrivePresses
{
public:
    // Writes the button's command; returns whether it went out.
    using PressCommand = std::function<bool(int button)>;
    // Writes the SET_OFF of the button's release.
    using SetOffCommand = std::function<void(int button)>;
    // The state of the mouse buttons as GetMouseButtons gives it.
    using MouseButtons = std::function<int()>;

    DrivePresses(PressCommand pressCommand, SetOffCommand setOffCommand);

    void setMouseButtons(MouseButtons mouseButtons) { m_mouseButtons = std::move(mouseButtons); }

    void press(int button, bool setOff);
    // A button that is not held sends nothing; a release while the press's
    // own command is being written is noted for the press.
    void release(int button, bool setOff);

private:
    PressCommand m_pressCommand;
    SetOffCommand m_setOffCommand;
    MouseButtons m_mouseButtons;
    QHash<int, bool> m_held;
    // The buttons let go while their press's command was written.
    QSet<int> m_letGo;
    bool m_pressing = false;
};

} // namespace mrv
