#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <vector>

namespace platform {

// The keys the X window system hands the program that Qt would lose, read
// before Qt sees them. Qt hands a key to the window the window manager last
// gave the keyboard, or, while none has it, to the window the key is
// addressed to; it drops a key whose window is gone (a menu's: Qt makes a
// menu a new window at each opening and destroys it as the menu closes)
// and one for a window that a modal window blocks (typed after a dialog
// showed, before the window manager gave it the keyboard).
//
// Such a key goes to the window `takerOfStrayKeys` names, or nowhere if it
// names none. Qt hands it there once that window has the keyboard: a key
// read before is kept, and sent to the program again through the window
// system (`sendAgain`) as the keyboard reaches the window, in the order the
// keys came.
class StrayKeys final : public QAbstractNativeEventFilter
{
public:
    // sendAgain gets the 32 bytes of the X window system's key event,
    // addressed to the window that takes it.
    StrayKeys(std::function<QWindow *()> takerOfStrayKeys, std::function<void(const QByteArray &)> sendAgain);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    void setSendAgain(std::function<void(const QByteArray &)> sendAgain) { m_sendAgain = std::move(sendAgain); }

    // Sends a key event to the program again through its connection to the
    // X window system; without one (another platform) it does nothing.
    static void sendThroughWindowSystem(const QByteArray &keyEvent);

private:
    void keyboardComes(const void *focusEvent);
    void keyboardGoes(const void *focusEvent);
    bool keyRead(void *keyEvent);
    void keep(const void *keyEvent, QWindow *taker);
    void sendKeptAgain();

    std::function<QWindow *()> m_takerOfStrayKeys;
    std::function<void(const QByteArray &)> m_sendAgain;
    // The window of ours Qt hands the keys to, as the window system's focus
    // events tell it (0: none).
    quint32 m_keyboard = 0;
    // Keys kept for a window until it has the keyboard.
    std::vector<QByteArray> m_kept;
    QPointer<QWindow> m_keptFor;
};

} // namespace platform
