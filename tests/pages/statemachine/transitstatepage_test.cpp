/*
 * Tests TransitStatePage on the first blind controller with the shipped descriptions loaded.
 * Showing the page reads the transitions and builds the diagram, and permissions set Read and
 * Reset while Write stays off. The page writes nothing and asks nothing, and a failed read keeps
 * the last diagram. The fixture attaches the page to the test host and counts its changed
 * callbacks.
 */
#include "pages/statemachine/transitstatepage.h"

#include "datapoints/recordreaders.h"
#include "lns/devicesimulation.h"
#include "naming/connectionstate.h"
#include "datapoints/lnsrecords.h"
#include "pages/statemachine/shippeddescriptions.h"
#include "pages/statemachine/transitions.h"
#include "pagetest.h"
#include "texts/textservice.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

const QString kInterfaceFolder = QStringLiteral(MRV_SOURCE_DIR "/data/interface");

// The transition page's logic on the first blind controller of the demo
// device, which runs the shipped blind description.
class TransitStatePageTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        LoadLanguage(QStringLiteral(MRV_SOURCE_DIR "/data/Language"));
        // The language is loaded and six shipped descriptions are stored before the controller's
        // description key is taken from its matrix extension.
        ASSERT_EQ(loadShippedDescriptions(server, kInterfaceFolder), 6);
        key = GetMatrixExtension(objectRecords(controller()))->Value1;
        attach(page);
        page.changed = [this] { ++changes; };
    }
    lns::LonMarkObject controller() const { return object(kBlindController0); }
    void show(bool write = true, bool read = true) { page.ShowForm(controller(), write, read, key, 19); }

    QString key;
    int changes = 0;
    TransitStatePage page{host, [this] { return systemRecords(system); }};
};

TEST_F(TransitStatePageTest, ShowReadsTheTransitionsAndLaysOutTheDiagramOfTheDescription)
{
    // The global table is emptied first, so the nodes checked below can only come from the read
    // inside show.
    gTransitions() = TransitionTable{};
    show();

    EXPECT_EQ(ui.events.filter("title"), QStringList({"title " + GetText(1327)}));
    EXPECT_EQ(ui.events.last(), "shown");
    EXPECT_GT(page.nodes().size(), 3);
    EXPECT_EQ(page.nodes()[0].State, 0);
    // Node 0 is state 0 and must carry a name other than 255.
    EXPECT_NE(page.nodes()[0].StateName, QStringLiteral("255"));
    EXPECT_TRUE(page.matrixEnabled());
    // Showing fires the changed callback at least once.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(page.buttons().read, true);
    EXPECT_EQ(page.buttons().reset, true);
    EXPECT_EQ(page.buttons().write, false);
    EXPECT_EQ(page.descriptionKey(), key);
    ASSERT_NE(page.GetDisplayedCpItems(), nullptr);
    // The page shows two CP items.
    EXPECT_EQ(page.GetDisplayedCpItems()->Count(), 2);
}

TEST_F(TransitStatePageTest, PermissionsDecideReadAndResetAndWriteStaysOff)
{
    for (const bool allowed : {false, true}) {
        show(allowed, allowed);
        EXPECT_EQ(page.buttons().read, allowed);
        EXPECT_EQ(page.buttons().reset, allowed);
        EXPECT_FALSE(page.buttons().write);
    }
}

TEST_F(TransitStatePageTest, APageThatWritesNothingNeverAsksAndSendsNothing)
{
    show();
    // Both blind controllers are ticked, yet Write, the view sync and the unload query send
    // nothing. The second controller's TransitCondition property stays byte for byte the same, and
    // no box appears.
    host.ticked = {controller(), object(kBlindController0 + 1)};
    const QByteArray before = office.simulation().propertyOnDevice(object(kBlindController0 + 1).Name(),
                                                                  "TransitCondition");
    page.Write();
    page.SyncDbToCurrentView();
    // CustomQueryUnload returns true and no box appears, since the page holds nothing unsent.
    EXPECT_TRUE(page.CustomQueryUnload(3));
    EXPECT_EQ(page.GetDisplayedValueAsHex(1, 0), "0000");
    EXPECT_EQ(office.simulation().propertyOnDevice(object(kBlindController0 + 1).Name(), "TransitCondition"), before);
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(TransitStatePageTest, AFailedReadKeepsTheLastDiagramAndStillSetsTheButtons)
{
    show();
    const DiagramNodes drawn = page.nodes();
    // With the device unreachable the read fails, but the drawn nodes stay and Read and Reset
    // remain on.
    office.simulation().setUnreachable(true);
    page.Read();
    EXPECT_EQ(page.nodes().size(), drawn.size());
    EXPECT_EQ(page.nodes()[1].State, drawn[1].State);
    EXPECT_TRUE(page.buttons().read);
    EXPECT_TRUE(page.buttons().reset);
}

} // namespace
