/*
 * Exercises the annual shade diagram page against simulated devices: showing reads a controller's
 * AnnualShade value, mouse presses and drags edit cells, Write and Read move the value between
 * page and ticked controllers, and ImportJvd reads shading files section by section. The fixture
 * attaches the page to the test host, fills the texts the page reads, and answers file dialogs
 * from a queue, so every import pushes its path before ImportJvd runs. Each test starts with show,
 * because the page edits nothing until ShowForm has read a controller.
 */
#include "pages/tables/jvdpage.h"
#include "pagetest.h"
#include "platform/settings.h"
#include "texts/textservice.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using mrv::AnnualShade;
using mrv::JvdPage;
using mrv::ShadeLayout;
using platform::MsgResult;

namespace {

// The texts of the data-table pages, beside those every page shows.
void useTexts()
{
    // Only these indices are overwritten in the shared list, and the tests compare status and box
    // texts with these exact strings, the %1 ones filled with a window name or a path.
    QStringList &texts = mrv::textService().gTexts;
    texts[12] = QStringLiteral("---");
    texts[937] = QStringLiteral("Import Annual Shade Diagram");
    texts[938] = QStringLiteral("Annual shade data (*.dat)|*.dat|Annual shade data (*.ini)|*.ini|All (*.*)|*.*");
    texts[939] = QStringLiteral("Importing data . . .");
    texts[940] = QStringLiteral("Window [%1] not found");
    texts[941] = QStringLiteral("Import successful");
    texts[942] = QStringLiteral("Error during import");
    texts[946] = QStringLiteral("Error during import from file [%1].");
    texts[983] = QStringLiteral("Slat tracking table");
    texts[984] = QStringLiteral("Annual shade diagram");
    texts[1345] = QStringLiteral("Intervals ending before they start were ignored: %1");
    texts[1346] = QStringLiteral("Window [%1] has no time range (ZB01 to ZB12).");
}

// Twelve equal blocks of 24 hex digits, 288 digits in all, the same length as the all-'0' and
// all-'F' strings the tests build.
const QString kDefaultHex = QStringLiteral("0003FFFFFFFFFFFFFFFFFC00").repeated(12);
// MRV_SOURCE_DIR is joined by string-literal concatenation, so the sample path is fixed when the
// test is built.
const QString kSampleFile = QStringLiteral(MRV_SOURCE_DIR "/data/shading/MRV 1.ini");

class JvdPageTest : public PageTest
{
public:
    void SetUp() override
    {
        PageTest::SetUp();
        useTexts();
        attach(page);
        // hoverTime is formatted with this pattern, giving texts such as "10:45 - 11:00".
        page.setTimeFormat(QStringLiteral("HH:mm"));
    }
    lns::LonMarkObject controller(const lns::AppDevice &device, int position = kBlindController0) const
    {
        return object(device, position);
    }
    QString onDevice(const lns::AppDevice &device, int position = kBlindController0) const
    {
        // Reads the controller object's AnnualShade property from the simulation, not from the
        // page, as upper-case hex so it compares directly with GetShadeHex().
        return QString::fromLatin1(
            device.simulation().propertyOnDevice(controller(device, position).Name(), "AnnualShade").toHex().toUpper());
    }
    void show(int position = kBlindController0, bool importAllowed = true)
    {
        // The third argument is the read permission and the fourth allows import; the first test
        // turns each off in turn.
        page.ShowForm(controller(office, position), true, true, importAllowed);
    }
    // Item 1 of cpItems carries the page's unsaved-change mark.
    bool changed() { return page.cpItems().Item(1).Changed(); }
    QString writeFile(const QStringList &lines)
    {
        // Every call writes the same file, so each case replaces the previous one's lines; lines
        // are joined with CRLF and stored as Latin-1.
        const QString path = files.filePath(QStringLiteral("shading.ini"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(lines.join(QStringLiteral("\r\n")).toLatin1());
        return path;
    }
    void import(const QString &path)
    {
        // The dialog seam hands out queued answers, so the path must be queued before ImportJvd
        // opens its file dialog.
        seams.dialogs.answers.push_back(path);
        page.ImportJvd();
    }
    // A layout of 10 x 10 cells.
    const ShadeLayout layout{480, 240, 0};
    QTemporaryDir files;
    JvdPage page{host};
};

TEST_F(JvdPageTest, ShowReadsTheDefaultDiagramWithNothingChanged)
{
    // Showing reads a device that was never written, so the page holds kDefaultHex and nothing is
    // marked.
    show();
    EXPECT_EQ(page.shade().GetShadeHex(), kDefaultHex);
    EXPECT_FALSE(page.shade().isSun(5, 13));
    EXPECT_TRUE(page.shade().isSun(20, 14));
    EXPECT_FALSE(changed());
    EXPECT_FALSE(page.buttons().write);
    EXPECT_TRUE(page.importEnabled());
    EXPECT_EQ(ui.events.filter("title"), QStringList({"title Annual shade diagram"}));
    EXPECT_TRUE(page.hoverDate().isEmpty());

    // With read permission off, import is disabled even though the fourth argument allows it.
    page.ShowForm(controller(office), true, false, true);
    EXPECT_FALSE(page.importEnabled()) << "no read permission";
    show(kBlindController0, false);
    EXPECT_FALSE(page.importEnabled()) << "import not allowed";
}

TEST_F(JvdPageTest, AClickTogglesOneCellAndItsPartnerAndADragPaintsTheOpposite)
{
    show();
    // Row 20 (October 16-31), 08:00: sun.
    page.pressAt(layout, 325, 195);
    EXPECT_FALSE(changed()) << "the press alone changes nothing";
    // With 10-unit cells, x = 325 is quarter hour 32 (08:00) and y = 195 is the twentieth row; the
    // release toggles row 20 together with its partner row 5, rows pairing as r and 25 - r (1 and
    // 24 below).
    page.releaseAt(layout, 325, 195);
    EXPECT_FALSE(page.shade().isSun(20, 32));
    EXPECT_FALSE(page.shade().isSun(5, 32));
    EXPECT_TRUE(changed());
    EXPECT_TRUE(page.buttons().write);
    // Partner rows share one 24-digit block: rows 5 and 20 use block 4, digits 96 to 119, which
    // differs from the default block in a single digit.
    EXPECT_EQ(page.shade().GetShadeHex().mid(4 * 24, 24), "0003FFFF7FFFFFFFFFFFFC00");

    // Press on a sun cell of row 1 and drag over four quarter hours and out.
    page.pressAt(layout, 405, 5);
    // x = 405 to 435 are quarters 40 to 43; 500 lies outside the 480-wide layout, so quarter 44
    // keeps its sun and the hover time stays on the last cell inside.
    for (const double x : {405.0, 415.0, 425.0, 435.0, 500.0})
        page.moveTo(layout, x, 5);
    page.releaseAt(layout, 500, 5);
    // Row 1 (y = 5) is checked through its partner row 24, so the drag paints both rows.
    for (int q = 40; q <= 43; ++q)
        EXPECT_FALSE(page.shade().isSun(24, q)) << q;
    EXPECT_TRUE(page.shade().isSun(24, 44));
    EXPECT_FALSE(page.painting());
    EXPECT_EQ(page.hoverTime(), "10:45 - 11:00");

    // Moving without a button only shows where the pointer is.
    const QString before = page.shade().GetShadeHex();
    // Without a press the move only updates the hover texts; the first row's date is labelled with
    // range ZB01.
    page.moveTo(layout, 5, 5);
    EXPECT_EQ(page.shade().GetShadeHex(), before);
    EXPECT_TRUE(page.hoverDate().startsWith("[ZB01] "));
}

TEST_F(JvdPageTest, ShadedOnlyWritesZeroBytesToEveryTickedController)
{
    show();
    page.FillShadeArray(false);
    // The empty LonMarkObject between the two controllers does not stop the write to the
    // controller after it.
    host.ticked = {controller(office), lns::LonMarkObject(), controller(hall)};
    page.Write();
    // All shade is 288 zero digits on both devices; the successful write clears the mark and
    // disables Write.
    EXPECT_EQ(onDevice(office), QString(288, QLatin1Char('0')));
    EXPECT_EQ(onDevice(hall), QString(288, QLatin1Char('0')));
    EXPECT_FALSE(changed());
    EXPECT_FALSE(page.buttons().write);
}

TEST_F(JvdPageTest, WriteWithoutTickedRowsSendsNothingAndStaysPossible)
{
    show();
    page.FillShadeArray(true);
    host.ticked = {};
    // With nothing ticked the device keeps its default and Write stays enabled, so the edit can
    // still be sent.
    page.Write();
    EXPECT_EQ(onDevice(office), kDefaultHex);
    EXPECT_TRUE(page.buttons().write);
}

TEST_F(JvdPageTest, ReadShowsTheDevicesValueAndAFailedReadShowsAllShade)
{
    show();
    page.FillShadeArray(true);
    host.ticked = {controller(office)};
    page.Write();
    page.Read();
    // Read brings back the all-'F' value just written; with the device unreachable the page shows
    // 288 zeros, all shade, and still marks nothing.
    EXPECT_EQ(page.shade().GetShadeHex(), QString(288, QLatin1Char('F')));
    office.simulation().setUnreachable(true);
    page.Read();
    EXPECT_EQ(page.shade().GetShadeHex(), QString(288, QLatin1Char('0')));
    EXPECT_FALSE(changed());
}

TEST_F(JvdPageTest, TheSampleFileImportsEachControllersWindowAndSendsNothing)
{
    // Each position imports its own section of the sample file, as the differing value at quarter
    // 44 shows.
    for (const int position : {kBlindController0, 24}) {
        show(position);
        import(kSampleFile);
        EXPECT_EQ(host.statusTexts.last(), "Import successful") << position;
        EXPECT_TRUE(changed());
        EXPECT_TRUE(page.buttons().write);
        EXPECT_EQ(onDevice(office, position), kDefaultHex) << "the import sends nothing";
        EXPECT_FALSE(page.shade().isSun(1, 0));
        EXPECT_TRUE(page.shade().isSun(1, 32));
        EXPECT_EQ(page.shade().isSun(1, 44), position == 24) << "window 5 has no late-morning shade";
        EXPECT_EQ(host.progress.last(), 24);
    }
    EXPECT_TRUE(boxTexts().isEmpty());
    // A successful import stores the file's folder, with its trailing slash, under JvdFolder in
    // the options section.
    EXPECT_EQ(platform::settingValue(platform::kOptionsSection, "JvdFolder"),
              QStringLiteral(MRV_SOURCE_DIR "/data/shading/"));
}

TEST_F(JvdPageTest, AFileWithFaultsLeavesTheDiagramAsItWas)
{
    struct Case
    {
        const char *name;
        QStringList lines;
        QString box;
        QString status;
    };
    // A name that does not match, even only in letter case, gives the not-found box and leaves the
    // status at the progress text; the other three faults end with the error status.
    const QList<Case> cases = {
        {"trailing blank", {"Fenster: MRV 1_0", "ZB01=08:00-12:00; "}, "Error during import from file [%1].",
         "Error during import"},
        {"another device's section", {"Fenster: Hall_0", "ZB01=08:00-12:00;"}, "Window [MRV 1_0] not found",
         "Importing data . . ."},
        {"the name in another case", {"Fenster: mrv 1_0", "ZB01=08:00-12:00;"}, "Window [MRV 1_0] not found",
         "Importing data . . ."},
        {"a window line followed by garbage", {"Fenster: MRV 1_0", "Z B01=08:00-12:00;", "garbage"},
         "Window [MRV 1_0] has no time range (ZB01 to ZB12).", "Error during import"},
        {"ranges only in the next window", {"Fenster: MRV 1_0", "Fenster: MRV 1_1", "ZB01=08:00-12:00;"},
         "Window [MRV 1_0] has no time range (ZB01 to ZB12).", "Error during import"},
    };
    for (const Case &c : cases) {
        show();
        // Starting from all sun makes any change by the failed import visible.
        page.FillShadeArray(true);
        host.statusTexts.clear();
        seams.prompts.answers.clear();
        const QString path = writeFile(c.lines);
        import(path);
        EXPECT_EQ(page.shade().GetShadeHex(), QString(288, QLatin1Char('F'))) << c.name;
        ASSERT_FALSE(boxTexts().isEmpty()) << c.name;
        // arg fills the path into the one box text that has %1; the others come back as they are.
        EXPECT_EQ(boxTexts().last(), c.box.arg(path)) << c.name;
        EXPECT_EQ(host.statusTexts.last(), c.status) << c.name;
    }
    // Three cases end with "Error during import", and three error marks are expected in all.
    EXPECT_EQ(host.errorMarks.count(true), 3);
}

// Neither is read: a file far larger than any shading file would take all
// the program's memory, a FIFO would hold it in open() for good.
TEST_F(JvdPageTest, AFileTooLargeOrNoRegularFileIsRefusedUnread)
{
    const QString huge = files.filePath(QStringLiteral("huge.ini"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // qint64(5) << 30 is 5,368,709,120 bytes; the same shift on a plain int would overflow.
        ASSERT_TRUE(file.resize(qint64(5) << 30)) << "a sparse file takes no room on the disk";
    }
    const QString fifo = files.filePath(QStringLiteral("fifo.ini"));
    // mkfifo returns 0 on success; mode 0600 gives only the owner read and write access.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : {huge, fifo}) {
        show();
        // Boxes are cleared so that each path is compared only with its own box.
        seams.prompts.boxes.clear();
        import(path);
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Error during import from file [%1].").arg(path)})
            << path.toStdString();
        EXPECT_EQ(host.statusTexts.last(), "Error during import") << path.toStdString();
        EXPECT_EQ(page.shade().GetShadeHex(), kDefaultHex) << path.toStdString();
        EXPECT_FALSE(changed());
    }
}

TEST_F(JvdPageTest, AWindowWithoutRangesLeavesTheDiagramUnchangedAndUnmarked)
{
    show();
    import(writeFile({"Fenster: MRV 1_0", "garbage"}));
    EXPECT_EQ(page.shade().GetShadeHex(), kDefaultHex);
    EXPECT_FALSE(changed());
    EXPECT_FALSE(page.buttons().write);
}

TEST_F(JvdPageTest, AnIntervalEndingBeforeItStartsIsNamedInTheStatus)
{
    show();
    // 20:00-06:00 ends before it starts and is ignored, so quarter 90 (22:30) stays sun, while
    // 08:00-09:00 shades quarters 32 to 35; the empty ZB02 to ZB12 lines count as present, so the
    // status names only the ignored interval.
    QStringList lines = {"Fenster: MRV 1_0", "ZB01=20:00-06:00;08:00-09:00;"};
    // Width 2 with '0' fill gives ZB02 through ZB12.
    for (int range = 2; range <= 12; ++range)
        lines << QStringLiteral("ZB%1=").arg(range, 2, 10, QLatin1Char('0'));
    import(writeFile(lines));
    EXPECT_EQ(host.statusTexts.last(),
              "Import successful; Intervals ending before they start were ignored: ZB01 20:00-06:00");
    EXPECT_FALSE(page.shade().isSun(1, 32));
    EXPECT_TRUE(page.shade().isSun(1, 90));
    EXPECT_TRUE(changed());
}

TEST_F(JvdPageTest, ARangeMissingFromTheSectionImportsAsSunAndIsNamed)
{
    show();
    import(writeFile({"Fenster: MRV 1_0", "ZB01=00:00-24:00;", "ZB03=00:00-24:00;", "Fenster: MRV 1_1",
                      "ZB02=00:00-24:00;"}));
    EXPECT_FALSE(page.shade().isSun(1, 50));
    EXPECT_TRUE(page.shade().isSun(2, 50)) << "range 2 not taken from the next window";
    EXPECT_FALSE(page.shade().isSun(3, 50));
    EXPECT_TRUE(page.shade().isSun(4, 50));
    EXPECT_TRUE(host.statusTexts.last().startsWith("Import successful (ZB02, ZB04, "));
}

TEST_F(JvdPageTest, ACancelledDialogDoesNothing)
{
    show();
    // A nullopt answer is how the seam reports a cancelled dialog.
    seams.dialogs.answers.push_back(std::nullopt);
    page.ImportJvd();
    EXPECT_FALSE(changed());
    EXPECT_EQ(page.shade().GetShadeHex(), kDefaultHex);
    // The filter handed to the dialog is text 938 as set in useTexts.
    ASSERT_FALSE(seams.dialogs.filters.isEmpty());
    EXPECT_EQ(seams.dialogs.filters.last(),
              "Annual shade data (*.dat)|*.dat|Annual shade data (*.ini)|*.ini|All (*.*)|*.*");
}

} // namespace
