/*
 * Converts the DeltaSettings property's hex to the page's length and angle and back, and runs the
 * delta page. The constructor declares each pair as a field, InitItems registers the property,
 * showValue puts a read value into the pairs, and valueAsHex encodes the pairs over the raw value
 * the item list holds.
 */
#include "actrdelta.h"

#include "datapoints/cpcatalogue.h"
#include "texts/textservice.h"

#include <QByteArray>

#include <algorithm>
#include <cctype>

namespace mrv {

namespace {

constexpr int kTextTitle = 990;
constexpr int kTextLengthCaption = 1119;
constexpr int kTextAngleCaption = 1120;
constexpr int kMaxTextLength = 3;
constexpr int kDeltaBytes = 2;

// Gives the bytes of a hex text with its outer whitespace trimmed. It gives an empty array when
// any character is not a hex digit or the digit count is odd, so callers only check the size:
// "C80A" gives two bytes, "C80" none.
QByteArray hexBytes(const QString &rawHex)
{
    const QByteArray latin = rawHex.trimmed().toLatin1();
    const bool allHex = std::all_of(latin.begin(), latin.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    return allHex && latin.size() % 2 == 0 ? QByteArray::fromHex(latin) : QByteArray();
}

} // namespace

std::optional<DeltaValues> DecodeDeltaSettings(const QString &rawHex)
{
    const QByteArray bytes = hexBytes(rawHex);
    if (bytes.size() < kDeltaBytes)
        return std::nullopt;
    // The first byte counts half percent, and integer division drops an odd half, so C9 (201)
    // gives 100 %. The second byte is taken unsigned, 0 to 255.
    return DeltaValues{static_cast<quint8>(bytes[0]) / 2, static_cast<quint8>(bytes[1])};
}

QString EncodeDeltaSettings(const DeltaValues &values, const QString &rawHex)
{
    QByteArray bytes = hexBytes(rawHex);
    // A raw value that is too short or unreadable becomes two zero bytes, so the two edited bytes
    // always have a place. A longer value keeps its bytes past the second.
    if (bytes.size() < kDeltaBytes)
        bytes.resize(kDeltaBytes, '\0');
    // The length goes back to half percent, so 50 % goes out as 64. Both values are cut to their
    // low byte.
    bytes[0] = static_cast<char>((values.lengthPercent * 2) & 0xFF);
    bytes[1] = static_cast<char>(values.angle & 0xFF);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

ActrDeltaPage::ActrDeltaPage(PageHost &host)
    : FeaturePageFrame(host, PageKind::ConfigProperties, WriteForm::CpPerTargetWithPreRead)
    , m_length(*this, 1, 0, kMaxLength, kMaxTextLength)
    , m_angle(*this, 1, 0, kMaxAngle, kMaxTextLength)
{
    m_length.setText(QStringLiteral("0"));
    m_angle.setText(QStringLiteral("0"));
    m_length.setField(Length);
    m_angle.setField(Angle);
    declareField(Length, {1, 0, 0, 1, 0xFF, boxCaption(kTextLengthCaption)});
    declareField(Angle, {1, 0, 1, 1, 0xFF, boxCaption(kTextAngleCaption)});
}

QString ActrDeltaPage::titleText() const
{
    return GetText(kTextTitle);
}

void ActrDeltaPage::InitItems()
{
    cpItems().Add(QStringLiteral("1"), cpIdentity(CpKind::DeltaSettings), QString(), QStringLiteral("0000"));
}

QString ActrDeltaPage::valueAsHex(int iItem, int)
{
    // Without the holdsItem check, Item(1) would be looked up in a list that does not hold it.
    if (iItem != 1 || !holdsItem(1))
        return {};
    return EncodeDeltaSettings({m_length.value(), m_angle.value()}, cpItems().Item(1).RawValue());
}

// A value beyond what the up-downs can take (a length above 100 %, an angle
// above 126 degrees) shows as the nearest end of their range.
void ActrDeltaPage::showValue(const QString &strValue, int iItem, int)
{
    if (iItem != 1)
        return;
    const std::optional<DeltaValues> values = DecodeDeltaSettings(strValue);
    if (!values)
        return;
    m_angle.setValue(std::min(values->angle, kMaxAngle));
    m_length.setValue(std::min(values->lengthPercent, kMaxLength));
    // The changed mark is cleared after the pairs are set, so a value just read does not stand as
    // a change to send.
    if (holdsItem(1))
        cpItems().Item(1).setChanged(false);
}

} // namespace mrv
