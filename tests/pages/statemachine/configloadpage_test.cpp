/*
 * Tests ConfigLoadPage on the first blind controller of the demo device. SetUp builds the page,
 * attaches it to the test host and swaps its tree rebuild for a counter. Tests then call show,
 * load a copy of the shipped blind description written by blindFile, tick targets through
 * host.ticked and press Write. objectKey and onDevice snapshot what a controller records and holds
 * on the device, so results can be compared with the state before the write. The tests cover the
 * starting buttons, the write choices, a successful write and a refused faulty file.
 */
#include "pages/statemachine/configloadpage.h"

#include "datapoints/recordreaders.h"
#include "lns/devicesimulation.h"
#include "datapoints/lnsrecords.h"
#include "pagetest.h"
#include "texts/textservice.h"

#include <QFile>

#include <memory>

#include <gtest/gtest.h>

using namespace mrv;

namespace {

const QString kInterfaceFolder = QStringLiteral(MRV_SOURCE_DIR "/data/interface");

// The loader page's logic on the first blind controller of the demo device.
class ConfigLoadPageTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        LoadLanguage(QStringLiteral(MRV_SOURCE_DIR "/data/Language"));
        // made once the network is open, as the main window makes its pages
        pageOwner = std::make_unique<ConfigLoadPage>(host, system);
        attach(page());
        // Replaced after attach, so each rebuild the page requests only raises the rebuilds
        // counter that the tests compare.
        page().rebuildTree = [this] { ++rebuilds; };
    }
    lns::LonMarkObject controller(int position = kBlindController0) const { return object(position); }
    // Passes the write permission through as the second argument. The other two arguments are the
    // same for every test.
    void show(bool write = true) { page().ShowForm(controller(), write, true, 19); }

    // A copy of the shipped blind description, with one replacement.
    QString blindFile(const QByteArray &from = {}, const QByteArray &to = {})
    {
        QFile shipped(kInterfaceFolder + QStringLiteral("/BlindController.ini"));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
        QByteArray bytes = shipped.readAll();
        bytes.replace(from, to);
        const QString path = dataDir.filePath(QStringLiteral("files/BlindController.ini"));
        testsupport::writeFile(path, bytes);
        return path;
    }
    // The description key recorded on the object, or an empty string when it has no matrix
    // extension.
    QString objectKey(int position) const
    {
        const auto record = GetMatrixExtension(objectRecords(controller(position)));
        return record ? record->Value1 : QString();
    }
    // Joins the hex of the four description properties held on the device, followed by the
    // recorded key. Two snapshots are equal only when neither the device nor the record changed.
    QString onDevice(int position) const
    {
        QString text;
        for (const char *name : {"InputState", "TransitCondition", "OutputState", "RecHeartbeat"})
            text += QString::fromLatin1(office.simulation().propertyOnDevice(controller(position).Name(), name).toHex());
        return text + objectKey(position);
    }

    int rebuilds = 0;
    // Held by pointer so that the page is built in SetUp after PageTest::SetUp, once host and
    // system exist.
    std::unique_ptr<ConfigLoadPage> pageOwner;
    ConfigLoadPage &page() { return *pageOwner; }
};

TEST_F(ConfigLoadPageTest, ShowStartsWithoutAFileAndOnlyResetByTheWritePermission)
{
    // Read and write stay off until a file is accepted. Only reset follows the write permission,
    // and the title and "shown" events come from each ShowForm call.
    for (const bool write : {true, false}) {
        show(write);
        EXPECT_EQ(page().buttons().read, false);
        EXPECT_EQ(page().buttons().write, false);
        EXPECT_EQ(page().buttons().reset, write);
        EXPECT_EQ(page().matrixInfo(), GetText(32));
        EXPECT_TRUE(page().loader().FileInfo().isEmpty());
        EXPECT_EQ(ui.events.filter("title").last(), "title " + GetText(1325));
        EXPECT_EQ(ui.events.last(), "shown");
    }
    EXPECT_EQ(page().GetDisplayedCpItems(), nullptr);
    EXPECT_TRUE(page().CustomQueryUnload(3));
}

// Accepting a file turns on all four write choices. Write stays available while at least one
// choice is on; here, clearing all four turns it off and setting choice 3 turns it back on.
TEST_F(ConfigLoadPageTest, TheChoicesOfAnAcceptedFileDecideWrite)
{
    show();
    page().LoadDescriptionFile(blindFile());
    EXPECT_TRUE(page().buttons().write);
    for (int index = 0; index < 4; ++index)
        EXPECT_TRUE(page().loader().WriteChoice(index));
    for (int index = 0; index < 4; ++index)
        page().SetWriteChoice(index, false);
    EXPECT_FALSE(page().buttons().write);
    page().SetWriteChoice(3, true);
    EXPECT_TRUE(page().buttons().write);

    // Without write permission, even an accepted file leaves write off.
    show(false);
    page().LoadDescriptionFile(blindFile());
    EXPECT_FALSE(page().buttons().write);
}

TEST_F(ConfigLoadPageTest, WriteLoadsTheTickedControllersAndThenRebuildsTheTree)
{
    show();
    page().LoadDescriptionFile(blindFile());
    // The default-constructed object between the two controllers is passed over without a box, and
    // the third blind controller stays untouched because it is not ticked.
    host.ticked = {controller(kBlindController0), lns::LonMarkObject{}, controller(kBlindController0 + 1)};
    page().Write();
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(objectKey(kBlindController0).contains(QStringLiteral("Blind standard")));
    EXPECT_EQ(objectKey(kBlindController0 + 1), objectKey(kBlindController0));
    EXPECT_TRUE(objectKey(kBlindController0 + 2).isEmpty());
    EXPECT_TRUE(page().matrixInfo().contains(QStringLiteral("Blind standard")));
    EXPECT_FALSE(page().buttons().write);
    EXPECT_TRUE(page().buttons().reset);
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
}

TEST_F(ConfigLoadPageTest, AFaultyFileIsRefusedAndChangesNothing)
{
    show();
    // The faulty file is still accepted at load time, since write turns on. It is refused only
    // when Write runs: one box, no rebuild, the device unchanged and both buttons kept.
    page().LoadDescriptionFile(blindFile("I1=1,0,3,200,", "I1=1,0,3,456,"));
    ASSERT_TRUE(page().buttons().write);
    host.ticked = {controller(kBlindController0), controller(kBlindController0 + 1)};
    const QString before = onDevice(kBlindController0) + onDevice(kBlindController0 + 1);
    page().Write();
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(onDevice(kBlindController0) + onDevice(kBlindController0 + 1), before);
    EXPECT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(page().buttons().write);
    EXPECT_TRUE(page().buttons().reset);
    EXPECT_EQ(page().matrixInfo(), GetText(32));
}

} // namespace
