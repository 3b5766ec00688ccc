/*
 * Checks the fixed identities of the four state machine properties, their default elements, how
 * items are added for them, and the small decoders for the time unit and controller numbers.
 */
#include "pages/statemachine/statemachineproperties.h"

#include "datapoints/displayedcpitems.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

TEST(StateMachineProperties, IdentitiesAndDefaults)
{
    const struct
    {
        StateMachineProperty property;
        int typeIndex, dimension, byteLength;
        QString loaderDefault;
    } cases[] = {
        {StateMachineProperty::InputState, 23, 24, 19, defaultInputState()},
        {StateMachineProperty::TransitCondition, 22, 200, 8, defaultLoaderTransitCondition()},
        {StateMachineProperty::OutputState, 26, 24, 9, defaultOutputState()},
        {StateMachineProperty::RecHeartbeat, 28, 4, 2, defaultRecHeartbeat()},
    };
    // Each loader default is exactly one element long, matching elementHexLength, and starts with
    // FF.
    for (const auto &c : cases) {
        const CpIdentity &identity = stateMachineIdentity(c.property);
        EXPECT_EQ(identity.ClassIdType, kCpClassLonMarkObject);
        EXPECT_EQ(identity.TypeIndex, c.typeIndex);
        EXPECT_EQ(identity.Dimension, c.dimension);
        EXPECT_EQ(identity.ByteLength, c.byteLength);
        EXPECT_EQ(c.loaderDefault.size(), elementHexLength(c.property));
        EXPECT_TRUE(c.loaderDefault.startsWith(QStringLiteral("FF")));
    }
    EXPECT_EQ(defaultTransitCondition(), QStringLiteral("FF00000000000000"));
    // The loader's transit default differs from the plain one only in its last byte, FF instead of
    // 00.
    EXPECT_EQ(defaultLoaderTransitCondition(), QStringLiteral("FF000000000000FF"));
    EXPECT_EQ(defaultInputState(), QStringLiteral("FF") + QString(36, QLatin1Char('0')));
}

TEST(StateMachineProperties, ItemsTakeKeysInOrderAndTheDefaultAsRawValue)
{
    DisplayedCpItems items;
    addStateMachineItem(items, StateMachineProperty::TransitCondition, defaultTransitCondition());
    addStateMachineItem(items, StateMachineProperty::InputState, defaultInputState());
    // Keys are numbered from 1 in the order items are added, and the given default becomes the raw
    // value.
    EXPECT_EQ(items.Item(1).strKey(), QStringLiteral("1"));
    EXPECT_EQ(items.Item(2).strKey(), QStringLiteral("2"));
    EXPECT_EQ(items.Item(2).TypeIndex(), 23);
    EXPECT_EQ(items.Item(2).RawValue(), defaultInputState());
    EXPECT_EQ(items.Item(1).NvIndex(), -1);
}

TEST(StateMachineProperties, TimeUnitIsTheLowBitsOfByte18)
{
    const QString prefix = QString(36, QLatin1Char('0'));
    // The time unit is the low two bits of byte 18, which is hex digits 36 and 37: 15 gives 1 and
    // FF gives 3. A missing or non-hex byte gives -1.
    EXPECT_EQ(timeUnitOfInputState23(prefix + "00"), 0);
    EXPECT_EQ(timeUnitOfInputState23(prefix + "15"), 1);
    EXPECT_EQ(timeUnitOfInputState23(prefix + "FF"), 3);
    EXPECT_EQ(timeUnitOfInputState23(prefix), -1);
    EXPECT_EQ(timeUnitOfInputState23(prefix + "ZZ"), -1);
}

TEST(StateMachineProperties, ControllerNumbersFollowTheObjectIndex)
{
    // The controller number is the object index minus 18: index 18 gives 0 and index 23 gives 5.
    // Index 22 counts as a light controller; index 21 does not.
    EXPECT_EQ(controllerNumber(18), 0);
    EXPECT_EQ(controllerNumber(23), 5);
    EXPECT_FALSE(isLightController(21));
    EXPECT_TRUE(isLightController(22));
}

} // namespace
