#pragma once

#include "platform/seams.h"

namespace programwindow {

// Answers as the scripted prompts do, with a window of the box's own up
// meanwhile, as a modal box on a desktop: its window takes the focus while
// it is up and goes when it is answered, and the window it came over is
// active again only once the program lets events run, when the window
// manager's word arrives. A box that follows takes the focus first; the
// window comes back after the last.
class WindowedPrompts final : public platform::Prompts
{
public:
    explicit WindowedPrompts(platform::Prompts &answers)
        : m_answers(answers)
    {
    }
    platform::MsgResult messageBox(platform::MsgIcon icon, const QString &title, const QString &text,
                                   platform::MsgButtons buttons) override;

private:
    platform::Prompts &m_answers;
    int m_boxes = 0;
};

} // namespace programwindow
