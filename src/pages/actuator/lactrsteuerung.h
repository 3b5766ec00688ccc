#pragma once

#include "pages/featureframe.h"

#include <QString>

#include <array>

namespace mrv {

// The send-after-reset element of a light actuator: ticked, unticked, or a
// value the page does not know (greyed).
enum class SendAfterReset { Unticked, Ticked, Greyed };
SendAfterReset SendAfterResetOf(const QString &elementHex);
QString SendAfterResetHex(SendAfterReset state);
// The default value's entry: 0 (0 %, off), 1 (100 %, on), 2 (invalid).
int DefaultValueEntryOf(const QString &elementHex);
QString DefaultValueHex(int entry);

// What the parameters logic tells its window.
class LampParameterView
{
public:
    virtual ~LampParameterView() = default;
    virtual void showSendAfterReset(SendAfterReset state) = 0;
    virtual void showDefaultEntry(int entry) = 0;
};

// The parameters page of a light actuator: its send-after-reset flag and its
// feedback's default value. Both live on the device's central object, one
// element per light actuator, so a write reads each target's central object
// first and replaces only the element of the ticked actuator.
class LActrSteuerungPage final : public FeaturePageFrame
{
public:
    static constexpr int kElements = 4;
    static constexpr int kFirstLightActuatorIndex = 13;

    explicit LActrSteuerungPage(PageHost &host);

    void setParameterView(LampParameterView *view) { m_parameterView = view; }
    SendAfterReset sendAfterReset() const { return m_sendAfterReset; }
    int defaultEntry() const { return m_defaultEntry; }
    // The user's clicks on the two controls.
    void editSendAfterReset(SendAfterReset state);
    void editDefaultEntry(int entry);

    // Reads the shown actuator's elements from the central object.
    void Read() override;
    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;

protected:
    void windowGone() override { m_parameterView = nullptr; }
    void writeValues() override;
    QString titleText() const override;
    void InitItems() override;

private:
    bool writeTarget(const lns::LonMarkObject &target, const QList<bool> &marks);
    void showSendAfterReset(SendAfterReset state);
    void showDefaultEntry(int entry);

    LampParameterView *m_parameterView = nullptr;
    SendAfterReset m_sendAfterReset = SendAfterReset::Unticked;
    int m_defaultEntry = -1;
    // The actuator being written and the values of its device read just before.
    int m_writtenActuator = -1;
    bool m_readingTarget = false;
    // A Write met a database that stops every further target.
    bool m_targetsFailed = false;
    std::array<std::array<QString, kElements>, 2> m_targetValues;
};

} // namespace mrv
