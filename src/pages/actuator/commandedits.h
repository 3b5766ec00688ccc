#pragma once

#include <QStringList>

class QLabel;

namespace mrv {

class SpinEdit;

// Lays out a command edit of an operation page: its caption above the box,
// the box wide enough for the widest of the texts it can show (and never
// narrower than the design width it has), and the whole control kept at that
// size by the page's layout.
void placeCaptionAbove(SpinEdit *edit, int designWidthTwips, const QStringList &widestTexts);

// The width a label needs to show each of the texts whole, frame included.
int labelWidthFor(const QLabel *label, const QStringList &texts);

} // namespace mrv
