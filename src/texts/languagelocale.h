#pragma once

#include <QLocale>

namespace mrv {

// The locale of the language the program's texts are in, found by the
// language file's name ("Deutsch" is German); English when no locale has
// that name.
QLocale languageLocale();

} // namespace mrv
