#pragma once

#include <QString>

#include <utility>

namespace mrv {

// The text an action's failure left in the status bar's first panel. The
// action's next success takes it back, but only while the panel still shows
// it: a text another action wrote since is not the failure's to replace.
class ShownFailure
{
public:
    void note(const QString &text) { m_text = text; }

    // The action succeeded: whether the panel, showing panelText, still
    // shows the failure noted. The failure is forgotten either way.
    bool stillShown(const QString &panelText)
    {
        const QString failure = std::exchange(m_text, QString());
        return !failure.isEmpty() && failure == panelText;
    }

private:
    QString m_text;
};

} // namespace mrv
