/*
 * Maps three light switch properties (contact type, behaviour, send after reset) between raw bytes
 * and the page's option state, which is written in one pass. showValue reads an uppercased raw
 * value into the matching member. Each user click stores its choice, marks the item edited unless
 * busy, and signals displayChanged through shown(). valueAsHex turns the members back into bytes.
 * windowLoaded resets the members, so a new window starts with no option chosen.
 */
#include "lsteuerung.h"

#include "datapoints/cpcatalogue.h"
#include "datapoints/nvtable.h"
#include "texts/textservice.h"

#include <algorithm>
#include <array>

namespace mrv {

namespace {

constexpr int kTextTitle = 986;
constexpr int kTextSwitch = 96;
constexpr int kFirstCombinedNv = 45;
const QString kNotSet = QStringLiteral("FF");
// The raw behaviour of each combination entry of the switch option.
const std::array<QString, 5> kCombinationRaw = {QStringLiteral("00"), QStringLiteral("02"), QStringLiteral("05"),
                                                QStringLiteral("03"), QStringLiteral("06")};
const QString kPushButtonRaw = QStringLiteral("01");

} // namespace

std::optional<ContactOption> ContactTypeDisplay(const QString &raw)
{
    // Only "00" and "01" have a display; anything else gives nullopt, and showValue then keeps the
    // current choice.
    if (raw == QLatin1String("00"))
        return ContactOption::NormallyOpen;
    if (raw == QLatin1String("01"))
        return ContactOption::NormallyClosed;
    return std::nullopt;
}

QString ContactTypeHex(ContactOption option)
{
    return option == ContactOption::NormallyOpen ? QStringLiteral("00") : QStringLiteral("01");
}

BehaviourDisplay SwitchBehaviourDisplay(const QString &raw)
{
    if (raw == kPushButtonRaw)
        return {BehaviourOption::PushButton, -1};
    // Example: "05" gives Switch with entry 2. An unknown raw value falls through to the default,
    // option None with entry -1.
    const auto at = std::find(kCombinationRaw.begin(), kCombinationRaw.end(), raw);
    if (at != kCombinationRaw.end())
        return {BehaviourOption::Switch, static_cast<int>(at - kCombinationRaw.begin())};
    return {};
}

QString SwitchBehaviourHex(const BehaviourDisplay &display)
{
    switch (display.option) {
    case BehaviourOption::Switch:
        // An entry outside 0 to 4, including -1, writes FF even when the Switch option is chosen.
        return display.entry >= 0 && display.entry < int(kCombinationRaw.size()) ? kCombinationRaw[display.entry]
                                                                                   : kNotSet;
    case BehaviourOption::PushButton: return kPushButtonRaw;
    case BehaviourOption::None: break;
    }
    return kNotSet;
}

SendAfterResetState SendAfterResetDisplay(const QString &raw)
{
    if (raw == QLatin1String("00"))
        return SendAfterResetState::Unticked;
    if (raw == QLatin1String("01"))
        return SendAfterResetState::Ticked;
    // Any byte other than 00 or 01, such as FF, shows as Grayed.
    return SendAfterResetState::Grayed;
}

QString SendAfterResetHex(SendAfterResetState state)
{
    return state == SendAfterResetState::Unticked ? QStringLiteral("00") : QStringLiteral("01");
}

QStringList CombinationEntries(int k)
{
    // For k = 1 the name is that of device variable 46. The list is the bare switch text, then
    // that text joined to the name by AND, NAND, OR and NOR, five entries in all.
    const QString name = GetNvName(kFirstCombinedNv + k, false);
    const QString base = GetText(kTextSwitch);
    QStringList entries{base};
    for (const char *op : {" AND ", " NAND ", " OR ", " NOR "})
        entries << base + QLatin1String(op) + name;
    return entries;
}

LightSwitchSequencePage::LightSwitchSequencePage(PageHost &host)
    : FeaturePageFrame(host, PageKind::ConfigProperties, WriteForm::CpOnePass)
{
}

QString LightSwitchSequencePage::titleText() const
{
    return GetText(kTextTitle);
}

void LightSwitchSequencePage::InitItems()
{
    const QString off = QStringLiteral("00");
    cpItems().Add(QStringLiteral("1"), cpIdentity(CpKind::ContactType), QString(), off);
    cpItems().Add(QStringLiteral("2"), cpIdentity(CpKind::SwitchBehaviour), QString(), off);
    // The third property is attached one index above this switch's output NV: instance 0 gives 8 +
    // 0 + 1 = 9.
    cpItems().Add(QStringLiteral("3"), cpIdentity(CpKind::SendAfterReset), QString(), off,
                  kFirstOutputNv + instanceNumber() + 1);
}

void LightSwitchSequencePage::windowLoaded()
{
    m_contact = ContactOption::None;
    m_behaviour = {};
    m_sendAfterReset = SendAfterResetState::Unticked;
}

void LightSwitchSequencePage::shown()
{
    if (displayChanged)
        displayChanged();
}

void LightSwitchSequencePage::edited(int item)
{
    // Changes made while busy() are not marked as edits.
    if (!busy())
        markEdited(item);
}

void LightSwitchSequencePage::chooseContact(ContactOption option)
{
    m_contact = option;
    edited(1);
    shown();
}

void LightSwitchSequencePage::chooseBehaviour(BehaviourOption option)
{
    // Choosing Switch preselects entry 0, the plain switch; PushButton has no entry (-1).
    m_behaviour = {option, option == BehaviourOption::Switch ? 0 : -1};
    edited(2);
    shown();
}

void LightSwitchSequencePage::chooseCombination(int entry)
{
    m_behaviour.entry = entry;
    edited(2);
    shown();
}

void LightSwitchSequencePage::setSendAfterReset(bool ticked)
{
    m_sendAfterReset = ticked ? SendAfterResetState::Ticked : SendAfterResetState::Unticked;
    edited(3);
    shown();
}

QString LightSwitchSequencePage::valueAsHex(int iItem, int)
{
    switch (iItem) {
    case 1: return ContactTypeHex(m_contact);
    case 2: return SwitchBehaviourHex(m_behaviour);
    case 3: return SendAfterResetHex(m_sendAfterReset);
    default: return {};
    }
}

void LightSwitchSequencePage::showValue(const QString &strValue, int iItem, int)
{
    // Uppercased so that a lowercase read such as "0a" still matches the uppercase constants.
    const QString raw = strValue.toUpper();
    switch (iItem) {
    case 1:
        // Unlike the other two properties, the contact choice is replaced only when the raw value
        // has a display.
        if (const std::optional<ContactOption> option = ContactTypeDisplay(raw))
            m_contact = *option;
        break;
    case 2: m_behaviour = SwitchBehaviourDisplay(raw); break;
    case 3: m_sendAfterReset = SendAfterResetDisplay(raw); break;
    // An unknown item returns before shown(), so displayChanged is not called.
    default: return;
    }
    shown();
}

} // namespace mrv
