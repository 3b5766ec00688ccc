/*
 * Checks how ReadValues builds the bytes to send for a value. It starts from the bytes kept from a
 * read and takes, from the page's shown bytes, only the masked bits of the fields the user edited.
 * keep stores a read, the mark calls record edits and merged combines the two, while unreadField
 * names a field whose bytes are needed but were never read. A new keep clears earlier edits, and
 * forget drops the read.
 */
#include "pages/readvalues.h"

#include <gtest/gtest.h>

#include <QList>

using mrv::ReadValues;
using mrv::ValueField;

namespace {

// A two-byte date: month in the high nibble, week in the low one, weekday
// in the second byte, or both bytes the day of the year; then a shift byte.
ReadValues dateValue()
{
    ReadValues values;
    // Each field gives the value's two numbers as keep and merged take them, then the byte offset,
    // byte count and mask; day of year spans bytes 0 and 1, so it overlaps month, week and
    // weekday.
    values.declare(0, {1, 0, 0, 1, 0xF0, "month"});
    values.declare(1, {1, 0, 0, 1, 0x0F, "week"});
    values.declare(2, {1, 0, 1, 1, 0xFF, "weekday"});
    values.declare(3, {1, 0, 0, 2, 0xFF, "day of year"});
    values.declare(4, {1, 0, 2, 1, 0xFF, "shift"});
    return values;
}

TEST(ReadValues, SendsTheBytesReadWithOnlyTheEditedFieldsOverThem)
{
    struct Case
    {
        const char *name;
        const char *read; // "" : nothing read
        QList<int> edited;
        const char *shown;
        const char *sent;
    };
    // For the high nibble, read 3F and shown A2 under mask F0 give (3F & 0F) | (A2 & F0) = AF, and
    // the unedited bytes 0A5A stay as read.
    const QList<Case> cases = {
        {"nothing edited", "3F0A5A", {}, "3200 78", "3F0A5A"},
        {"the high nibble", "3F0A5A", {0}, "A20078", "AF0A5A"},
        {"the other nibble", "3F0A5A", {1}, "A20078", "320A5A"},
        {"a field over two others", "3F0A5A", {3}, "01FF78", "01FF5A"},
        {"an edited field wins where fields overlap", "3F0A5A", {0, 2}, "A20778", "AF075A"},
        {"tabbed hex as read", "3f\ta\t5a", {4}, "000078", "3F0A78"},
        {"nothing read, a field without a value", "", {4}, "000078", ""},
        {"nothing read, every field edited", "", {0, 1, 2, 4}, "A20778", "A20778"},
        {"nothing read, the other form covered", "", {3, 4}, "01FF78", "01FF78"},
        {"a page that gives no value", "3F0A5A", {4}, "", ""},
    };
    for (const Case &c : cases) {
        ReadValues values = dateValue();
        if (*c.read)
            values.keep(1, 0, QString::fromLatin1(c.read));
        for (const int key : c.edited)
            values.markEdited(key);
        // Spaces in a shown value only ease reading and are removed before the call.
        EXPECT_EQ(values.merged(1, 0, QString::fromLatin1(c.shown).remove(' ')), c.sent) << c.name;
        // A field counts as unread exactly when nothing was read and merged therefore gave nothing
        // to send.
        EXPECT_EQ(values.unreadField(1).has_value(), *c.read == 0 && QString(c.sent).isEmpty()) << c.name;
    }
}

TEST(ReadValues, AValueReadAgainClearsTheEditsAndOtherValuesPassAsShown)
{
    ReadValues values = dateValue();
    values.keep(1, 0, "3F0A5A");
    values.markEdited(4);
    EXPECT_EQ(values.merged(1, 0, "000078"), "3F0A78");
    // Reading again replaces the kept bytes and drops the edit mark, so the shift byte goes back
    // as the new read 5B instead of the shown 78.
    values.keep(1, 0, "3F0A5B");
    EXPECT_FALSE(values.edited(4));
    EXPECT_EQ(values.merged(1, 0, "000078"), "3F0A5B");
    EXPECT_EQ(values.merged(2, 0, "ABCD"), "ABCD") << "no field declared";
    values.forget();
    // With the read forgotten and no edit marked, the first declared field, month, is reported
    // unread.
    EXPECT_EQ(values.unreadField(1)->boxName, "month");
}

// A write to another target keeps that target's bytes where no field lies.
TEST(ReadValues, BytesNoFieldCoversGoAsTheTargetHasThem)
{
    ReadValues values;
    values.declare(0, {1, 0, 0, 1, 0xFF, "length"});
    values.declare(1, {1, 0, 1, 1, 0xFF, "angle"});
    values.keep(1, 0, "6580AA");
    values.markEdited(1);
    // Only the edited angle byte 01 comes from the page; the length 65 and the uncovered AA come
    // from the read.
    EXPECT_EQ(values.merged(1, 0, "640100"), "6501AA");
    values.setTargetValue(1, 0, "1011BB");
    // The target's BB replaces only the uncovered byte; the unedited length field still goes as
    // read, 65, not as the target's 10.
    EXPECT_EQ(values.merged(1, 0, "640100"), "6501BB");
    values.clearTargetValues();
    EXPECT_EQ(values.merged(1, 0, "640100"), "6501AA");
}

// A value without declared fields is one field: a part the user changed
// needs the rest as read, a value the user set whole needs nothing.
TEST(ReadValues, AValueWithoutFieldsNeedsAReadOrTheUserSettingAllOfIt)
{
    struct Case
    {
        const char *name;
        bool read;
        bool part;
        bool whole;
        bool unread;
    };
    const QList<Case> cases = {
        {"a part changed without a read", false, true, false, true},
        {"a part changed over a read", true, true, false, false},
        {"set whole without a read", false, false, true, false},
        {"a part changed after it was set whole", false, true, true, false},
        {"set whole, then a part changed", false, false, true, false},
    };
    for (const Case &c : cases) {
        ReadValues values;
        // The declared field belongs to item 2, so item 1 has no fields and counts as a single
        // field.
        values.declare(0, {2, 0, 0, 1, 0xFF, "a field of another item"});
        if (c.read)
            values.keep(1, 0, "00FF");
        if (c.whole)
            values.markWholeEdited(1);
        if (c.part)
            values.markPartEdited(1, "diagram");
        const std::optional<ValueField> unread = values.unreadField(1);
        EXPECT_EQ(unread.has_value(), c.unread) << c.name;
        if (unread) {
            EXPECT_EQ(unread->boxName, "diagram") << c.name;
        }
        EXPECT_EQ(values.merged(1, 0, "0F0F"), "0F0F") << c.name << ": the page's encoding stands";
    }

    ReadValues values;
    values.declare(0, {1, 0, 0, 1, 0xFF, "declared"});
    values.markPartEdited(1, "diagram");
    EXPECT_EQ(values.unreadField(1)->boxName, "declared") << "an item with fields goes by its fields";

    ReadValues read;
    read.markPartEdited(1, "diagram");
    read.keep(1, 0, "00FF");
    EXPECT_FALSE(read.unreadField(1).has_value());
    read.forget();
    EXPECT_FALSE(read.unreadField(1).has_value()) << "a new read forgets the part changed before";
    read.markPartEdited(1, "diagram");
    EXPECT_TRUE(read.unreadField(1).has_value());
}

} // namespace
