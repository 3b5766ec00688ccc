/*
 * Builds the label text from the object's name and the name three Parent() steps above it, joined
 * by backslashes with the optional suffix; the label changes only once both names were read.
 */
#include "labelname.h"

#include <QLabel>

namespace mrv {

void SetLabelName(QLabel &label, const lns::LonMarkObject &object, bool visible, const QString &suffix)
{
    QString text;
    try {
        text = object.Parent().Parent().Parent().Name() + QLatin1Char('\\') + object.Name();
    } catch (const lns::Error &) {
        return;
    }
    if (!suffix.isEmpty())
        text += QLatin1Char('\\') + suffix;
    label.setText(text);
    label.setToolTip(text);
    QFont bold = label.font();
    bold.setBold(true);
    label.setFont(bold);
    label.setVisible(visible);
}

} // namespace mrv
