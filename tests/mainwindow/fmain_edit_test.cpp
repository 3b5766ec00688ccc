/*
 * Integration tests of the main window's edit menu against a demo network with two devices. They
 * export the configuration of one device to a file and import it into the other, refuse a damaged
 * file, read rights only when the window activates, and handle Cancel in the save question. File
 * and message dialogs are answered from the scripted seams. Every test relies on SetUp having
 * added the "Hall" device and activated the window.
 */
#include "treewindowfixture.h"

#include "configfiles/configfile.h"
#include "datapoints/descriptionrecords.h"
#include "datapoints/displayedcpitems.h"
#include "datapoints/lnsobjects.h"
#include "texts/textservice.h"
#include "datapoints/invform.h"

#include <QAction>
#include <QFile>
#include <QMenu>

using namespace mrv;
using namespace treetest;

namespace {

QString blindControllerKey()
{
    return QStringLiteral("9FF3A1050A060400\\22003\\Office blinds\\1\\1.0\\");
}

DescriptionRecord blindDescription()
{
    // The record ties the blind controller key to 24 input and 24 output descriptions in
    // backslash-separated form.
    DescriptionRecord d{blindControllerKey(), {}, {}};
    for (int i = 0; i < 24; ++i)
        d.inputList += QStringLiteral("In %1\\1\\2\\3\\1\\").arg(i);
    for (int i = 0; i < 24; ++i)
        d.outputList += QStringLiteral("Out %1\\1\\2\\0\\255\\0\\1\\").arg(i);
    return d;
}

// What a device's objects hold that an import restores.
QStringList objectValues(const lns::AppDevice &device)
{
    // Collections are 1-based, so both loops run from 1 through Count(); the result lists
    // name=value for each property of each object in order.
    QStringList values;
    const lns::LonMarkObjects objects = device.Interface().lonmarkObjects();
    for (int o = 1; o <= objects.Count(); ++o) {
        const lns::ConfigProperties cps = objects.Item(o).ConfigProperties();
        for (int i = 1; i <= cps.Count(); ++i)
            values.append(cps.Item(i).Name() + '=' + cps.Item(i).Value());
    }
    return values;
}

void setObjectValues(const lns::AppDevice &device)
{
    const lns::LonMarkObjects objects = device.Interface().lonmarkObjects();
    for (int o = 1; o <= objects.Count(); ++o) {
        lns::ConfigProperties cps = objects.Item(o).ConfigProperties();
        for (int i = 1; i <= cps.Count(); ++i) {
            lns::ConfigProperty cp = cps.Item(i);
            // Each property is filled with the byte o * 3 + i over Dimension × ByteLength bytes,
            // so properties differ from each other and from a fresh device, and an import can be
            // checked by comparing values.
            cp.WriteRawValues(0, cp.Dimension(), QByteArray(cp.Dimension() * cp.ByteLength(), char(o * 3 + i)));
        }
    }
}

// Like the pure-logic stub page, but a widget that the window can load; withItems = false makes it
// report no property items.
class ChangedPage final : public QWidget, public INvForm
{
public:
    explicit ChangedPage(fMain &) {}
    void OnNvUpdateOccurs(qint32, const QString &, const lns::MonitorInfo &) override {}
    QString GetDisplayedValueAsHex(int, int) override { return {}; }
    void DisplayValue(const QString &, int, int) override {}
    void DisplayStatusText(const QString &) override {}
    void SetStatusProgressRange(int, int) override {}
    void DisplayStatusProgress(int) override {}
    void ShowStatusError(bool) override {}
    bool CustomQueryUnload(int) override { return true; }
    DisplayedCpItems *GetDisplayedCpItems() override { return withItems ? &items : nullptr; }
    void SyncDbToCurrentView() override {}
    DisplayedCpItems items;
    bool withItems = true;
};

} // namespace

class EditMenuTest : public TreeWindowTest
{
protected:
    void SetUp() override
    {
        TreeWindowTest::SetUp();
        hall = demo->addDevice(QStringLiteral("Hall"));
        // Points the connection state at the demo system before the window processes the two
        // devices.
        connectionState().gSystem = demo->system;
        window->ProcessDeviceCommand({demo->first, hall}, {});
        window->Activate();
    }
    QAction *entry(int i) const { return window->editMenu()->actions().at(i); }
    QList<bool> enabledEntries()
    {
        // Opening the menu recomputes which entries are enabled, so it must run before the flags
        // are read.
        window->menEdit_Click();
        return {entry(0)->isEnabled(), entry(1)->isEnabled(), entry(2)->isEnabled()};
    }
    QTreeWidgetItem *deviceNode(const QString &name) const
    {
        for (int i = 0; i < tree->trvObjects()->topLevelItemCount(); ++i) {
            if (tree->trvObjects()->topLevelItem(i)->text(0).startsWith(name))
                return tree->trvObjects()->topLevelItem(i);
        }
        return nullptr;
    }
    void selectDevice(const QString &name)
    {
        QTreeWidgetItem *node = deviceNode(name);
        ASSERT_NE(node, nullptr);
        tree->trvObjects()->setCurrentItem(node);
        // Enter (key code 13) makes the tree take the selected device as the current object.
        tree->trvObjects_KeyPress(13);
    }

    lns::AppDevice hall;
};

TEST_F(EditMenuTest, ExportsOneDeviceAndImportsItIntoTheOther)
{
    setObjectValues(demo->first);
    writeSystemDescription(demo->system, 1, blindDescription());
    // Records the blind controller key on object 19 so the export carries it; the import must then
    // restore it on the other device.
    RecordDescriptionOnObject(DemoNetwork::object(demo->first, 19), blindControllerKey());
    const QString path = dataDir.filePath(QStringLiteral("MRV 1.TDC"));

    // Entry 0 stays disabled because no page with properties is loaded.
    EXPECT_EQ(enabledEntries(), (QList<bool>{false, true, true}));
    seams.dialogs.answers.push_back(path);
    entry(1)->trigger();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(window->statusText(), QStringLiteral("Configuration successfully saved"));
    // The update guard must be cleared once the export finishes.
    EXPECT_FALSE(window->updateGuard());

    selectDevice(QStringLiteral("Hall"));
    ASSERT_EQ(deviceOf(globals().gCurrentObject), hall);
    seams.dialogs.answers.push_back(path);
    entry(2)->trigger();

    EXPECT_EQ(objectValues(hall), objectValues(demo->first));
    EXPECT_EQ(DemoNetwork::object(hall, 19).Extensions().Item(QStringLiteral("TARVIN_Matrix")).Value1(),
              blindControllerKey());
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());
    // Catalogue and tree rebuilt with the recorded type, the top node selected.
    ASSERT_EQ(globals().gControllerTypes.size(), 1);
    EXPECT_EQ(globals().gControllerTypes[0].TypeKey, blindControllerKey());
    // After the import the type list is reloaded from the recorded key and the tree is rebuilt
    // with its top node selected.
    EXPECT_EQ(globals().gCurrentNode, ftree::keyOf(tree->trvObjects()->topLevelItem(0)));
    EXPECT_EQ(deviceOf(globals().gCurrentObject), demo->first);
}

TEST_F(EditMenuTest, DamagedFileIsRefusedAndChangesNothing)
{
    const QString path = dataDir.filePath(QStringLiteral("damaged.TDC"));
    QStringList lines = configHeaderLines();
    // A header version that does not match makes the file invalid; the import must reject it
    // before writing anything.
    lines[2] = QStringLiteral("Version 2.0");
    lines << QStringLiteral("Device [MRV 1]") << kConfigEndMarker;
    testsupport::writeFile(path, encodeConfigFile(lines));
    const QStringList before = objectValues(hall);

    selectDevice(QStringLiteral("Hall"));
    seams.dialogs.answers.push_back(path);
    entry(2)->trigger();

    EXPECT_EQ(objectValues(hall), before);
    ASSERT_EQ(seams.prompts.boxes.size(), 1);
    EXPECT_EQ(seams.prompts.boxes[0].text,
              QStringLiteral("The file [%1] is not a valid configuration file of the plug-in VANTO418.").arg(path));
}

TEST_F(EditMenuTest, RightsComeFromTheCatalogueAtActivation)
{
    for (const FeaturePtr &row : *globals().gFeatures) {
        if (row->FeatureText == GetText(1292))
            row->Berechtigung = READ_ONLY_PERMISSION;
    }
    // Changing permissions has no effect until Activate recomputes the rights from the catalogue.
    EXPECT_EQ(enabledEntries(), (QList<bool>{false, true, true})); // not activated yet
    window->Activate();
    // A read-only config row disables import but keeps export.
    EXPECT_EQ(enabledEntries(), (QList<bool>{false, true, false}));
    EXPECT_TRUE(window->menuPermissions().bConfigExportAllowed);
}

TEST_F(EditMenuTest, CancelInTheQuestionExportsNothingAndClearsTheGuard)
{
    auto &page = window->loadPage<ChangedPage>(QStringLiteral("formChanged"));
    page.items.Add(QStringLiteral("a"), 1, 1, 8, QString(), QStringLiteral("00"), 28).setChanged(true);
    page.show();
    EXPECT_EQ(enabledEntries(), (QList<bool>{true, true, true}));
    seams.prompts.answers = {platform::MsgResult::Cancel};
    entry(1)->trigger();
    // Cancel stops the export before any file dialog is opened, yet the guard is still cleared.
    EXPECT_TRUE(seams.dialogs.titles.isEmpty());
    EXPECT_FALSE(window->updateGuard());
    // Without property items the page no longer enables entry 0.
    page.withItems = false;
    EXPECT_EQ(enabledEntries(), (QList<bool>{false, true, true}));
}
