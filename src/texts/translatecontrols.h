#pragma once

class QWidget;

namespace mrv {

// Gives every text box, button, check box, option button, group box and label
// of the form whose dynamic property "Tag" is a number above 0 that text.
// Other controls and the form's own caption keep theirs.
void TranslateControls(QWidget *form);

} // namespace mrv
