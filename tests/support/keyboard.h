#pragma once

#include <QChar>
#include <QString>

#include <Qt>

namespace testsupport {

// The keyboard a test types on: which characters need Shift differs.
// On both, ":" and capitals need it; "." and "," do not. "/" ";" "=" and
// "'" need it on a German keyboard only, "<" "+" and "#" on a US one only.
enum class KeyboardLayout { Us, German };

bool needsShift(QChar character, KeyboardLayout layout);

// Types text into whichever widget has the keyboard focus, one key at a
// time, as an X keyboard sends it: a character that needs Shift comes as
// a press of Shift of its own, the key with the Shift modifier and the
// release of Shift, each its own event. The focus is looked up for every
// key, so a key that moves it sends the next one elsewhere. Fails the
// test when nothing has the focus.
void typeKeys(const QString &text, KeyboardLayout layout = KeyboardLayout::Us);

// One key by its name, to the focused widget: "Tab", "Shift+Tab",
// "Return", "Enter", "Esc", "Left", "Right", "Up", "Down", "Home", "End", "Delete",
// "Backspace", or a single character typed as typeKeys types it.
void pressKey(const QString &name, KeyboardLayout layout = KeyboardLayout::Us);

// A key that types nothing (Shift, Control, AltGr, a dead key) pressed and
// released on its own, with the modifiers X reports for it.
void pressAlone(Qt::Key key);

} // namespace testsupport
