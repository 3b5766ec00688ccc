#pragma once

#include "pages/editpairs.h"
#include "pages/featureframe.h"

#include <optional>

namespace mrv {

// The facade orientation's raw value (degrees x 50, big-endian) as the page
// shows it: the degrees in the user's notation for 0 to 17999, the invalid
// text for any other value; nullopt when the text is not a hex number.
std::optional<QString> FacadeOrientationText(const QString &rawHex);
// The raw value of a shown text: a number rounded to whole degrees (a half
// to the even neighbour) within 0 to 359, as four hex digits; "7FFF", the
// invalid orientation, for anything else.
QString FacadeOrientationHex(const QString &text);

// The facade orientation page of a blind controller: the compass direction
// of the facade the controller serves, in whole degrees, held in the
// controller's property FacadeOrientation. Its text box and up-down are a
// pair whose bottom (-1) is the invalid orientation; each ticked controller
// is written by itself.
class FacadeDirPage final : public FeaturePageFrame
{
public:
    static constexpr int kMinimum = -1;
    static constexpr int kMaximum = 359;
    // The caption of the pair.
    static constexpr int kStepsCaption = 1208;

    explicit FacadeDirPage(PageHost &host);

    InvalidPositionPair &steps() { return m_steps; }
    // The tool tip of the pair's label: its values and the invalid text.
    QString stepsToolTip() const;

    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;
    std::optional<QString> refusedEntry() const override;

protected:
    QString titleText() const override;
    void InitItems() override;
    // A read leaves Write as the display of its value left it.
    bool readDisablesWrite() const override { return false; }

private:
    InvalidPositionPair m_steps;
};

} // namespace mrv
