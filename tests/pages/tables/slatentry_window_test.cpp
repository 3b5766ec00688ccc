// What the slat-tracking table's cell editor shows after each key and click
// of the user's, and what Write then sends, in the C and the German locale.
#include "pages/tables/formlnf1.h"
#include "pages/tables/slattable.h"
#include "platform/locale.h"
#include "programwindow.h"
#include "texts/textservice.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <optional>

using namespace mrv;
using programwindow::ProgramWindowTest;

namespace {

// Each locale edits a table of its own, so neither finds the other's edits
// on the device.
const QString kTableNodeC = QStringLiteral("DevLNF300000");
const QString kTableNodeGerman = QStringLiteral("DevLNF400000");
constexpr int kCentralObject = 18;
const QString kInvalid = QStringLiteral("<invalid>");

// The text the editor shows (or, with no editor on the screen, the current
// cell), and whether it is shown as refused. An unset text is not checked.
struct Shown
{
    Shown(const char *shown)
        : text(QString::fromUtf8(shown))
    {
    }
    Shown(std::nullopt_t) {}
    std::optional<QString> text;
    bool red = false;
};
Shown refused(const char *text)
{
    Shown shown(text);
    shown.red = true;
    return shown;
}

enum class Locales { Both, COnly };

// One user action on the page and what is shown after it. Actions: a single
// character typed, "Enter", "Esc", "Tab", "Shift+Tab", or a mouse action on
// a data cell, "press ROW COLUMN", "move ROW COLUMN", "release ROW COLUMN",
// "click ROW COLUMN".
struct Step
{
    QString action;
    Shown shown;
};

struct Case
{
    const char *name;
    Locales locales;
    QPoint cell; // (row, column) clicked before the steps
    QList<Step> steps;
    QPoint current; // the grid's current cell after the steps
    const char *focus; // the control that has the focus after the steps
    const char *sent; // the byte Write sends for the clicked cell; nullptr: Write sends nothing
};

// A single character per step, each showing the text typed so far, red
// after the keys counted in redAfter (from 0).
QList<Step> typed(const QString &keys, const QList<int> &redAfter = {})
{
    QList<Step> steps;
    for (int i = 0; i < keys.size(); ++i) {
        Shown shown(keys.left(i + 1).toUtf8().constData());
        shown.red = redAfter.contains(i);
        steps.append({keys.mid(i, 1), shown});
    }
    return steps;
}
QList<Step> operator+(QList<Step> steps, const Step &step)
{
    steps.append(step);
    return steps;
}

class SlatEntryWindowTest : public ProgramWindowTest
{
protected:
    QString onDevice() const
    {
        return propertyOnDevice(kCentralObject, german ? "SlatTrackingTable4" : "SlatTrackingTable3");
    }
    QPoint cellCentre(QPoint cell) const
    {
        QTableWidget *grid = page->flgSun();
        return grid->visualRect(grid->model()->index(cell.x() + formLNF1::kHeaderRows, cell.y())).center();
    }
    QPoint currentCell() const
    {
        return {page->flgSun()->currentRow() - formLNF1::kHeaderRows, page->flgSun()->currentColumn()};
    }
    Shown observed() const
    {
        for (int column = 0; column < SlatGrid::kColumns; ++column) {
            const QLineEdit *box = page->editorText(column);
            if (box->isVisible()) {
                Shown shown(box->text().toUtf8().constData());
                shown.red = box->palette().color(QPalette::Base) == QColor(255, 0, 0);
                return shown;
            }
        }
        const QPoint cell = currentCell();
        return Shown(page->flgSun()->item(cell.x() + formLNF1::kHeaderRows, cell.y())->text().toUtf8().constData());
    }
    // The mouse goes through the window, so a held button stays held for the
    // moves that follow until its release.
    void mouse(QEvent::Type type, QPoint cell)
    {
        QWidget *viewport = page->flgSun()->viewport();
        QWindow *top = viewport->window()->windowHandle();
        const QPoint at = viewport->mapTo(viewport->window(), cellCentre(cell));
        if (type == QEvent::MouseButtonPress)
            QTest::mousePress(top, Qt::LeftButton, {}, at);
        else if (type == QEvent::MouseMove)
            QTest::mouseMove(top, at);
        else
            QTest::mouseRelease(top, Qt::LeftButton, {}, at);
    }
    // Keys go where the user's keyboard goes: to the focused control.
    void run(const QString &action)
    {
        const QStringList words = action.split(QLatin1Char(' '));
        if (words.size() == 3) {
            const QPoint cell(words[1].toInt(), words[2].toInt());
            if (words[0] == "click")
                clickAt(page->flgSun()->viewport(), cellCentre(cell));
            else if (words[0] == "press")
                mouse(QEvent::MouseButtonPress, cell);
            else if (words[0] == "move")
                mouse(QEvent::MouseMove, cell);
            else
                mouse(QEvent::MouseButtonRelease, cell);
        } else {
            testsupport::pressKey(action, german ? testsupport::KeyboardLayout::German : testsupport::KeyboardLayout::Us);
        }
    }
    formLNF1 *page = nullptr;
    bool german = false;
};

// Cases are written with "," as the decimal separator; in the C locale it
// reads "." instead.
TEST_F(SlatEntryWindowTest, KeysAndClicksInTheCellEditor)
{
    const QList<Case> cases = {
        {"a fraction is read as one, rounded half to even", Locales::Both, {0, 2}, typed("4,5") + Step{"Enter", "4"},
         {0, 2}, "flgSun", "08"},
        {"a half rounds up to the even neighbour", Locales::Both, {1, 2}, typed("5,5") + Step{"Enter", "6"}, {1, 2},
         "flgSun", "0C"},
        {"a negative fraction", Locales::Both, {2, 3}, typed("-2,5", {0}) + Step{"Enter", "-2"}, {2, 3}, "flgSun", "FE"},
        {"a fraction in a sun angle", Locales::Both, {4, 0}, typed("50,5") + Step{"Enter", "50"}, {4, 0}, "flgSun",
         "32"},
        {"a fraction beyond the column is red and Enter commits nothing", Locales::Both, {5, 0},
         typed("95,5", {1, 2, 3}) + Step{"Enter", refused("95,5")}, {5, 0}, "txtSunBegin", nullptr},
        {"Enter on a red whole number commits nothing", Locales::Both, {6, 1},
         typed("999", {1, 2}) + Step{"Enter", refused("999")}, {6, 1}, "txtSunEnd", nullptr},
        {"Esc after a refused Enter gives the cell back", Locales::Both, {6, 1},
         typed("999", {1, 2}) + Step{"Enter", refused("999")} + Step{"Esc", std::nullopt}, {6, 1}, "flgSun", nullptr},
        {"the invalid position stays as typed and commits the invalid text", Locales::Both, {7, 1},
         typed("-1", {0}) + Step{"Enter", kInvalid.toUtf8().constData()}, {7, 1}, "flgSun", "FF"},
        {"a held click on another cell, then digits", Locales::Both, {3, 0},
         typed("999", {1, 2}) + Step{"press 5 2", refused("999")} + Step{"move 6 2", refused("999")}
             + Step{"4", refused("9994")} + Step{"release 6 2", refused("9994")} + Step{"Enter", refused("9994")},
         {3, 0}, "txtSunBegin", nullptr},
        {"a comma in the C locale is no decimal separator", Locales::COnly, {0, 2},
         typed("4,5", {1, 2}) + Step{"Enter", refused("4,5")}, {0, 2}, "txtSetting", nullptr},
        {"Tab from the last data cell leaves the grid", Locales::Both, {9, 3}, {{"Tab", std::nullopt}}, {9, 3},
         "cmdLNFEinlesen", nullptr},
        {"Shift+Tab from the first data cell leaves the grid", Locales::Both, {0, 0}, {{"Shift+Tab", std::nullopt}},
         {0, 0}, "btnReset", nullptr},
        {"Tab and Shift+Tab go from cell to cell over a row's end", Locales::Both, {4, 3},
         {{"Tab", std::nullopt}, {"Tab", std::nullopt}, {"Shift+Tab", std::nullopt}}, {5, 0}, "flgSun", nullptr},
        {"Tab from the last cell's box goes to the grid, then on; the text stays uncommitted", Locales::Both, {9, 3},
         typed("5") + Step{"Tab", "5"} + Step{"Tab", "5"}, {9, 3}, "cmdLNFEinlesen", nullptr},
    };
    for (const Case &c : cases) {
        for (const bool inGerman : {false, true}) {
            german = inGerman;
            if (german && c.locales == Locales::COnly)
                continue;
            SCOPED_TRACE(QStringLiteral("%1, %2 locale").arg(QLatin1String(c.name), german ? "German" : "C").toStdString());
            startProgram(german ? 1 : 0);
            platform::setDecimalSeparator(german ? QStringLiteral(",") : QStringLiteral("."));
            page = open<formLNF1>(german ? kTableNodeGerman : kTableNodeC);
            ASSERT_NE(page, nullptr);
            const QString before = onDevice();
            const auto localised = [&](QString text) {
                if (text == kInvalid)
                    return GetText(992);
                if (!german && c.locales == Locales::Both)
                    text.replace(QLatin1Char(','), QLatin1Char('.'));
                return text;
            };
            run(QStringLiteral("click %1 %2").arg(c.cell.x()).arg(c.cell.y()));
            for (const Step &step : c.steps) {
                const QString action = step.action.size() == 1 ? localised(step.action) : step.action;
                SCOPED_TRACE(action.toStdString());
                run(action);
                const Shown now = observed();
                if (step.shown.text) {
                    EXPECT_EQ(*now.text, localised(*step.shown.text));
                    EXPECT_EQ(now.red, step.shown.red);
                }
            }
            EXPECT_EQ(currentCell(), c.current);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);

            QString expected = before;
            if (c.sent) {
                EXPECT_TRUE(page->btnWrite()->isEnabled());
                expected.replace(c.cell.x() * 8 + c.cell.y() * 2, 2, QLatin1String(c.sent));
                ASSERT_NE(expected, before) << "the cell already held the byte";
            }
            if (page->btnWrite()->isEnabled())
                clickWrite();
            EXPECT_EQ(onDevice(), expected);
        }
    }
}

} // namespace
