/*
 * Steps a scene text made of a keyword, a separator and a number when its up-down control changes
 * value. stepSceneText looks at where the caret sits. In the trailing digits it replaces the
 * number with the new value; in the keyword it hands over to CycleSceneKeyword, which rotates
 * SC_RECALL, SC_LEARN and SC_NUL. Each result carries the new text, a start and length within it,
 * and the value to compare against on the next step.
 */
#include "scenestep.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

#include <array>

namespace mrv {

namespace {

// Returned for a text with no trailing digits or with no known keyword.
const QString kSceneFallback = QStringLiteral("SC_NUL 0");

struct KeywordStep
{
    QString keyword;
    QString up;
    QString down;
};

const std::array<KeywordStep, 3> &keywordSteps()
{
    static const std::array<KeywordStep, 3> steps = {{
        {QStringLiteral("SC_RECALL"), QStringLiteral("SC_LEARN"), QStringLiteral("SC_NUL")},
        {QStringLiteral("SC_LEARN"), QStringLiteral("SC_NUL"), QStringLiteral("SC_RECALL")},
        {QStringLiteral("SC_NUL"), QStringLiteral("SC_RECALL"), QStringLiteral("SC_LEARN")},
    }};
    return steps;
}

// Where the trailing run of digits starts; text.size() when there is none.
qsizetype numberStart(const QString &text)
{
    qsizetype start = text.size();
    while (start > 0 && text.at(start - 1).isDigit())
        --start;
    return start;
}

bool isNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return digits.match(text).hasMatch();
}

SceneStep fallback(int lastValue)
{
    return SceneStep{kSceneFallback, 0, 0, lastValue};
}

} // namespace

bool CycleSceneKeyword(QString &text, int caret, const QString &keyword, const QString &keywordUp,
                       const QString &keywordDown, int value, int lastValue, int minimum, int maximum)
{
    // The caret must lie within the keyword, and the text needs at least one character after the
    // keyword to act as the separator.
    if (caret < 0 || caret > keyword.size() || text.size() <= keyword.size())
        return false;
    const QString *next = nullptr;
    // Wrap-around is checked first: with minimum 0 and maximum 3, going from 3 to 0 counts as up
    // and from 0 to 3 as down.
    if (lastValue == maximum && value == minimum)
        next = &keywordUp;
    else if (lastValue == minimum && value == maximum)
        next = &keywordDown;
    else if (value > lastValue)
        next = &keywordUp;
    else if (value < lastValue)
        next = &keywordDown;
    if (!next)
        return false;
    const QChar separator = text.at(keyword.size());
    const QString rest = text.mid(keyword.size() + 1);
    const QStringList numbers = rest.split(separator);
    // The part after the separator must be one or two digit runs, e.g. "5" or "5 2"; otherwise
    // nothing changes.
    if (numbers.size() > 2 || !std::all_of(numbers.cbegin(), numbers.cend(), isNumber))
        return false;
    text = *next + separator + rest;
    return true;
}

SceneStep stepSceneText(const QString &text, int caret, int value, int lastValue, int minimum, int maximum)
{
    const qsizetype start = numberStart(text);
    // A text of digits only is returned unchanged.
    if (start == 0 && !text.isEmpty())
        return SceneStep{text, caret, 0, lastValue}; // digits only
    if (start == text.size())
        return fallback(lastValue);
    // Example: for "SC_RECALL 7" with the caret in the 7 and value 8, the result is "SC_RECALL 8"
    // with start 10 and length 1; lastValue stays as passed.
    if (caret >= start) {
        const QString number = QString::number(value);
        return SceneStep{text.left(start) + number, static_cast<int>(start), static_cast<int>(number.size()),
                         lastValue};
    }
    for (const KeywordStep &step : keywordSteps()) {
        if (!text.startsWith(step.keyword, Qt::CaseInsensitive))
            continue;
        QString stepped = text;
        if (CycleSceneKeyword(stepped, caret, step.keyword, step.up, step.down, value, lastValue, minimum, maximum)) {
            // The span covers the new keyword plus the separator: "SC_RECALL 5" becoming "SC_LEARN
            // 5" gives 10 - 1 = 9.
            const int keywordEnd = static_cast<int>(stepped.size() - (text.size() - step.keyword.size() - 1));
            return SceneStep{stepped, 0, keywordEnd, value};
        }
        // A keyword that matches but cannot cycle still records value as the new last value.
        return SceneStep{text, caret, 0, value};
    }
    return fallback(0);
}

} // namespace mrv
