/*
 * Writes an object's device-qualified name into a page label, and maps Qt's pressed mouse buttons
 * to the codes 1, 2 and 4.
 */
#include "mmain.h"

#include "datapoints/lnsobjects.h"
#include "lns/lns.h"

#include <QGuiApplication>
#include <QLabel>

namespace mrv {

void SetLabelName(QLabel &label, const lns::LonMarkObject &object, bool visible, const QString &suffix)
{
    QString text;
    try {
        // The text is built before the label is touched, so a failed read leaves the label
        // unchanged.
        text = deviceOf(object).Name() + QLatin1Char('\\') + object.Name();
    } catch (const lns::Error &) {
        return;
    }
    if (!suffix.isEmpty())
        text += QLatin1Char('\\') + suffix;
    // names come from the network database and are shown as they are
    label.setTextFormat(Qt::PlainText);
    label.setText(text);
    label.setToolTip(text);
    QFont font = label.font();
    font.setBold(true);
    label.setFont(font);
    label.setVisible(visible);
}

int mouseButtonsCode(Qt::MouseButtons buttons)
{
    // The checks run in order, so left and right held together give 1, and right with middle gives
    // 2.
    if (buttons & Qt::LeftButton)
        return 1;
    if (buttons & Qt::RightButton)
        return 2;
    if (buttons & Qt::MiddleButton)
        return 4;
    return 0;
}

int GetMouseButtons()
{
    return mouseButtonsCode(QGuiApplication::mouseButtons());
}

} // namespace mrv
