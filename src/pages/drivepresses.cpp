/*
 * Carries out the press rule: the command is written with m_pressing set, so a release arriving
 * meanwhile lands in m_letGo and is acted on once the command returns.
 */
#include "drivepresses.h"

#include <QScopedValueRollback>

#include <utility>

namespace mrv {

DrivePresses::DrivePresses(PressCommand pressCommand, SetOffCommand setOffCommand)
    : m_pressCommand(std::move(pressCommand))
    , m_setOffCommand(std::move(setOffCommand))
    , m_mouseButtons([] { return 0; })
{
}

void DrivePresses::press(int button, bool setOff)
{
    m_letGo.remove(button);
    bool held = false;
    {
        const QScopedValueRollback pressing(m_pressing, true);
        held = m_pressCommand(button);
    }
    m_held[button] = held;
    if (held && (m_letGo.remove(button) || m_mouseButtons() == 0))
        release(button, setOff);
}

void DrivePresses::release(int button, bool setOff)
{
    if (m_pressing) {
        m_letGo.insert(button);
        return;
    }
    // The exchange clears the held mark, so only the first release of a held button sends SET_OFF.
    if (!std::exchange(m_held[button], false))
        return;
    if (setOff)
        m_setOffCommand(button);
}

} // namespace mrv
