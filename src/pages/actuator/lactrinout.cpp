/*
 * Light actuator operation page: it turns the two bytes of a SNVT_switch command into the texts of
 * a level edit and a state edit and back again, and shows the feedback variable's bytes as text
 * with an alarm flag. InitItems registers the command and feedback variables for the page's
 * instance. showValue fills the edits from item 1 and the feedback label from item 2, while
 * valueAsHex rebuilds item 1 alone from the edits' values. Typed texts are turned into values by
 * SwitchLevelValue and SwitchStateValue, which TextToSpinValue picks by tag.
 */
#include "lactrinout.h"

#include "datapoints/localenumbers.h"
#include "datapoints/nvtable.h"
#include "conversions/mutils.h"
#include "texts/textservice.h"

namespace mrv {

namespace {

constexpr int kTextTitle = 973;
constexpr int kTextOff = 85;
constexpr int kTextOn = 86;
constexpr int kNotSet = 0xFF;
constexpr int kMaxLevel = 200;
constexpr qint32 kInvalidPosition = -1;
constexpr qint32 kRefused = -2;

QString hexByte(int value)
{
    // Two uppercase digits, zero-padded: 10 gives "0A" and 200 gives "C8".
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

qint32 SwitchLevelValue(const QString &text)
{
    if (text == invalidText())
        return kInvalidPosition;
    const std::optional<double> percent = readNumber(text);
    // The negated test also refuses NaN, which fails both comparisons.
    if (!percent || !(*percent >= 0.0 && *percent <= 100.0))
        return kRefused;
    // The level byte counts half percents: 37.5 % gives 75, and 100 % gives 200, the highest
    // level.
    return static_cast<qint32>(roundHalfEven(static_cast<float>(*percent) * 2.0f));
}

qint32 SwitchStateValue(const QString &text)
{
    if (text == GetText(kTextOff))
        return 0;
    if (text == GetText(kTextOn))
        return 1;
    if (text == invalidText())
        return kInvalidPosition;
    return kRefused;
}

QString SwitchCommandHex(qint32 level, qint32 state)
{
    // The codes -1 and -2 and any level above 200 all become FF: level 100 with state 1 gives
    // "6401", and level -1 with state 0 gives "FF00".
    const int levelByte = level >= 0 && level <= kMaxLevel ? level : kNotSet;
    const int stateByte = state == 0 || state == 1 ? state : kNotSet;
    return hexByte(levelByte) + hexByte(stateByte);
}

SwitchFeedback SwitchFeedbackOf(const QString &hex)
{
    // A digit pair that does not parse as hex reads as 0.
    const int level = hex.left(2).toInt(nullptr, 16);
    const int state = hex.right(2).toInt(nullptr, 16);
    // FF means not set and raises no alarm; levels 201 to 254 and any state other than 0, 1 and FF
    // do, so "C902" alarms on both bytes.
    const bool levelOutOfRange = level > kMaxLevel && level < kNotSet;
    const bool stateUnknown = state != 0 && state != 1 && state != kNotSet;
    return {SwitchLevelText(level) + QLatin1Char(' ') + SwitchStateText(state), levelOutOfRange || stateUnknown};
}

LActrInOutPage::LActrInOutPage(PageHost &host)
    : FeaturePageFrame(host, PageKind::NetworkVariables, WriteForm::NvSend)
{
    declareField(kLevelTag, {1, 0, 0, 1, 0xFF, SwitchLevelCaption()});
    declareField(kStateTag, {1, 0, 1, 1, 0xFF, SwitchStateCaption()});
}

QString LActrInOutPage::titleText() const
{
    return GetText(kTextTitle);
}

void LActrInOutPage::InitItems()
{
    const int k = instanceNumber();
    // Instance k uses command NV 24 + k and feedback NV 28 + k, so instance 2 takes NVs 26 and 30.
    nvItems().Add(QStringLiteral("1"), kFirstCommandNv + k, 2, QStringLiteral("RAW_HEX"), QString(), {}, false);
    nvItems().Add(QStringLiteral("2"), kFirstFeedbackNv + k, 2, QStringLiteral("RAW_HEX"), QString(), {}, false);
    if (m_commandView)
        m_commandView->showVariableNames(GetNvName(kFirstCommandNv + k, false), GetNvName(kFirstFeedbackNv + k, false));
}

void LActrInOutPage::ClearDisplayedValues()
{
    if (m_commandView)
        m_commandView->clearCommand();
}

void LActrInOutPage::onCommandChanged(int tag)
{
    markFieldEdited(tag);
}

void LActrInOutPage::onCommandTextChanged(int tag)
{
    noteFieldEdited(tag);
}

void LActrInOutPage::showValue(const QString &strValue, int iItem, int)
{
    if (!m_commandView)
        return;
    if (iItem == 1) {
        const QString bytes = NormalizeHexString(strValue);
        m_commandView->setCommandText(kLevelTag, SwitchLevelText(bytes.left(2).toInt(nullptr, 16)));
        m_commandView->setCommandText(kStateTag, SwitchStateText(bytes.right(2).toInt(nullptr, 16)));
    } else if (iItem == 2) {
        m_commandView->showFeedback(SwitchFeedbackOf(NormalizeHexString(strValue)));
    }
}

QString LActrInOutPage::valueAsHex(int iItem, int)
{
    // Only the command goes out; the feedback item gives an empty string.
    if (iItem != 1 || !m_commandView)
        return QString();
    return SwitchCommandHex(m_commandView->commandValue(kLevelTag), m_commandView->commandValue(kStateTag));
}

QString LActrInOutPage::SpinValueToText(qint32 lSpinValue, qint16 iTag)
{
    if (iTag == kLevelTag)
        return SwitchLevelText(lSpinValue);
    if (iTag == kStateTag)
        return SwitchStateText(lSpinValue);
    return QString();
}

qint32 LActrInOutPage::TextToSpinValue(const QString &strText, qint16 iTag)
{
    if (iTag == kLevelTag)
        return SwitchLevelValue(strText);
    if (iTag == kStateTag)
        return SwitchStateValue(strText);
    return 0;
}

} // namespace mrv
