#include "configfilesfixture.h"

#include "configfiles/configfile.h"
#include "datapoints/displayedcpitems.h"

#include <QFile>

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
    const ControllerDescription d = description(QStringLiteral("Office blinds"));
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
    EXPECT_EQ(lines.mid(controller + 1, 4), matrixExtensionLines(d.key, d.inputs, d.outputs));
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
