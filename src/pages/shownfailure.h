#pragma once

#include <QtGlobal>

#include <utility>

namespace mrv {

// Which writing of the status bar's first panel an action's failure was.
// The action's next success takes it back, but only while the panel still
// shows that writing: whatever wrote the panel since (another action, the
// monitor, another failure with the same words) is not the failure's to
// replace.
class ShownFailure
{
public:
    // The failure's text was just written: the panel's writing now (0
    // where the panel keeps no count, and nothing is noted).
    void note(quint64 panelWriting) { m_writing = panelWriting; }

    // The action succeeded: whether the panel, at that writing, still shows
    // the failure noted. The failure is forgotten either way.
    bool stillShown(quint64 panelWriting)
    {
        const quint64 failure = std::exchange(m_writing, 0);
        return failure != 0 && failure == panelWriting;
    }

private:
    quint64 m_writing = 0;
};

} // namespace mrv
