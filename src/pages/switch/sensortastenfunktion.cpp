/*
 * Converts each key command (a function byte, a setting byte in half percent, and a rotation as a
 * signed 16-bit count of fiftieths of a degree) between its eight hex digits and three texts, for
 * kRows rows of one property. The constructor makes each row's setting and rotation pairs and
 * binds them to their fields. InitItems clears every row and declares the property and one field
 * per byte. showValue fills a row from a read. selectFunction and the pairs take the user's edits,
 * and valueAsHex builds each row's hex through the setting codec's text form.
 */
#include "sensortastenfunktion.h"

#include "datapoints/cpcatalogue.h"
#include "datapoints/localenumbers.h"
#include "datapoints/valuecodecs.h"
#include "texts/textservice.h"

#include <cmath>

namespace mrv {

namespace {

constexpr int kTextTitle = 976;
constexpr int kFunctionCount = 6; // SET_OFF to SET_STATE
constexpr uint kSettingMax = 200;
constexpr int kSettingStepsPerPercent = 2;
constexpr int kRotationPerDegree = 50;
constexpr int kRotationMin = -128;
constexpr int kRotationMax = 126;
constexpr int kPercentMax = 100;
// The sentinels the setting codec turns into "not set".
constexpr float kSettingNotSet = 127.5f;
constexpr double kRotationNotSet = 655.34;

std::optional<int> roundedNumber(const QString &text)
{
    const std::optional<double> number = readNumber(text);
    // Non-finite values and magnitudes over 1e6 are refused before the cast, which keeps the int
    // conversion in range.
    if (!number || !std::isfinite(*number) || std::abs(*number) > 1e6)
        return std::nullopt;
    return static_cast<int>(roundHalfEven(*number));
}

} // namespace

QStringList KeyFunctionNames()
{
    QStringList names;
    for (int code = 0; code < kFunctionCount; ++code)
        names << SettingFunctionName(code);
    // The six codec names take indexes 0 to 5, and SET_NUL takes index 6, the fallback for unknown
    // codes.
    names << QStringLiteral("SET_NUL");
    return names;
}

// Example: "02C8FF38" gives function index 2; setting 200, halved to "100"; and rotation FF38,
// which is -200 as signed, or -4 degrees.
std::optional<KeyCommandTexts> KeyCommandToTexts(const QString &hex)
{
    if (hex.size() != 8)
        return std::nullopt;
    bool ok[3] = {};
    const uint function = hex.mid(0, 2).toUInt(&ok[0], 16);
    const uint setting = hex.mid(2, 2).toUInt(&ok[1], 16);
    // The four digits are read unsigned and reinterpreted as signed 16 bits, so FF38 becomes -200.
    const int rotation = static_cast<qint16>(hex.mid(4, 4).toUInt(&ok[2], 16));
    if (!ok[0] || !ok[1] || !ok[2])
        return std::nullopt;
    KeyCommandTexts texts;
    texts.function = KeyFunctionNames().value(function < kFunctionCount ? int(function) : kFunctionCount);
    // Halving rounds to even: 101 gives 50.5, which becomes "50". Bytes 201 to 255 show the
    // invalid text.
    texts.setting = setting <= kSettingMax ? QString::number(static_cast<int>(roundHalfEven(setting / 2.0)))
                                            : invalidText();
    const double degrees = static_cast<double>(rotation) / kRotationPerDegree;
    // The default "FFFF7FFF" shows SET_NUL and two invalid texts: 7FFF is 32767, which is 655.34
    // degrees and out of range.
    texts.rotation = degrees >= kRotationMin && degrees <= kRotationMax
        ? QString::number(static_cast<int>(roundHalfEven(degrees)))
        : invalidText();
    return texts;
}

QString KeyCommandToHex(const KeyCommandTexts &texts)
{
    const QStringList names = KeyFunctionNames();
    // A function text not in the list is sent as SET_NUL.
    const QString function = names.contains(texts.function) ? texts.function : names.last();
    const std::optional<int> setting = roundedNumber(texts.setting);
    const std::optional<int> rotation = roundedNumber(texts.rotation);
    // A setting that is kept goes on as typed; otherwise the 127.5 sentinel stands in as not set.
    const QString settingText = setting && *setting <= kPercentMax ? texts.setting : singleToText(kSettingNotSet);
    const QString rotationText = rotation && *rotation >= kRotationMin && *rotation <= kRotationMax
        ? texts.rotation
        : fixedToText(kRotationNotSet, 2);
    // The codec takes the function, setting and rotation as one space-separated text.
    return MapSNVTsettingToHex(function + QLatin1Char(' ') + settingText + QLatin1Char(' ') + rotationText);
}

KeyFunctionPage::KeyFunctionPage(PageHost &host)
    : FeaturePageFrame(host, PageKind::ConfigProperties, WriteForm::CpOnePass)
{
    for (int row = 0; row < kRows; ++row) {
        m_settings[row] = std::make_unique<InvalidPositionPair>(*this, 1, -1, kPercentMax, -1);
        // The rotation pair's range runs one past kRotationMax, to 127.
        m_rotations[row] = std::make_unique<InvalidPositionPair>(*this, 1, kRotationMin, kRotationMax + 1,
                                                                 kRotationMax + 1);
        // The setting goes out in half percent, the rotation in fiftieths of
        // a degree: a fraction typed is kept to that step.
        m_settings[row]->allowFractions(kSettingStepsPerPercent, 0, kPercentMax);
        // The bounds reach half a degree beyond each end, because -128.5 and 126.5 still round to
        // even within -128 to 126 in KeyCommandToHex.
        m_rotations[row]->allowFractions(kRotationPerDegree, kRotationMin - 0.5, kRotationMax + 0.5);
        m_settings[row]->setField(fieldKey(row, Setting));
        m_rotations[row]->setField(fieldKey(row, Rotation));
    }
}

int KeyFunctionPage::holderNvIndex() const
{
    return kFirstNvIndex + (currentObject().Index() - kFirstObjectPosition + 1);
}

QString KeyFunctionPage::titleText() const
{
    return GetText(kTextTitle);
}

// Every show starts with no function chosen and empty boxes, so that a
// read that fails leaves nothing of the switch shown before to be written
// to this one.
void KeyFunctionPage::InitItems()
{
    for (int row = 0; row < kRows; ++row) {
        // -1 marks a row with no function chosen, which valueAsHex then leaves out.
        m_functions[row] = -1;
        if (functionShown)
            functionShown(row);
        m_settings[row]->clear();
        m_rotations[row]->clear();
    }
    cpItems().Add(QStringLiteral("1"), cpIdentity(CpKind::KeyCommands), QString(), QStringLiteral("FFFF7FFF"),
                  holderNvIndex() + 1);
    // Each element: the function byte, the setting byte, the rotation's two.
    for (int row = 0; row < kRows; ++row) {
        // Offsets 0, 1 and 2 within each element, with the rotation two bytes wide, follow the
        // eight-digit layout that KeyCommandToTexts parses.
        declareField(fieldKey(row, Function), {1, row, 0, 1, 0xFF, boxName(row, kFunctionCaption)});
        declareField(fieldKey(row, Setting), {1, row, 1, 1, 0xFF, boxName(row, kSettingCaption)});
        declareField(fieldKey(row, Rotation), {1, row, 2, 2, 0xFF, boxName(row, kRotationCaption)});
    }
}

QString KeyFunctionPage::boxName(int row, int captionText)
{
    // The row's caption and the field's caption joined by " - ".
    return boxCaption(kRowTexts[row]) + QStringLiteral(" - ") + boxCaption(captionText);
}

void KeyFunctionPage::selectFunction(int row, int index)
{
    // Out-of-range rows and a repeat of the current selection are ignored, so neither counts as an
    // edit.
    if (row < 0 || row >= kRows || m_functions[row] == index)
        return;
    m_functions[row] = index;
    if (!busy())
        markFieldEdited(fieldKey(row, Function));
}

KeyCommandTexts KeyFunctionPage::rowTexts(int row) const
{
    // An index of -1 gives an empty name through QStringList::value.
    return {KeyFunctionNames().value(m_functions[row]), m_settings[row]->text(), m_rotations[row]->text()};
}

std::optional<QString> KeyFunctionPage::refusedEntry() const
{
    // The first refused box found is reported, in row order, with the setting checked before the
    // rotation.
    for (int row = 0; row < kRows; ++row) {
        if (m_settings[row]->refused())
            return boxName(row, kSettingCaption);
        if (m_rotations[row]->refused())
            return boxName(row, kRotationCaption);
    }
    return std::nullopt;
}

QString KeyFunctionPage::valueAsHex(int iItem, int iElement)
{
    if (iItem != 1 || iElement < 0 || iElement >= kRows)
        return {};
    // A row whose command was never read nor chosen has nothing to send; the
    // device keeps its own rather than take "not set" over it.
    if (m_functions[iElement] < 0)
        return {};
    return KeyCommandToHex(rowTexts(iElement));
}

// The texts go into the boxes with their change handling active, so the
// up-downs follow them.
void KeyFunctionPage::showValue(const QString &strValue, int iItem, int iElement)
{
    if (iItem != 1 || iElement < 0 || iElement >= kRows)
        return;
    const std::optional<KeyCommandTexts> texts = KeyCommandToTexts(strValue.toUpper());
    // A value that is not eight hex digits leaves the row as it was.
    if (!texts)
        return;
    // The name always comes from KeyFunctionNames, so indexOf finds it in 0 to 6.
    m_functions[iElement] = static_cast<int>(KeyFunctionNames().indexOf(texts->function));
    if (functionShown)
        functionShown(iElement);
    m_settings[iElement]->setText(texts->setting);
    m_rotations[iElement]->setText(texts->rotation);
}

} // namespace mrv
