/*
 * Converts a heartbeat byte between its two raw hex digits and the seconds shown in the page's
 * text box, and runs one property item through FeaturePageFrame. ShowForm stores the first object
 * position and first NV index before the base show runs, and holderNvIndex builds on both to place
 * the property. On a read, showValue turns the byte into box text. On a write, valueAsHex turns
 * the box text back into the byte.
 */
#include "heartbeat.h"

#include "conversions/mutils.h"
#include "datapoints/cpcatalogue.h"
#include "datapoints/localenumbers.h"
#include "texts/textservice.h"

namespace mrv {

namespace {

constexpr int kTextSendTitle = 975;
constexpr int kTextReceiveTitle = 1188;
constexpr int kTextSendCaption = 1182;
constexpr int kTextReceiveCaption = 1295;
const QString kNoHeartbeat = QStringLiteral("FF");

} // namespace

std::optional<QString> HeartbeatText(const QString &rawHex)
{
    // Parsed in base 16, so "3C" gives "60". A string that is not hex gives nullopt, and showValue
    // then leaves the box as it was.
    bool ok = false;
    const uint raw = rawHex.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // 00 and FF both fall outside 1 to 254 and show the invalid text.
    if (raw < 1 || raw > 254)
        return invalidText();
    return QString::number(raw);
}

QString HeartbeatHex(const QString &text)
{
    const std::optional<double> seconds = readNumber(text);
    if (!seconds)
        return kNoHeartbeat;
    // Ties round to even: "2.5" gives 2 ("02") and "254.6" gives 255, which is out of range and so
    // gives "FF".
    const double rounded = roundHalfEven(*seconds);
    // The test is negated so that a NaN, which fails every comparison, also ends at "FF".
    if (!(rounded >= 1 && rounded <= 254))
        return kNoHeartbeat;
    return ByteToHex2(static_cast<qint16>(rounded));
}

HeartbeatPage::HeartbeatPage(PageHost &host, HeartbeatKind kind)
    : FeaturePageFrame(host, PageKind::ConfigProperties, WriteForm::CpOnePass)
    , m_kind(kind)
    , m_steps(*this, 1, kMinimum, kMaximum, kMinimum)
{
}

void HeartbeatPage::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int firstObjectPosition,
                             int firstNvIndex)
{
    m_firstObjectPosition = firstObjectPosition;
    m_firstNvIndex = firstNvIndex;
    // The stored values must be in place first, so that anything the base show calls reads this
    // show's position and index.
    FeaturePageFrame::ShowForm(object, bWrite, bRead);
}

int HeartbeatPage::holderNvIndex() const
{
    // Example: first NV index 20, first position 3, current object Index 5 give 20 + (5 - 3 + 1) =
    // 23.
    return m_firstNvIndex + (currentObject().Index() - m_firstObjectPosition + 1);
}

int HeartbeatPage::captionText() const
{
    return m_kind == HeartbeatKind::Send ? kTextSendCaption : kTextReceiveCaption;
}

QString HeartbeatPage::stepsToolTip() const
{
    // With the range 0 to 254 this lists "1, 2, ...254," followed by the invalid text. The bottom
    // value 0 itself is named only by that text.
    return QStringLiteral("%1, %2, ...%3, %4")
        .arg(m_steps.minimum() + 1)
        .arg(m_steps.minimum() + 2)
        .arg(m_steps.maximum())
        .arg(invalidText());
}

QString HeartbeatPage::titleText() const
{
    return GetText(m_kind == HeartbeatKind::Send ? kTextSendTitle : kTextReceiveTitle);
}

void HeartbeatPage::InitItems()
{
    const CpKind property = m_kind == HeartbeatKind::Send ? CpKind::SendHeartbeat : CpKind::FeedbackTimeout;
    // The property sits one index above the holder, and its default "FF" shows as no heartbeat.
    cpItems().Add(QStringLiteral("1"), cpIdentity(property), QString(), kNoHeartbeat, holderNvIndex() + 1);
}

QString HeartbeatPage::valueAsHex(int iItem, int)
{
    return iItem == 1 ? HeartbeatHex(m_steps.text()) : QString();
}

// The text goes into the box with its change handling active, so the
// up-down follows it.
void HeartbeatPage::showValue(const QString &strValue, int iItem, int)
{
    if (iItem != 1)
        return;
    if (const std::optional<QString> text = HeartbeatText(strValue))
        m_steps.setText(*text);
}

} // namespace mrv
