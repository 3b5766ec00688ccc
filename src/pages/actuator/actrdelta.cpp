#include "actrdelta.h"

#include "datapoints/cpcatalogue.h"
#include "texts/textservice.h"

#include <QByteArray>
#include <QScopedValueRollback>

#include <algorithm>
#include <cctype>

namespace mrv {

namespace {

constexpr int kTextTitle = 990;
constexpr int kMaxTextLength = 3;
constexpr int kDeltaBytes = 2;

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
    return DeltaValues{static_cast<quint8>(bytes[0]) / 2, static_cast<quint8>(bytes[1])};
}

QString EncodeDeltaSettings(const DeltaValues &values, const QString &rawHex)
{
    return EncodeDeltaBytes({values.lengthPercent * 2, values.angle}, rawHex);
}

std::optional<DeltaBytes> DeltaBytesOf(const QString &rawHex)
{
    const QByteArray bytes = hexBytes(rawHex);
    if (bytes.size() < kDeltaBytes)
        return std::nullopt;
    const int length = static_cast<quint8>(bytes[0]);
    return DeltaBytes{length <= ActrDeltaPage::kMaxLength * 2 ? length / 2 * 2 : length, static_cast<quint8>(bytes[1])};
}

QString EncodeDeltaBytes(const DeltaBytes &values, const QString &rawHex)
{
    QByteArray bytes = hexBytes(rawHex);
    if (bytes.size() < kDeltaBytes)
        bytes.resize(kDeltaBytes, '\0');
    bytes[0] = static_cast<char>(values.length & 0xFF);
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
    QObject::connect(&m_length, &EditPair::valueShown, &m_length, [this](int percent) {
        if (!m_displaying)
            m_fields.length = percent * 2;
    });
    QObject::connect(&m_angle, &EditPair::valueShown, &m_angle, [this](int degrees) {
        if (!m_displaying)
            m_fields.angle = degrees;
    });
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
    if (iItem != 1 || !holdsItem(1))
        return {};
    return EncodeDeltaBytes(m_fields, cpItems().Item(1).RawValue());
}

// A value beyond what the up-downs can take (a length above 100 %, an angle
// above 126 degrees) shows as the nearest end of their range; Write still
// sends it as read unless the user changes it.
void ActrDeltaPage::showValue(const QString &strValue, int iItem, int)
{
    if (iItem != 1)
        return;
    const std::optional<DeltaValues> values = DecodeDeltaSettings(strValue);
    if (!values)
        return;
    {
        const QScopedValueRollback displaying(m_displaying, true);
        m_angle.setValue(std::min(values->angle, kMaxAngle));
        m_length.setValue(std::min(values->lengthPercent, kMaxLength));
    }
    m_fields = *DeltaBytesOf(strValue);
    if (holdsItem(1))
        cpItems().Item(1).setChanged(false);
}

} // namespace mrv
