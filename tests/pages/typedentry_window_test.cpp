/*
 * Checks that the program's typed-entry boxes never rewrite the text while a user types, and that
 * Return, Tab or Write then commits the entry. A committed entry either shows the value that goes
 * out and puts it on the device, or sends nothing, turns the box red, keeps the focus and names
 * the box in the status text. A Field says where a box is and where its value lives on the device,
 * and an Entry is one keystroke sequence with its expected outcome. makeEntry types an Entry and
 * checkEntries judges it, after a fresh program start for each entry, in the C and the German
 * locale. The later tests cover a refused entry that is corrected, commit on Tab, an up-down step
 * over a scene value with no keyword, and that keys held with Alt type nothing while AltGr still
 * types.
 */
#include "programwindow.h"

#include "datapoints/datetimefield.h"
#include "datapoints/nvtable.h"
#include "datapoints/spinedit.h"
#include "datapoints/updown.h"
#include "pages/actuator/actrtiming.h"
#include "pages/controller/formcontrollerinout.h"
#include "pages/pageframe.h"
#include "pages/pagewindow.h"
#include "pages/switch/formtime.h"
#include "pages/tables/formlnf1.h"
#include "platform/locale.h"
#include "texts/textservice.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using programwindow::ProgramWindowTest;

namespace {

// Object positions and network-variable indices on the device: the blind values go to the
// object(...) helpers, and wind speed and scene go to the variable helpers.
constexpr int kBlindActuator0 = 10;
constexpr int kBlindSwitch0 = 6;
constexpr int kWindSpeed0 = 34;
constexpr int kScene0 = 36;
// Text ids passed to mrv::boxCaption to build the caption that the status text names a refused box
// by.
constexpr int kTextPause = 1013;
constexpr int kTextDeltaLength = 1119;
constexpr int kTextPulse = 1011;
constexpr int kTextKeySettingCaption = 88;
constexpr int kTextKeyRotationCaption = 89;

// The box a user types into, on the page of its tree row, and where the
// value it edits lives on the device.
struct Field
{
    // Used to label failure messages.
    const char *name;
    // Tree row handed to openPage.
    QString row;
    // Finds the line edit on the opened page; a null result makes makeEntry stop and checkEntries
    // fail its assertion.
    std::function<QLineEdit *(QWidget *page)> box;
    // The value on the device before the page is opened, and read back.
    std::function<void(ProgramWindowTest &, const QString &hex)> put;
    // Hex read back from the device, compared with Entry::sent, or with the value before Return
    // when an entry is refused.
    std::function<QString(const ProgramWindowTest &)> onDevice;
    // Hex written through put before the page opens, so every entry starts from the same device
    // value.
    QString before;
    // The caption a refused entry is named by.
    std::function<QString(const QLineEdit *box)> caption;
    // Whether the box shows numbers with the user's decimal separator.
    bool decimal;
};

// How the entry is made: keys over the box's value, then Return.
enum class Selecting { ShiftHome, CtrlA };

// One scripted entry into a Field and the outcome expected from it, checked by checkEntries in
// both locales.
struct Entry
{
    // Prefix of the failure messages, extended with the locale.
    const char *name;
    // Points at one of the file-scope Field constants, which outlive every Entry.
    const Field *field;
    // Both ways select the whole text, so the first typed key replaces it.
    Selecting selecting;
    // The keys typed one by one; the box shows exactly these after each.
    QString typed;
    // Whether the box is emptied after them (Ctrl+A, Delete).
    bool emptied;
    // What the box shows after Return, and what the device holds then; an
    // empty `sent` means nothing goes out and the box is named.
    QString committed;
    // Same hex form as Field::onDevice returns; a refused entry keeps `committed` in the box.
    QString sent;
};

// The Field lambdas receive a ProgramWindowTest and static_cast it to this fixture to reach the
// device helpers, which holds because every test here runs on TypedEntry.
class TypedEntry : public ProgramWindowTest
{
public:
    using ProgramWindowTest::accessKeyOf;
    using ProgramWindowTest::click;
    using ProgramWindowTest::clickAt;
    // Public wrappers, so the file-scope lambdas can read device values.
    QString property(int objectPosition, const char *name) const { return propertyOnDevice(objectPosition, name); }
    QString variable(int nvIndex) const { return variableOnDevice(nvIndex); }
    // Writes the hex over every element of the object's configuration property, from index 0
    // through Dimension(), so the page opens over a known value.
    void putProperty(int objectPosition, const char *name, const QString &hex)
    {
        lns::ConfigProperty cp = object(objectPosition).ConfigProperties().Item(QLatin1String(name));
        cp.WriteRawValues(0, cp.Dimension(), QByteArray::fromHex(hex.toLatin1()));
    }
    // Drives the input network variable on the device with the raw bytes.
    void putVariable(int nvIndex, const QString &hex) { device().drive(nvIndex, QByteArray::fromHex(hex.toLatin1())); }
    // A property of a network variable on the device.
    QString holderProperty(const char *holder, const char *name) const
    {
        // Upper-cased so it compares with the upper-case hex in Entry::sent.
        return QString::fromLatin1(
            device().propertyOnDevice(QLatin1String(holder), QLatin1String(name)).toHex().toUpper());
    }
    // A property of the object's first network variable.
    void putVariableProperty(int objectPosition, const char *name, const QString &hex)
    {
        // Item(1) picks the object's first network variable, as the collection is indexed here.
        lns::ConfigProperty cp = object(objectPosition).NetworkVariables().Item(1).ConfigProperties().Item(
            QLatin1String(name));
        cp.WriteRawValues(0, cp.Dimension(), QByteArray::fromHex(hex.toLatin1()));
    }

    // Finds the named child of the requested type; a null page or a missing child records a
    // failure through EXPECT_NE but still returns null, so callers check the result.
    template <class Control = QWidget>
    static Control *control(QWidget *page, const char *name)
    {
        auto *found = page ? page->findChild<Control *>(QLatin1String(name)) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Returns the SpinEdit's inner line edit, the widget that keys are typed into, or null when
    // the SpinEdit is absent.
    static QLineEdit *spinBox(QWidget *page, const char *name)
    {
        auto *edit = control<mrv::SpinEdit>(page, name);
        return edit ? edit->textBox() : nullptr;
    }
    // Only a Base colour of exactly 255,0,0 counts as the red mark of a refused entry.
    static bool shownRed(const QLineEdit *box) { return box->palette().color(QPalette::Base) == QColor(255, 0, 0); }

    // The German program on a German desktop: comma decimals.
    void startInGerman()
    {
        startProgram(1);
        platform::setDecimalSeparator(QStringLiteral(","));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        keyboardLayout = testsupport::KeyboardLayout::German;
    }

    // Opens the field's page over its value on the device and makes the
    // entry key by key; returns the texts the box showed after each key.
    QStringList makeEntry(const Entry &entry, bool german, QLineEdit *&box, mrv::PageWindow *&page)
    {
        const Field &field = *entry.field;
        // Written before openPage, so the page reads the preset value when it is built.
        field.put(*this, field.before);
        page = dynamic_cast<mrv::PageWindow *>(openPage(field.row));
        box = page ? field.box(page) : nullptr;
        // The empty list is never compared, because the caller asserts on the box first.
        if (!box)
            return {};
        click(box);
        // With ShiftHome the caret goes to the end first, and Shift+Home then selects back to the
        // start.
        if (entry.selecting == Selecting::CtrlA) {
            key(box, Qt::Key_A, Qt::ControlModifier);
        } else {
            key(box, Qt::Key_End);
            key(box, Qt::Key_Home, Qt::ShiftModifier);
        }
        QStringList shown;
        // Each character is typed on its own and the text is recorded after it, so a rewrite in
        // the middle of an entry shows in the list.
        for (const QChar c : localised(entry.typed, field, german)) {
            testsupport::typeKeys(QString(c), keyboardLayout);
            shown << box->text();
        }
        // Ctrl+A then Delete leaves the box empty, and that empty text is the last one recorded.
        if (entry.emptied) {
            key(box, Qt::Key_A, Qt::ControlModifier);
            key(box, Qt::Key_Delete);
            shown << box->text();
        }
        return shown;
    }
    // Only a German run on a decimal field swaps the dot: "0.05" becomes "0,05" for the pause,
    // while "300" for wind and "SC_LEARN 5" for a scene stay as they are.
    static QString localised(QString text, const Field &field, bool german)
    {
        return german && field.decimal ? text.replace(QLatin1Char('.'), QLatin1Char(',')) : text;
    }
    // The texts after each key: the keys as typed, never more.
    static QStringList keyByKey(const QString &typed, bool emptied)
    {
        QStringList texts;
        for (qsizetype n = 1; n <= typed.size(); ++n)
            texts << typed.left(n);
        if (emptied)
            texts << QString();
        return texts;
    }

    // Each Entry after the first gets a fresh program in the same language, so no entry sees the
    // page or device state left by the one before; the first uses the program already started
    // before the call.
    void checkEntries(const std::vector<Entry> &entries, bool german)
    {
        bool first = true;
        for (const Entry &entry : entries) {
            if (!std::exchange(first, false)) {
                if (german)
                    startInGerman();
                else
                    startProgram(0);
            }
            const Field &field = *entry.field;
            // Makes the failure messages of the C and German runs distinguishable.
            const std::string name = std::string(entry.name) + (german ? " (German)" : " (C)");
            QLineEdit *box = nullptr;
            mrv::PageWindow *page = nullptr;
            const QStringList shown = makeEntry(entry, german, box, page);
            ASSERT_NE(box, nullptr) << name;
            const QString typed = localised(entry.typed, field, german);
            EXPECT_EQ(shown, keyByKey(typed, entry.emptied)) << name << ": a keystroke never rewrites the box";
            // Read after typing and before Return, so a refused entry is checked against exactly
            // what the device held before the commit.
            const QString onDeviceBefore = field.onDevice(*this);

            key(box, Qt::Key_Return);
            QApplication::processEvents();
            // An empty `sent` marks an entry that must be refused.
            if (entry.sent.isEmpty()) {
                EXPECT_EQ(field.onDevice(*this), onDeviceBefore) << name << ": nothing is sent";
                EXPECT_TRUE(statusText().contains(field.caption(box))) << name << ": " << statusText().toStdString();
                EXPECT_TRUE(shownRed(box)) << name;
                EXPECT_TRUE(box->hasFocus()) << name;
                // A refused entry is left as typed, for example "50.25" in the key setting box, so
                // the user can correct it.
                EXPECT_EQ(box->text(), localised(entry.committed, field, german)) << name << ": the entry is kept";
                EXPECT_TRUE(page->btnWrite()->isEnabled()) << name << ": Write stays possible";
            } else {
                // An accepted entry may show a replacement, for example a pause of 0.05 shows
                // 0.21, the lower limit.
                EXPECT_EQ(box->text(), localised(entry.committed, field, german))
                    << name << ": the box shows what is sent";
                EXPECT_FALSE(shownRed(box)) << name;
                EXPECT_EQ(field.onDevice(*this), entry.sent) << name;
            }
        }
        // Resets the default locale that startInGerman set, so later tests start in C.
        QLocale::setDefault(QLocale::c());
    }
};

// t1 0.600 s, pulse 0.060 s, t2 2.600 s, pause 0.300 s.
const QString kTimingPresets = QStringLiteral("02583C0A28012C");

// The timing page's pause; kSelfHold, kImpulseEnd and the pulse fields reuse its put and onDevice,
// so all of them write and read one property. Going by the preset comment, typing 0.5 changes only
// the last two bytes, from 012C (300 ms) to 01F4 (500 ms), giving 02583C0A2801F4.
const Field kPause = {
    "pause (lower limit above 0)",
    QStringLiteral("BAcTiming00000"),
    [](QWidget *page) { return TypedEntry::spinBox(page, "SpinEditPauseTime"); },
    [](ProgramWindowTest &t, const QString &hex) {
        static_cast<TypedEntry &>(t).putProperty(kBlindActuator0, "ManualOperationTiming", hex);
    },
    [](const ProgramWindowTest &t) {
        return static_cast<const TypedEntry &>(t).property(kBlindActuator0, "ManualOperationTiming");
    },
    kTimingPresets,
    [](const QLineEdit *) { return mrv::boxCaption(kTextPause); },
    true};

// t2, the start of self-hold, held in the fourth and fifth bytes in milliseconds: 3.25 goes out as
// 0CB2 (3250). An entry of 0.3 lies below t1 + pulse = 0.6 + 0.06, so the box shows 0.66 and 0294
// (660) is sent.
const Field kSelfHold = {
    "start of self-hold (decimals)",
    QStringLiteral("BAcTiming00000"),
    [](QWidget *page) { return TypedEntry::spinBox(page, "SpinEditTTot"); },
    kPause.put,
    kPause.onDevice,
    kTimingPresets,
    [](const QLineEdit *) { return mrv::ActrTimingPage::fieldName(mrv::TimingField::T2); },
    true};

// t1, the first two bytes: 3 lies above t2 - pulse = 2.6 - 0.06, so 2.54 goes out as 09EC (2540).
const Field kImpulseEnd = {
    "end of impulse operation (decimals)",
    QStringLiteral("BAcTiming00000"),
    [](QWidget *page) { return TypedEntry::spinBox(page, "SpinEditTImpulse"); },
    kPause.put,
    kPause.onDevice,
    kTimingPresets,
    [](const QLineEdit *) { return mrv::ActrTimingPage::fieldName(mrv::TimingField::T1); },
    true};

// The pulse, with t1 and t2 that leave it room up to its longest (the
// presets), up to 0.1 s and only for its shortest, 0.06 s.
const Field kPulse = {
    "pulse (up to its longest)",
    QStringLiteral("BAcTiming00000"),
    [](QWidget *page) { return TypedEntry::spinBox(page, "SpinEditImpulseTime"); },
    kPause.put,
    kPause.onDevice,
    kTimingPresets,
    [](const QLineEdit *) { return mrv::boxCaption(kTextPulse); },
    true};
// The gap t2 - t1 is 2.6 - 2.54 = 0.06 s, the shortest pulse, so an entry of 0.3 commits 0.06 and
// the device bytes stay as they were before.
const Field kPulseBesideT2 = {"pulse (t1 2.54 s, t2 2.6 s)", kPulse.row, kPulse.box, kPause.put, kPause.onDevice,
                              QStringLiteral("09EC3C0A28012C"), kPulse.caption, true};
// The gap t2 - t1 is 0.1 s, so an entry of 0.2 commits 0.1, sent as pulse byte 64 (100 ms).
const Field kPulseNearT2 = {"pulse (t1 2.5 s, t2 2.6 s)", kPulse.row, kPulse.box, kPause.put, kPause.onDevice,
                            QStringLiteral("09C43C0A28012C"), kPulse.caption, true};

// The first key's setting and rotation: SET_DOWN at 50 % and 0 degrees;
// the other keys SET_STOP and SET_UP.
const Field kKeySetting = {
    "key setting (half percent)",
    QStringLiteral("BSeTastenfunktion00000"),
    [](QWidget *page) { return TypedEntry::control<QLineEdit>(page, "txtSetting_0"); },
    [](ProgramWindowTest &t, const QString &hex) {
        // Written through the object's first network variable, but read back from the device by
        // that variable's name.
        static_cast<TypedEntry &>(t).putVariableProperty(kBlindSwitch0, "KeyCommands", hex);
    },
    [](const ProgramWindowTest &t) {
        // The first byte pair holds the first key's setting in half percents and its rotation:
        // 50.5 % goes out as 65 (101) in place of 64, 20.2 as 28 (40) showing 20, and 99.8 as C8
        // (200) showing 100.
        return static_cast<const TypedEntry &>(t).holderProperty("nvoSblndSwitch_1", "KeyCommands");
    },
    QStringLiteral("0264000004000000" "03C80000"),
    [](const QLineEdit *) { return mrv::boxCaption(kTextKeySettingCaption); },
    true};
// Rotation in fiftieths of a degree: 1.24 goes out as 003E (62), 0.33 rounds 16.5 down to 0010
// (16) and shows 0.32, and -2.5 goes out as FF83 (-125 in two's complement).
const Field kKeyRotation = {"key rotation (fiftieth of a degree)", kKeySetting.row,
                            [](QWidget *page) { return TypedEntry::control<QLineEdit>(page, "txtRotation_0"); },
                            kKeySetting.put, kKeySetting.onDevice, kKeySetting.before,
                            [](const QLineEdit *) { return mrv::boxCaption(kTextKeyRotationCaption); }, true};

// Typed 12 goes out as 0078 (120) and 20 as 00C8 (200), ten device units per whole number typed,
// and 300 is refused.
const Field kWind = {
    "wind speed (whole numbers)",
    QStringLiteral("BCoInOut00000"),
    [](QWidget *page) -> QLineEdit * {
        // The SpinEdit is reached through the controller page's accessor rather than by object
        // name, and any other page type yields null.
        auto *operation = dynamic_cast<mrv::ControllerInOutWindow *>(page);
        mrv::SpinEdit *edit = operation ? operation->spinEdit(mrv::OperationControl::Wind0) : nullptr;
        return edit ? edit->textBox() : nullptr;
    },
    [](ProgramWindowTest &t, const QString &hex) { static_cast<TypedEntry &>(t).putVariable(kWindSpeed0, hex); },
    [](const ProgramWindowTest &t) { return static_cast<const TypedEntry &>(t).variable(kWindSpeed0); },
    QStringLiteral("0032"),
    [](const QLineEdit *) { return QStringLiteral("nviWindSpeed0"); },
    false};

// Going by its comment, the preset 3C14 holds 30 % as 3C (60), so the length byte is in half
// percents: 60 goes out as 78 (120), and 12.5 rounds to the even 12 and goes out as 18 (24).
const Field kDeltaLength = {
    "delta length (pair box)",
    QStringLiteral("BAcDelta00000"),
    [](QWidget *page) { return TypedEntry::control<QLineEdit>(page, "txtDeltaPos"); },
    [](ProgramWindowTest &t, const QString &hex) {
        static_cast<TypedEntry &>(t).putProperty(kBlindActuator0, "DeltaSettings", hex);
    },
    [](const ProgramWindowTest &t) {
        return static_cast<const TypedEntry &>(t).property(kBlindActuator0, "DeltaSettings");
    },
    QStringLiteral("3C14"), // 30 %, 20 degrees
    [](const QLineEdit *) { return mrv::boxCaption(kTextDeltaLength); },
    true};

// The first byte is the scene command and the second its number: SC_LEARN 5 goes out as 0105 and
// SC_RECALL 5 as 0005, while a misspelt keyword is refused.
const Field kScene = {
    "scene box",
    QStringLiteral("BCoInOut00000"),
    [](QWidget *page) { return TypedEntry::control<QLineEdit>(page, "txtScene0"); },
    [](ProgramWindowTest &t, const QString &hex) { static_cast<TypedEntry &>(t).putVariable(kScene0, hex); },
    [](const ProgramWindowTest &t) { return static_cast<const TypedEntry &>(t).variable(kScene0); },
    QStringLiteral("0003"), // SC_RECALL 3
    [](const QLineEdit *) { return mrv::GetNvName(kScene0, false); },
    false};

// The caption of the label a box is the buddy of, as the user reads it.
QString buddyCaption(const QLineEdit *box)
{
    // Searches every label of the box's window and the first label whose buddy is the box wins;
    // the fallback text makes a missing buddy visible in the failure message.
    for (const QLabel *label : box->window()->findChildren<QLabel *>()) {
        if (label->buddy() == box)
            return mrv::boxCaption(label->text());
    }
    return QStringLiteral("(no caption)");
}

// Used only for an emptied entry, which must be refused and named through the buddy label's
// caption.
const Field kRunTimeUp = {
    "run time up (time pair)",
    QStringLiteral("BAcBehangparameter00000"),
    [](QWidget *page) { return TypedEntry::control<QLineEdit>(page, "txtLen1"); },
    [](ProgramWindowTest &t, const QString &hex) {
        static_cast<TypedEntry &>(t).putProperty(kBlindActuator0, "RunTimes", hex);
    },
    [](const ProgramWindowTest &t) { return static_cast<const TypedEntry &>(t).property(kBlindActuator0, "RunTimes"); },
    QStringLiteral("01000100"),
    buddyCaption,
    true};

// No decimal swap, so a German run types this box's values unchanged.
const Field kMaxAngle = {
    "maximum angle (angle pair)",
    QStringLiteral("BAcBehangparameter00000"),
    [](QWidget *page) { return TypedEntry::control<QLineEdit>(page, "txtMaxAngle"); },
    [](ProgramWindowTest &t, const QString &hex) {
        static_cast<TypedEntry &>(t).putProperty(kBlindActuator0, "SlatAngleSettings", hex);
    },
    [](const ProgramWindowTest &t) {
        return static_cast<const TypedEntry &>(t).property(kBlindActuator0, "SlatAngleSettings");
    },
    QStringLiteral("3CC4001E00"), // 60, -60, 0 degrees, turn time 30 ticks
    buddyCaption,
    false};

// Built on the first call, after the file-scope Fields it points at are initialised, and the same
// vector is returned on every call.
const std::vector<Entry> &entries()
{
    static const std::vector<Entry> all = {
        {"pause: typed over its value", &kPause, Selecting::ShiftHome, QStringLiteral("0.5"), false, QStringLiteral("0.5"),
         QStringLiteral("02583C0A2801F4")},
        {"pause: a fraction below its limit shows the limit before it goes", &kPause, Selecting::CtrlA,
         QStringLiteral("0.05"), false, QStringLiteral("0.21"), QStringLiteral("02583C0A2800D2")},
        {"pause: emptied after an entry", &kPause, Selecting::CtrlA, QStringLiteral("0.5"), true, QString(), QString()},
        {"self-hold: typed over its value", &kSelfHold, Selecting::ShiftHome, QStringLiteral("3.25"), false,
         QStringLiteral("3.25"), QStringLiteral("02583C0CB2012C")},
        {"self-hold: a fraction of a millisecond goes to the even one", &kSelfHold, Selecting::CtrlA,
         QStringLiteral("1.2345"), false, QStringLiteral("1.234"), QStringLiteral("02583C04D2012C")},
        {"self-hold: below t1 + pulse shows that sum", &kSelfHold, Selecting::CtrlA, QStringLiteral("0.3"), false,
         QStringLiteral("0.66"), QStringLiteral("02583C0294012C")},
        {"self-hold: emptied after an entry", &kSelfHold, Selecting::CtrlA, QStringLiteral("3"), true, QString(),
         QString()},
        {"t1: above t2 - pulse shows that difference", &kImpulseEnd, Selecting::CtrlA, QStringLiteral("3"), false,
         QStringLiteral("2.54"), QStringLiteral("09EC3C0A28012C")},
        {"t1: emptied after an entry", &kImpulseEnd, Selecting::CtrlA, QStringLiteral("1"), true, QString(), QString()},
        {"pulse: typed within t2 - t1", &kPulse, Selecting::ShiftHome, QStringLiteral("0.1"), false,
         QStringLiteral("0.1"), QStringLiteral("0258640A28012C")},
        {"pulse: beyond its longest shows the longest", &kPulse, Selecting::CtrlA, QStringLiteral("0.3"), false,
         QStringLiteral("0.255"), QStringLiteral("0258FF0A28012C")},
        {"pulse: beyond t2 - t1 shows that difference", &kPulseNearT2, Selecting::CtrlA, QStringLiteral("0.2"), false,
         QStringLiteral("0.1"), QStringLiteral("09C4640A28012C")},
        {"pulse: t2 - t1 leaves only the shortest", &kPulseBesideT2, Selecting::CtrlA, QStringLiteral("0.3"), false,
         QStringLiteral("0.06"), QStringLiteral("09EC3C0A28012C")},
        {"key setting: a half percent", &kKeySetting, Selecting::CtrlA, QStringLiteral("50.5"), false,
         QStringLiteral("50.5"), QStringLiteral("0265000004000000" "03C80000")},
        {"key setting: a fraction goes to the nearest half percent", &kKeySetting, Selecting::CtrlA,
         QStringLiteral("50.3"), false, QStringLiteral("50.5"), QStringLiteral("0265000004000000" "03C80000")},
        {"key setting: a fraction below the next half percent", &kKeySetting, Selecting::ShiftHome,
         QStringLiteral("20.2"), false, QStringLiteral("20"), QStringLiteral("0228000004000000" "03C80000")},
        {"key setting: a fraction up to 100 %", &kKeySetting, Selecting::CtrlA, QStringLiteral("99.8"), false,
         QStringLiteral("100"), QStringLiteral("02C8000004000000" "03C80000")},
        {"key setting: a fraction below 0 % goes as 0 %", &kKeySetting, Selecting::CtrlA, QStringLiteral("-0.2"),
         false, QStringLiteral("0"), QStringLiteral("0200000004000000" "03C80000")},
        {"key setting: more decimals than the box takes", &kKeySetting, Selecting::CtrlA, QStringLiteral("50.25"),
         false, QStringLiteral("50.25"), QString()},
        {"key rotation: a fiftieth of a degree", &kKeyRotation, Selecting::CtrlA, QStringLiteral("1.24"), false,
         QStringLiteral("1.24"), QStringLiteral("0264003E04000000" "03C80000")},
        {"key rotation: a fraction goes to the nearest fiftieth", &kKeyRotation, Selecting::CtrlA,
         QStringLiteral("0.33"), false, QStringLiteral("0.32"), QStringLiteral("0264001004000000" "03C80000")},
        {"key rotation: a negative half degree", &kKeyRotation, Selecting::CtrlA, QStringLiteral("-2.5"), false,
         QStringLiteral("-2.5"), QStringLiteral("0264FF8304000000" "03C80000")},
        {"wind: typed over its value", &kWind, Selecting::ShiftHome, QStringLiteral("12"), false, QStringLiteral("12"),
         QStringLiteral("0078")},
        {"wind: beyond its range", &kWind, Selecting::CtrlA, QStringLiteral("300"), false, QStringLiteral("300"), QString()},
        {"wind: emptied after an entry", &kWind, Selecting::CtrlA, QStringLiteral("12"), true, QString(), QString()},
        {"delta length: typed over its value", &kDeltaLength, Selecting::ShiftHome, QStringLiteral("60"), false,
         QStringLiteral("60"), QStringLiteral("7814")},
        {"delta length: a fraction goes to the even whole number", &kDeltaLength, Selecting::CtrlA,
         QStringLiteral("12.5"), false, QStringLiteral("12"), QStringLiteral("1814")},
        {"delta length: emptied after an entry", &kDeltaLength, Selecting::CtrlA, QStringLiteral("60"), true, QString(),
         QString()},
        {"run time up: emptied after an entry", &kRunTimeUp, Selecting::CtrlA, QStringLiteral("12"), true, QString(),
         QString()},
        {"maximum angle: emptied after an entry", &kMaxAngle, Selecting::CtrlA, QStringLiteral("45"), true, QString(),
         QString()},
        {"scene: typed over its value", &kScene, Selecting::ShiftHome, QStringLiteral("SC_LEARN 5"), false,
         QStringLiteral("SC_LEARN 5"), QStringLiteral("0105")},
        {"scene: a misspelt keyword", &kScene, Selecting::CtrlA, QStringLiteral("SC_RECAL 5"), false,
         QStringLiteral("SC_RECAL 5"), QString()},
        {"scene: emptied after an entry", &kScene, Selecting::CtrlA, QStringLiteral("SC_NUL 1"), true, QString(),
         QString()},
    };
    return all;
}

TEST_F(TypedEntry, TheBoxKeepsEveryKeystrokeAndShowsWhatGoesOutOnceCommitted)
{
    // The C run; the fixture has already started the program for the first entry.
    checkEntries(entries(), false);
}

TEST_F(TypedEntry, TheBoxKeepsEveryKeystrokeAndShowsWhatGoesOutOnceCommittedInGerman)
{
    // Starts the German program first, so the first entry runs in German too.
    startInGerman();
    checkEntries(entries(), true);
}

// Once corrected, a refused entry goes out with the next Return.
TEST_F(TypedEntry, ARefusedEntryCorrectedIsSent)
{
    // An empty `refused` stands for an entry that is emptied.
    struct Case
    {
        const Field *field;
        QString refused;
        QString corrected;
        QString sent;
    };
    bool first = true;
    for (const Case &c : {Case{&kScene, QStringLiteral("SC_RECAL 5"), QStringLiteral("SC_RECALL 5"), "0005"},
                          Case{&kWind, QStringLiteral("300"), QStringLiteral("20"), "00C8"},
                          Case{&kDeltaLength, QString(), QStringLiteral("40"), "5014"},
                          Case{&kPause, QString(), QStringLiteral("1"), "02583C0A2803E8"}}) {
        if (!std::exchange(first, false))
            startProgram(0);
        QLineEdit *box = nullptr;
        mrv::PageWindow *page = nullptr;
        // The refused text is typed over the value, and the box is emptied when that text is
        // empty, so every case first ends in a refusal.
        makeEntry({"", c.field, Selecting::CtrlA, c.refused, c.refused.isEmpty(), {}, {}}, false, box, page);
        ASSERT_NE(box, nullptr) << c.field->name;
        key(box, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(shownRed(box)) << c.field->name;

        typeInto(box, c.corrected);
        key(box, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(box->text(), c.corrected) << c.field->name;
        EXPECT_FALSE(shownRed(box)) << c.field->name;
        // For example the pause of 1 goes out as 03E8 (1000 ms), and the wind of 20 as 00C8.
        EXPECT_EQ(c.field->onDevice(*this), c.sent) << c.field->name;
    }
}

// Leaving the box commits the entry as Return does: the box shows the value
// that goes out, and Write sends it.
TEST_F(TypedEntry, LeavingTheBoxShowsTheReplacementBeforeWriteSendsIt)
{
    QLineEdit *box = nullptr;
    mrv::PageWindow *page = nullptr;
    // 0 lies below the pause's lower limit of 0.21.
    makeEntry({"", &kPause, Selecting::CtrlA, QStringLiteral("0"), false, {}, {}}, false, box, page);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "0");
    // Tab commits as Return does, so the box shows the limit before anything goes out.
    key(box, Qt::Key_Tab);
    EXPECT_EQ(box->text(), "0.21");
    // Write then sends the shown 0.21 as 00D2 (210 ms).
    click(page->btnWrite());
    EXPECT_EQ(kPause.onDevice(*this), "02583C0A2800D2");
}

// The device holds a scene command the box has no keyword for ("2 5"); the
// up-down steps its number, and the text is still no scene value: Write
// refuses it and names the box, and sends the corrected text.
TEST_F(TypedEntry, AStepOverADeviceValueThatIsNoSceneIsRefusedUntilCorrected)
{
    // The command byte 02 has no keyword, so the box shows the bare numbers.
    kScene.put(*this, QStringLiteral("0205"));
    auto *page = dynamic_cast<mrv::ControllerInOutWindow *>(openPage(kScene.row));
    ASSERT_NE(page, nullptr);
    QLineEdit *box = kScene.box(page);
    ASSERT_EQ(box->text(), "2 5");
    click(box);
    key(box, Qt::Key_End);
    // The caret sits at the end, and the up-down steps the number from 5 to 6.
    clickUp(control<mrv::UpDown>(page, "spinScene0"));
    EXPECT_EQ(box->text(), "2 6");

    key(box, Qt::Key_Return);
    QApplication::processEvents();
    // The device keeps the value from before the step, because "2 6" is no scene value.
    EXPECT_EQ(kScene.onDevice(*this), "0205");
    EXPECT_TRUE(statusText().contains(kScene.caption(box))) << statusText().toStdString();
    EXPECT_EQ(box->text(), "2 6");
    EXPECT_TRUE(page->btnWrite()->isEnabled());

    typeInto(box, QStringLiteral("SC_RECALL 6"));
    key(box, Qt::Key_Return);
    EXPECT_EQ(kScene.onDevice(*this), "0006");
}

// --- Keys held with Alt ----------------------------------------------------

// A box of each kind, and how the keyboard gets into it: a click into the
// box, into a grid's cell (which opens its editor) or into a date field's
// first section. The value is one the box takes, typed over its text.
struct AltBox
{
    // Used in SCOPED_TRACE together with the language.
    const char *name;
    QString row;
    // Gives the keyboard to the box and returns it, or null when the page or the box is missing.
    std::function<QLineEdit *(TypedEntry &, QWidget *page)> enter;
    // Values the box takes, one per language: the device keeps what the
    // first run sent.
    QStringList values;
    // Whether the box shows any character typed; the date field takes
    // digits only.
    bool takesAnyCharacter;
    // Whether the value counts once Return commits it (a grid's cell).
    bool committedByReturn = false;
};

// Passes a null box through without clicking.
QLineEdit *clickInto(TypedEntry &t, QLineEdit *box)
{
    if (box)
        t.click(box);
    return box;
}

const AltBox kAltBoxes[] = {
    {"numeric box of a controller", kWind.row, [](TypedEntry &t, QWidget *page) { return clickInto(t, kWind.box(page)); },
     QStringList{"2", "3"}, true},
    {"numeric box of a feature page", kPause.row,
     [](TypedEntry &t, QWidget *page) { return clickInto(t, kPause.box(page)); }, QStringList{"1", "2"}, true},
    {"pair box", kDeltaLength.row, [](TypedEntry &t, QWidget *page) { return clickInto(t, kDeltaLength.box(page)); },
     QStringList{"60", "70"}, true},
    {"key setting box", kKeySetting.row,
     [](TypedEntry &t, QWidget *page) { return clickInto(t, kKeySetting.box(page)); }, QStringList{"40", "45"}, true},
    {"scene box", kScene.row, [](TypedEntry &t, QWidget *page) { return clickInto(t, kScene.box(page)); },
     QStringList{"SC_RECALL 7", "SC_RECALL 8"}, true},
    {"table cell", QStringLiteral("DevLNF300000"),
     [](TypedEntry &t, QWidget *page) -> QLineEdit * {
         // Clicks the first cell below the formLNF1::kHeaderRows header rows, which opens its
         // editor, and returns that editor's line edit.
         auto *table = dynamic_cast<mrv::formLNF1 *>(page);
         if (!table)
             return nullptr;
         QTableWidget *grid = table->flgSun();
         t.clickAt(grid->viewport(), grid->visualRect(grid->model()->index(mrv::formLNF1::kHeaderRows, 0)).center());
         return table->editorText(0);
     },
     QStringList{"10", "12"}, true, true},
    {"date and time field", QStringLiteral("NodUhrzeit00000"),
     [](TypedEntry &t, QWidget *page) -> QLineEdit * {
         // The line edit inside the date-time control takes the click, which puts the keyboard in
         // its first section.
         auto *clock = dynamic_cast<mrv::formTime *>(page);
         return clock ? clickInto(t, clock->dtpTime()->findChild<QLineEdit *>()) : nullptr;
     },
     QStringList{"09:05:04", "09:06:04"}, false},
};

// A letter that no control of the window underlines.
Qt::Key letterNoControlHas(const QWidget *window)
{
    // Tried in this order and the first free letter wins; Qt::Key(letter) works because Qt's key
    // codes for A to Z equal their upper-case ASCII codes.
    for (const char letter : {'J', 'Q', 'X', 'Y', 'Z', 'K'}) {
        const auto key = Qt::Key(letter);
        bool taken = false;
        // Any button's access key counts as taken.
        for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
            taken = taken || TypedEntry::accessKeyOf(button->text()) == key;
        // A label's access key counts only when it has a buddy to move focus to.
        for (const QLabel *label : window->findChildren<QLabel *>())
            taken = taken || (label->buddy() && TypedEntry::accessKeyOf(label->text()) == key);
        if (!taken)
            return key;
    }
    // Returned when every candidate is taken, which the test asserts against.
    return Qt::Key(0);
}

// Whether the keys go to the box: it has the focus, or the grid whose cell
// editor it is does.
bool keysReach(const QLineEdit *box)
{
    const QWidget *focus = QApplication::focusWidget();
    // The focus may sit on the grid that holds a cell editor rather than on the editor itself, so
    // an ancestor counts too.
    return box->isVisible() && focus && (focus == box || focus->isAncestorOf(box));
}

void keyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // Queued and then delivered, so the key reaches whichever widget has the focus.
    testsupport::queueKey(key, modifiers);
    testsupport::deliverQueuedInput();
}

// Alt and a letter, as the keyboard sends them to the control with the focus.
void altLetter(Qt::Key letter)
{
    // The text is the lower-case letter, as a keyboard reports Alt with a letter.
    testsupport::queueKey(letter, Qt::AltModifier, QString(QChar(letter).toLower()));
    testsupport::deliverQueuedInput();
}

// A key held with Alt types nothing into any box, in English and German:
// Write's access key writes while Write is enabled and types nothing once it
// is not, nor does a letter no control underlines. AltGr, as X reports it or
// as Ctrl+Alt, still types its characters.
TEST_F(TypedEntry, AKeyHeldWithAltTypesNothingIntoAnyBox)
{
    // Language 0 is English and 1 is German; every box gets a fresh program in each language, and
    // values.at(language) picks a value that differs from the one the previous run sent, so Write
    // is enabled again.
    for (const int language : {0, 1}) {
        for (const AltBox &c : kAltBoxes) {
            SCOPED_TRACE(std::string(c.name) + (language == 1 ? " (German)" : " (English)"));
            if (language == 1)
                startInGerman();
            else
                startProgram(0);
            auto *page = dynamic_cast<mrv::PageWindow *>(openPage(c.row));
            ASSERT_NE(page, nullptr);
            QLineEdit *box = c.enter(*this, page);
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(keysReach(box));
            // Selects the whole text, so the typed value replaces it.
            keyToFocus(Qt::Key_A, Qt::ControlModifier);
            testsupport::typeKeys(c.values.at(language), keyboardLayout);
            if (c.committedByReturn)
                keyToFocus(Qt::Key_Return);
            // The typed value differs from the device's, so Write must be enabled before its
            // access key is tried.
            ASSERT_TRUE(page->btnWrite()->isEnabled());
            const Qt::Key write = accessKeyOf(page->btnWrite()->text());
            const QString letter = QString(QChar(write).toLower());

            // Write enabled: the key writes, and types nothing.
            altLetter(write);
            // Write disables itself once it has written, which shows that the key acted.
            EXPECT_FALSE(page->btnWrite()->isEnabled()) << "Write acted";
            EXPECT_FALSE(box->text().contains(letter)) << box->text().toStdString();

            // Write disabled now: the key goes to the box, which takes nothing.
            if (!keysReach(box))
                box = c.enter(*this, page);
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(keysReach(box));
            const QString shown = box->text();
            altLetter(write);
            EXPECT_EQ(box->text(), shown) << "Write disabled";
            // `window` is the program window held by the fixture.
            const Qt::Key free = letterNoControlHas(window);
            ASSERT_NE(free, Qt::Key(0));
            altLetter(free);
            EXPECT_EQ(box->text(), shown) << "a letter no control underlines";
            EXPECT_TRUE(keysReach(box));
            // The date field takes digits only, so the AltGr characters are not checked there.
            if (!c.takesAnyCharacter)
                continue;

            // AltGr's characters of a German keyboard.
            keyToFocus(Qt::Key_A, Qt::ControlModifier);
            // The group-switch modifier is how X reports AltGr.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_BraceLeft, Qt::GroupSwitchModifier);
            EXPECT_EQ(box->text(), "{") << "AltGr as X reports it";
            keyToFocus(Qt::Key_A, Qt::ControlModifier);
            // Ctrl+Alt with the text "@" is how AltGr reaches Qt on some systems.
            testsupport::queueKey(Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@"));
            testsupport::deliverQueuedInput();
            EXPECT_EQ(box->text(), "@") << "AltGr as Ctrl+Alt";
        }
    }
    // Resets the default locale that startInGerman set.
    QLocale::setDefault(QLocale::c());
}

} // namespace
