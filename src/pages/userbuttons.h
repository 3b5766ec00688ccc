#pragma once

#include <QMouseEvent>
#include <QObject>
#include <QPushButton>

#include "platform/operationgate.h"

#include <functional>
#include <utility>

namespace mrv {

// Hands on the presses the user makes with the left button on a drive
// button. The button's own pressed() also comes when the mouse moves over a
// held button that the busy lock of the press's write let go, and that must
// not send the press's command again. A press made within the double-click
// time of the click before it reaches the button as a double click: it is a
// press like any other, and every click sends.
//
// A drive button's click made while an operation runs waits for its end
// rather than being lost: the device ends where the user last clicked.
class UserPress final : public QObject
{
public:
    UserPress(QPushButton *button, std::function<void()> pressed)
        : QObject(button)
        , m_pressed(std::move(pressed))
    {
        button->setProperty(platform::kClickWaitsProperty, true);
        button->installEventFilter(this);
        connect(button, &QPushButton::pressed, this, [this] {
            if (std::exchange(m_mousePressed, false))
                m_pressed();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_mousePressed = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
            break;
        case QEvent::MouseButtonRelease:
            m_mousePressed = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_pressed;
    bool m_mousePressed = false;
};

// Hands on the left-button releases the user makes on a button. The button's
// own released() is no use for the drive buttons: it also comes when the
// busy lock of the press's write disables the held button, and the user's
// real release then finds the button no longer down and reports nothing.
class UserRelease final : public QObject
{
public:
    UserRelease(QPushButton *button, std::function<void()> released)
        : QObject(button)
        , m_released(std::move(released))
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_released();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_released;
};

} // namespace mrv
