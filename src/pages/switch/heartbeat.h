#pragma once

#include "pages/editpairs.h"
#include "pages/featureframe.h"

#include <optional>

namespace mrv {

// A heartbeat time as the pages show it: 01 to FE as the seconds 1 to 254,
// 00 and FF (no heartbeat) as the invalid text; nullopt for a text that is
// not a hex number.
std::optional<QString> HeartbeatText(const QString &rawHex);
// The raw byte of a shown text: a number that rounds to 1 to 254 as two hex
// digits, "FF" for anything else.
QString HeartbeatHex(const QString &text);

// Which heartbeat of a switch a page sets.
enum class HeartbeatKind {
    // How often the switch sends its output although nothing changed.
    Send,
    // Within how long the light switch expects an update of its feedback input.
    Receive,
};

// The heartbeat pages of the light and blind switches: one byte of seconds
// in a property of one of the switch's network variables, edited in a text
// box with an up-down whose bottom (0) means "no heartbeat". The page
// arguments (first object position, first NV index) tell the switch kinds
// apart: the holder is NV index first NV index + Index - first position + 1.
class HeartbeatPage final : public FeaturePageFrame
{
public:
    static constexpr int kMinimum = 0;
    static constexpr int kMaximum = 254;

    HeartbeatPage(PageHost &host, HeartbeatKind kind);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int firstObjectPosition,
                  int firstNvIndex);

    HeartbeatKind heartbeatKind() const { return m_kind; }
    // The device NV index of the variable that holds the shown property.
    int holderNvIndex() const;
    InvalidPositionPair &steps() { return m_steps; }
    // The text number of the pair's caption.
    int captionText() const;
    // The tool tip of the pair's label: its values and the invalid text.
    QString stepsToolTip() const;

    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;
    std::optional<QString> refusedEntry() const override
    {
        return m_steps.refused() ? std::optional<QString>(boxCaption(captionText())) : std::nullopt;
    }

protected:
    QString titleText() const override;
    void InitItems() override;
    // A read leaves Write as the display of its value left it.
    bool readDisablesWrite() const override { return false; }

private:
    const HeartbeatKind m_kind;
    int m_firstObjectPosition = 0;
    int m_firstNvIndex = 0;
    InvalidPositionPair m_steps;
};

} // namespace mrv
