#pragma once

#include <QString>

namespace mrv {

// What a step of a scene box's up-down makes of the box: its new text, the
// part left selected and the up-down value the next step compares with.
struct SceneStep
{
    QString text;
    int selectionStart = 0;
    int selectionLength = 0;
    int lastValue = 0;
};

// Steps the scene text of a box ("SC_RECALL 12") when its up-down moved to
// `value`. With the caret in the keyword, the keyword moves on (up:
// SC_RECALL, SC_LEARN, SC_NUL and round; the direction comes from `value`
// against `lastValue`, a jump from `maximum` to `minimum` counting as a step
// up) and stays selected; with the caret in the number, the number becomes
// `value` and stays selected. A text that ends in no digit, or starts with no
// keyword, becomes "SC_NUL 0"; a text of digits only stays as it is.
SceneStep stepSceneText(const QString &text, int caret, int value, int lastValue, int minimum, int maximum);

// Turns the keyword at the start of `text` into the next or previous one,
// keeping its separator and the number after it. Returns false, leaving
// `text` as it is, when the caret is not in the keyword, the direction is
// undecided or what follows the keyword is no number.
bool CycleSceneKeyword(QString &text, int caret, const QString &keyword, const QString &keywordUp,
                       const QString &keywordDown, int value, int lastValue, int minimum, int maximum);

} // namespace mrv
