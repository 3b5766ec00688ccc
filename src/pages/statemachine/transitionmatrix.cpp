/*
 * Holds the transition matrix view's content without a window. Fill copies the state looks, names
 * the input columns from the description records, and turns every transition into a row of looks
 * and condition texts. Select marks rows for a clicked state or pair. m_gridFilled and m_shownKey
 * make needsFill refill only for another key or after Unload. The free functions compute condition
 * and indicator texts, indicator positions, the caption and where the view's window opens.
 */
#include "transitionmatrix.h"

#include "conversions/mutils.h"
#include "texts/textservice.h"
#include "pages/controller/controllerservice.h"

#include <algorithm>

namespace mrv {

namespace {

constexpr int kTextFromState = 5;
constexpr int kTextZero = 8;
constexpr int kTextOne = 9;
constexpr int kTextMatrix = 10;
constexpr int kTextUndefined = 11;
constexpr int kTextNoValue = 12;
constexpr int kTextToState = 14;
constexpr int kTextAny = 15;
constexpr int kTextSeconds = 16;
constexpr int kTextMinutes = 17;
constexpr int kTextInvalid = 992;
constexpr int kInvalidTimer = 255;

StateLook cellLook(const OutputStateLooks &looks, int state)
{
    // A state without a look gets an empty name on the normal white, and the empty name makes Fill
    // hide the row.
    return looks.look(state).value_or(StateLook{QString(), kNormalCellColor, 0});
}

} // namespace

TransitionMatrix::TransitionMatrix()
{
    // Input columns have the loaded width until Fill gives each one its used width or 0.
    m_columnWidths.fill(kLoadedInputColumnWidth);
    m_columnWidths.front() = kStateColumnWidth;
    m_columnWidths.back() = kStateColumnWidth;
}

void TransitionMatrix::Fill(const QString &key, const TransitionTable &transitions, const OutputStateLooks &looks,
                            const ExtensionList &systemRecords)
{
    m_looks = looks;
    for (int k = 0; k < kInputCount; ++k) {
        const QString name = GetInputStateField(systemRecords, k, key);
        // The description marks an unused input with "255"; its column gets width 0, which hides
        // it, and its tooltip becomes the undefined text.
        const bool used = name != QLatin1String("255");
        m_columnWidths[k + 1] = used ? kUsedInputColumnWidth : 0;
        m_inputNames[k] = used ? name : GetText(kTextUndefined);
    }
    for (int i = 0; i < kTransitionCount; ++i) {
        const TransitionEntry &transition = transitions[i];
        MatrixRow &row = m_rows[i];
        row.fromState = transition.FromState;
        row.toState = transition.ToState;
        row.from = cellLook(m_looks, transition.FromState);
        row.to = cellLook(m_looks, transition.ToState);
        // A row is shown only when both its from-state and its to-state have a named look.
        row.visible = !row.from.name.isEmpty() && !row.to.name.isEmpty();
        for (int k = 0; k < kInputCount; ++k)
            row.conditions[k] = conditionText(conditionCode(transition, k));
    }
    // Marks from an earlier selection are cleared because the rows may now hold other states.
    m_rowMarked.fill(false);
    m_gridFilled = true;
    m_shownKey = key;
}

void TransitionMatrix::Unload()
{
    m_gridFilled = false;
    m_shownKey.clear();
}

std::optional<MatrixSelection> TransitionMatrix::Select(int from, int to, int mode)
{
    if (mode != 1 && mode != 2)
        return std::nullopt;
    MatrixSelection selection;
    selection.selected = m_looks.look(from);
    if (mode == 1) {
        selection.to = m_looks.look(to);
        selection.pairShown = true;
    }
    // Every row is rewritten, which is what clears earlier marks. From 2 to 5 in mode 1 marks only
    // rows 2→5; in mode 2 it marks every row leaving 2 or entering 5.
    for (int i = 0; i < kTransitionCount; ++i) {
        const MatrixRow &r = m_rows[i];
        m_rowMarked[i] = mode == 1 ? (r.fromState == from && r.toState == to) : (r.fromState == from || r.toState == to);
    }
    return selection;
}

QString TransitionMatrix::columnToolTip(int column) const
{
    if (column == 0)
        return GetText(kTextFromState);
    // Columns 1 to kInputCount hold inputs 0 to kInputCount-1.
    if (column >= 1 && column <= kInputCount)
        return m_inputNames[column - 1];
    if (column == kToStateColumn)
        return GetText(kTextToState);
    return QString();
}

ControllerStateDisplay TransitionMatrix::automateState(const QString &reply) const
{
    const int state = replyByte3(reply);
    const int timer = replyByte4(reply);
    ControllerStateDisplay display;
    // A state at or beyond kOutputStateCount, or one named empty or "255", takes the unknownState
    // look, so look() is dereferenced only for a named state.
    const QString name = state < kOutputStateCount ? m_looks.names[state] : QString();
    const StateLook look = name.isEmpty() || name == QLatin1String("255") ? unknownState(state)
                                                                         : *m_looks.look(state);
    display.caption = look.name;
    display.backColor = look.backColor;
    display.textColor = look.textColor;
    // Timer 255 shows the invalid text instead of a number.
    display.timer = timer == kInvalidTimer ? GetText(kTextInvalid) : QString::number(timer);
    return display;
}

QString conditionText(int code)
{
    switch (code) {
    case 1:
        return GetText(kTextOne);
    case 2:
        return GetText(kTextZero);
    case 3:
        return GetText(kTextAny);
    default:
        return GetText(kTextNoValue);
    }
}

int indicatorPicture(int liveState)
{
    return liveState >= 0 && liveState <= 3 ? liveState + 1 : 6;
}

QString indicatorText(int liveState)
{
    if (liveState == 0 || liveState == 1)
        return GetText(kTextZero);
    if (liveState == 2 || liveState == 3)
        return GetText(kTextOne);
    return QString();
}

QList<IndicatorPlace> indicatorLayout(const std::array<int, kMatrixColumns> &widths, int column0Left, int gap,
                                      int minWidth, const std::array<std::array<qint32, 4>, 6> &liveStates)
{
    QList<IndicatorPlace> places;
    // x starts at the right edge of column 0 plus the gap, and it advances by every input column's
    // width, including skipped ones, so each indicator stays under its own column.
    int x = widths[0] + gap + column0Left;
    for (int input = 0; input < kInputCount; ++input) {
        const int w = widths[input + 1];
        // Columns no wider than minWidth get no indicator; with minWidth 0, hidden columns are
        // skipped.
        if (w > minWidth) {
            // Live states come in 6 groups of 4, so input 13 reads liveStates[3][1].
            const qint32 live = liveStates[input / 4][input % 4];
            places.append({input, x, w, indicatorPicture(live), indicatorText(live)});
        }
        x += w;
    }
    return places;
}

QString autoTimerUnitText(int unit)
{
    if (unit == 0)
        return GetText(kTextSeconds);
    if (unit == 1)
        return GetText(kTextMinutes);
    return QString::number(unit);
}

QString matrixCaption(const QString &deviceName, const QString &controllerName, const ExtensionList &systemRecords,
                      const QString &key)
{
    // The type name is token 3 of the description record split at backslashes, as GetToken counts
    // them.
    const QString typeName = GetToken(FindMatrixDescription(systemRecords, key), 3, QStringLiteral("\\"));
    return deviceName + QLatin1Char('\\') + controllerName + QLatin1Char('\\') + GetText(kTextMatrix)
        + QStringLiteral(" [") + typeName + QLatin1Char(']');
}

QPoint matrixViewPlace(const QRect &mainFrame, const QSize &viewFrame, const QRect &available)
{
    QPoint place;
    // QRect::right() is left+width-1, so a window at right()+1 starts just past the main frame and
    // ends at right()+width.
    if (mainFrame.right() + viewFrame.width() <= available.right())
        place = QPoint(mainFrame.right() + 1, mainFrame.top());
    else if (mainFrame.left() - viewFrame.width() >= available.left())
        place = QPoint(mainFrame.left() - viewFrame.width(), mainFrame.top());
    else
        place = mainFrame.center() - QPoint(viewFrame.width() / 2, viewFrame.height() / 2);
    // The screen's far edges first, so that a window larger than the screen
    // keeps its top left corner on it.
    place.setX(std::max(available.left(), std::min(place.x(), available.right() + 1 - viewFrame.width())));
    // With available 0 to 1919, a view 800 wide placed at x 1500 moves to 1120; a view 2000 wide
    // gets -80 from the min and then 0 from the max.
    place.setY(std::max(available.top(), std::min(place.y(), available.bottom() + 1 - viewFrame.height())));
    return place;
}

} // namespace mrv
