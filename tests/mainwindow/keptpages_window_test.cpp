// A page's object outlives its window, in the whole program's window: each
// page change unloads the page's window, and the next click on one of its
// rows loads a new window over the same object, which still holds what the
// page read and wrote before.
#include "programwindow.h"

#include "datapoints/spinedit.h"
#include "lns/devicesimulation.h"
#include "pages/pagewindow.h"
#include "pages/switch/formtime.h"
#include "pages/tables/formlnf1.h"
#include "texts/textservice.h"
#include "keyboard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using programwindow::ProgramWindowTest;

namespace {

const QString kDeviceRoot = QStringLiteral("Dev00000");
const QString kTable1 = QStringLiteral("DevLNF100000");
const QString kTable2 = QStringLiteral("DevLNF200000");
const QString kClock = QStringLiteral("NodUhrzeit00000");
constexpr int kCentralObject = 18;

class KeptPages : public ProgramWindowTest
{
protected:
    // The forty cells of the table as the grid shows them, row by row.
    static QStringList cells(const mrv::formLNF1 *page)
    {
        QStringList shown;
        for (int row = 0; row < 10; ++row) {
            for (int column = 0; column < 4; ++column)
                shown.append(page->flgSun()->item(row + mrv::formLNF1::kHeaderRows, column)->text());
        }
        return shown;
    }
    static QStringList zeros() { return QStringList(40, QStringLiteral("0")); }

    // The user clicks another page's row: the page shown before is unloaded
    // and its window goes.
    void showAnotherPage(QPointer<QWidget> shownBefore)
    {
        ASSERT_NE(openPage(kDeviceRoot), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(shownBefore.isNull()) << "the window of the page left is still there";
    }

    // Types into cell (row, column) of the grid and commits it with Enter.
    void typeIntoCell(mrv::formLNF1 *page, int row, int column, const QString &text)
    {
        QTableWidget *grid = page->flgSun();
        const QRect cell = grid->visualRect(grid->model()->index(row + mrv::formLNF1::kHeaderRows, column));
        clickAt(grid->viewport(), cell.center());
        testsupport::pressKey(text, keyboardLayout);
        testsupport::pressKey(QStringLiteral("Enter"), keyboardLayout);
    }
};

// Table 2 shown after table 1 with its read failing shows table 1's rows:
// the rows read are the page's, for all four tables, through the unload.
TEST_F(KeptPages, TheSlatTableShowsTheRowsOfAnotherTableItReadWhenItsReadFails)
{
    auto *first = open<mrv::formLNF1>(kTable1);
    ASSERT_NE(first, nullptr);
    const QStringList table1 = cells(first);
    ASSERT_NE(table1, zeros());

    device().failNext(lns::DeviceOperation::CpRead);
    auto *second = open<mrv::formLNF1>(kTable2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(mrv::GetText(983) + QStringLiteral(" 2"), second->lblAll()->text().section(QLatin1Char('\\'), -1));
    EXPECT_EQ(cells(second), table1);
}

// Table 1 written, another page, table 1 again with its read failing: the
// grid shows the rows written, which the device holds.
TEST_F(KeptPages, TheSlatTableShowsTheRowsWrittenAtItsNextShowingWhenItsReadFails)
{
    QPointer<QWidget> window1 = open<mrv::formLNF1>(kTable1);
    auto *page = qobject_cast<mrv::formLNF1 *>(window1.data());
    ASSERT_NE(page, nullptr);
    const QString angle = cells(page).at(3) == QStringLiteral("7") ? QStringLiteral("8") : QStringLiteral("7");
    typeIntoCell(page, 0, 3, angle);
    const QString before = propertyOnDevice(kCentralObject, "SlatTrackingTable1");
    clickWrite();
    ASSERT_NE(propertyOnDevice(kCentralObject, "SlatTrackingTable1"), before) << "the Write reached nothing";
    const QStringList written = cells(page);
    ASSERT_EQ(written.at(3), angle);

    showAnotherPage(window1);
    device().setUnreachable(true);
    auto *again = open<mrv::formLNF1>(kTable1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(cells(again), written);
    EXPECT_FALSE(again->btnWrite()->isEnabled()) << "what the failed read shows is no edit";
}

// The clock page keeps the form of the summer time rule it showed last: a
// switch of the user's is there at the next showing, in the boxes its new
// window shows and in what a Write would send, when the read fails then.
TEST_F(KeptPages, TheClockKeepsTheRuleFormTheUserChose)
{
    QPointer<QWidget> window1 = open<mrv::formTime>(kClock);
    auto *page = qobject_cast<mrv::formTime *>(window1.data());
    ASSERT_NE(page, nullptr);
    if (page->summerSection()->isHidden())
        click(page->cmdSummerWinter());
    const bool dayOfYear = page->edit(mrv::DeviceTimePage::Days)->isVisibleTo(page->summerSection());
    click(page->cmdChangeType());
    ASSERT_EQ(page->edit(mrv::DeviceTimePage::Days)->isVisibleTo(page->summerSection()), !dayOfYear);

    answer({platform::MsgResult::No}); // the switch is not to be sent
    showAnotherPage(window1);
    device().setUnreachable(true);
    auto *again = open<mrv::formTime>(kClock);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->page().dayOfYear(), !dayOfYear);
    EXPECT_EQ(again->edit(mrv::DeviceTimePage::Days)->isVisibleTo(again->summerSection()), !dayOfYear);
    EXPECT_EQ(again->edit(mrv::DeviceTimePage::BeginMonth)->isVisibleTo(again->summerSection()), dayOfYear);
}

} // namespace
