/*
 * Checks TransitionMatrix, the model behind the matrix view, against the shipped blind
 * description. The ShippedMatrix fixture fills it once per test. The tests then read column
 * widths, row states and colours, the rows that Select marks, tooltips, the caption and the live
 * state display. Free functions are tested on their own: indicatorLayout, indicatorPicture,
 * indicatorText and autoTimerUnitText for the input indicators, and matrixViewPlace for where the
 * view opens.
 */
#include "pages/statemachine/transitionmatrix.h"

#include "shippedblind.h"

#include <gtest/gtest.h>

#include <set>

using namespace mrv;

namespace {

// Collects the rows that are both marked and visible, so a marked but hidden row never counts.
std::set<int> markedRows(const TransitionMatrix &matrix)
{
    std::set<int> rows;
    for (int i = 0; i < kTransitionCount; ++i) {
        if (matrix.rowMarked(i) && matrix.row(i).visible)
            rows.insert(i);
    }
    return rows;
}

class ShippedMatrix : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the fixture if the shipped blind has no key, since every test here relies on it.
        ASSERT_FALSE(blind.key.isEmpty());
        // The global transition table receives the shipped transitions before Fill is handed the
        // same table.
        gTransitions() = blind.transitions;
        matrix.Fill(blind.key, blind.transitions, blind.looks(), blind.records);
    }
    ShippedBlind blind;
    TransitionMatrix matrix;
};

TEST_F(ShippedMatrix, ShowsTheUsedInputsAndHidesTheOthers)
{
    // Column 0 is the from state and input n sits in column n + 1. Input 0, Wind alarm, is used
    // and gets kUsedInputColumnWidth; input 14, Undefined, gets width 0 in column 15.
    EXPECT_EQ(matrix.inputName(0), QStringLiteral("Wind alarm"));
    EXPECT_EQ(matrix.columnWidth(1), kUsedInputColumnWidth);
    EXPECT_EQ(matrix.inputName(14), QStringLiteral("Undefined"));
    EXPECT_EQ(matrix.columnWidth(15), 0);
    EXPECT_EQ(matrix.columnWidth(0), kStateColumnWidth);
    EXPECT_EQ(matrix.columnWidth(kToStateColumn), kStateColumnWidth);
    EXPECT_TRUE(matrix.bGridFilled());
    // needsFill is false for the key just filled and true for any other key.
    EXPECT_FALSE(matrix.needsFill(blind.key));
    EXPECT_TRUE(matrix.needsFill(QStringLiteral("other\\")));
}

TEST_F(ShippedMatrix, RowsCarryTheStatesInTheirColoursAndTheConditionTexts)
{
    // I0 = Automatic to Wind protection when "Wind alarm" is 1
    const MatrixRow &first = matrix.row(0);
    EXPECT_TRUE(first.visible);
    EXPECT_EQ(first.from.name, QStringLiteral("Automatic"));
    EXPECT_EQ(first.from.backColor, 14737632);
    EXPECT_EQ(first.from.textColor, kBlackTextColor);
    EXPECT_EQ(first.to.name, QStringLiteral("Wind protection"));
    EXPECT_EQ(first.to.backColor, 16711680);
    EXPECT_EQ(first.to.textColor, kWhiteTextColor);
    EXPECT_EQ(first.conditions[0], QStringLiteral("1"));
    EXPECT_EQ(first.conditions[1], QStringLiteral("---"));
    // I1: back to Automatic when the alarm is 0
    EXPECT_EQ(matrix.row(1).conditions[0], QStringLiteral("0"));
    // I20 on: not in use
    EXPECT_FALSE(matrix.row(20).visible);
    EXPECT_EQ(matrix.row(20).from.name, QString());
}

TEST_F(ShippedMatrix, HighlightsTheClickedStateThenOnlyTheClickedPair)
{
    // Selecting 255 for both states marks no row and returns a result with no selected state, so
    // the label keeps its text.
    const auto all = matrix.Select(255, 255, 2);
    ASSERT_TRUE(all);
    EXPECT_EQ(markedRows(matrix), std::set<int>{});
    EXPECT_FALSE(all->selected); // the label keeps what it showed
    EXPECT_FALSE(all->pairShown);

    // Rows 5, 6, 16, 17 and 18 have state 4 on either side; their condition cells take
    // kHighlightColor, while row 0 keeps kNormalCellColor.
    const auto box = matrix.Select(4, 4, 2); // "Night closed": from or to state 4
    EXPECT_EQ(markedRows(matrix), (std::set<int>{5, 6, 16, 17, 18}));
    EXPECT_EQ(box->selected->name, QStringLiteral("Night closed"));
    EXPECT_EQ(matrix.conditionBackColor(5), kHighlightColor);
    EXPECT_EQ(matrix.conditionBackColor(0), kNormalCellColor);

    // A pair selection replaces the earlier marks with the single row from state 0 to state 2 and
    // clears the highlight on row 5.
    const auto pair = matrix.Select(0, 2, 1); // the picture between Automatic and Sun protection
    EXPECT_EQ(markedRows(matrix), std::set<int>{2});
    EXPECT_EQ(pair->selected->name, QStringLiteral("Automatic"));
    EXPECT_EQ(pair->to->name, QStringLiteral("Sun protection"));
    EXPECT_TRUE(pair->pairShown);
    EXPECT_EQ(matrix.conditionBackColor(5), kNormalCellColor);

    // A last argument of 3 yields no result and leaves row 2 marked.
    EXPECT_FALSE(matrix.Select(0, 2, 3));
    EXPECT_EQ(markedRows(matrix), std::set<int>{2});
}

TEST_F(ShippedMatrix, ColumnsTellWhatTheyHold)
{
    // The from, input and to-state columns carry tooltips; column 26 gets an empty one.
    EXPECT_EQ(matrix.columnToolTip(0), QStringLiteral("From state"));
    EXPECT_EQ(matrix.columnToolTip(2), QStringLiteral("Brightness"));
    EXPECT_EQ(matrix.columnToolTip(kToStateColumn), QStringLiteral("To state"));
    EXPECT_EQ(matrix.columnToolTip(26), QString());
    // The caption joins the two names and Transition matrix with backslashes and puts the key's
    // third backslash section in brackets; with no records, the brackets stay empty.
    EXPECT_EQ(matrixCaption(QStringLiteral("MRV 1"), QStringLiteral("BlindController[0]"), blind.records, blind.key),
              QStringLiteral("MRV 1\\BlindController[0]\\Transition matrix [") + blind.key.section(QLatin1Char('\\'), 2, 2)
                  + QStringLiteral("]"));
    EXPECT_EQ(matrixCaption(QStringLiteral("D"), QStringLiteral("C"), {}, blind.key),
              QStringLiteral("D\\C\\Transition matrix []"));
}

TEST_F(ShippedMatrix, TheLiveStateShowsTheStateNameOrWhatIsUnknown)
{
    const struct
    {
        const char *reply;
        const char *caption;
        qint32 back;
        qint32 text;
        const char *timer;
    } cases[] = {
        {"0400000109", "Wind protection", 16711680, kWhiteTextColor, "9"},
        {"04000000FF", "Automatic", 14737632, kBlackTextColor, "Invalid"},
        {"040000091E", "Undefined,  Number: 9", kWhiteColor, kRedColor, "30"}, // "255" in the description
        {"0400001E00", "Undefined,  Number: 30", kWhiteColor, kRedColor, "0"},
    };
    // Each reply gives a caption, back and text colours and a timer text; a state the description
    // does not name shows Undefined with its number, in red on white.
    for (const auto &c : cases) {
        const ControllerStateDisplay display = matrix.automateState(QString::fromLatin1(c.reply));
        EXPECT_EQ(display.caption, QString::fromUtf8(c.caption)) << c.reply;
        EXPECT_EQ(display.backColor, c.back) << c.reply;
        EXPECT_EQ(display.textColor, c.text) << c.reply;
        EXPECT_EQ(display.timer, QString::fromLatin1(c.timer)) << c.reply;
    }
}

TEST(Indicators, StandUnderTheVisibleInputColumns)
{
    // Column 0 is 100 wide. Of inputs 0 to 3, only 0 and 3 get indicators: input 1 is hidden at
    // width 0 and input 2 is 17 wide.
    std::array<int, kMatrixColumns> widths{};
    widths[0] = 100;
    widths[1] = 33; // input 0
    widths[2] = 0;  // input 1 hidden
    widths[3] = 17; // input 2 too narrow for an indicator
    widths[4] = 40; // input 3
    std::array<std::array<qint32, 4>, 6> live{};
    live[0] = {0, 3, 2, 1};

    const QList<IndicatorPlace> places = indicatorLayout(widths, -10, 2, 17, live);
    ASSERT_EQ(places.size(), 2);
    EXPECT_EQ(places[0].input, 0);
    EXPECT_EQ(places[0].left, 92);
    EXPECT_EQ(places[0].width, 33);
    // Pictures follow live[0]: input 0's live 0 gives picture 1 and input 3's live 1 gives picture
    // 2, matching the indicatorPicture table below.
    EXPECT_EQ(places[0].picture, 1);
    EXPECT_EQ(places[0].text, QStringLiteral("0"));
    EXPECT_EQ(places[1].input, 3);
    // Input 3's place starts 33 + 17 right of input 0's, the widths of columns 1 and 3, with
    // hidden column 2 adding nothing.
    EXPECT_EQ(places[1].left, 92 + 33 + 17);
    EXPECT_EQ(places[1].picture, 2);
    EXPECT_EQ(places[1].text, QStringLiteral("0"));
}

TEST(Indicators, PictureAndTextFollowTheLiveState)
{
    const struct
    {
        int live;
        int picture;
        const char *text;
    } cases[] = {{0, 1, "0"}, {1, 2, "0"}, {2, 3, "1"}, {3, 4, "1"}, {7, 6, ""}, {-1, 6, ""}};
    for (const auto &c : cases) {
        EXPECT_EQ(indicatorPicture(c.live), c.picture) << c.live;
        EXPECT_EQ(indicatorText(c.live), QString::fromLatin1(c.text)) << c.live;
    }
    // Units 0 and 1 have names; any other number is shown as itself.
    EXPECT_EQ(autoTimerUnitText(0), QStringLiteral("s"));
    EXPECT_EQ(autoTimerUnitText(1), QStringLiteral("min"));
    EXPECT_EQ(autoTimerUnitText(2), QStringLiteral("2"));
    EXPECT_EQ(autoTimerUnitText(-1), QStringLiteral("-1"));
}

// The view opens beside the main window where the screen has room, else
// centred on it, and never reaches past the screen's edges.
TEST(MatrixViewPlace, BesideTheMainWindowWhereThereIsRoomElseCentredOnIt)
{
    const QSize view(900, 600);
    const struct
    {
        const char *what;
        QRect main;
        QRect screen;
        QPoint place;
    } cases[] = {
        {"room on the right", {100, 100, 774, 533}, {0, 0, 1920, 1080}, {874, 100}},
        {"room on the left only", {1100, 100, 774, 533}, {0, 0, 1920, 1080}, {200, 100}},
        {"no room beside: centred", {400, 200, 774, 533}, {0, 0, 1680, 1050}, {336, 166}},
        {"centred, held inside the screen", {800, 20, 774, 533}, {0, 0, 1600, 900}, {700, 0}},
        {"a screen below the main window's height", {50, 400, 774, 533}, {0, 0, 1600, 800}, {0, 200}},
        {"a second screen", {2000, 100, 774, 533}, {1920, 0, 1920, 1080}, {2774, 100}},
        {"a screen smaller than the view", {0, 0, 774, 533}, {0, 0, 800, 480}, {0, 0}},
    };
    // On the right the view starts at 100 + 774 = 874, and on the left only at 1100 − 900 = 200.
    // When centred, QRect's centre (786, 466) gives 786 − 450 = 336 and 466 − 300 = 166. In the
    // held case the centre gives (736, -14), which is pulled back to (700, 0) so the 900-wide view
    // ends at 1600. A view larger than the screen goes to the screen's top left.
    for (const auto &c : cases)
        EXPECT_EQ(matrixViewPlace(c.main, view, c.screen), c.place) << c.what;
}

} // namespace
