#pragma once

#include <QMouseEvent>
#include <QObject>
#include <QPushButton>

#include <functional>
#include <utility>

namespace mrv {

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
