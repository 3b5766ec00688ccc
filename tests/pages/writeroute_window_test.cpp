#include "keyboard.h"
#include "programwindow.h"

#include "datapoints/datetimefield.h"
#include "datapoints/spinedit.h"
#include "pages/pagewindow.h"
#include "pages/statemachine/formcontrollerinstate.h"
#include "platform/locale.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <vector>

using programwindow::ProgramWindowTest;

namespace {

constexpr int kBlindActuator0 = 10;
constexpr int kScene0 = 36;
constexpr int kBlindController0 = 19;
// The demo's input 5 is a time range that begins at 07:00:00.
constexpr int kDaytimeInput = 5;

// How the user gives Write.
enum class Route { Button, AccessKey, Return };

const char *routeName(Route route)
{
    switch (route) {
    case Route::Button: return "Write clicked";
    case Route::AccessKey: return "Write by its access key";
    case Route::Return: return "Return";
    }
    return "";
}

class WriteRoutes;

// A box on the page of its tree row, and where the value it edits lives on
// the device.
struct Field
{
    const char *name;
    QString row;
    // Puts the value the case starts from on the device.
    std::function<void(WriteRoutes &)> put;
    // Opens the page, puts the keyboard's focus where the entry begins and
    // returns the text the user sees there.
    std::function<QLineEdit *(WriteRoutes &, QWidget *page)> startEntry;
    std::function<QString(const WriteRoutes &)> onDevice;
};

class WriteRoutes : public ProgramWindowTest
{
public:
    void putProperty(int objectPosition, const char *name, const QString &hex)
    {
        lns::ConfigProperty cp = object(objectPosition).ConfigProperties().Item(QLatin1String(name));
        cp.WriteRawValues(0, cp.Dimension(), QByteArray::fromHex(hex.toLatin1()));
    }
    void putVariable(int nvIndex, const QString &hex) { device().drive(nvIndex, QByteArray::fromHex(hex.toLatin1())); }
    QString property(int objectPosition, const char *name) const { return propertyOnDevice(objectPosition, name); }
    QString variable(int nvIndex) const { return variableOnDevice(nvIndex); }
    // Ticks the first row of the target list only.
    void tickFirstTargetOnly()
    {
        for (int target = 1; target <= targetRows(); ++target)
            tickTarget(target, target == 1);
    }

    // The program in English on a C desktop, or in German on a German one.
    void start(int language)
    {
        startProgram(language);
        const bool german = language == 1;
        keyboardLayout = german ? testsupport::KeyboardLayout::German : testsupport::KeyboardLayout::Us;
        platform::setDecimalSeparator(german ? QStringLiteral(",") : QStringLiteral("."));
        QLocale::setDefault(german ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
    }

    // Clicks into the box and selects all of its text.
    QLineEdit *selectAll(QLineEdit *box)
    {
        if (!box)
            return nullptr;
        click(box);
        key(box, Qt::Key_A, Qt::ControlModifier);
        return box;
    }

    // A click into a section of a date or time field, just past its first
    // character.
    void clickIntoSection(QLineEdit *text, int section)
    {
        const QString shown = text->text();
        int at = 0;
        for (int s = 0; s <= section; ++s) {
            while (at < shown.size() && !shown.at(at).isLetterOrNumber())
                ++at;
            while (s < section && at < shown.size() && shown.at(at).isLetterOrNumber())
                ++at;
        }
        ASSERT_LT(at, shown.size()) << "no section " << section << " in " << shown.toStdString();
        const int y = text->height() / 2;
        for (int x = 0; x < text->width(); ++x) {
            if (text->cursorPositionAt(QPoint(x, y)) > at) {
                clickAt(text, QPoint(x, y));
                return;
            }
        }
        FAIL() << "section " << section << " lies outside the box";
    }

    // The keys go where the keyboard's focus is, as a keyboard sends them: a
    // character that needs Shift comes after a Shift press of its own.
    void typeKeys(const QString &text) const { testsupport::typeKeys(text, keyboardLayout); }

    // Write as the route gives it, to the control that has the focus.
    void write(mrv::PageWindow *page, Route route)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no control has the focus";
        switch (route) {
        // The press and the release arrive together, as a quick click's do.
        case Route::Button: quickClick(page->btnWrite()); break;
        // The letter the button's caption underlines: W in English, S in German.
        case Route::AccessKey: pressAccessKey(page->btnWrite()); break;
        case Route::Return: key(focus, Qt::Key_Return); break;
        }
        QApplication::processEvents();
    }
};

// t1 0.600 s, pulse 0.060 s, t2 2.600 s, pause 0.300 s.
const Field kPause = {
    "timing pause (numeric edit)",
    QStringLiteral("BAcTiming00000"),
    [](WriteRoutes &t) { t.putProperty(kBlindActuator0, "ManualOperationTiming", QStringLiteral("02583C0A28012C")); },
    [](WriteRoutes &t, QWidget *page) -> QLineEdit * {
        auto *edit = page->findChild<mrv::SpinEdit *>(QStringLiteral("SpinEditPauseTime"));
        return edit ? t.selectAll(edit->textBox()) : nullptr;
    },
    [](const WriteRoutes &t) { return t.property(kBlindActuator0, "ManualOperationTiming"); }};

// 30 %, 20 degrees.
const Field kDeltaLength = {
    "delta length (pair box)",
    QStringLiteral("BAcDelta00000"),
    [](WriteRoutes &t) { t.putProperty(kBlindActuator0, "DeltaSettings", QStringLiteral("3C14")); },
    [](WriteRoutes &t, QWidget *page) { return t.selectAll(page->findChild<QLineEdit *>(QStringLiteral("txtDeltaPos"))); },
    [](const WriteRoutes &t) { return t.property(kBlindActuator0, "DeltaSettings"); }};

// SC_RECALL 3.
const Field kScene = {
    "scene box",
    QStringLiteral("BCoInOut00000"),
    [](WriteRoutes &t) { t.putVariable(kScene0, QStringLiteral("0003")); },
    [](WriteRoutes &t, QWidget *page) { return t.selectAll(page->findChild<QLineEdit *>(QStringLiteral("txtScene0"))); },
    [](const WriteRoutes &t) { return t.variable(kScene0); }};

// The end of the daytime input's range, as seconds of the day in single
// precision: value 2 of the input's element.
const Field kDaytimeEnd = {
    "daytime input's end (date/time field), minutes clicked",
    QString(),
    [](WriteRoutes &t) {
        QString states = t.property(kBlindController0, "InputState");
        states.replace(38 * kDaytimeInput + 12, 8, QStringLiteral("478D7200")); // 72420 s = 20:07:00
        t.putProperty(kBlindController0, "InputState", states);
    },
    [](WriteRoutes &t, QWidget *page) -> QLineEdit * {
        auto *inputState = dynamic_cast<mrv::formControllerInState *>(page);
        QLineEdit *text = inputState ? inputState->dtpTime(1)->findChild<QLineEdit *>() : nullptr;
        if (!text)
            return nullptr;
        // Only the controller shown is written: no other description's box.
        t.tickFirstTargetOnly();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(text->text(), "20:07:00") << "the end as the device holds it";
        t.clickIntoSection(text, 1);
        return text;
    },
    [](const WriteRoutes &t) {
        return t.property(kBlindController0, "InputState").mid(38 * kDaytimeInput + 12, 8);
    }};

// The tree row of an input state of the first blind controller.
QString inputStateRow(const mrv::ftree &tree, int input)
{
    for (QTreeWidgetItemIterator it(tree.trvObjects()); *it; ++it) {
        const QString key = mrv::ftree::keyOf(*it);
        if (key.startsWith(QLatin1String("BCoTypeInput")) && key.size() == 23 && key.mid(15, 3).toInt() == input
            && key.endsWith(QLatin1String("00000")))
            return key;
    }
    return {};
}

struct Entry
{
    const Field *field;
    int language;
    // The keys typed after the box is clicked (and its text selected).
    QString typed;
    // What the box shows and the device holds after Write.
    QString shown;
    QString sent;
};

// Write, by the button, by its access key or by Return, takes the entry
// being typed in the box that has the focus as Return or leaving the box
// takes it: the box shows what goes out and the device gets that. A send
// that succeeded leaves Write off, also when taking the entry replaced its
// text.
TEST_F(WriteRoutes, WriteTakesTheEntryBeingTypedWhateverRouteGivesIt)
{
    const std::vector<Entry> entries = {
        {&kPause, 0, QStringLiteral("0"), QStringLiteral("0.21"), QStringLiteral("02583C0A2800D2")},
        {&kPause, 1, QStringLiteral("0,05"), QStringLiteral("0,21"), QStringLiteral("02583C0A2800D2")},
        {&kPause, 0, QStringLiteral("0.5"), QStringLiteral("0.5"), QStringLiteral("02583C0A2801F4")},
        {&kDeltaLength, 0, QStringLiteral("12.5"), QStringLiteral("12"), QStringLiteral("1814")},
        {&kDeltaLength, 1, QStringLiteral("12,5"), QStringLiteral("12"), QStringLiteral("1814")},
        {&kScene, 0, QStringLiteral("SC_LEARN 5"), QStringLiteral("SC_LEARN 5"), QStringLiteral("0105")},
        {&kScene, 1, QStringLiteral("SC_LEARN 5"), QStringLiteral("SC_LEARN 5"), QStringLiteral("0105")},
        // 72300 s = 20:05:00.
        {&kDaytimeEnd, 0, QStringLiteral("5"), QStringLiteral("20:05:00"), QStringLiteral("478D3600")},
        {&kDaytimeEnd, 1, QStringLiteral("5"), QStringLiteral("20:05:00"), QStringLiteral("478D3600")},
    };
    const auto restoreLocale = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    for (const Entry &entry : entries) {
        for (const Route route : {Route::Button, Route::AccessKey, Route::Return}) {
            SCOPED_TRACE(std::string(entry.field->name) + (entry.language == 1 ? ", German" : ", English") + ", "
                         + entry.typed.toStdString() + ", " + routeName(route));
            start(entry.language);
            entry.field->put(*this);
            const QString row = entry.field->row.isEmpty() ? inputStateRow(*tree, kDaytimeInput) : entry.field->row;
            auto *page = dynamic_cast<mrv::PageWindow *>(openPage(row));
            ASSERT_NE(page, nullptr);
            QLineEdit *box = entry.field->startEntry(*this, page);
            ASSERT_NE(box, nullptr);
            typeKeys(entry.typed);
            ASSERT_TRUE(page->btnWrite()->isEnabled()) << "the entry is an edit";

            write(page, route);
            EXPECT_EQ(entry.field->onDevice(*this), entry.sent);
            EXPECT_EQ(box->text(), entry.shown) << "the box shows what went out";
            EXPECT_FALSE(page->btnWrite()->isEnabled()) << "the send succeeded";
        }
    }
}

} // namespace
