/*
 * Converts the facade orientation between its raw hex value and the degrees the page shows, and
 * ties one up-down pair to the controller's FacadeOrientation property. Reads come in through
 * showValue, which turns the raw hex into text for the pair. Writes go out through valueAsHex,
 * which turns the pair's text back into hex.
 */
#include "facadedir.h"

#include "datapoints/cpcatalogue.h"
#include "datapoints/localenumbers.h"
#include "texts/textservice.h"

#include <cmath>

namespace mrv {

namespace {

constexpr int kTextTitle = 1322;
constexpr int kRawPerDegree = 50;
constexpr int kRawLimit = 18000; // 360 degrees
const QString kInvalidRaw = QStringLiteral("7FFF");

} // namespace

std::optional<QString> FacadeOrientationText(const QString &rawHex)
{
    bool ok = false;
    const uint raw = rawHex.toUInt(&ok, 16);
    // An empty or non-hex reading gives nullopt, so showValue leaves the box as it was.
    if (!ok || rawHex.isEmpty())
        return std::nullopt;
    if (raw >= kRawLimit)
        return invalidText();
    // Raw values divide by 50, so 4500 (hex 1194) shows as 90 and 17999 as 359.98.
    return singleToText(static_cast<float>(raw) / kRawPerDegree);
}

QString FacadeOrientationHex(const QString &text)
{
    const std::optional<double> degrees = readNumber(text);
    if (!degrees || !std::isfinite(*degrees))
        return kInvalidRaw;
    // A text of 90 becomes 4500, and then "1194". The pair's bottom, -1, becomes -50 and so
    // "7FFF". So does 359.6, which rounds to 360 and gives 18000.
    const double raw = roundHalfEven(*degrees) * kRawPerDegree;
    if (raw < 0 || raw >= kRawLimit)
        return kInvalidRaw;
    return QStringLiteral("%1").arg(static_cast<int>(raw), 4, 16, QLatin1Char('0')).toUpper();
}

FacadeDirPage::FacadeDirPage(PageHost &host)
    : FeaturePageFrame(host, PageKind::ConfigProperties, WriteForm::CpPerTarget)
    , m_steps(*this, 1, kMinimum, kMaximum, kMinimum)
{
}

QString FacadeDirPage::stepsToolTip() const
{
    // With the minimum at -1, this reads "0, 1, ...359" followed by the invalid text.
    return QStringLiteral("%1, %2, ...%3, %4")
        .arg(m_steps.minimum() + 1)
        .arg(m_steps.minimum() + 2)
        .arg(m_steps.maximum())
        .arg(invalidText());
}

QString FacadeDirPage::titleText() const
{
    return GetText(kTextTitle);
}

void FacadeDirPage::InitItems()
{
    // Item "1" starts at the invalid raw value until a read supplies another.
    cpItems().Add(QStringLiteral("1"), cpIdentity(CpKind::FacadeOrientation), QString(), kInvalidRaw);
}

QString FacadeDirPage::valueAsHex(int iItem, int)
{
    // Any item other than 1 is sent as zero.
    return iItem == 1 ? FacadeOrientationHex(m_steps.text()) : QStringLiteral("0000");
}

// The text goes into the box with its change handling active, so the
// up-down follows it.
void FacadeDirPage::showValue(const QString &strValue, int iItem, int)
{
    if (iItem != 1)
        return;
    if (const std::optional<QString> text = FacadeOrientationText(strValue))
        m_steps.setText(*text);
}

std::optional<QString> FacadeDirPage::refusedEntry() const
{
    if (!m_steps.refused())
        return std::nullopt;
    return boxCaption(kStepsCaption);
}

} // namespace mrv
