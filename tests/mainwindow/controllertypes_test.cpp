/*
 * Builds extension records whose header and state texts are backslash-separated tokens, then
 * checks how ReadControllerType turns one record into a controller type and how AddControllerTypes
 * adds the types it loads to a list. Each input state has five tokens: name, picture, selected
 * picture, state type and in-use flag. Each output state has seven, with back and text colours
 * before the flag.
 */
#include "mainwindow/controllertypes.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

// 24 input states of five tokens; the ones listed are in use.
QString inputStates(const QList<int> &inUse = {})
{
    QString value;
    for (int i = 0; i < 24; ++i)
        value += QStringLiteral("In%1\\3\\4\\2\\%2\\").arg(i).arg(inUse.contains(i) ? 1 : 0);
    return value;
}

QString outputStates(const QList<int> &inUse = {})
{
    QString value;
    for (int i = 0; i < 24; ++i)
        value += QStringLiteral("Out%1\\5\\6\\1\\255\\0\\%2\\").arg(i).arg(inUse.contains(i) ? 1 : 0);
    return value;
}

ExtensionTexts record(const QString &name, const QString &header, const QList<int> &inputs = {},
                      const QList<int> &outputs = {})
{
    return ExtensionTexts{name, header, inputStates(inputs), outputStates(outputs)};
}

TEST(ControllerTypes, ReadsTheHeaderAndTheStates)
{
    const auto type = ReadControllerType(record("TARVIN_Matrix_1", "OTHERID\\22003\\X\\2\\1.0\\", {}, {0}));
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(type->ProgramId, "OTHERID");
    EXPECT_EQ(type->ProfileId, "22003");
    // The caption joins the third header token and the revision, so X and 2 give "X Rev.2".
    EXPECT_EQ(type->TypeCaption, "X Rev.2");
    EXPECT_EQ(type->TypeRevision, 2);
    EXPECT_EQ(type->TypeKey, "OTHERID\\22003\\X\\2\\1.0\\");
    EXPECT_EQ(type->ProfileKey, type->TypeKey);

    // An unused state's type reads as 255 whatever its type token says: In4 carries type 2 with
    // flag 0.
    const ControllerStateEntry &input4 = type->InputStates[4];
    EXPECT_EQ(input4.StateName, "In4");
    EXPECT_EQ(input4.Picture, 3);
    EXPECT_EQ(input4.SelectedPicture, 4);
    EXPECT_EQ(input4.StateType, 255) << "in-use flag 0";

    const ControllerStateEntry &output0 = type->OutputStates[0];
    EXPECT_EQ(output0.Picture, 5);
    EXPECT_EQ(output0.SelectedPicture, 6);
    EXPECT_EQ(output0.StateType, 1);
    EXPECT_EQ(output0.BackColor, 255);
    EXPECT_EQ(output0.TextColor, 0);
}

TEST(ControllerTypes, AnEmptyNameTokenEmptiesEveryLaterField)
{
    ExtensionTexts r = record("TARVIN_Matrix_1", "ID\\22003\\X\\1\\1.0\\", {0, 1, 2}, {});
    // Only In1's name token is emptied, because In10 to In19 have a digit before the backslash and
    // do not match. State 0 still reads as in use, while state 2, also in use, comes back with
    // type 255 and picture 0.
    r.Value2.replace(QStringLiteral("In1\\"), QStringLiteral("\\"));
    const auto type = ReadControllerType(r);
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(type->InputStates[0].StateType, 2);
    EXPECT_EQ(type->InputStates[1].StateName, "");
    EXPECT_EQ(type->InputStates[2].StateType, 255);
    EXPECT_EQ(type->InputStates[2].Picture, 0);
}

TEST(ControllerTypes, LoadsEachHeaderOnceAndOnlyFormatOneZero)
{
    QList<ControllerTypeEntry> types{ControllerTypeEntry{}};
    int loaded = 0;
    const ExtensionList records = {
        record("Other", "ID\\22003\\Ignored\\1\\1.0\\"),
        record("TARVIN_Matrix_2", "ID\\22003\\A\\1\\1.0\\"),
        record("TARVIN_Matrix_1", "ID\\22003\\A\\1\\1.0\\"),
        record("TARVIN_Matrix_3", "ID\\22005\\B\\1\\2.0\\"),
        record("TARVIN_Matrix_4", "ID\\22005\\C\\1\\"),
        record("TARVIN_Matrix", "ID\\22005\\D\\1\\1.0\\"),
    };
    // Of the six records, Other is skipped, and the two with the same header load once. The record
    // with format 2.0 and the one without a format token are skipped, so only A and D load. The
    // empty entry the list began with does not stay in it.
    AddControllerTypes(records, types, loaded);
    ASSERT_EQ(loaded, 2);
    ASSERT_EQ(types.size(), 2);
    EXPECT_EQ(types[0].TypeCaption, "A Rev.1");
    EXPECT_EQ(types[1].TypeCaption, "D Rev.1");
}

TEST(ControllerTypes, NoRecordsLeaveTheOneEmptyEntry)
{
    QList<ControllerTypeEntry> types{ControllerTypeEntry{}};
    int loaded = 0;
    // With nothing loaded, the empty starting entry stays and the count remains 0.
    AddControllerTypes({}, types, loaded);
    EXPECT_EQ(loaded, 0);
    ASSERT_EQ(types.size(), 1);
    EXPECT_TRUE(types[0].ProfileKey.isEmpty());
}

} // namespace
