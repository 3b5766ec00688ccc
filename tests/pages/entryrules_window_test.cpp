#include "programwindow.h"

#include "datapoints/localenumbers.h"
#include "pages/pagewindow.h"
#include "pages/switch/facadedir.h"
#include "pages/switch/formfacadedir.h"
#include "pages/switch/formsensortastenfunktion.h"
#include "pages/switch/formsteps.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <utility>
#include <vector>

using platform::MsgResult;
using programwindow::ProgramWindowTest;

namespace {

constexpr int kBlindController0 = 19;
const QString kFacadeRow = QStringLiteral("BCoEinstellungenFassade00000");
const QString kHeartbeatRow = QStringLiteral("BSeSndHrtbt00000");
const QString kKeyFunctionRow = QStringLiteral("BSeTastenfunktion00000");
const QString kNothingTicked = QStringLiteral("No object is ticked in the Object List View: nothing was sent.");

class EntryRules;

// A page with an entry box that refuses what is no value, and the device
// value the box edits.
struct EntryPage
{
    const char *name;
    QString row;
    std::function<QLineEdit *(QWidget *page)> box;
    std::function<QString(const EntryRules &)> onDevice;
};

class EntryRules : public ProgramWindowTest
{
public:
    // A property of a network variable on the device.
    QString holderProperty(const char *holder, const char *name) const
    {
        return QString::fromLatin1(device().propertyOnDevice(QLatin1String(holder), QLatin1String(name)).toHex().toUpper());
    }

protected:
    static std::vector<EntryPage> entryPages()
    {
        return {
            {"facade orientation", kFacadeRow,
             [](QWidget *page) { return dynamic_cast<mrv::formFacadeDir &>(*page).txtSteps(); },
             [](const EntryRules &t) { return t.propertyOnDevice(kBlindController0, "FacadeOrientation"); }},
            {"send heartbeat", kHeartbeatRow,
             [](QWidget *page) { return dynamic_cast<mrv::formSteps &>(*page).txtSteps(); },
             [](const EntryRules &t) { return t.holderProperty("nvoSblndSwitch_1", "SendHeartbeat"); }},
            {"key function setting", kKeyFunctionRow,
             [](QWidget *page) { return dynamic_cast<mrv::formSensorTastenfunktion &>(*page).txtSetting(0); },
             [](const EntryRules &t) { return t.holderProperty("nvoSblndSwitch_1", "KeyCommands"); }},
        };
    }
    // Opens the page with a value on the device its box shows, and types an
    // entry the box refuses.
    mrv::PageWindow *openWithRefusedEntry(const EntryPage &entry, const QString &typed)
    {
        auto *page = dynamic_cast<mrv::PageWindow *>(openPage(entry.row));
        if (!page)
            return nullptr;
        typeInto(entry.box(page), typed);
        return page;
    }
    static bool shownRefused(const QLineEdit *box) { return box->palette().color(QPalette::Base) == QColor(255, 0, 0); }
    // The focus a refused entry takes back once the events of the moment
    // have run.
    static void settle() { QApplication::processEvents(); }
};

TEST_F(EntryRules, AnEmptiedBoxIsRefusedSendsNothingAndGetsItsLastTextBackWhenLeft)
{
    bool first = true;
    for (const EntryPage &entry : entryPages()) {
        if (!std::exchange(first, false))
            startProgram(0);
        auto *page = dynamic_cast<mrv::PageWindow *>(openPage(entry.row));
        ASSERT_NE(page, nullptr) << entry.name;
        QLineEdit *box = entry.box(page);
        typeInto(box, QStringLiteral("12"));
        const QString before = entry.onDevice(*this);

        typeInto(box, QString());
        key(box, Qt::Key_Return);
        EXPECT_EQ(entry.onDevice(*this), before) << entry.name;
        EXPECT_TRUE(page->btnWrite()->isEnabled()) << entry.name << ": the edit waits to be sent";

        key(box, Qt::Key_Tab);
        settle();
        EXPECT_EQ(box->text(), "12") << entry.name;
        EXPECT_TRUE(shownRefused(box)) << entry.name;
        EXPECT_TRUE(box->hasFocus()) << entry.name;

        key(box, Qt::Key_Tab);
        settle();
        EXPECT_FALSE(shownRefused(box)) << entry.name << ": the text brought back is accepted when left again";
        EXPECT_FALSE(box->hasFocus()) << entry.name;
    }
}

// While an entry is refused, clicks on the page's other controls and their
// access keys do nothing: no read over the entry, no reset, no write.
TEST_F(EntryRules, AClickOnAnotherControlWhileAnEntryIsRefusedDoesNotTakeEffect)
{
    const EntryPage entry = entryPages().front();
    mrv::PageWindow *page = openWithRefusedEntry(entry, QStringLiteral("400"));
    ASSERT_NE(page, nullptr);
    QLineEdit *box = entry.box(page);
    const QString before = entry.onDevice(*this);

    for (QPushButton *button : {page->btnRead(), page->btnReset(), page->btnWrite()}) {
        click(button);
        settle();
        EXPECT_EQ(box->text(), "400") << button->objectName().toStdString();
        EXPECT_TRUE(box->hasFocus()) << button->objectName().toStdString();
    }
    key(box, Qt::Key_E, Qt::AltModifier); // "R&ead"
    settle();
    EXPECT_EQ(box->text(), "400");
    EXPECT_TRUE(boxTexts().isEmpty()) << "no question, no reset";
    EXPECT_EQ(entry.onDevice(*this), before);

    clickUp(dynamic_cast<mrv::formFacadeDir &>(*page).spinSteps());
    EXPECT_FALSE(shownRefused(box)) << "the up-down mends the entry";
    answer({MsgResult::No});
    click(page->btnRead());
    EXPECT_EQ(boxTexts().size(), 1) << "Read asks about the unsent change";
    EXPECT_EQ(box->text(), mrv::FacadeOrientationText(before).value_or(QString())) << "and reads";
}

// Yes in the question about unsent changes sends them; when nothing could
// be sent the page stays with its edit, as after Cancel.
TEST_F(EntryRules, YesThatSendsNothingKeepsThePageAndItsEdit)
{
    const EntryPage entry = entryPages().front();
    struct Case
    {
        const char *name;
        QString typed;
        bool untickAll;
    };
    bool first = true;
    for (const Case &c : {Case{"a refused entry", QStringLiteral("400"), false},
                          Case{"no row ticked", QStringLiteral("90"), true}}) {
        if (!std::exchange(first, false))
            startProgram(0);
        mrv::PageWindow *page = openWithRefusedEntry(entry, c.typed);
        ASSERT_NE(page, nullptr) << c.name;
        for (int row = 1; c.untickAll && row <= targetRows(); ++row)
            tickTarget(row, false);
        const QString before = entry.onDevice(*this);
        seams.prompts.boxes.clear();
        answer({MsgResult::Yes});
        EXPECT_EQ(openPage(kHeartbeatRow), page) << c.name;
        settle();
        EXPECT_EQ(boxTexts().size(), 1) << c.name << ": " << boxTexts().join('|').toStdString();
        EXPECT_EQ(entry.box(page)->text(), c.typed) << c.name;
        EXPECT_EQ(entry.onDevice(*this), before) << c.name;
        if (c.untickAll) {
            EXPECT_TRUE(statusText().contains(kNothingTicked)) << c.name;
        }
    }
}

// Counts the times a control gets the focus.
class FocusCount : public QObject
{
public:
    int focusIns = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            ++focusIns;
        return false;
    }
};

// The host ends the program while an entry is refused. The main window's
// lock takes the focus from the box, which takes it back once events run
// again; the unloaded page goes later, with its box holding the focus. The
// box must lose it while the page logic it is bound to still lives.
TEST_F(EntryRules, APageDeletedWhileItsBoxHasTheFocusGoesCleanly)
{
    const EntryPage entry = entryPages().front();
    mrv::PageWindow *page = openWithRefusedEntry(entry, QString());
    ASSERT_NE(page, nullptr);
    const QPointer<QLineEdit> box = entry.box(page);
    ASSERT_TRUE(box->hasFocus());
    FocusCount focus;
    box->installEventFilter(&focus);
    answer({MsgResult::No});
    // The lock's passes of the event loop run nothing here, so the box takes
    // the focus back only once the lock is gone, and holds it when its page
    // goes.
    platform::installEventPump(&seams.pump);
    window->close();
    settle();
    EXPECT_EQ(focus.focusIns, 1) << "the refused box took the focus back before the page went";
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(visiblePage(), nullptr);
}

} // namespace
