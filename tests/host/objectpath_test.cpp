/*
 * Tests splitting an object path at "/" into numbered parts and reading a part either whole or as
 * the text after a colon.
 */
#include "host/objectpath.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

TEST(ObjectPath, SplitFirst)
{
    QString rest;
    // The first part keeps its trailing blank, while the rest loses the blank after the separator.
    EXPECT_EQ(SplitFirst("Sub1 / DevA /X", "/", rest), "Sub1 ");
    EXPECT_EQ(rest, "DevA /X");
    EXPECT_EQ(SplitFirst("DevA", "/", rest), "DevA");
    EXPECT_EQ(rest, "");
}

TEST(ObjectPath, ParseAndParts)
{
    ObjectPath path;
    EXPECT_EQ(path.ParseObjectPath("Net/Sub1/DevA/BlindsSwitch[2]"), 4);
    EXPECT_EQ(path.GetPathPart(3, true), "DevA");
    // Parts are numbered from 1, and 0 or a number past the count gives an empty string.
    EXPECT_EQ(path.GetPathPart(0, true), "");
    EXPECT_EQ(path.GetPathPart(5, true), "");
    EXPECT_EQ(path.ParseObjectPath("A//B"), 1) << "an empty part ends the split";
    EXPECT_EQ(path.ParseObjectPath("/A"), 0);
    EXPECT_EQ(path.ParseObjectPath("Sub1/Device: DevA"), 2);
    EXPECT_EQ(path.GetPathPart(2, true), "DevA");
    // With true, the text after the colon is returned without its leading blank. With false, the
    // part is returned whole.
    EXPECT_EQ(path.GetPathPart(2, false), "Device: DevA");
    EXPECT_EQ(path.ParseObjectPath("Sub1/DevA:"), 2);
    EXPECT_EQ(path.GetPathPart(2, true), "DevA:") << "nothing after the colon keeps the whole part";
}

} // namespace
