#include "configfilesfixture.h"

#include "configfiles/configfile.h"
#include "datapoints/displayedcpitems.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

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
