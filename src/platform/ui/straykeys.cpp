#include "straykeys.h"

#include <QApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

QWindow *windowOfOurs(xcb_window_t id)
{
    if (id == XCB_NONE)
        return nullptr;
    const QWindowList windows = QGuiApplication::allWindows();
    const auto found = std::find_if(windows.begin(), windows.end(), [id](const QWindow *window) {
        return window->handle() && xcb_window_t(window->winId()) == id;
    });
    return found == windows.end() ? nullptr : *found;
}

// Whether Qt keeps the user's input from the window: a modal window is up
// that is neither the window nor one of its parents, and no menu is open
// (an open menu takes the keys of every window).
bool blockedByModalWindow(const QWindow *window)
{
    const QWindow *modal = QGuiApplication::modalWindow();
    if (!modal || window == modal || QApplication::activePopupWidget())
        return false;
    if (window->type() == Qt::Popup || window->type() == Qt::ToolTip)
        return false;
    return !modal->isAncestorOf(window, QWindow::IncludeTransients);
}

// Focus events that only follow the pointer tell nothing of the keyboard;
// Qt passes them over too.
bool movesTheKeyboard(const xcb_focus_in_event_t *focus)
{
    return focus->detail != XCB_NOTIFY_DETAIL_POINTER;
}

} // namespace

StrayKeys::StrayKeys(std::function<QWindow *()> takerOfStrayKeys, std::function<void(const QByteArray &)> sendAgain)
    : m_takerOfStrayKeys(std::move(takerOfStrayKeys))
    , m_sendAgain(std::move(sendAgain))
{
}

bool StrayKeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    switch (event->response_type & ~0x80) {
    case XCB_FOCUS_IN: keyboardComes(event); return false;
    case XCB_FOCUS_OUT: keyboardGoes(event); return false;
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: return keyRead(event);
    default: return false;
    }
}

// Qt gives the keyboard to the window unless a modal window blocks it; then
// it asks for the keyboard for the modal window, and the window that had it
// keeps it. The keys kept for the window go to it now.
void StrayKeys::keyboardComes(const void *focusEvent)
{
    const auto *focus = static_cast<const xcb_focus_in_event_t *>(focusEvent);
    QWindow *window = windowOfOurs(focus->event);
    if (!movesTheKeyboard(focus) || !window || blockedByModalWindow(window))
        return;
    m_keyboard = focus->event;
    if (!m_kept.empty())
        sendKeptAgain();
}

void StrayKeys::keyboardGoes(const void *focusEvent)
{
    if (movesTheKeyboard(static_cast<const xcb_focus_out_event_t *>(focusEvent)))
        m_keyboard = XCB_NONE;
}

// A key Qt would hand to a window that takes it goes on as it is. One it
// would lose goes to the taker of stray keys: at once where Qt then hands
// it there, else once the taker has the keyboard; with no taker, nowhere.
bool StrayKeys::keyRead(void *keyEvent)
{
    // A press and a release have the same layout.
    auto *key = static_cast<xcb_key_press_event_t *>(keyEvent);
    QWindow *addressed = windowOfOurs(key->event);
    QWindow *keyboard = windowOfOurs(m_keyboard);
    QWindow *receiver = keyboard ? keyboard : addressed;
    if (addressed && receiver && !blockedByModalWindow(receiver))
        return false;
    QWindow *taker = m_takerOfStrayKeys();
    if (!taker)
        return true;
    key->event = xcb_window_t(taker->winId());
    if ((keyboard && blockedByModalWindow(keyboard)) || (!m_kept.empty() && m_keptFor == taker)) {
        keep(key, taker);
        if (!keyboard || keyboard == taker)
            sendKeptAgain();
        return true;
    }
    return false;
}

void StrayKeys::keep(const void *keyEvent, QWindow *taker)
{
    if (m_keptFor != taker)
        m_kept.clear();
    m_keptFor = taker;
    m_kept.emplace_back(static_cast<const char *>(keyEvent), int(sizeof(xcb_key_press_event_t)));
}

// The kept keys go to their window if it still takes stray keys; keys kept
// for a window that closed, or that is no longer the taker, are dropped.
void StrayKeys::sendKeptAgain()
{
    std::vector<QByteArray> kept = std::exchange(m_kept, {});
    QWindow *taker = m_takerOfStrayKeys();
    if (!m_keptFor || m_keptFor != taker)
        return;
    for (QByteArray &event : kept) {
        auto *key = reinterpret_cast<xcb_key_press_event_t *>(event.data());
        key->event = xcb_window_t(taker->winId());
        m_sendAgain(event);
    }
}

// Sent to the window with no event mask, the event goes to the program
// that made the window: to us, after what the window system holds for us
// already.
void StrayKeys::sendThroughWindowSystem(const QByteArray &keyEvent)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || keyEvent.size() != int(sizeof(xcb_key_press_event_t)))
        return;
    xcb_connection_t *connection = x11->connection();
    xcb_key_press_event_t key;
    std::memcpy(&key, keyEvent.constData(), sizeof key);
    xcb_send_event(connection, false, key.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&key));
    xcb_flush(connection);
}

} // namespace platform
