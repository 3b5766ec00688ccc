#pragma once

#include "datapoints/displayednvitems.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace mrv {

// An item's display for the controls that pages show values in: the text of
// a text box, the caption of a label, the text of a combo box. A control
// that is gone shows nothing.
ValueDisplay displayIn(QLineEdit *textBox);
ValueDisplay displayIn(QLabel *label);
ValueDisplay displayIn(QComboBox *comboBox);

} // namespace mrv
