#pragma once

#include <QLabel>
#include <QString>

class QFontMetrics;

namespace mrv {

// The text with the name in it kept whole and what follows the name
// shortened at its end, as far as needed for the text to fit the width. A
// text that fits, or that does not hold the name, comes back unchanged.
QString ElideAroundName(const QString &text, const QString &name, const QFontMetrics &metrics, int width);

// A text panel of the status bar. A message that names a box always shows
// the box's name whole, so that the user can tell which box is meant: where
// the panel is too narrow, the message after the name is shortened. The
// panel asks the status bar for room enough for the text up to the name's
// end. A text the panel cannot show whole is its tooltip.
class StatusTextPanel final : public QLabel
{
    Q_OBJECT

public:
    explicit StatusTextPanel(QWidget *parent = nullptr);

    // name: the part of text that is never shortened; empty: none.
    void showText(const QString &text, const QString &name = QString());
    // The text as the panel draws it at its present width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateToolTip();

    QString m_name;
};

} // namespace mrv
