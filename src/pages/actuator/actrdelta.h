#pragma once

#include "pages/editpairs.h"
#include "pages/featureframe.h"

#include <optional>

namespace mrv {

// The blind actuator's delta settings as the page edits them: the blind
// length in whole percent (the device counts half percent) and the slat
// angle in degrees.
struct DeltaValues
{
    int lengthPercent = 0;
    int angle = 0;
    bool operator==(const DeltaValues &) const = default;
};

// Decodes the two bytes of DeltaSettings; an odd half percent is dropped.
// nullopt when the text is not two bytes of hex.
std::optional<DeltaValues> DecodeDeltaSettings(const QString &rawHex);
// Encodes the values over a raw value of the property (bytes the page does
// not edit keep theirs), as upper-case hex.
QString EncodeDeltaSettings(const DeltaValues &values, const QString &rawHex);

// The delta page of a blind actuator: the delta blind length and the delta
// slat angle, each a plain pair and a field of the property. Write sends the
// property to each ticked actuator in turn, over the value read from that
// actuator first; a field the user did not change goes as it was read, also
// beyond the pair's range or with the half percent the page does not show.
class ActrDeltaPage final : public FeaturePageFrame
{
public:
    static constexpr int kMaxLength = 100;
    static constexpr int kMaxAngle = 126;

    explicit ActrDeltaPage(PageHost &host);

    PlainPair &length() { return m_length; }
    PlainPair &angle() { return m_angle; }

    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;

protected:
    QString titleText() const override;
    void InitItems() override;

private:
    enum Field { Length, Angle };

    PlainPair m_length;
    PlainPair m_angle;
};

} // namespace mrv
