#include "commandedits.h"

#include "datapoints/spinedit.h"
#include "datapoints/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace mrv {

namespace {

int widestAdvance(const QFontMetrics &metrics, const QStringList &texts)
{
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

// The box's frame and the two pixels a line edit keeps inside it on either
// side, plus one pixel on either side for rounding through twips.
int boxMargins(const QLineEdit *box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    return 2 * frame + 4 + 2;
}

} // namespace

void placeCaptionAbove(SpinEdit *edit, int designWidthTwips, const QStringList &widestTexts)
{
    const QLineEdit *box = edit->textBox();
    const int needed = widestAdvance(box->fontMetrics(), widestTexts) + boxMargins(box);
    edit->SetEditWidth(static_cast<qint16>(std::max(designWidthTwips, pixelsToTwips(needed))));
    edit->AlignLabel(1, 0);
    edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int labelWidthFor(const QLabel *label, const QStringList &texts)
{
    return widestAdvance(label->fontMetrics(), texts) + 2 * label->frameWidth() + 2 * label->margin()
           + label->fontMetrics().averageCharWidth();
}

} // namespace mrv
