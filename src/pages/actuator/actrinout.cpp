/*
 * Converts the raw bytes of a SNVT_setting command to the texts of the page's three fields and
 * back: a function byte, a setting byte in half percent and a rotation in fiftieths of a degree.
 * It also runs the blind actuator's operation page, which reads the command and feedback variables
 * and the slat angle limits through its item lists. showValue shows what is read, and valueAsHex
 * builds the command to write from the fields. The buttons go through DrivePresses, whose
 * callbacks reach showCommand; it fills all three fields, marks them edited and calls Write while
 * m_commanding makes holdsShownValue hold the command item.
 */
#include "actrinout.h"

#include "conversions/mutils.h"
#include "datapoints/localenumbers.h"
#include "datapoints/nvtable.h"
#include "datapoints/valuecodecs.h"
#include "texts/textservice.h"

#include <QScopedValueRollback>

#include <utility>

namespace mrv {

namespace {

constexpr int kTextTitle = 973;
constexpr int kFunctionCount = 6;
constexpr int kFunctionOff = 0;
constexpr int kFunctionDown = 2;
constexpr int kFunctionUp = 3;
constexpr int kFunctionStop = 4;
constexpr int kFunctionState = 5;
constexpr int kNotSetByte = 0xFF;
constexpr qint16 kNotSetRotation = 0x7FFF;
constexpr int kMaxSetting = 200;
constexpr int kMinRotation = -17999;
constexpr int kMaxRotation = 18000;
constexpr qint32 kRefused = -2;
constexpr qint32 kRefusedRotation = 18002;
// The value the slat angle limits item starts with before anything is read.
const QString kDefaultLimits = QStringLiteral("4b0005180518003900000000140302583c0a28012c000a");

// Reads byte number index of a continuous hex text: index 1 of "0364" gives 100. A missing or
// unreadable pair gives FF, the not-set byte, so a short value shows the invalid text.
int hexByteAt(const QString &hex, int index)
{
    bool ok = false;
    const int value = hex.mid(index * 2, 2).toInt(&ok, 16);
    return ok ? value : kNotSetByte;
}

// Values come either as TAB-separated bytes or as continuous hex digits.
QString continuousHex(QString value)
{
    // The TAB form goes through NormalizeHexString. The other form only loses its spaces, so "03
    // 64" becomes "0364".
    return value.contains(QLatin1Char('\t')) ? NormalizeHexString(value) : value.remove(QLatin1Char(' '));
}

} // namespace

QString SettingFunctionText(int functionByte)
{
    // The not-set byte and the spin's invalid position both show the invalid text. Codes 0 to 5
    // get their name, and any other byte shows as a plain number so that an unknown function stays
    // visible.
    if (functionByte == kNotSetByte || functionByte == kFunctionInvalid)
        return invalidText();
    if (functionByte >= 0 && functionByte < kFunctionCount)
        return SettingFunctionName(functionByte);
    return QString::number(functionByte);
}

QString SettingValueText(int settingByte)
{
    if (settingByte == kNotSetByte)
        return invalidText();
    // Bytes up to 200 are half percent, so 101 shows as 50.5. A byte above 200 shows its raw
    // number.
    if (settingByte >= 0 && settingByte <= kMaxSetting)
        return singleToText(static_cast<float>(settingByte) / 2.0f);
    return QString::number(settingByte);
}

QString SettingRotationText(qint16 rotation)
{
    if (rotation == kNotSetRotation)
        return invalidText();
    // A rotation counts fiftieths of a degree: 600 shows 12 and -17999 shows -359.98. A value
    // outside that range shows its raw number.
    if (rotation >= kMinRotation && rotation <= kMaxRotation)
        return singleToText(static_cast<float>(rotation) / 50.0f);
    return QString::number(rotation);
}

QString SettingFieldCaption(qint16 tag)
{
    switch (tag) {
    case kSettingFunctionTag: return QStringLiteral("(function)");
    case kSettingValueTag: return QStringLiteral("(setting)");
    case kSettingRotationTag: return QStringLiteral("(rotation)");
    default: return QString();
    }
}

QString SettingFieldText(qint16 tag, qint32 value)
{
    switch (tag) {
    case kSettingFunctionTag:
        return SettingFunctionText(value);
    case kSettingValueTag:
        // Spin values are already in device units, so only the invalid positions are checked
        // before scaling. Unlike SettingValueText, no range applies here.
        return value == kSettingInvalid ? invalidText() : singleToText(static_cast<float>(value) / 2.0f);
    case kSettingRotationTag:
        return value == kRotationInvalid ? invalidText() : singleToText(static_cast<float>(value) / 50.0f);
    default:
        return QString();
    }
}

qint32 SettingFieldValue(qint16 tag, const QString &text)
{
    const bool invalid = text == invalidText();
    switch (tag) {
    case kSettingFunctionTag:
        for (int code = 0; code < kFunctionCount; ++code) {
            if (text == SettingFunctionName(code))
                return code;
        }
        // Only a function name is accepted. Any other text gives the invalid position if it is the
        // invalid text, and the refused value -2 otherwise.
        return invalid ? kFunctionInvalid : kRefused;
    case kSettingValueTag: {
        if (invalid)
            return kSettingInvalid;
        const std::optional<double> number = readNumber(text);
        // A text that is no number takes a value outside the range, so one test refuses both
        // cases. Writing the test as !(a && b) also refuses NaN.
        const float percent = number ? static_cast<float>(*number) : -1.0f;
        if (!number || !(percent >= 0.0f && percent <= 100.0f))
            return kRefused;
        // The percent is doubled and rounded by roundHalfEven, so 50.5 % gives 101.
        return static_cast<qint32>(roundHalfEven(percent * 2.0f));
    }
    case kSettingRotationTag: {
        if (invalid)
            return kRotationInvalid;
        const std::optional<double> number = readNumber(text);
        const float degrees = number ? static_cast<float>(*number) : 1000.0f;
        // The range is -359.98 to 360 degrees, which is -17999 to 18000 fiftieths. A refused text
        // gives 18002, one past the invalid position 18001.
        if (!number || !(degrees >= -359.98f && degrees <= 360.0f))
            return kRefusedRotation;
        // 12.5 degrees gives 625.
        return static_cast<qint32>(roundHalfEven(degrees * 50.0f));
    }
    default:
        return 0;
    }
}

QString SettingCommandHex(qint32 function, qint32 setting, qint32 rotation)
{
    // A function or setting out of range goes as FF, and so do the invalid position -1 and the
    // refused -2. The rotation goes to AngleToHex4Checked as it stands.
    const qint16 functionByte = function >= 0 && function < kFunctionCount ? static_cast<qint16>(function) : kNotSetByte;
    const qint16 settingByte = setting >= 0 && setting <= kMaxSetting ? static_cast<qint16>(setting) : kNotSetByte;
    return ByteToHex2(functionByte) + ByteToHex2(settingByte) + AngleToHex4Checked(rotation);
}

QString SettingFeedbackText(const QString &value)
{
    // A text that already starts with SET_ is taken as decoded. Anything else is hex for
    // MapHexToSNVTsetting.
    if (value.startsWith(QLatin1String("SET_")))
        return value;
    return MapHexToSNVTsetting(continuousHex(value));
}

DriveAngleLimits SlatAnglesOf(const QString &hex)
{
    const QString bytes = continuousHex(hex);
    // The bytes are cast to qint8, so 82 reads as -126. A missing byte gives FF, which reads as
    // -1.
    return {static_cast<qint8>(hexByteAt(bytes, 0)), static_cast<qint8>(hexByteAt(bytes, 1))};
}

ActrInOutPage::ActrInOutPage(PageHost &host)
    : FeaturePageFrame(host, PageKind::NetworkVariables, WriteForm::NvSend)
    , m_buttons(
          [this](int button) {
              // The press callback sends the button's command. The release callback, whenever
              // DrivePresses calls it, sends SET_OFF with the invalid rotation for every button
              // but Stop.
              sendPress(static_cast<BlindButton>(button));
              return true;
          },
          [this](int button) {
              if (static_cast<BlindButton>(button) != BlindButton::Stop)
                  showCommand(kFunctionOff, invalidText());
          })
{
    declareField(kSettingFunctionTag, {1, 0, 0, 1, 0xFF, SettingFieldCaption(kSettingFunctionTag)});
    declareField(kSettingValueTag, {1, 0, 1, 1, 0xFF, SettingFieldCaption(kSettingValueTag)});
    declareField(kSettingRotationTag, {1, 0, 2, 2, 0xFF, SettingFieldCaption(kSettingRotationTag)});
}

QString ActrInOutPage::titleText() const
{
    return GetText(kTextTitle);
}

void ActrInOutPage::InitItems()
{
    // The instance number picks the variables: instance 2 uses command variable 18 and feedback
    // variable 22.
    const int k = instanceNumber();
    nvItems().Add(QStringLiteral("1"), kFirstCommandNv + k, 4, QStringLiteral("RAW_HEX"), QString(), {}, false);
    nvItems().Add(QStringLiteral("2"), kFirstFeedbackNv + k, 4, QStringLiteral("RAW_HEX"), QString(), {}, false);
    // Two empty places put the slat angle limits at position 3, apart from
    // the two variables' keys.
    const CpIdentity &limits = cpIdentity(CpKind::SlatAngleLimits);
    for (const char *key : {"1", "2"})
        cpItems().Add(QLatin1String(key), 0, 1, limits.TypeIndex, QString(), QStringLiteral("0"), limits.ClassIdType);
    // Key 3 is the item number under which showValue takes the limits.
    cpItems().Add(QStringLiteral("3"), limits, QString(), kDefaultLimits);
    // The window may not be set yet; the variable names are shown only when it is.
    if (m_commandView)
        m_commandView->showVariableNames(GetNvName(kFirstCommandNv + k, false),
                                         GetNvName(kFirstFeedbackNv + k, false));
}

void ActrInOutPage::Show(const lns::LonMarkObject &object, bool bWrite, bool bRead)
{
    ShowForm(object, bWrite, bRead);
    setWriteButton(writeAllowed());
}

// The question comes before the fields are emptied, so that Yes sends the
// command the user sees.
void ActrInOutPage::Read()
{
    // When the question is declined, the fields, marks and read values all stay as they were.
    if (!CustomQueryUnload(3))
        return;
    clearChangedMarks();
    ClearDisplayedValues();
    forgetReadValues();
    // Without config items, the angle buttons keep the limits read before, or the DriveAngleLimits
    // defaults of 126 and -126.
    if (hasCpItems())
        cpItems().ReadCpItems(*this, currentObject());
    nvItems().ReadNvItems(*this, -1);
    setWriteButton(writeAllowed());
}

void ActrInOutPage::ClearDisplayedValues()
{
    if (m_commandView)
        m_commandView->clearCommand();
}

void ActrInOutPage::onCommandChanged(qint16 tag)
{
    if (!m_commandView)
        return;
    if (tag == kSettingFunctionTag) {
        const qint32 function = m_commandView->commandValue(kSettingFunctionTag);
        // SET_UP and SET_DOWN carry neither setting nor rotation, so both fields get the invalid
        // text.
        if (function == kFunctionUp || function == kFunctionDown) {
            m_commandView->setCommandText(kSettingValueTag, invalidText());
            m_commandView->setCommandText(kSettingRotationTag, invalidText());
        }
    }
    // A change marks the field only when both variables are listed.
    if (hasNvItems() && nvItems().Count() > 1)
        markFieldEdited(tag);
}

void ActrInOutPage::onCommandTextChanged(qint16 tag)
{
    noteFieldEdited(tag);
}

// The button's command is what the fields show, each of them, even where a
// field's value stayed as it was; and it goes out on every press and
// release, also when the fields showed it already (the same button pressed
// again, or the actuator still holding it when the page opened).
void ActrInOutPage::showCommand(int function, const QString &rotation)
{
    // The rollback sets m_commanding for the rest of the call and restores its earlier value on
    // return, even when Write leaves by an exception.
    const QScopedValueRollback commanding(m_commanding, true);
    m_commandView->setCommandText(kSettingFunctionTag, SettingFunctionName(function));
    m_commandView->setCommandText(kSettingValueTag, invalidText());
    m_commandView->setCommandText(kSettingRotationTag, rotation);
    for (const qint16 tag : {kSettingFunctionTag, kSettingValueTag, kSettingRotationTag})
        markFieldEdited(tag);
    m_commandView->processEvents();
    Write();
}

// A monitored command arriving between the button's fields and their write
// would go out in the button's place.
bool ActrInOutPage::holdsShownValue(int itemPosition) const
{
    // Only item 1, the command, is held, and only while m_commanding is set; the feedback keeps
    // updating.
    return m_commanding && itemPosition == 1;
}

void ActrInOutPage::sendPress(BlindButton button)
{
    switch (button) {
    case BlindButton::Up:
        showCommand(kFunctionUp, invalidText());
        break;
    case BlindButton::Down:
        showCommand(kFunctionDown, invalidText());
        break;
    case BlindButton::Stop:
        showCommand(kFunctionStop, invalidText());
        break;
    case BlindButton::MaxAngle:
        // The angle buttons send kFunctionState with the limit as the rotation text, which the
        // field reads in degrees: a maximum of 126 becomes 6300.
        showCommand(kFunctionState, QString::number(m_angles.maximum));
        break;
    case BlindButton::MinAngle:
        showCommand(kFunctionState, QString::number(m_angles.minimum));
        break;
    }
}

void ActrInOutPage::pressButton(BlindButton button, bool setOff)
{
    // Without a window the press is ignored, because showCommand writes into the window's fields.
    if (m_commandView)
        m_buttons.press(static_cast<int>(button), setOff);
}

void ActrInOutPage::releaseButton(BlindButton button, bool setOff)
{
    if (m_commandView)
        m_buttons.release(static_cast<int>(button), setOff);
}

void ActrInOutPage::showValue(const QString &strValue, int iItem, int)
{
    // The limits are kept even without a window, since only the buttons use them.
    if (iItem == 3) {
        m_angles = SlatAnglesOf(strValue);
        return;
    }
    if (!m_commandView)
        return;
    if (iItem == 1) {
        const QString bytes = continuousHex(strValue);
        m_commandView->setCommandText(kSettingFunctionTag, SettingFunctionText(hexByteAt(bytes, 0)));
        m_commandView->setCommandText(kSettingValueTag, SettingValueText(hexByteAt(bytes, 1)));
        // Bytes 2 and 3 form one signed rotation: FFFF reads as -1. A command shorter than four
        // bytes shows the invalid rotation.
        const auto rotation = static_cast<qint16>(bytes.mid(4, 4).toUInt(nullptr, 16));
        m_commandView->setCommandText(kSettingRotationTag,
                                      bytes.size() >= 8 ? SettingRotationText(rotation) : invalidText());
    } else if (iItem == 2) {
        m_commandView->showFeedback(SettingFeedbackText(strValue));
    }
}

QString ActrInOutPage::valueAsHex(int iItem, int)
{
    // Only the command item is written; feedback and limits give an empty text.
    if (iItem != 1 || !m_commandView)
        return QString();
    return SettingCommandHex(m_commandView->commandValue(kSettingFunctionTag),
                             m_commandView->commandValue(kSettingValueTag),
                             m_commandView->commandValue(kSettingRotationTag));
}

QString ActrInOutPage::SpinValueToText(qint32 lSpinValue, qint16 iTag)
{
    return SettingFieldText(iTag, lSpinValue);
}

qint32 ActrInOutPage::TextToSpinValue(const QString &strText, qint16 iTag)
{
    return SettingFieldValue(iTag, strText);
}

} // namespace mrv
