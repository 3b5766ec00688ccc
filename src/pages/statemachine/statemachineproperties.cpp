/*
 * Maps each state-machine property to its configuration-property identity, and derives default raw
 * values from that identity's byte length. Pages register their items through addStateMachineItem
 * with these defaults. The remaining helpers read facts carried on the wire: a controller's
 * number, whether it is a light controller, and the time unit held in an InputState element.
 */
#include "statemachineproperties.h"

#include "datapoints/displayedcpitems.h"
#include "conversions/mutils.h"

namespace mrv {

namespace {

CpKind cpKindOf(StateMachineProperty property)
{
    // RecHeartbeat and any value not listed fall through to CpKind::RecHeartbeat.
    switch (property) {
    case StateMachineProperty::InputState:
        return CpKind::InputState;
    case StateMachineProperty::TransitCondition:
        return CpKind::TransitCondition;
    case StateMachineProperty::OutputState:
        return CpKind::OutputState;
    case StateMachineProperty::RecHeartbeat:
        break;
    }
    return CpKind::RecHeartbeat;
}

// "FF" followed by zero bytes up to the element's length.
QString noneThenZeros(StateMachineProperty property)
{
    // Pads on the right with '0' up to twice the byte length; a 4-byte property gives "FF000000".
    return QStringLiteral("FF").leftJustified(elementHexLength(property), QLatin1Char('0'));
}

constexpr int kFirstControllerIndex = 18;
constexpr int kFirstLightControllerIndex = 22;
constexpr int kTimeUnitByte = 18;

} // namespace

const CpIdentity &stateMachineIdentity(StateMachineProperty property)
{
    return cpIdentity(cpKindOf(property));
}

int elementHexLength(StateMachineProperty property)
{
    return 2 * stateMachineIdentity(property).ByteLength;
}

QString defaultTransitCondition()
{
    return noneThenZeros(StateMachineProperty::TransitCondition);
}

QString defaultLoaderTransitCondition()
{
    return QStringLiteral("FF000000000000FF");
}

QString defaultInputState()
{
    return noneThenZeros(StateMachineProperty::InputState);
}

QString defaultOutputState()
{
    return noneThenZeros(StateMachineProperty::OutputState);
}

QString defaultRecHeartbeat()
{
    return QStringLiteral("FFFF");
}

DisplayedCpItem &addStateMachineItem(DisplayedCpItems &items, StateMachineProperty property,
                                     const QString &defaultRaw)
{
    // The key is the current count plus one, so items added to an empty collection get "1", "2",
    // ... in the order they are added.
    const QString key = QString::number(items.Count() + 1);
    return items.Add(key, stateMachineIdentity(property), QString(), defaultRaw);
}

int controllerNumber(int lonMarkIndex)
{
    // Index 22 gives controller 4, the first light controller.
    return lonMarkIndex - kFirstControllerIndex;
}

bool isLightController(int lonMarkIndex)
{
    return lonMarkIndex >= kFirstLightControllerIndex;
}

qint16 timeUnitOfInputState23(const QString &elementHex)
{
    try {
        const QByteArray bytes = HexToBytes(elementHex);
        // Text shorter than 19 bytes holds no byte 18; malformed hex raises ConversionError, which
        // also yields -1, so callers only test for a negative value.
        if (bytes.size() <= kTimeUnitByte)
            return -1;
        // Masking keeps the two low bits, so the result is always 0 to 3.
        return static_cast<qint16>(static_cast<quint8>(bytes.at(kTimeUnitByte)) & 0x03);
    } catch (const ConversionError &) {
        return -1;
    }
}

} // namespace mrv
