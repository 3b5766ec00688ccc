/*
 * Shows a real Yes/No box over the active window while the scripted prompts give the answer. The
 * box is shown and events are run so that the box takes the focus. Once it is answered, giving the
 * focus back to the earlier window waits until events run again. The m_boxes counter lets a later
 * box cancel the return of the focus that an earlier box queued.
 */
#include "windowedprompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <gtest/gtest.h>

namespace programwindow {

platform::MsgResult WindowedPrompts::messageBox(platform::MsgIcon icon, const QString &title, const QString &text,
                                                platform::MsgButtons buttons)
{
    // A QPointer becomes null if the window goes away while the box is up, which the queued call
    // checks.
    const QPointer<QWidget> over = QApplication::activeWindow();
    ++m_boxes;
    auto *box = new QMessageBox(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, over);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    box->activateWindow();
    // The box's own event loop runs while it is up.
    QApplication::processEvents();
    // The box must hold the focus, and the window it came over must not.
    EXPECT_TRUE(box->isActiveWindow()) << "the box's window has not taken the focus";
    EXPECT_TRUE(!over || !over->isActiveWindow());
    const platform::MsgResult answer = m_answers.messageBox(icon, title, text, buttons);
    delete box;
    if (over) {
        // Queued, so that the window only becomes active again once the program lets events run.
        QMetaObject::invokeMethod(
            over,
            [this, over, box = m_boxes] {
                if (box == m_boxes && over)
                    QApplication::setActiveWindow(over);
            },
            Qt::QueuedConnection);
    }
    return answer;
}

} // namespace programwindow
