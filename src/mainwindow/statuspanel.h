#pragma once

#include <QLabel>
#include <QString>

class QFontMetrics;

namespace mrv {

// The text with the name in it shortened at its end, as far as needed for
// the whole text to fit the width; the rest of the text is never shortened.
// A text that fits, or that does not hold the name, comes back unchanged.
QString ElideNameInText(const QString &text, const QString &name, const QFontMetrics &metrics, int width);

// A text panel of the status bar. A message that names a box fits the panel
// whole: where the panel is too narrow, the box's name is shortened, never
// the message. The panel asks the status bar for room enough for the message
// with the name cut to its first letters. A text the panel cannot show whole
// is its tooltip.
class StatusTextPanel final : public QLabel
{
    Q_OBJECT

public:
    explicit StatusTextPanel(QWidget *parent = nullptr);

    // name: the part of text that may be shortened; empty: none.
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
