#pragma once

#include <QString>

namespace mrv {

// The title of the program's message boxes: text 850 with the product name
// and the device's program ID filled in.
QString ProductTitle();

// An information box with one OK button under the product title.
void ShowInformation(const QString &text);

} // namespace mrv
