#pragma once

#include "datapoints/recordreaders.h"
#include "pages/controller/operationcodecs.h"
#include "pages/statemachine/transitions.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

namespace mrv {

// The content of the transition matrix view without its window: one row per
// transition with its from-state, the conditions on the 24 inputs and its
// to-state; the columns of inputs the description does not use are hidden;
// the rows of the state or pair the user clicked are highlighted.

inline constexpr int kMatrixColumns = 26; // from-state, 24 inputs, to-state
inline constexpr int kToStateColumn = 25;
// Column widths in twips.
inline constexpr int kStateColumnWidth = 1500;
inline constexpr int kLoadedInputColumnWidth = 300;
inline constexpr int kUsedInputColumnWidth = 500;
// Condition cell back colours (Windows colour values).
inline constexpr qint32 kHighlightColor = 0xC0FFFF;
inline constexpr qint32 kNormalCellColor = 0xFFFFFF;

// One row of the grid.
struct MatrixRow
{
    qint16 fromState = kStateNotInUse;
    qint16 toState = kStateNotInUse;
    StateLook from; // empty name: the element is not in use
    StateLook to;
    std::array<QString, kInputCount> conditions;
    bool visible = false;
};

// What the selection frame shows after a selection; a look left empty keeps
// what the label showed before.
struct MatrixSelection
{
    std::optional<StateLook> selected; // the state, or the pair's from-state
    std::optional<StateLook> to;       // the pair's to-state
    bool pairShown = false;            // "nach" and the to-state visible
};

class TransitionMatrix
{
public:
    TransitionMatrix();

    // Whether ShowMatrix has to fill the grid for the key.
    bool needsFill(const QString &key) const { return !m_gridFilled || key != m_shownKey; }
    // Takes the rows from the transitions, the state looks (copies of the
    // global tables) and the input names of the description with the key.
    void Fill(const QString &key, const TransitionTable &transitions, const OutputStateLooks &looks,
              const ExtensionList &systemRecords);
    // The window went away: the next ShowMatrix fills again.
    void Unload();

    bool bGridFilled() const { return m_gridFilled; }
    QString strShownKey() const { return m_shownKey; }
    const OutputStateLooks &looks() const { return m_looks; }
    const MatrixRow &row(int i) const { return m_rows[i]; }
    // The description's name of input k, or text 11 when it does not use it.
    QString inputName(int k) const { return m_inputNames[k]; }
    // Twips; 0 hides the column.
    int columnWidth(int column) const { return m_columnWidths[column]; }
    bool rowMarked(int i) const { return m_rowMarked[i]; }
    // Back colour of a condition cell of row i.
    qint32 conditionBackColor(int i) const { return m_rowMarked[i] ? kHighlightColor : kNormalCellColor; }

    // Mode 1: the transitions from `from` to `to`; mode 2: every transition
    // from `from` or to `to`; earlier highlights are cleared first. Any
    // other mode changes nothing and gives nothing.
    std::optional<MatrixSelection> Select(int from, int to, int mode);

    // "From state", the input's name, "To state"; "" beyond the columns.
    QString columnToolTip(int column) const;
    // The current state and the timer of an accepted reply to command 0.
    ControllerStateDisplay automateState(const QString &reply) const;

private:
    bool m_gridFilled = false;
    QString m_shownKey;
    OutputStateLooks m_looks;
    std::array<QString, kInputCount> m_inputNames;
    std::array<int, kMatrixColumns> m_columnWidths{};
    std::array<MatrixRow, kTransitionCount> m_rows;
    std::array<bool, kTransitionCount> m_rowMarked{};
};

// The text of a condition code: 0 the no-value text, 1 text 9, 2 text 8, 3 text 15.
QString conditionText(int code);

// One live input indicator under its column.
struct IndicatorPlace
{
    int input = 0;
    int left = 0;
    int width = 0;
    int picture = 6; // 1 to 4 for live states 0 to 3, 6 for anything else
    QString text;    // text 8 for states 0 and 1, text 9 for 2 and 3
};
int indicatorPicture(int liveState);
QString indicatorText(int liveState);

// An indicator for every input column wider than minWidth, left to right
// from the right edge of column 0 (which starts at column0Left) plus gap;
// widths are those of the 26 columns as shown.
QList<IndicatorPlace> indicatorLayout(const std::array<int, kMatrixColumns> &widths, int column0Left, int gap,
                                      int minWidth, const std::array<std::array<qint32, 4>, 6> &liveStates);

// "s" for unit 0, "min" for 1, the number itself for any other.
QString autoTimerUnitText(int unit);

// Device name, "\", controller name, "\", text 10, " [", the description's
// name, "]".
QString matrixCaption(const QString &deviceName, const QString &controllerName, const ExtensionList &systemRecords,
                      const QString &key);

// Where the view's window goes when it opens: beside the main window, on
// its right or else on its left, where the screen has room for it there;
// otherwise centred on the main window. Always inside the screen's available
// area as far as its size allows. Frames include the window decorations.
QPoint matrixViewPlace(const QRect &mainFrame, const QSize &viewFrame, const QRect &available);

} // namespace mrv
