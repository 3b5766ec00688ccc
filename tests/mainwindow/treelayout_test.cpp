/*
 * Checks the pure layout helpers of the tree. It covers how a node key splits into kind, feature,
 * instance digits and index and is built back, which object kinds exist by code and by profile,
 * and where a dragged separator between the tree and the list may land. Each test compares fixed
 * inputs with expected values.
 */
#include "mainwindow/treelayout.h"

#include <gtest/gtest.h>

using namespace mrv;

TEST(NodeKey, PartsOfAKey)
{
    // The last three characters are the index and the two before them are the instance digits.
    // Whatever lies between the three-letter kind and those digits is the feature.
    const NodeKey key("BSeInOut01002");
    EXPECT_EQ(key.kind(), "BSe");
    EXPECT_EQ(key.feature(), "InOut");
    EXPECT_EQ(key.instanceDigits(), "01");
    EXPECT_EQ(key.index(), 2);
    EXPECT_EQ(key.rowStem(), "BSeInOut");
    EXPECT_EQ(NodeKey("Dev00000").feature(), "");
    EXPECT_EQ(NodeKey("BSe0100x").index(), std::nullopt);
    // The index is appended as three digits: 0 becomes 000 and 12 becomes 012.
    EXPECT_EQ(nodeKey("NodUhrzeit00", 0), "NodUhrzeit00000");
    EXPECT_EQ(nodeKey("LCo01", 12), "LCo01012");
}

TEST(ObjectLayout, KindsByCodeAndProfile)
{
    const struct
    {
        const char *code;
        int first;
        int profile;
        int count;
    } kinds[] = {{"Nod", 1, 0, 1},     {"LSe", 2, 20012, 4},  {"BSe", 6, 20010, 4},  {"BAc", 10, 20011, 4},
                 {"LAc", 14, 3040, 4}, {"Met", 18, 20014, 1}, {"BCo", 19, 22003, 4}, {"LCo", 23, 22005, 2}};
    // The first positions run on without gaps: each kind's first position plus its count gives the
    // next kind's first, for example BSe at 6 plus 4 gives 10 for BAc.
    for (const auto &k : kinds) {
        const ObjectKind *kind = objectKindByCode(k.code);
        ASSERT_NE(kind, nullptr) << k.code;
        EXPECT_EQ(kind->firstPosition, k.first) << k.code;
        EXPECT_EQ(kind->profile, k.profile) << k.code;
        EXPECT_EQ(kind->count, k.count) << k.code;
        if (k.profile != 0) {
            EXPECT_EQ(objectKindByProfile(k.profile), kind) << k.code;
        }
    }
    EXPECT_EQ(objectKindByProfile(0), nullptr) << "the node object has no nodes of its own in object mode";
    EXPECT_EQ(objectKindByCode("Dev"), nullptr);

    // A head counts only when its two digits are below the kind's count: LSe03 passes with a count
    // of 4, while LSe04, Nod01 and LCo02 do not.
    for (const char *head : {"Nod00", "LSe03", "BSe00", "Met00", "BCo03", "LCo01", "LAc02"})
        EXPECT_TRUE(isObjectNodeHead(head)) << head;
    for (const char *head : {"Nod01", "LSe04", "Met01", "LCo02", "Dev00", "BSeIn", "BSe0"})
        EXPECT_FALSE(isObjectNodeHead(head)) << head;
}

TEST(Separator, DropsBetweenTheLimitsMoveTreeAndList)
{
    // A drop at y gives y, y−150 and y+80, and the last field shrinks by however far y lies below
    // 3510: at 4000 that is 2890−490 = 2400. Only a y from 151 through 5894 is accepted.
    const SeparatorLayout design{3510, 3360, 3590, 2890};
    const struct
    {
        int y;
        std::optional<SeparatorLayout> expected;
    } cases[] = {
        {150, std::nullopt},
        {151, SeparatorLayout{151, 1, 231, 2890 + 3359}},
        {3510, design},
        {4000, SeparatorLayout{4000, 3850, 4080, 2400}},
        {5894, SeparatorLayout{5894, 5744, 5974, 2890 - 2384}},
        {5895, std::nullopt},
        {-20, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(separatorDroppedAt(c.y, design), c.expected) << c.y;
}
