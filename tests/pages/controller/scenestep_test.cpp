#include "pages/controller/scenestep.h"

#include <gtest/gtest.h>

namespace {

struct StepCase
{
    const char *text;
    int caret;
    int value;
    int lastValue;
    const char *stepped;
    const char *selected;
    int nextLastValue;
};

void PrintTo(const StepCase &c, std::ostream *os)
{
    *os << "\"" << c.text << "\" caret " << c.caret;
}

class SceneSteps : public testing::TestWithParam<StepCase>
{
};

TEST_P(SceneSteps, StepTheKeywordOrTheNumber)
{
    const StepCase c = GetParam();
    const mrv::SceneStep step = mrv::stepSceneText(QString::fromLatin1(c.text), c.caret, c.value, c.lastValue, 0, 255);
    EXPECT_EQ(step.text, QString::fromLatin1(c.stepped));
    EXPECT_EQ(step.text.mid(step.selectionStart, step.selectionLength), QString::fromLatin1(c.selected));
    EXPECT_EQ(step.lastValue, c.nextLastValue);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneSteps,
    testing::Values(
        // caret in the keyword: up and down, round the three keywords
        StepCase{"SC_RECALL 12", 3, 13, 12, "SC_LEARN 12", "SC_LEARN ", 13},
        StepCase{"SC_RECALL 12", 3, 11, 12, "SC_NUL 12", "SC_NUL ", 11},
        StepCase{"SC_LEARN 12", 0, 1, 0, "SC_NUL 12", "SC_NUL ", 1},
        StepCase{"sc_nul 7", 6, 8, 7, "SC_RECALL 7", "SC_RECALL ", 8},
        // the up-down wrapped: from its maximum to its minimum is a step up
        StepCase{"SC_RECALL 12", 2, 0, 255, "SC_LEARN 12", "SC_LEARN ", 0},
        StepCase{"SC_RECALL 12", 2, 255, 0, "SC_NUL 12", "SC_NUL ", 255},
        // no direction, or no number after the keyword: the text stays
        StepCase{"SC_RECALL 12", 2, 12, 12, "SC_RECALL 12", "", 12},
        StepCase{"SC_RECALL x12", 2, 13, 12, "SC_RECALL x12", "", 13},
        // the caret in the separator is not in the keyword
        StepCase{"SC_RECALL  12", 10, 13, 12, "SC_RECALL  12", "", 13},
        // caret in the number: it becomes the up-down's value, selected
        StepCase{"SC_LEARN 12", 10, 13, 5, "SC_LEARN 13", "13", 5},
        StepCase{"SC_LEARN 12", 9, 200, 5, "SC_LEARN 200", "200", 5},
        // texts the keyword step cannot use
        StepCase{"SC_LEARN", 3, 4, 3, "SC_NUL 0", "", 3},
        StepCase{"", 0, 4, 3, "SC_NUL 0", "", 3},
        StepCase{"RECALL 5", 2, 6, 5, "SC_NUL 0", "", 0},
        StepCase{"42", 1, 43, 42, "42", "", 42}));

TEST(CycleSceneKeyword, TakesTwoNumbersJoinedByTheSeparator)
{
    QString text = QStringLiteral("SC_NUL 1 2");
    EXPECT_TRUE(mrv::CycleSceneKeyword(text, 1, QStringLiteral("SC_NUL"), QStringLiteral("SC_RECALL"),
                                       QStringLiteral("SC_LEARN"), 5, 4, 0, 255));
    EXPECT_EQ(text, QStringLiteral("SC_RECALL 1 2"));
    text = QStringLiteral("SC_NUL 1 2 3");
    EXPECT_FALSE(mrv::CycleSceneKeyword(text, 1, QStringLiteral("SC_NUL"), QStringLiteral("SC_RECALL"),
                                        QStringLiteral("SC_LEARN"), 5, 4, 0, 255));
    EXPECT_EQ(text, QStringLiteral("SC_NUL 1 2 3"));
}

} // namespace
