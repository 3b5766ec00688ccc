/*
 * Checks and formats the eight-hex-digit blind command a switch sends. The observation page
 * registers one four-byte raw-hex item on output NV 12 plus the instance number. Each value for it
 * is normalised, checked and turned into text. The page keeps that text and its validity and
 * signals the window through displayChanged.
 */
#include "bsensorinout.h"

#include "conversions/mutils.h"
#include "datapoints/localenumbers.h"
#include "datapoints/valuecodecs.h"
#include "texts/textservice.h"

namespace mrv {

namespace {

constexpr int kTextTitle = 973;
constexpr int kHexDigits = 8;
constexpr int kLastFunction = 5;
constexpr uint kNotSet = 0xFF;
constexpr uint kSettingMax = 200;
constexpr int kRotationMin = -17950;
constexpr int kRotationMax = 18000;
constexpr int kRotationNotSet = 0x7FFF;

} // namespace

bool IsValidSettingHex(const QString &hex)
{
    if (hex.size() != kHexDigits)
        return false;
    bool ok[3] = {};
    const uint function = hex.mid(0, 2).toUInt(&ok[0], 16);
    const uint setting = hex.mid(2, 2).toUInt(&ok[1], 16);
    // The rotation is read as a signed 16-bit number, so "B9E2" gives -17950, while 7FFF stays
    // 32767 and matches the not-set value.
    const int rotation = static_cast<qint16>(hex.mid(4, 4).toUInt(&ok[2], 16));
    if (!ok[0] || !ok[1] || !ok[2])
        return false;
    // Each of the three parts must lie in its range or hold its own not-set value.
    return (function <= kLastFunction || function == kNotSet) && (setting <= kSettingMax || setting == kNotSet)
        && ((rotation >= kRotationMin && rotation <= kRotationMax) || rotation == kRotationNotSet);
}

QString BlindCommandText(const QString &hex)
{
    try {
        return MapHexToSNVTsetting(hex);
    } catch (const std::exception &) {
        // Text that cannot be converted is shown as the raw hex.
        return hex;
    }
}

BlindSwitchInOutPage::BlindSwitchInOutPage(PageHost &host)
    : FeaturePageFrame(host, PageKind::NetworkVariables, WriteForm::NvSend)
    , m_outputText(invalidText())
{
}

QString BlindSwitchInOutPage::titleText() const
{
    return GetText(kTextTitle);
}

void BlindSwitchInOutPage::InitItems()
{
    nvItems().Add(QStringLiteral("1"), outputNvIndex(), 4, QStringLiteral("RAW_HEX"), QString(), {}, false);
}

void BlindSwitchInOutPage::ClearDisplayedValues()
{
    // A cleared display shows a blank and counts as valid, so it is not flagged.
    m_outputText = QStringLiteral(" ");
    m_outputValid = true;
    shown();
}

void BlindSwitchInOutPage::shown()
{
    if (displayChanged)
        displayChanged();
}

void BlindSwitchInOutPage::showValue(const QString &strValue, int iItem, int)
{
    // Only item 1, the output, is shown.
    if (iItem != 1)
        return;
    // The same upper-case hex is both checked and converted, so the flag and the text always
    // describe one value.
    const QString hex = NormalizeHexString(strValue).toUpper();
    m_outputValid = IsValidSettingHex(hex);
    m_outputText = BlindCommandText(hex);
    shown();
}

QString BlindSwitchInOutPage::valueAsHex(int iItem, int)
{
    return iItem == 1 ? MapSNVTsettingToHex(m_outputText) : QString();
}

} // namespace mrv
