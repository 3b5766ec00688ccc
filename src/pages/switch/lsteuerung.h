#pragma once

#include "pages/featureframe.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace mrv {

// The two options of a light switch's contact and of its behaviour; None
// when a read value selects neither.
enum class ContactOption { None, NormallyOpen, NormallyClosed };
enum class BehaviourOption { None, Switch, PushButton };
enum class SendAfterResetState { Unticked, Ticked, Grayed };

// The behaviour of a light switch as the page shows it: the option and the
// combination entry (0 plain switch, 1 AND, 2 NAND, 3 OR, 4 NOR; -1 none).
struct BehaviourDisplay
{
    BehaviourOption option = BehaviourOption::None;
    int entry = -1;
    bool operator==(const BehaviourDisplay &) const = default;
};

// Raw byte to display and back. A contact type other than 00 and 01 has no
// display (nullopt): the options stay as they are.
std::optional<ContactOption> ContactTypeDisplay(const QString &raw);
QString ContactTypeHex(ContactOption option);
BehaviourDisplay SwitchBehaviourDisplay(const QString &raw);
// FF (not set) when neither option, or no combination, is chosen.
QString SwitchBehaviourHex(const BehaviourDisplay &display);
SendAfterResetState SendAfterResetDisplay(const QString &raw);
QString SendAfterResetHex(SendAfterResetState state);
// The five combination entries of light switch k (0 to 3), which combine
// its state with the device variable 45 + k.
QStringList CombinationEntries(int k);

// The control sequence page of a light switch: its contact type, its
// behaviour and whether its output is sent after a reset of the device,
// three properties written in one pass.
class LightSwitchSequencePage final : public FeaturePageFrame
{
public:
    static constexpr int kFirstOutputNv = 8;

    explicit LightSwitchSequencePage(PageHost &host);

    ContactOption contact() const { return m_contact; }
    const BehaviourDisplay &behaviour() const { return m_behaviour; }
    // The combination list and its label are usable with the switch option only.
    bool combinationEnabled() const { return m_behaviour.option == BehaviourOption::Switch; }
    SendAfterResetState sendAfterReset() const { return m_sendAfterReset; }
    QStringList combinationEntries() const { return CombinationEntries(instanceNumber()); }

    // The user's clicks.
    void chooseContact(ContactOption option);
    void chooseBehaviour(BehaviourOption option);
    void chooseCombination(int entry);
    void setSendAfterReset(bool ticked);

    // Called whenever the page changed what its controls show.
    std::function<void()> displayChanged;

    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;

protected:
    void windowGone() override { displayChanged = nullptr; }
    void windowLoaded() override;
    QString titleText() const override;
    void InitItems() override;

private:
    void edited(int item);
    void shown();

    // The option pairs and the check box: what they show and send. They
    // belong to the window, and a new window starts with neither option of
    // either pair chosen and the box unticked.

    ContactOption m_contact = ContactOption::None;
    BehaviourDisplay m_behaviour;
    SendAfterResetState m_sendAfterReset = SendAfterResetState::Unticked;
};

} // namespace mrv
