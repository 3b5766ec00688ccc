/*
 * Exercises the slat-tracking table page: ShowForm reads the chosen table from a device's central
 * object into a 10 x 4 grid, edits made through the grid mark the page, and Write sends the table
 * to every ticked device. Untouched cells keep the bytes last read from the device, so a table
 * that was never read sends nothing. Read, and a failed Read, bring the grid back to the stored
 * rows and clear the mark. Each test calls show before touching the grid.
 */
#include "pages/tables/lnfpage.h"
#include "pagetest.h"
#include "texts/textservice.h"

#include <Qt>

using mrv::LnfPage;

namespace {

// The tables live on object 18 while the page is shown for object 1 of each device.
constexpr int kCentralObject = 18;

class LnfPageTest : public PageTest
{
public:
    void SetUp() override
    {
        PageTest::SetUp();
        mrv::textService().gTexts[983] = QStringLiteral("Slat tracking table");
        attach(page);
    }
    QString onDevice(const lns::AppDevice &device, int table) const
    {
        // Property SlatTrackingTableN as upper-case hex, 8 digits for each of the 10 rows.
        return QString::fromLatin1(device.simulation()
                                       .propertyOnDevice(object(device, kCentralObject).Name(),
                                                         QStringLiteral("SlatTrackingTable%1").arg(table).toLatin1())
                                       .toHex()
                                       .toUpper());
    }
    // The fourth argument picks the table; these tests use 1 to 4.
    void show(int table) { page.ShowForm(object(office, 1), true, true, table, true); }
    QStringList row(int r)
    {
        QStringList texts;
        for (int c = 0; c < 4; ++c)
            texts << page.grid().cell(r, c);
        return texts;
    }
    LnfPage page{host};
};

TEST_F(LnfPageTest, ShowReadsTheTableFromTheCentralObject)
{
    show(2);
    // A device row of 7F bytes shows Invalid in columns 0, 1 and 3 and 64 in column 2.
    EXPECT_EQ(row(0), QStringList({"Invalid", "Invalid", "64", "Invalid"}));
    EXPECT_EQ(row(9), QStringList({"Invalid", "Invalid", "64", "Invalid"}));
    EXPECT_FALSE(page.grid().editorOpen());
    EXPECT_EQ(page.grid().currentRow(), 0);
    EXPECT_FALSE(page.buttons().write);
    EXPECT_TRUE(page.importEnabled());
    EXPECT_FALSE(page.cpItems().Item(1).Changed());
    EXPECT_EQ(ui.events.filter("title").last(), "title Slat tracking table 2");
}

TEST_F(LnfPageTest, AnEditedTableIsWrittenToEveryTickedDevice)
{
    show(3);
    mrv::SlatGrid &grid = page.grid();
    grid.setCurrentCell(0, 0);
    grid.typeText("10");
    // Return on the grid commits the 10 and moves to row 1 with the editor open.
    grid.gridKey(Qt::Key_Return, false); // to row 1
    grid.typeText("20");
    grid.editKey(Qt::Key_Return);
    grid.setCurrentCell(0, 2);
    // The selection spans rows 0 to 9 of column 2, so one 50 fills the whole column.
    grid.selectTo(9, 2);
    grid.typeText("50");
    grid.editKey(Qt::Key_Return);
    grid.setCurrentCell(0, 3);
    grid.typeText("-45");
    grid.editKey(Qt::Key_Return);
    EXPECT_TRUE(page.buttons().write);

    host.ticked = {object(office, 1), object(hall, 1)};
    page.Write();
    // The cells the user left alone keep the device's 7F.
    const QString expected =
        QStringLiteral("0A7F64D3") + QStringLiteral("147F647F") + QStringLiteral("7F7F647F").repeated(8);
    EXPECT_EQ(onDevice(office, 3), expected);
    EXPECT_EQ(onDevice(hall, 3), expected);
    // Only the shown table is written; table 2 keeps its own bytes.
    EXPECT_NE(onDevice(office, 2), expected);

    show(3);
    EXPECT_EQ(row(0), QStringList({"10", "Invalid", "50", "-45"}));
    // storedRow holds the committed raw value of row 1, column 0.
    EXPECT_EQ(page.storedRow(1)[0], 20);
}

TEST_F(LnfPageTest, AnUncommittedValueIsLeftOutOfTheWriteAndDroppedByRead)
{
    show(1);
    page.grid().setCurrentCell(4, 1);
    page.grid().typeText("95"); // refused, but a change
    EXPECT_TRUE(page.buttons().write);
    host.ticked = {object(office, 1)};
    page.Write();
    // The refused 95 never reaches the row, so all ten rows go out as the device's 7F bytes.
    EXPECT_EQ(onDevice(office, 1), QStringLiteral("7F7F7F7F").repeated(10));
    // Read closes the editor and drops the typed text.
    page.Read();
    EXPECT_FALSE(page.grid().editorOpen());
    EXPECT_EQ(row(4), QStringList({"Invalid", "Invalid", "64", "Invalid"}));
}

// A table that was never read holds no value for the cells the user left
// alone: the stored rows of another table are not written over the device.
TEST_F(LnfPageTest, AfterAFailedFirstReadAnEditSendsNothing)
{
    mrv::textService().gTexts[947] = QStringLiteral("Sun angle");
    mrv::textService().gTexts[1152] = QStringLiteral("End");
    const QString stored = onDevice(office, 2);
    // Only the next CpRead fails, so show gets no table while later device operations still work.
    office.simulation().failNext(lns::DeviceOperation::CpRead);
    show(2);
    page.grid().setCurrentCell(0, 0);
    page.grid().typeText("10");
    page.grid().editKey(Qt::Key_Return);
    host.ticked = {object(office, 1)};
    host.statusTexts.clear();
    page.Write();
    EXPECT_EQ(onDevice(office, 2), stored);
    ASSERT_FALSE(host.statusTexts.isEmpty());
    // The status names the edited cell by its column header words (texts 947 and 1152) and row 0
    // counted as 1, with %1 left in place in text 1376.
    EXPECT_EQ(host.statusTexts.last(), mrv::GetText(1376, {QStringLiteral("%1"), QStringLiteral("Sun angle End 1")}));
    EXPECT_TRUE(page.cpItems().Item(1).Changed());
}

// The failed read shows the stored rows again, so nothing is left marked:
// leaving asks nothing and can never write the stored rows over the device.
TEST_F(LnfPageTest, AnUnreachableDeviceLeavesTheStoredRowsAndNothingToSend)
{
    show(4);
    const QString stored = onDevice(office, 4);
    const QStringList shown = row(0);
    page.grid().setCurrentCell(0, 0);
    page.grid().typeText("10");
    page.grid().editKey(Qt::Key_Return);
    ASSERT_TRUE(page.cpItems().Item(1).Changed());
    office.simulation().setUnreachable(true);
    // A No is queued for any box the failed Read raises.
    answer({platform::MsgResult::No});
    page.Read();
    EXPECT_EQ(row(0), shown);
    EXPECT_TRUE(page.buttons().read);
    EXPECT_FALSE(page.buttons().write);
    EXPECT_FALSE(page.cpItems().Item(1).Changed());

    office.simulation().setUnreachable(false);
    const int boxes = boxTexts().size();
    // Leaving raises no new box and sends nothing to the reachable device.
    EXPECT_TRUE(page.CustomQueryUnload());
    EXPECT_EQ(boxTexts().size(), boxes);
    EXPECT_EQ(onDevice(office, 4), stored);
}

} // namespace
