/*
 * Decides whether a key press produces no character of its own. Modifier and lock keys always do,
 * a key Qt cannot identify does when it carries no text, and dead keys are matched as one range of
 * key codes.
 */
#include "typesnothing.h"

#include <QKeyEvent>

namespace mrv {

bool typesNothing(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    case Qt::Key_unknown:
        return event.text().isEmpty();
    default:
        // Every code from the first to the last dead key counts as a dead key, so one range test
        // covers them all.
        return event.key() >= Qt::Key_Dead_Grave && event.key() <= Qt::Key_Dead_Longsolidusoverlay;
    }
}

} // namespace mrv
