/*
 * Converts the blind actuator's three configuration properties (slat angles, run times and
 * run-time corrections) between hex strings and numbers, and drives the page that edits them.
 * TimePair and AnglePair each tie a text box to a spin value. Each keeps its last accepted number
 * in m_stored and reports an edit only when that number changes. The page's busy flag keeps the
 * pairs from taking their own updates as user edits. showValue decodes a property read from the
 * device into the pairs, and valueAsHex encodes their stored values back.
 */
#include "actrblindconfig.h"

#include "datapoints/cpcatalogue.h"
#include "datapoints/localenumbers.h"
#include "pages/actuator/blindtimecodecs.h"
#include "texts/textservice.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace mrv {

namespace {

constexpr int kTextTitle = 989;
constexpr int kTextMaxAngle = 1115;
constexpr int kTextMinAngle = 1116;
constexpr int kTextPreferredAngle = 1299;
constexpr int kTextSeconds = 928;
constexpr std::array kTimeCaptions{921, 922, 923};
constexpr std::array kCorrectionCaptions{924, 925, 926, 927};
// Slat angles are three signed angle bytes followed by a two-byte turn time. Run times are two
// two-byte times, and corrections are four single bytes.
constexpr int kSlatAngleBytes = 5;
constexpr int kRunTimesBytes = 4;
constexpr int kCorrectionBytes = 4;
// Angles range from -128 up to kAngleNotSet, which is shown as the invalid text.
constexpr int kMinAngle = -128;
constexpr int kMaxPreferredAngle = 126;
// The angle box is cut back to 11 characters, but check accepts at most 10.
constexpr int kAngleTextLength = 11;
constexpr int kAcceptedAngleLength = 10;
constexpr int kTimeTextLength = 7;
constexpr int kCorrectionTextLength = 5;

std::optional<QByteArray> bytesOf(const QString &rawHex, int size)
{
    // Surrounding blanks are ignored. Any other non-hex character, or a length other than two
    // digits per byte, refuses the whole value: five bytes need exactly ten digits, such as
    // "48B81E003A".
    const QByteArray latin = rawHex.trimmed().toLatin1();
    const bool allHex = std::all_of(latin.begin(), latin.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (!allHex || latin.size() != size * 2)
        return std::nullopt;
    return QByteArray::fromHex(latin);
}

int unsignedByte(const QByteArray &bytes, int i)
{
    // The cast decides the sign. Byte 0xB8 reads as 184 here and as -72 through signedByte.
    return static_cast<quint8>(bytes[i]);
}

int signedByte(const QByteArray &bytes, int i)
{
    return static_cast<qint8>(bytes[i]);
}

int word(const QByteArray &bytes, int i)
{
    // The first byte is the high one, so "003A" gives 58.
    return unsignedByte(bytes, i) << 8 | unsignedByte(bytes, i + 1);
}

void appendWord(QByteArray &bytes, int value)
{
    // Only the low 16 bits are written, so larger values wrap.
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
    bytes.append(static_cast<char>(value & 0xFF));
}

QString hexOf(const QByteArray &bytes)
{
    // Upper case, the same form as the defaults that InitItems adds.
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// The whole number a numeric text means (a half to the even neighbour).
std::optional<long long> wholeNumber(const QString &text)
{
    const std::optional<double> number = readNumber(text);
    // Non-finite values and values above 1e15 are refused, so the cast cannot overflow. Halves go
    // to the even neighbour: "2.5" gives 2 and "3.5" gives 4.
    if (!number || !std::isfinite(*number) || std::abs(*number) > 1e15)
        return std::nullopt;
    return static_cast<long long>(roundHalfEven(*number));
}

bool isAngle(long long value)
{
    return value >= kMinAngle && value <= kAngleNotSet;
}

QString angleText(int angle)
{
    return angle == kAngleNotSet ? invalidText() : QString::number(angle);
}

} // namespace

std::optional<SlatAngles> DecodeSlatAngleSettings(const QString &rawHex)
{
    const std::optional<QByteArray> bytes = bytesOf(rawHex, kSlatAngleBytes);
    if (!bytes)
        return std::nullopt;
    // "48B81E003A" decodes to maximum 72, minimum -72, preferred 30 and 58 turn ticks.
    return SlatAngles{signedByte(*bytes, 0), signedByte(*bytes, 1), signedByte(*bytes, 2), word(*bytes, 3)};
}

QString EncodeSlatAngleSettings(const SlatAngles &angles)
{
    QByteArray bytes;
    // Written in the order maximum, minimum, preferred. The mask writes -72 as B8.
    for (const int angle : {angles.maximum, angles.minimum, angles.preferred})
        bytes.append(static_cast<char>(angle & 0xFF));
    appendWord(bytes, angles.turnTicks);
    return hexOf(bytes);
}

std::optional<RunTimeValues> DecodeRunTimes(const QString &rawHex)
{
    const std::optional<QByteArray> bytes = bytesOf(rawHex, kRunTimesBytes);
    if (!bytes)
        return std::nullopt;
    // "27102710" decodes to 10000 ticks up and 10000 down.
    return RunTimeValues{word(*bytes, 0), word(*bytes, 2)};
}

QString EncodeRunTimes(const RunTimeValues &times)
{
    QByteArray bytes;
    appendWord(bytes, times.upTicks);
    appendWord(bytes, times.downTicks);
    return hexOf(bytes);
}

std::optional<RunTimeCorrectionValues> DecodeRunTimeCorrections(const QString &rawHex)
{
    const std::optional<QByteArray> bytes = bytesOf(rawHex, kCorrectionBytes);
    if (!bytes)
        return std::nullopt;
    RunTimeCorrectionValues corrections{};
    for (int i = 0; i < kCorrectionBytes; ++i)
        corrections[i] = unsignedByte(*bytes, i);
    return corrections;
}

QString EncodeRunTimeCorrections(const RunTimeCorrectionValues &corrections)
{
    QByteArray bytes;
    for (const int ticks : corrections)
        bytes.append(static_cast<char>(ticks & 0xFF));
    return hexOf(bytes);
}

TimeBoxState SyncSecondsWithTicks(const QString &text, int ticks, int maxTicks, int maxLength)
{
    // An empty or invalid text is returned as it is, with the ticks unchanged.
    if (text.isEmpty() || text == invalidText())
        return {text, ticks};
    QString result;
    // A readable time is cut to maxLength characters, and one more character is dropped when the
    // cut text's ticks fall outside 0..maxTicks. An unreadable text is replaced by the text of the
    // current ticks.
    if (SecondsTextToTicks(text)) {
        const QString cut = text.left(maxLength);
        const std::optional<qint32> cutTicks = SecondsTextToTicks(cut);
        result = cutTicks && *cutTicks >= 0 && *cutTicks <= maxTicks ? cut : text.left(maxLength - 1);
    } else {
        result = TicksToSecondsText(ticks);
    }
    // The ticks are clamped last, and the text is rewritten only when clamping changed them.
    const int resultTicks = SecondsTextToTicks(result).value_or(0);
    const int clamped = std::clamp(resultTicks, 0, maxTicks);
    if (clamped != resultTicks)
        result = TicksToSecondsText(clamped);
    return {result, clamped};
}

int PreferredAngleOfText(const QString &text)
{
    // The invalid text gives kPreferredNotSet. An unreadable number, or one outside
    // -128..kAngleNotSet, gives kPreferredRefused.
    if (text == invalidText())
        return kPreferredNotSet;
    const std::optional<long long> number = wholeNumber(text);
    return number && isAngle(*number) ? static_cast<int>(*number) : kPreferredRefused;
}

TimePair::TimePair(PageFrame &page, int itemPosition, int maxTicks, int maxLength)
    : EditPair(page, itemPosition, 0, maxTicks)
    , m_maxLength(maxLength)
{
}

void TimePair::showTicks(int ticks)
{
    // The busy flag is raised so that setValue and putText do not come back as edits. It is then
    // restored to its earlier state, so a page that was already busy stays busy.
    m_stored = std::clamp(ticks, 0, maximum());
    const bool wasBusy = page().busy();
    page().setBusy(true);
    setValue(m_stored);
    putText(TicksToSecondsText(m_stored));
    page().setBusy(wasBusy);
}

void TimePair::textChanged()
{
    if (page().busy())
        return;
    // Text and spin are brought into line with busy raised, so the spin's valueChanged does not
    // re-enter.
    const TimeBoxState synced = SyncSecondsWithTicks(text(), value(), maximum(), m_maxLength);
    page().setBusy(true);
    setValue(synced.ticks);
    putText(synced.text);
    page().setBusy(false);
    // The invalid text means no time: the field keeps what it held.
    if (text().isEmpty() || text() == invalidText() || !page().holdsItem(itemPosition()))
        return;
    // An edit is reported only when the ticks differ from the stored ones, so retyping the same
    // time is no edit.
    const int ticks = SecondsTextToTicks(synced.text).value_or(0);
    if (ticks != m_stored) {
        m_stored = ticks;
        edited();
    }
}

QString TimePair::committedText() const
{
    // Recomputes the text that would be committed without touching the box.
    return SyncSecondsWithTicks(text(), value(), maximum(), m_maxLength).text;
}

void TimePair::valueChanged()
{
    if (page().busy())
        return;
    // A spin step rewrites the text from the spin's ticks and reports an edit.
    putText(TicksToSecondsText(value()));
    edited();
}

AnglePair::AnglePair(PageFrame &page, int itemPosition)
    : EditPair(page, itemPosition, kMinAngle, kAngleNotSet)
{
}

void AnglePair::showAngle(int angle)
{
    // Clamps into the angle range; kAngleNotSet is shown as the invalid text.
    m_stored = std::clamp(angle, kMinAngle, kAngleNotSet);
    putText(angleText(m_stored));
}

void AnglePair::textChanged()
{
    if (page().busy())
        return;
    // A text one character over 11 loses its last character quietly, which undoes the keystroke.
    if (text().size() > kAngleTextLength)
        putTextQuietly(text().chopped(1));
    if (text().isEmpty() || !page().holdsItem(itemPosition()))
        return;
    // The invalid text sets the spin to kAngleNotSet, and an in-range whole number sets it to that
    // angle. Any other text leaves the spin and m_stored as they were, and check then marks the
    // box refused.
    if (text() == invalidText()) {
        setValue(kAngleNotSet);
        if (m_stored != kAngleNotSet) {
            m_stored = kAngleNotSet;
            edited();
        }
    } else if (const std::optional<long long> number = wholeNumber(text()); number && isAngle(*number)) {
        const int angle = static_cast<int>(*number);
        setValue(angle);
        if (angle != m_stored) {
            m_stored = angle;
            edited();
        }
    }
    check();
}

QString AnglePair::committedText() const
{
    // A refused or invalid text is committed as typed. Otherwise the spin's angle is committed, so
    // "30.4" commits as "30".
    if (m_refused || text() == invalidText())
        return text();
    return angleText(value());
}

void AnglePair::valueChanged()
{
    if (page().busy())
        return;
    putText(angleText(value()));
}

bool AnglePair::check()
{
    // The invalid text is always accepted.
    if (text() == invalidText()) {
        setRefused(false);
        return true;
    }
    const std::optional<long long> number = wholeNumber(text());
    // Acceptance needs a number, at most 10 characters and the angle range. An out-of-range number
    // such as "-200" is replaced by the stored angle, yet this call still reports it refused.
    const bool accepted = number && text().size() <= kAcceptedAngleLength && isAngle(*number);
    if (number && !isAngle(*number))
        putTextQuietly(QString::number(m_stored));
    setRefused(!accepted);
    return accepted;
}

void AnglePair::setRefused(bool refused)
{
    // The signal is sent only when the state really changes.
    if (refused == m_refused)
        return;
    m_refused = refused;
    Q_EMIT refusedChanged(refused);
}

// The maximum and minimum angles and the turn time (m_times[2]) belong to the slat-angle item. The
// up and down times belong to the run-times item.
ActrBlindConfigPage::ActrBlindConfigPage(PageHost &host)
    : FeaturePageFrame(host, PageKind::ConfigProperties, WriteForm::CpPerTarget)
    , m_maxAngle(*this, kAngleItem)
    , m_minAngle(*this, kAngleItem)
    , m_times{std::make_unique<TimePair>(*this, kRunTimesItem, kMaxTimeTicks, kTimeTextLength),
              std::make_unique<TimePair>(*this, kRunTimesItem, kMaxTimeTicks, kTimeTextLength),
              std::make_unique<TimePair>(*this, kAngleItem, kMaxTimeTicks, kTimeTextLength)}
    , m_preferredText(QStringLiteral("0"))
{
    for (auto &correction : m_corrections)
        correction = std::make_unique<TimePair>(*this, kCorrectionsItem, kMaxCorrectionTicks, kCorrectionTextLength);
    // These field numbers tie each box to the field that InitItems declares for it.
    m_maxAngle.setField(MaxAngleField);
    m_minAngle.setField(MinAngleField);
    m_times[0]->setField(RunTimeUpField);
    m_times[1]->setField(RunTimeDownField);
    m_times[2]->setField(TurnTimeField);
    for (int i = 0; i < 4; ++i)
        m_corrections[i]->setField(FirstCorrectionField + i);
    // What the boxes hold until the first read.
    m_maxAngle.showAngle(kAngleNotSet);
    m_minAngle.showAngle(kMinAngle);
    for (auto &time : m_times)
        time->showTicks(66);
    for (auto &correction : m_corrections)
        correction->showTicks(0);
}

QString ActrBlindConfigPage::titleText() const
{
    return GetText(kTextTitle);
}

void ActrBlindConfigPage::InitItems()
{
    // The defaults decode to maximum 72, minimum -72, preferred 30 and 58 turn ticks; 10000 ticks
    // up and down; and all corrections 0.
    cpItems().Add(QStringLiteral("1"), cpIdentity(CpKind::SlatAngleSettings), QString(), QStringLiteral("48B81E003A"));
    cpItems().Add(QStringLiteral("2"), cpIdentity(CpKind::RunTimes), QString(), QStringLiteral("27102710"));
    cpItems().Add(QStringLiteral("3"), cpIdentity(CpKind::RunTimeCorrections), QString(), QStringLiteral("00000000"));
    // The third and fourth numbers match the byte offsets and widths that the decoders use: the
    // angles at 0, 1 and 2, the turn time at 3 over two bytes, the run times at 0 and 2, and one
    // correction per byte.
    declareField(MaxAngleField, {kAngleItem, 0, 0, 1, 0xFF, boxCaption(kTextMaxAngle)});
    declareField(MinAngleField, {kAngleItem, 0, 1, 1, 0xFF, boxCaption(kTextMinAngle)});
    declareField(PreferredAngleField, {kAngleItem, 0, 2, 1, 0xFF, boxCaption(kTextPreferredAngle)});
    declareField(TurnTimeField, {kAngleItem, 0, 3, 2, 0xFF, boxCaption(timeCaption(2))});
    declareField(RunTimeUpField, {kRunTimesItem, 0, 0, 2, 0xFF, boxCaption(timeCaption(0))});
    declareField(RunTimeDownField, {kRunTimesItem, 0, 2, 2, 0xFF, boxCaption(timeCaption(1))});
    for (int i = 0; i < 4; ++i)
        declareField(FirstCorrectionField + i, {kCorrectionsItem, 0, i, 1, 0xFF, boxCaption(correctionCaption(i))});
}

QString ActrBlindConfigPage::timeCaption(int index)
{
    // The result is the caption text, a blank and the seconds text. at() throws for an index
    // outside 0..2.
    return GetText(kTimeCaptions.at(index)) + QLatin1Char(' ') + GetText(kTextSeconds);
}

QString ActrBlindConfigPage::correctionCaption(int index)
{
    return GetText(kCorrectionCaptions.at(index)) + QLatin1Char(' ') + GetText(kTextSeconds);
}

void ActrBlindConfigPage::preferredAngleTextChanged(const QString &text)
{
    // The text is kept even while busy, so displayedAngles sees what the view shows; only an edit
    // outside a busy update notes the field.
    m_preferredText = text;
    if (!busy())
        noteFieldEdited(PreferredAngleField);
}

void ActrBlindConfigPage::preferredAngleChanged()
{
    // Marks the field only when the page already holds its items.
    if (!busy() && hasCpItems())
        markFieldEdited(PreferredAngleField);
}

void ActrBlindConfigPage::showPreferredAngle(const QString &text)
{
    m_preferredText = text;
    // Without a view only the text is kept. The view is updated while busy so that its change
    // signal is not taken as an edit.
    if (!m_preferredView)
        return;
    const bool wasBusy = busy();
    setBusy(true);
    m_preferredView->setPreferredAngleText(text);
    setBusy(wasBusy);
}

SlatAngles ActrBlindConfigPage::displayedAngles() const
{
    // Any preferred value below -128 is encoded as kAngleNotSet.
    const int preferred = PreferredAngleOfText(m_preferredText);
    return SlatAngles{m_maxAngle.storedAngle(), m_minAngle.storedAngle(),
                      preferred < kMinAngle ? kAngleNotSet : preferred, m_times[2]->storedTicks()};
}

// Encodes from the stored values, not from the box texts; an unknown item gives "".
QString ActrBlindConfigPage::valueAsHex(int iItem, int)
{
    switch (iItem) {
    case kAngleItem: return EncodeSlatAngleSettings(displayedAngles());
    case kRunTimesItem: return EncodeRunTimes({m_times[0]->storedTicks(), m_times[1]->storedTicks()});
    case kCorrectionsItem: {
        RunTimeCorrectionValues corrections{};
        for (int i = 0; i < 4; ++i)
            corrections[i] = m_corrections[i]->storedTicks();
        return EncodeRunTimeCorrections(corrections);
    }
    default: return {};
    }
}

// A value that does not decode (wrong length or non-hex) leaves every box as it was.
void ActrBlindConfigPage::showValue(const QString &strValue, int iItem, int)
{
    if (iItem == kAngleItem) {
        if (const std::optional<SlatAngles> angles = DecodeSlatAngleSettings(strValue)) {
            m_maxAngle.showAngle(angles->maximum);
            m_minAngle.showAngle(angles->minimum);
            showPreferredAngle(angleText(angles->preferred));
            m_times[2]->showTicks(angles->turnTicks);
        }
    } else if (iItem == kRunTimesItem) {
        if (const std::optional<RunTimeValues> times = DecodeRunTimes(strValue)) {
            m_times[0]->showTicks(times->upTicks);
            m_times[1]->showTicks(times->downTicks);
        }
    } else if (iItem == kCorrectionsItem) {
        if (const std::optional<RunTimeCorrectionValues> corrections = DecodeRunTimeCorrections(strValue)) {
            for (int i = 0; i < 4; ++i)
                m_corrections[i]->showTicks((*corrections)[i]);
        }
    }
}

QString ActrBlindConfigPage::SpinValueToText(qint32 lSpinValue, qint16 iTag)
{
    // Only the preferred-angle tag has a text; kPreferredNotSet shows as the invalid text.
    if (iTag != kPreferredAngleTag)
        return {};
    return lSpinValue == kPreferredNotSet ? invalidText() : QString::number(lSpinValue);
}

qint32 ActrBlindConfigPage::TextToSpinValue(const QString &strText, qint16 iTag)
{
    return iTag == kPreferredAngleTag ? PreferredAngleOfText(strText) : 0;
}

// A preferred angle the edit refused (red) is not sent as some other angle.
std::optional<QString> ActrBlindConfigPage::refusedEntry() const
{
    // A non-empty, set preferred angle outside -128..126 counts as refused. The maximum and
    // minimum boxes are reported before it.
    const int preferred = PreferredAngleOfText(m_preferredText);
    const bool preferredRefused = !m_preferredText.isEmpty() && preferred != kPreferredNotSet
        && (preferred < kMinAngle || preferred > kMaxPreferredAngle);
    if (m_maxAngle.refused())
        return boxCaption(kTextMaxAngle);
    if (m_minAngle.refused())
        return boxCaption(kTextMinAngle);
    if (preferredRefused)
        return boxCaption(kTextPreferredAngle);
    return std::nullopt;
}

} // namespace mrv
