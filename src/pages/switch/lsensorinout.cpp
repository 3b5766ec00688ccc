/*
 * Converts a light switch value (a level byte in half-percent steps, then a state byte) between
 * hex and the texts and edit positions of the operation page. showValue splits a read: item 1, the
 * output, becomes a display text and a validity flag, while item 2, the feedback, fills the level
 * and state texts and positions. setLevel and setState take the user's edits and mark the field
 * edited, and valueAsHex builds the feedback hex from the positions. The outputShown and
 * feedbackShown callbacks tell the window what to refresh.
 */
#include "lsensorinout.h"

#include "conversions/mutils.h"
#include "datapoints/localenumbers.h"
#include "datapoints/valuecodecs.h"
#include "texts/textservice.h"

namespace mrv {

namespace {

constexpr int kTextTitle = 973;
constexpr int kTextOff = 85;
constexpr int kTextOn = 86;
constexpr int kLevelMax = 200;
constexpr int kNotSet = 0xFF;
constexpr qint32 kInvalidPosition = -1;
constexpr qint32 kUnusable = -2;

std::optional<uint> hexByte(const QString &hex, qsizetype at)
{
    bool ok = false;
    // An empty or non-hex slice fails toUInt, so a missing byte gives nullopt rather than 0.
    const uint value = hex.mid(at, 2).toUInt(&ok, 16);
    return ok ? std::optional<uint>(value) : std::nullopt;
}

} // namespace

bool IsValidSwitchHex(const QString &hex)
{
    // Only exactly four digits qualify. "6401" passes, while "C901" fails because level 201 is
    // neither 0 to 200 nor FF.
    if (hex.size() != 4)
        return false;
    const std::optional<uint> level = hexByte(hex, 0);
    const std::optional<uint> state = hexByte(hex, 2);
    return level && state && (*level <= kLevelMax || *level == kNotSet)
        && (*state <= 1 || *state == kNotSet);
}

QString SwitchOutputText(const QString &hex)
{
    if (IsValidSwitchHex(hex))
        return SwitchHexToText(hex.toUpper());
    const std::optional<uint> first = hexByte(hex, 0);
    const std::optional<uint> last = hexByte(hex, hex.size() - 2);
    // Text that is not hex at either end is shown exactly as it came.
    if (!first || !last)
        return hex;
    // Example: "0A0B0C" fails the size check and shows its first and last bytes as "10, 12".
    return QStringLiteral("%1, %2").arg(*first).arg(*last);
}

QString SwitchLevelCaption()
{
    return QStringLiteral("(value)");
}

QString SwitchStateCaption()
{
    return QStringLiteral("(state)");
}

QString SwitchLevelText(qint32 position)
{
    // Each position is half a percent: 101 gives 50.5 and 200 gives 100. Position 255 (FF) gives
    // the invalid text, and 230 gives the plain "230".
    if (position >= 0 && position <= kLevelMax)
        return singleToText(static_cast<float>(position) / 2.0f);
    if (position == kNotSet)
        return invalidText();
    return QString::number(position);
}

qint32 SwitchLevelPosition(const QString &text)
{
    if (text == invalidText())
        return kInvalidPosition;
    const std::optional<double> percent = readNumber(text);
    // A percent outside 0 to 100, or no number at all, gives -2, the position an edit cannot use.
    if (!percent || *percent < 0 || *percent > 100)
        return kUnusable;
    // The percent is doubled before rounding to even: "50.5" gives 101, and "50.25" gives 100.5,
    // which rounds to 100.
    return static_cast<qint32>(roundHalfEven(*percent * 2));
}

QString SwitchStateText(qint32 position)
{
    switch (position) {
    case 0: return GetText(kTextOff);
    case 1: return GetText(kTextOn);
    case kNotSet: return invalidText();
    default: return QString::number(position);
    }
}

qint32 SwitchStatePosition(const QString &text)
{
    // The text must match the on or off text exactly; any other text gives -2.
    if (text == GetText(kTextOff))
        return 0;
    if (text == GetText(kTextOn))
        return 1;
    if (text == invalidText())
        return kInvalidPosition;
    return kUnusable;
}

QString SwitchLevelTextOfByte(int byte)
{
    return SwitchLevelText(byte);
}

QString SwitchStateTextOfByte(int byte)
{
    return SwitchStateText(byte);
}

QString SwitchFeedbackHex(qint32 level, qint32 state)
{
    // Example: level 101 and state 1 give "65" and "01". Positions -1 and -2 both fall back to FF.
    const QString levelHex = level >= 0 && level <= kLevelMax ? ByteToHex2(static_cast<qint16>(level)) : QStringLiteral("FF");
    const QString stateHex = state == 0 || state == 1 ? ByteToHex2(static_cast<qint16>(state)) : QStringLiteral("FF");
    return levelHex + stateHex;
}

LightSwitchInOutPage::LightSwitchInOutPage(PageHost &host)
    : FeaturePageFrame(host, PageKind::NetworkVariables, WriteForm::NvSend)
    , m_outputText(invalidText())
{
}

QString LightSwitchInOutPage::titleText() const
{
    return GetText(kTextTitle);
}

void LightSwitchInOutPage::InitItems()
{
    const QString format = QStringLiteral("RAW_HEX");
    nvItems().Add(QStringLiteral("1"), outputNvIndex(), 2, format, QString(), {}, false);
    nvItems().Add(QStringLiteral("2"), feedbackNvIndex(), 2, format, QString(), {}, false);
    declareField(kSwitchLevelTag, {2, 0, 0, 1, 0xFF, SwitchLevelCaption()});
    declareField(kSwitchStateTag, {2, 0, 1, 1, 0xFF, SwitchStateCaption()});
}

void LightSwitchInOutPage::ClearDisplayedValues()
{
    m_outputText = QStringLiteral(" ");
    // Marked valid so that a cleared display does not flag the output as a bad value.
    m_outputValid = true;
    m_levelText.clear();
    m_stateText.clear();
    if (outputShown)
        outputShown();
    if (feedbackShown)
        feedbackShown();
}

void LightSwitchInOutPage::showValue(const QString &strValue, int iItem, int)
{
    // Normalized and uppercased first, so that the validity check and the byte parsing see the
    // same digits.
    const QString hex = NormalizeHexString(strValue).toUpper();
    if (iItem == 1) {
        m_outputValid = IsValidSwitchHex(hex);
        m_outputText = SwitchOutputText(hex);
        if (outputShown)
            outputShown();
    } else if (iItem == 2) {
        const int levelByte = hexByte(hex, 0).value_or(kNotSet);
        // A byte that cannot be read counts as FF and so shows the invalid text. For four digits,
        // the last byte starts at index 2.
        const int stateByte = hexByte(hex, hex.size() - 2).value_or(kNotSet);
        m_levelText = SwitchLevelTextOfByte(levelByte);
        m_stateText = SwitchStateTextOfByte(stateByte);
        // The positions come from the texts just built. A level byte of 230 shows "230", which
        // SwitchLevelPosition reads as over 100 and so gives -2, while FF gives -1.
        m_level = SwitchLevelPosition(m_levelText);
        m_state = SwitchStatePosition(m_stateText);
        if (feedbackShown)
            feedbackShown();
    }
}

void LightSwitchInOutPage::setLevel(qint32 position)
{
    // An unchanged position returns early, so setting the same value again marks nothing edited.
    if (position == m_level)
        return;
    m_level = position;
    feedbackEdited(kSwitchLevelTag);
}

void LightSwitchInOutPage::setState(qint32 position)
{
    if (position == m_state)
        return;
    m_state = position;
    feedbackEdited(kSwitchStateTag);
}

void LightSwitchInOutPage::feedbackEdited(qint16 field)
{
    // Marks the field only when not busy() and when both NV items exist.
    if (!busy() && nvItems().Count() == 2)
        markFieldEdited(field);
}

QString LightSwitchInOutPage::valueAsHex(int iItem, int)
{
    // Only the feedback, item 2, has a value to send; the output item gives an empty string.
    return iItem == 2 ? SwitchFeedbackHex(m_level, m_state) : QString();
}

// Only the output's updates are shown; the feedback is polled but not shown.
void LightSwitchInOutPage::OnNvUpdateOccurs(qint32 lMonitorTag, const QString &varValue,
                                            const lns::MonitorInfo &oUpdateInfo)
{
    if (hasNvItems() && lMonitorTag == nvItems().Item(1).NvIndex())
        FeaturePageFrame::OnNvUpdateOccurs(lMonitorTag, varValue, oUpdateInfo);
}

QString LightSwitchInOutPage::SpinValueToText(qint32 lSpinValue, qint16 iTag)
{
    if (iTag == kSwitchLevelTag)
        return lSpinValue == kInvalidPosition ? invalidText() : SwitchLevelText(lSpinValue);
    if (iTag == kSwitchStateTag)
        return lSpinValue == kInvalidPosition ? invalidText() : SwitchStateText(lSpinValue);
    return {};
}

qint32 LightSwitchInOutPage::TextToSpinValue(const QString &strText, qint16 iTag)
{
    if (iTag == kSwitchLevelTag)
        return SwitchLevelPosition(strText);
    if (iTag == kSwitchStateTag)
        return SwitchStatePosition(strText);
    // An unknown tag gives position 0.
    return 0;
}

} // namespace mrv
