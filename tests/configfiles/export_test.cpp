#include "configfilesfixture.h"

#include "connectionhooks.h"

#include "configfiles/configfile.h"
#include "datapoints/datapointui.h"
#include "datapoints/displayedcpitems.h"
#include "lns/busydatabase.h"
#include "platform/atomicfile.h"
#include "platform/datadir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using namespace mrv;

namespace {

// A page that shows the configuration properties the test gives it.
class StubPage final : public INvForm
{
public:
    void OnNvUpdateOccurs(qint32, const QString &, const lns::MonitorInfo &) override {}
    QString GetDisplayedValueAsHex(int, int) override { return {}; }
    void DisplayValue(const QString &, int, int) override {}
    void DisplayStatusText(const QString &) override {}
    void SetStatusProgressRange(int, int) override {}
    void DisplayStatusProgress(int) override {}
    void ShowStatusError(bool) override {}
    bool CustomQueryUnload(int) override { return true; }
    DisplayedCpItems *GetDisplayedCpItems() override { return &items; }
    void SyncDbToCurrentView() override {}
    DisplayedCpItems items;
};

int countStartingWith(const QStringList &lines, const QString &prefix)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const QString &line) { return line.startsWith(prefix); }));
}

} // namespace

TEST_F(ConfigFilesTest, WholeDeviceFileHoldsEveryObjectPropertyAndDescription)
{
    const DescriptionRecord d = description(QStringLiteral("Office blinds"));
    recordOnSystem(1, d);
    recordOnObject(object(office, kBlindController0), d.key);
    const QString path = filePath(QStringLiteral("office.tdc"));
    exportDevice(office, path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.endsWith("<Dateiende>\r\n"));
    const QStringList lines = decodeConfigFile(bytes);
    EXPECT_EQ(lines.mid(0, 4), configHeaderLines());
    EXPECT_EQ(lines[4], QStringLiteral("Device [MRV 1]"));
    EXPECT_EQ(countStartingWith(lines, QStringLiteral("Lonmark object [")), 24);
    EXPECT_EQ(countStartingWith(lines, QStringLiteral("[10 6 1] ")), 6);
    EXPECT_EQ(countStartingWith(lines, QStringLiteral("[22 200 8] ")), 6 * 200);
    EXPECT_EQ(countStartingWith(lines, QStringLiteral("[201 1 2] ")), 1); // the device's own
    const qsizetype controller = lines.indexOf(objectLine(object(office, kBlindController0).ProgrammaticName(),
                                                          object(office, kBlindController0).Name()));
    ASSERT_GT(controller, 0);
    EXPECT_EQ(lines.mid(controller + 1, 4), matrixExtensionLines(d.key, d.inputList, d.outputList));
    // A controller without a description has its property lines right away.
    const qsizetype other = lines.indexOf(objectLine(object(office, kLightController0).ProgrammaticName(),
                                                     object(office, kLightController0).Name()));
    EXPECT_TRUE(lines[other + 1].startsWith('['));

    EXPECT_EQ(window.statusTexts.last(), QStringLiteral("Configuration successfully saved"));
    EXPECT_TRUE(window.ranges.contains(QStringLiteral("0-25")));
    EXPECT_EQ(window.progress.mid(window.progress.indexOf(1)), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                                                           14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                                                           24, 25, 32000}));
    EXPECT_EQ(window.rows, (QStringList{"-1", "+1"}));
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());
    EXPECT_EQ(seams.dialogs.titles, QStringList{"Save device configuration [MRV 1]"});
}

TEST_F(ConfigFilesTest, ExportReplacesAnExistingFile)
{
    const QString path = filePath(QStringLiteral("old.tdc"));
    testsupport::writeFile(path, QByteArray(200000, 'x'));
    exportDevice(office, path);
    EXPECT_EQ(readLines(path).first(), kConfigWarningLine);
    EXPECT_FALSE(readLines(path).join(QString()).contains('x' + QString(20, 'x')));
}

TEST_F(ConfigFilesTest, ExportWithoutTickedRowsAsksNothing)
{
    CImpExpConfig(system, window).ExportDeviceConfigToFile({lns::AppDevice(), lns::AppDevice()});
    EXPECT_TRUE(seams.dialogs.titles.isEmpty());
    EXPECT_EQ(window.statusTexts.last(), QStringLiteral("Configuration successfully saved"));
    EXPECT_EQ(window.rows, (QStringList{"-1", "-2", "+1", "+2"}));
}

TEST_F(ConfigFilesTest, CancelledSaveDialogStopsWhenTheUserSaysSo)
{
    seams.dialogs.answers = {std::nullopt, std::nullopt};
    seams.prompts.answers = {platform::MsgResult::No, platform::MsgResult::Yes};
    CImpExpConfig(system, window).ExportDeviceConfigToFile({office});
    EXPECT_EQ(seams.dialogs.titles.size(), 2);
    EXPECT_EQ(seams.prompts.texts(), (QStringList{"Do you wish to end saving configuration?",
                                                  "Do you wish to end saving configuration?"}));
    EXPECT_EQ(window.statusTexts.last(), QStringLiteral("Saving configuration stopped"));
}

TEST_F(ConfigFilesTest, UnreadableDeviceValueMakesTheFileIncomplete)
{
    const QString path = filePath(QStringLiteral("cut.tdc"));
    office.simulation().failNext(lns::DeviceOperation::CpRead);
    exportDevice(office, path);
    EXPECT_EQ(lastBox(), QStringLiteral("Error during saving device configuration into file %1.").arg(path));
    EXPECT_EQ(readLines(path).last(), kConfigEndMarker);
}

TEST_F(ConfigFilesTest, ExportOfAFileThatCannotBeWrittenSaysSo)
{
    const QString path = filePath(QStringLiteral("missing-folder/office.tdc"));
    exportDevice(office, path);
    EXPECT_EQ(lastBox(), QStringLiteral("Error during writing into file [%1].").arg(path));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ConfigFilesTest, CurrentViewHoldsOnlyWhatThePageShows)
{
    StubPage page;
    page.items.Add(QStringLiteral("heartbeat"), 1, 1, 11, QString(), QStringLiteral("FF"), 22, 9);
    const lns::LonMarkObject lightSwitch = object(office, kLightSwitch0);
    const QString path = filePath(QStringLiteral("view.tdc"));
    seams.dialogs.answers.push_back(path);
    CImpExpConfig(system, window).ExportDisplayedDataToFile(page, {lns::LonMarkObject(), lightSwitch});

    const QStringList lines = readLines(path);
    EXPECT_EQ(lines[4], QStringLiteral("Device [MRV 1]"));
    EXPECT_EQ(lines[5], objectLine(lightSwitch.ProgrammaticName(), lightSwitch.Name()));
    EXPECT_EQ(countStartingWith(lines, QStringLiteral("Lonmark object [")), 1);
    EXPECT_EQ(countStartingWith(lines, QStringLiteral("NV [")), lightSwitch.NetworkVariables().Count());
    EXPECT_EQ(countStartingWith(lines, QStringLiteral("[")), 1); // the switch's one heartbeat property
    EXPECT_EQ(countStartingWith(lines, QStringLiteral("[11 1 1] ")), 1);
    EXPECT_EQ(lines.last(), kConfigEndMarker);
    EXPECT_EQ(window.statusTexts.first(), QStringLiteral("Saving configuration of current view"));
    EXPECT_EQ(window.rows, (QStringList{"-1", "-2", "+1", "+2"}));

    page.items.RemoveAll();
    seams.dialogs.answers.push_back(path);
    CImpExpConfig(system, window).ExportDisplayedDataToFile(page, {lightSwitch});
    EXPECT_EQ(countStartingWith(readLines(path), QStringLiteral("[")), 0);
    EXPECT_EQ(countStartingWith(readLines(path), QStringLiteral("NV [")), lightSwitch.NetworkVariables().Count());
}

// The current view ends in success only when every file was written.
TEST_F(ConfigFilesTest, CurrentViewThatWasStoppedOrFailedDoesNotSaySaved)
{
    StubPage page;
    page.items.Add(QStringLiteral("heartbeat"), 1, 1, 11, QString(), QStringLiteral("FF"), 22, 9);
    const lns::LonMarkObject lightSwitch = object(office, kLightSwitch0);
    const struct
    {
        const char *name;
        std::optional<QString> answer;
        const char *lastStatus;
    } cases[] = {
        {"stopped", std::nullopt, "Saving configuration stopped"},
        {"write failed", filePath(QStringLiteral("missing-folder/view.tdc")), "Error during saving configuration"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window.statusTexts.clear();
        seams.dialogs.answers = {c.answer};
        seams.prompts.answers = {platform::MsgResult::Yes};
        CImpExpConfig(system, window).ExportDisplayedDataToFile(page, {lightSwitch, object(office, kLightSwitch0 + 1)});
        EXPECT_EQ(window.statusTexts.last(), QString::fromUtf8(c.lastStatus));
        EXPECT_FALSE(window.statusTexts.contains(QStringLiteral("Configuration successfully saved")));
        EXPECT_EQ(seams.dialogs.answers.size(), 0u); // no dialog for the second object
    }
}

// Written as "?" the name would come back as another description.
TEST_F(ConfigFilesTest, DescriptionOutsideTheFilesCodePageIsLeftOutWithAWarning)
{
    DescriptionRecord d = description(QStringLiteral("Büro Ωmega"));
    recordOnSystem(1, d);
    recordOnObject(object(office, kBlindController0), d.key);
    const QString path = filePath(QStringLiteral("office.tdc"));
    exportDevice(office, path);

    const QStringList lines = readLines(path);
    EXPECT_FALSE(lines.contains(kMatrixExtensionLine));
    EXPECT_EQ(lastBox(), QStringLiteral("Error during saving device configuration into file %1.\n\nObject %2: its "
                                        "controller description holds characters that a configuration file cannot "
                                        "keep; the description was not saved.")
                             .arg(path, object(office, kBlindController0).Name()));

    // Windows-1252 letters go into the file as they are.
    seams.prompts.boxes.clear();
    system.Extensions().Remove(systemRecordName(1));
    d = description(QStringLiteral("Büro – Süd"));
    recordOnSystem(1, d);
    recordOnObject(object(office, kBlindController0), d.key);
    exportDevice(office, path);
    EXPECT_TRUE(readLines(path).contains(QStringLiteral("[1] ") + d.key));
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());
}

// The save dialog asked about the name the user typed; the file written is
// the one with the extension added, and that is the one asked about.
TEST_F(ConfigFilesTest, SaveAsksBeforeReplacingTheFileWithTheAddedExtension)
{
    const QString typed = filePath(QStringLiteral("office"));
    const QString written = typed + QStringLiteral(".TDC");
    testsupport::writeFile(written, "keep me");
    seams.dialogs.answers = {typed, typed};
    seams.prompts.answers = {platform::MsgResult::No, platform::MsgResult::Yes};
    CImpExpConfig(system, window).ExportDeviceConfigToFile({office});
    EXPECT_EQ(seams.dialogs.titles.size(), 2); // No showed the dialog again
    ASSERT_EQ(seams.prompts.boxes.size(), 2);
    EXPECT_EQ(seams.prompts.boxes.first().text,
              QStringLiteral("The file %1 already exists. Do you want to replace it?")
                  .arg(QDir::toNativeSeparators(written)));
    EXPECT_EQ(readLines(written).first(), kConfigWarningLine);
    EXPECT_FALSE(QFile::exists(typed));

    // A new name gets the extension without a question.
    seams.prompts.boxes.clear();
    seams.dialogs.answers = {filePath(QStringLiteral("fresh"))};
    CImpExpConfig(system, window).ExportDeviceConfigToFile({office});
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());
    EXPECT_TRUE(QFile::exists(filePath(QStringLiteral("fresh.TDC"))));
}

// A slat-tracking table lives on the device's central object, whichever of
// the device's objects is ticked: the file holds that object with the table.
TEST_F(ConfigFilesTest, CurrentViewOfATableOnTheCentralObjectSavesTheCentralObject)
{
    constexpr int kCentralObject = 18;
    const lns::LonMarkObject central = object(office, kCentralObject);
    StubPage page;
    page.items.Add(QStringLiteral("1"), 4, 10, 19, QString(), QStringLiteral("7F7F7F7F"), 28, -1);
    page.items.setLonmarkObject(central);
    const QString path = filePath(QStringLiteral("table.tdc"));
    seams.dialogs.answers.push_back(path);
    CImpExpConfig(system, window).ExportDisplayedDataToFile(page, {object(office, 1)});

    const QStringList lines = readLines(path);
    EXPECT_EQ(lines[5], objectLine(central.ProgrammaticName(), central.Name()));
    EXPECT_EQ(countStartingWith(lines, QStringLiteral("Lonmark object [")), 1);
    EXPECT_EQ(countStartingWith(lines, QStringLiteral("[")), 10); // the table's ten elements, nothing else
    EXPECT_EQ(countStartingWith(lines, QStringLiteral("[19 10 4] ")), 10);

    // A page shown for the ticked object itself still saves that object.
    const lns::LonMarkObject controller = object(office, kBlindController0);
    page.items.RemoveAll();
    page.items.Add(QStringLiteral("1"), 144, 1, 16, QString(), QString(), 28, -1);
    page.items.setLonmarkObject(controller);
    seams.dialogs.answers.push_back(path);
    CImpExpConfig(system, window).ExportDisplayedDataToFile(page, {object(office, kBlindController0 + 1)});
    const QStringList shading = readLines(path);
    EXPECT_EQ(shading[5], objectLine(object(office, kBlindController0 + 1).ProgrammaticName(),
                                     object(office, kBlindController0 + 1).Name()));
    EXPECT_EQ(countStartingWith(shading, QStringLiteral("[16 1 144] ")), 1);
}

// Run in a child process, since the program's own handling of the signal is
// what is tested: under a file-size limit the export ends with its error
// texts, and the old file stays whole.
TEST_F(ConfigFilesTest, AnExportPastTheFileSizeLimitSaysSoAndKeepsTheOldFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString path = filePath(QStringLiteral("office.tdc"));
    const QByteArray old = QByteArray("an older configuration\r\n").repeated(40);
    testsupport::writeFile(path, old);
    EXPECT_EXIT(
        {
            testsupport::limitFileSizeWithTheSignalAtItsDefault(16 * 1024);
            platform::survivePastFileSizeLimit(); // as both programs do first thing
            exportDevice(office, path);
            QFile kept(path);
            const bool whole = kept.open(QIODevice::ReadOnly) && kept.readAll() == old;
            std::fprintf(stderr, "status [%s] box [%s] old file %s\n", qUtf8Printable(window.statusTexts.last()),
                         qUtf8Printable(lastBox()), whole ? "whole" : "damaged");
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "status \\[Error during saving configuration\\] box \\[Error during writing into file \\[.*/office.tdc\\]\\.\\] "
        "old file whole");
}

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// While it lives, another program holds the network database so that no
// one else reads it.
class ExclusiveHold
{
public:
    ExclusiveHold()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(platform::dataPath(QStringLiteral("lns/network-database.sqlite")));
        held = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~ExclusiveHold()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(kConnection, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(kConnection);
    }
    bool held = false;

private:
    static inline const QString kConnection = QStringLiteral("another-program");
};

// Another program holds the network database for as long as the read
// engine reads its n-th property collection.
class HoldingUi final : public DataPointUi
{
public:
    explicit HoldingUi(int n)
        : m_n(n)
    {
        installDataPointUi(this);
    }
    ~HoldingUi() override { installDataPointUi(nullptr); }
    std::unique_ptr<UiSpan> busyLock() override
    {
        if (++m_locks != m_n)
            return std::make_unique<UiSpan>();
        auto span = std::make_unique<Hold>();
        held = span->held;
        return span;
    }
    std::unique_ptr<UiSpan> arrowPointer() override { return std::make_unique<UiSpan>(); }
    void showCommFailureNotice() override {}
    void showDatabaseFault(const QString &) override {}
    bool held = false;

private:
    struct Hold final : UiSpan, ExclusiveHold
    {
    };
    int m_locks = 0;
    int m_n;
};

} // namespace

// Exporting over the last good file while the device cannot be read: the
// good file stays byte for byte, what was read goes beside it, and the box
// names both. A new file takes the fragment under its own name.
TEST_F(ConfigFilesTest, AnExportWithUnreadValuesNeverReplacesAnExistingFile)
{
    const QString path = filePath(QStringLiteral("MRV1.TDC"));
    const QString fragment = filePath(QStringLiteral("MRV1-incomplete.TDC"));
    exportDevice(office, path);
    const QByteArray good = bytesOf(path);
    ASSERT_TRUE(good.endsWith("<Dateiende>\r\n"));
    lns::setBusyTimeout(system, 0); // the wait for the other program has run out

    const struct
    {
        const char *name;
        std::function<void()> fault;
    } cases[] = {
        {"unreachable device", [&] { office.simulation().setUnreachable(true); }},
        {"one value unread", [&] { office.simulation().failNext(lns::DeviceOperation::CpRead); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        seams.prompts.boxes.clear();
        window.statusTexts.clear();
        QFile::remove(fragment);
        c.fault();
        exportDevice(office, path);
        office.simulation().setUnreachable(false);

        EXPECT_EQ(bytesOf(path), good);
        ASSERT_TRUE(QFile::exists(fragment));
        EXPECT_EQ(readLines(fragment).last(), kConfigEndMarker);
        EXPECT_LT(bytesOf(fragment).size(), good.size());
        EXPECT_EQ(lastBox(), QStringLiteral("Error during saving device configuration: not every value could be "
                                            "read. The existing file %1 was left unchanged; the values that were "
                                            "read are in the file %2.")
                                 .arg(path, fragment));
        EXPECT_EQ(window.statusTexts.last(), QStringLiteral("Error during saving configuration"));
    }

    // With no file to keep, the fragment takes the chosen name.
    const QString fresh = filePath(QStringLiteral("fresh.TDC"));
    office.simulation().setUnreachable(true);
    exportDevice(office, fresh);
    office.simulation().setUnreachable(false);
    EXPECT_EQ(readLines(fresh).last(), kConfigEndMarker);
    EXPECT_FALSE(QFile::exists(filePath(QStringLiteral("fresh-incomplete.TDC"))));
    EXPECT_EQ(lastBox(), QStringLiteral("Error during saving device configuration into file %1.").arg(fresh));
}

// Another program holds the network database, from before the export or
// from half-way through it: the file is not at fault. The box gives the
// database's reason, an existing file stays byte for byte, and nothing is
// written, neither beside it nor as a new file. A database held from the
// start asks for no file at all.
TEST_F(ConfigFilesTest, AnExportTheDatabaseFailsWritesNoFileAndSaysWhy)
{
    StubPage page;
    page.items.Add(QStringLiteral("behaviour"), 1, 1, 6, QString(), QStringLiteral("00"), 28, -1);
    page.items.Add(QStringLiteral("heartbeat"), 1, 1, 11, QString(), QStringLiteral("FF"), 22, 9);
    const lns::LonMarkObject lightSwitch = object(office, kLightSwitch0);
    const QString device = filePath(QStringLiteral("MRV1.TDC"));
    const QString view = filePath(QStringLiteral("view.TDC"));
    const auto exportAll = [&](const QString &path) { exportDevice(office, path); };
    const auto exportView = [&](const QString &path) {
        seams.dialogs.answers.push_back(path);
        CImpExpConfig(system, window).ExportDisplayedDataToFile(page, {lightSwitch});
    };
    exportAll(device);
    exportView(view);
    const QByteArray goodDevice = bytesOf(device);
    const QByteArray goodView = bytesOf(view);
    ASSERT_FALSE(goodDevice.isEmpty());
    ASSERT_FALSE(goodView.isEmpty());
    lns::setBusyTimeout(system, 0); // the wait for the other program has run out

    const struct
    {
        const char *name;
        std::function<void(const QString &)> run;
        QString path;
        QByteArray good;
        int heldFromLock; // 0: held from before the export; n: while the n-th busy lock is held
    } cases[] = {
        {"device, held from the start", exportAll, device, goodDevice, 0},
        {"device, held half-way", exportAll, device, goodDevice, 10},
        {"current view, held from the start", exportView, view, goodView, 0},
        {"current view, held half-way", exportView, view, goodView, 3}, // the object's own properties
    };
    for (const auto &c : cases) {
        for (const bool existing : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (existing ? ", over an existing file" : ", to a new file"));
            const QString path = existing ? c.path : filePath(QStringLiteral("new.TDC"));
            const QString fragment = QFileInfo(path).dir().filePath(QFileInfo(path).completeBaseName()
                                                                    + QStringLiteral("-incomplete.TDC"));
            seams.prompts.boxes.clear();
            seams.dialogs.titles.clear();
            seams.dialogs.answers.clear();
            window.statusTexts.clear();
            window.errorMarks.clear();
            if (c.heldFromLock == 0) {
                testsupport::OtherProgramHoldsDatabase other(QStringLiteral("BEGIN EXCLUSIVE"));
                ASSERT_TRUE(other.held);
                c.run(path);
                EXPECT_TRUE(seams.dialogs.titles.isEmpty()) << "a file was asked for";
                seams.dialogs.answers.clear(); // the file the export never asked for
            } else {
                HoldingUi holding(c.heldFromLock);
                c.run(path);
                ASSERT_TRUE(holding.held);
            }
            EXPECT_EQ(lastBox(), QStringLiteral("The last action could not be completed. The network database is in "
                                                "use by another program. Please try again later."));
            EXPECT_EQ(seams.prompts.boxes.size(), 1) << seams.prompts.texts().join('|').toStdString();
            EXPECT_EQ(window.statusTexts.last(), QStringLiteral("Error during saving configuration"));
            EXPECT_EQ(window.errorMarks, QList<bool>({true}));
            if (existing)
                EXPECT_EQ(bytesOf(path), c.good);
            else
                EXPECT_FALSE(QFile::exists(path));
            EXPECT_FALSE(QFile::exists(fragment));
        }
    }
}

// Another program holds the database for exactly one read of description
// records (the system's, then each object's in turn) and lets go right
// after: a file without those description blocks would replace the good one
// silently. The export ends there instead, names the database and leaves
// the file byte for byte.
TEST_F(ConfigFilesTest, ADescriptionReadTheDatabaseRefusesKeepsTheExistingFile)
{
    const QString path = filePath(QStringLiteral("MRV1.TDC"));
    exportDevice(office, path);
    const QByteArray good = bytesOf(path);
    ASSERT_FALSE(good.isEmpty());
    lns::setBusyTimeout(system, 0); // the wait for the other program has run out
    int reads = 0;
    for (; reads < 100; ++reads) {
        SCOPED_TRACE("description read " + std::to_string(reads + 1));
        seams.prompts.boxes.clear();
        testsupport::HeldDuringStatement held(office, QStringLiteral("SELECT COUNT(*) FROM extensions WHERE"), reads);
        exportDevice(office, path);
        if (!held.held())
            break; // the export reads no more records
        EXPECT_EQ(lastBox(), QStringLiteral("The last action could not be completed. The network database is in "
                                            "use by another program. Please try again later."));
        EXPECT_EQ(bytesOf(path), good);
    }
    EXPECT_GT(reads, 1) << "the system's records and an object's are read";
}

// A property collection that cannot be set up (here: a property's name
// cannot be read, for no fault of the database) is missing from the file:
// the file is incomplete and does not replace the good one.
TEST_F(ConfigFilesTest, ACollectionThatCannotBeSetUpKeepsTheExistingFile)
{
    const QString path = filePath(QStringLiteral("MRV1.TDC"));
    const QString fragment = filePath(QStringLiteral("MRV1-incomplete.TDC"));
    exportDevice(office, path);
    const QByteArray good = bytesOf(path);
    seams.prompts.boxes.clear();
    {
        testsupport::FailedStatement failing(office, QStringLiteral("SELECT name FROM config_properties WHERE id ="));
        exportDevice(office, path);
        ASSERT_TRUE(failing.failed());
    }
    EXPECT_EQ(bytesOf(path), good);
    ASSERT_TRUE(QFile::exists(fragment));
    EXPECT_EQ(readLines(fragment).last(), kConfigEndMarker);
    EXPECT_LT(readLines(fragment).size(), readLines(path).size());
    EXPECT_EQ(seams.prompts.texts(),
              QStringList({QStringLiteral("Error during saving configuration"),
                           QStringLiteral("Error during saving device configuration: not every value could be read. "
                                          "The existing file %1 was left unchanged; the values that were read are "
                                          "in the file %2.")
                               .arg(path, fragment)}));
    EXPECT_EQ(window.statusTexts.last(), QStringLiteral("Error during saving configuration"));
}

// The current view keeps an existing file in the same way, one file per
// ticked object, each told as it is set aside.
TEST_F(ConfigFilesTest, ACurrentViewWithUnreadValuesNeverReplacesAnExistingFile)
{
    StubPage page;
    page.items.Add(QStringLiteral("heartbeat"), 1, 1, 11, QString(), QStringLiteral("FF"), 22, 9);
    const lns::LonMarkObject lightSwitch = object(office, kLightSwitch0);
    const QString path = filePath(QStringLiteral("view.TDC"));
    seams.dialogs.answers.push_back(path);
    CImpExpConfig(system, window).ExportDisplayedDataToFile(page, {lightSwitch});
    const QByteArray good = bytesOf(path);
    ASSERT_FALSE(good.isEmpty());

    office.simulation().setUnreachable(true);
    seams.dialogs.answers.push_back(path);
    CImpExpConfig(system, window).ExportDisplayedDataToFile(page, {lightSwitch});
    office.simulation().setUnreachable(false);
    const QString fragment = filePath(QStringLiteral("view-incomplete.TDC"));
    EXPECT_EQ(bytesOf(path), good);
    ASSERT_TRUE(QFile::exists(fragment));
    EXPECT_EQ(seams.prompts.texts(),
              QStringList{QStringLiteral("Error during saving device configuration: not every value could be read. "
                                         "The existing file %1 was left unchanged; the values that were read are "
                                         "in the file %2.")
                              .arg(path, fragment)});
    EXPECT_EQ(window.statusTexts.last(), QStringLiteral("Error during saving configuration"));
}
