#pragma once

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

namespace programwindow {

// The user's next move once a modal window of the program's (a question, a
// file dialog, the About box) is up: the step runs as the window's own
// events run, after what the window was given as it showed (the keys typed
// for it), unless the window went meanwhile. Counts the windows shown.
class OnceUp final : public QObject
{
public:
    explicit OnceUp(std::function<void(QWidget *)> step)
        : m_step(std::move(step))
    {
        qApp->installEventFilter(this);
    }
    ~OnceUp() override { qApp->removeEventFilter(this); }
    OnceUp(const OnceUp &) = delete;
    OnceUp &operator=(const OnceUp &) = delete;

    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || !window->isModal())
            return false;
        ++shown;
        const QPointer<QWidget> up(window);
        QMetaObject::invokeMethod(
            window,
            [this, up] {
                if (up && up->isVisible() && m_step)
                    m_step(up);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(QWidget *)> m_step;
};

} // namespace programwindow
