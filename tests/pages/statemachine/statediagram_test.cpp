/*
 * Tests how transition elements are decoded and how BuildStateDiagram turns a transition table
 * into a tree of boxes. It makes one box per reachable distinct transition, with columns following
 * depth and each parent spanning the rows of its children. Further tests map boxes to rectangles
 * in twips and pixels, find the box or picture under a point, size the name area, and turn clicks
 * into matrix requests. The global Texts environment loads the language files before any test
 * runs.
 */
#include "pages/statemachine/statediagram.h"
#include "pages/statemachine/transitions.h"

#include "texts/textservice.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace mrv;

namespace {

class Texts : public ::testing::Environment
{
public:
    void SetUp() override { LoadLanguage(QStringLiteral(MRV_SOURCE_DIR "/data/Language")); }
};
// gtest takes ownership of the environment object; the constant exists only so that the call runs
// during static initialisation.
const auto *const texts = ::testing::AddGlobalTestEnvironment(new Texts);

// ---- decoding -------------------------------------------------------------

struct DecodeCase
{
    const char *name;
    const char *value;
    qint16 from;
    qint16 to;
    const char *condition;
};

// Lets gtest name each parameterised case by its name field in test output.
void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class Decoding : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(Decoding, SplitsTheElementIntoStatesAndConditions)
{
    const DecodeCase &c = GetParam();
    // An element is 16 hex digits: the from state in the first byte, six condition bytes, and the
    // to state in the last byte. Lower case is accepted and the condition is kept upper case. A
    // tab-separated element takes each field as one hex byte, so "1e" is state 30. An element that
    // is too short or not hex decodes as 255 to 255 with no condition.
    const TransitionEntry entry = decodeTransition(QString::fromLatin1(c.value));
    EXPECT_EQ(entry.FromState, c.from);
    EXPECT_EQ(entry.ToState, c.to);
    EXPECT_EQ(entry.ConditionHex, QString::fromLatin1(c.condition));
    EXPECT_FALSE(entry.Drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Elements, Decoding,
    ::testing::Values(DecodeCase{"Packed", "0140000000000002", 1, 2, "400000000000"},
                      DecodeCase{"LowerCase", "0a9c00000000ff17", 10, 23, "9C00000000FF"},
                      DecodeCase{"NotInUse", "FF00000000000000", 255, 0, "000000000000"},
                      DecodeCase{"Tabbed", "3\t40\t0\t0\t0\t0\t0\t1e", 3, 30, "400000000000"},
                      DecodeCase{"TooShort", "0140", 255, 255, ""},
                      DecodeCase{"NotHex", "01400000000000ZZ", 255, 255, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Conditions, ReadTwoBitsPerInputFromTheTopOfEachByte)
{
    // byte 1 = 0x9C: inputs 0..3 = 2, 1, 3, 0; byte 6 = 0x03: input 23 = 3
    const TransitionEntry entry = decodeTransition(QStringLiteral("009C000000000301"));
    EXPECT_EQ(conditionCode(entry, 0), 2);
    EXPECT_EQ(conditionCode(entry, 1), 1);
    EXPECT_EQ(conditionCode(entry, 2), 3);
    EXPECT_EQ(conditionCode(entry, 3), 0);
    // The six condition bytes hold four inputs each, so input 23 is the low two bits of the last
    // condition byte.
    EXPECT_EQ(conditionCode(entry, 23), 3);
    // A default entry reads as 0 for any input.
    EXPECT_EQ(conditionCode(TransitionEntry{}, 5), 0);
}

// ---- layout ---------------------------------------------------------------

// A table of transitions "from>to", the rest not in use.
TransitionTable table(std::initializer_list<std::pair<int, int>> pairs)
{
    TransitionTable transitions;
    int i = 0;
    for (const auto &[from, to] : pairs) {
        transitions[i].FromState = static_cast<qint16>(from);
        transitions[i].ToState = static_cast<qint16>(to);
        // Every given pair gets the same condition. Entries past the pairs keep their default
        // values.
        transitions[i].ConditionHex = QStringLiteral("400000000000");
        ++i;
    }
    return transitions;
}

OutputStateLooks namedLooks()
{
    OutputStateLooks looks;
    for (int s = 0; s < kOutputStateCount; ++s) {
        looks.names[s] = QStringLiteral("S%1").arg(s);
        // Background colours of 0x100 plus the state number let a test tell which state's look a
        // box took, for example 0x101 for state 1.
        looks.backColors[s] = 0x100 + s;
        looks.textColors[s] = 0;
    }
    return looks;
}

// Each box as "state@column,row+span^parent".
std::vector<std::string> boxes(const DiagramNodes &nodes)
{
    std::vector<std::string> out;
    // ParentIndex is the position of the parent box in the list, or -1 for the root.
    for (const DiagramNode &n : nodes)
        out.push_back(std::to_string(n.State) + "@" + std::to_string(n.Column) + "," + std::to_string(n.Row) + "+"
                      + std::to_string(n.RowSpan) + "^" + std::to_string(n.ParentIndex));
    return out;
}

struct LayoutCase
{
    const char *name;
    TransitionTable transitions;
    std::vector<std::string> expected;
};

void PrintTo(const LayoutCase &c, std::ostream *os)
{
    *os << c.name;
}

class Layout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(Layout, PlacesEveryReachableTransitionOnce)
{
    LayoutCase c = GetParam();
    EXPECT_EQ(boxes(BuildStateDiagram(c.transitions, namedLooks())), c.expected);
}

// An empty table still yields the root, state 0. A parent spans the sum of its children's rows:
// with 0>1, 0>2, 1>3 and 1>4, state 1 takes rows 0 and 1, so state 2 moves to row 2 and the root
// spans 3 rows. A repeated pair gets one box. A transition back to the root gets a box but is not
// followed again. Transitions from states that are never reached are left out.
INSTANTIATE_TEST_SUITE_P(
    Diagrams, Layout,
    ::testing::Values(
        LayoutCase{"NothingInUse", table({}), {"0@0,0+1^-1"}},
        LayoutCase{"Chain", table({{0, 1}, {1, 2}, {2, 3}}), {"0@0,0+1^-1", "1@1,0+1^0", "2@2,0+1^1", "3@3,0+1^2"}},
        LayoutCase{"BranchPushesTheSecondChildDown",
                   table({{0, 1}, {0, 2}, {1, 3}}),
                   {"0@0,0+2^-1", "1@1,0+1^0", "2@1,1+1^0", "3@2,0+1^1"}},
        LayoutCase{"GrandchildrenMoveTheBoxesBelowThem",
                   table({{0, 1}, {0, 2}, {1, 3}, {1, 4}}),
                   {"0@0,0+3^-1", "1@1,0+2^0", "2@1,2+1^0", "3@2,0+1^1", "4@2,1+1^1"}},
        LayoutCase{"RepeatedPairGetsOneBox", table({{0, 1}, {0, 1}}), {"0@0,0+1^-1", "1@1,0+1^0"}},
        LayoutCase{"LoopBackToTheRootHasNoChildren",
                   table({{0, 1}, {1, 0}}),
                   {"0@0,0+1^-1", "1@1,0+1^0", "0@2,0+1^1"}},
        LayoutCase{"UnreachedStatesAreNotDrawn", table({{0, 1}, {5, 6}}), {"0@0,0+1^-1", "1@1,0+1^0"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Layout, RepeatsAfterTheFirstElementNotInUseEachGetABox)
{
    TransitionTable transitions = table({{0, 1}, {255, 255}, {0, 2}, {0, 2}, {0, 1}});
    // 0>1 first occurs before the gap and is merged; 0>2 first occurs after it
    EXPECT_EQ(boxes(BuildStateDiagram(transitions, namedLooks())),
              (std::vector<std::string>{"0@0,0+3^-1", "1@1,0+1^0", "2@1,1+1^0", "2@1,2+1^0"}));
}

TEST(Layout, StopsTwentyFiveLevelsBelowTheRoot)
{
    // a chain 0>1>2>...>30 through states beyond the tables: each is new, so
    // each would go one level deeper
    TransitionTable chain;
    for (int i = 0; i < 30; ++i) {
        chain[i].FromState = static_cast<qint16>(i);
        chain[i].ToState = static_cast<qint16>(i + 1);
    }
    const DiagramNodes nodes = BuildStateDiagram(chain, namedLooks());
    // That is the root plus kMaxDiagramLevels boxes. The box at level 25 is state 25, reached by
    // element 24 (24>25). Element 25 (25>26) stays undrawn.
    ASSERT_EQ(nodes.size(), 1 + kMaxDiagramLevels);
    EXPECT_EQ(nodes.last().Level, 25);
    EXPECT_EQ(nodes.last().State, 25);
    EXPECT_EQ(nodes.last().Column, 25);
    EXPECT_FALSE(chain[25].Drawn);
}

TEST(Layout, AStateBeyondTheTablesShowsAsUnknownAndTheRestIsDrawn)
{
    // State 30 lies beyond the look tables, yet its transition 30>2 is still followed. The
    // transition 0>255 gets no box.
    TransitionTable transitions = table({{0, 30}, {0, 1}, {30, 2}, {0, 255}});
    const DiagramNodes nodes = BuildStateDiagram(transitions, namedLooks());
    ASSERT_EQ(boxes(nodes), (std::vector<std::string>{"0@0,0+2^-1", "30@1,0+1^0", "1@1,1+1^0", "2@2,0+1^1"}));
    EXPECT_EQ(nodes[1].StateName, QStringLiteral("Undefined,  Number: 30"));
    // An unknown state's name is built from a text and its number, and it is drawn in red on white
    // instead of in table colours.
    EXPECT_EQ(nodes[1].BackColor, kWhiteColor);
    EXPECT_EQ(nodes[1].TextColor, kRedColor);
    EXPECT_EQ(nodes[2].StateName, QStringLiteral("S1"));
    EXPECT_EQ(nodes[2].BackColor, 0x101);
}

TEST(Layout, BuildingAgainGivesTheSameDiagram)
{
    TransitionTable transitions = table({{0, 1}, {0, 2}, {1, 3}});
    const DiagramNodes first = BuildStateDiagram(transitions, namedLooks());
    // The layout depends only on its inputs, so building again gives the same boxes.
    EXPECT_EQ(boxes(BuildStateDiagram(transitions, namedLooks())), boxes(first));
}

TEST(Geometry, BoxesAndPicturesFollowColumnsAndRows)
{
    TransitionTable transitions = table({{0, 1}, {0, 2}, {1, 3}});
    const DiagramNodes nodes = BuildStateDiagram(transitions, namedLooks());
    const DiagramMetrics twips;
    // Default twips metrics use columns 1500 wide and rows 280 high. Column 2 starts at 3000, and
    // state 3's picture begins 120 earlier, at 2880. The whole diagram is three columns by two
    // rows.
    EXPECT_EQ(boxRect(nodes[0], twips), QRect(0, 0, 1500, 560)); // the root spans two rows
    EXPECT_EQ(boxRect(nodes[2], twips), QRect(1500, 280, 1500, 280));
    EXPECT_EQ(pictureRect(nodes[3], twips).topLeft(), QPoint(2880, 0));
    EXPECT_EQ(diagramSize(nodes, twips), QSize(4500, 560));

    // At 2900 the point falls on the picture of box 3, so boxAt answers -1 there. At 3500 it falls
    // on the box itself. A point below every row hits nothing.
    EXPECT_EQ(pictureAt(nodes, twips, QPoint(2900, 10)), 3);
    EXPECT_EQ(boxAt(nodes, twips, QPoint(2900, 10)), -1); // the picture lies in front
    EXPECT_EQ(boxAt(nodes, twips, QPoint(3500, 10)), 3);
    EXPECT_EQ(boxAt(nodes, twips, QPoint(100, 400)), 0);
    EXPECT_EQ(boxAt(nodes, twips, QPoint(2000, 10000)), -1);

    // Pixel metrics scale the twips ones by 28/280: 1500 becomes 150 and the inset of 120 becomes
    // 12.
    const DiagramMetrics pixels = DiagramMetrics::forRowHeight(28);
    EXPECT_EQ(pixels.columnWidth, 150);
    EXPECT_EQ(pixels.pictureInset, 12);
}

// A name stands behind the picture in front of its box and ends before any
// picture that reaches into its first row from the next column.
TEST(Geometry, ANameEndsBeforeTheChildsPictureBesideIt)
{
    TransitionTable transitions = table({{0, 1}, {0, 2}, {1, 3}});
    const DiagramNodes nodes = BuildStateDiagram(transitions, namedLooks());
    const DiagramMetrics twips;
    // Names keep a gap of 60. Box 1's picture runs from 1380 to 1650, so its name starts at 1710
    // and stops 60 before the child's picture at 2880. The root has no picture in front of it, so
    // its name starts at the gap.
    const struct
    {
        int box;
        QRect name;
    } cases[] = {
        {0, QRect(60, 0, 1260, 280)},    // the root: its child's picture at 1380
        {1, QRect(1710, 0, 1110, 280)},  // own picture to 1650, child's from 2880
        {2, QRect(1710, 280, 1110, 280)}, // the picture of 3 reaches 5 twips into its row
        {3, QRect(3210, 0, 1230, 280)},   // no picture beside it: to the box's end less the gap
    };
    for (const auto &c : cases)
        EXPECT_EQ(nameRect(nodes, c.box, twips), c.name) << c.box;

    // Widened for a name of 2000: it fits whole where its box is narrowest.
    const DiagramMetrics wide = twips.withRoomForNames(2000);
    // The picture is 270 wide, so this column width leaves exactly 2000 for the name. A request
    // smaller than the default keeps the width at 1500.
    EXPECT_EQ(wide.columnWidth, 2000 + 270 + 2 * 60);
    EXPECT_EQ(twips.withRoomForNames(100).columnWidth, 1500);
    for (int k = 0; k < nodes.size(); ++k) {
        const QRect name = nameRect(nodes, k, wide);
        EXPECT_GE(name.width(), 2000) << k;
        for (int j = 1; j < nodes.size(); ++j)
            EXPECT_FALSE(name.intersects(pictureRect(nodes[j], wide))) << k << " under the picture of " << j;
    }
}

TEST(MatrixRequests, NameTheStatesTheUserClicked)
{
    TransitionTable transitions = table({{0, 1}, {0, 2}, {1, 3}});
    const DiagramNodes nodes = BuildStateDiagram(transitions, namedLooks());
    // For all states both states are 255. A box gives its own state twice. A child's picture gives
    // its parent's state and its own with a last field of 1, while the root's picture gives state
    // 0 twice with 2.
    EXPECT_EQ(matrixForAll(), (MatrixRequest{255, 255, 2}));
    EXPECT_EQ(matrixForBox(nodes, 3), (MatrixRequest{3, 3, 2}));
    EXPECT_EQ(matrixForPicture(nodes, 3), (MatrixRequest{1, 3, 1}));
    EXPECT_EQ(matrixForPicture(nodes, 0), (MatrixRequest{0, 0, 2}));
}

} // namespace
