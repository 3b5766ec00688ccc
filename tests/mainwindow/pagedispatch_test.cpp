/*
 * Checks that PageCallForNode turns a tree row's key into the page it opens, the operation on that
 * page, the rights it passes on and the arguments, and that keys with no page give an empty
 * optional. A parametrised table covers the key forms one row each. Separate tests cover rights
 * passing through, malformed or out-of-range type rows throwing TreeError, and the contact-set
 * page taking its object from a demo network. argumentsAs is checked to unpack only the exact
 * order and count of argument types, and PageRegistry to find only pages added and not removed.
 */
#include "mainwindow/pagedispatch.h"
#include "mainwindow/treebuilder.h"
#include "testsupport.h"
#include "treefixture.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

// Controller types keyed K0, K1 and K2, so a type row that points at one of them yields that key
// as an argument; a row pointing past the third has no type to resolve.
QList<ControllerTypeEntry> threeTypes()
{
    QList<ControllerTypeEntry> types(3);
    types[0].TypeKey = "K0";
    types[1].TypeKey = "K1";
    types[2].TypeKey = "K2";
    return types;
}

// What a key opens, as "page.operation" with the arguments; "" for no page.
struct DispatchCase
{
    const char *key;
    // "" means the key must give no PageCall at all.
    const char *opens;
    // Expected for both withRights and bWrite, because every row is called with write granted and
    // only pages that take rights keep it.
    bool withRights;
    // Compared as a whole QVariantList, so both the count and the order of the arguments must
    // match.
    QVariantList arguments;
};

// Lets GoogleTest name a failing row by its key rather than printing the struct's bytes.
void PrintTo(const DispatchCase &c, std::ostream *os)
{
    *os << c.key;
}

class PageDispatchTest : public ::testing::TestWithParam<DispatchCase>
{
};

TEST_P(PageDispatchTest, KeyOpensItsPage)
{
    const DispatchCase &c = GetParam();
    // An empty LonMarkObject is enough for these rows, because none of their pages reads the
    // node's objects.
    const std::optional<PageCall> call = PageCallForNode(c.key, lns::LonMarkObject(), true, true, threeTypes());
    if (QString(c.opens).isEmpty()) {
        // The message is only built when the check fails, that is when call holds a value, so it
        // never reads an empty optional.
        EXPECT_FALSE(call.has_value()) << call->page.toStdString();
        return;
    }
    ASSERT_TRUE(call.has_value());
    // Joins page and operation with a dot, so a row states both in one string.
    EXPECT_EQ((call->page + "." + call->operation).toStdString(), c.opens);
    EXPECT_EQ(call->withRights, c.withRights);
    EXPECT_EQ(call->bWrite, c.withRights);
    EXPECT_EQ(call->arguments, c.arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PageDispatchTest,
    ::testing::Values(
        DispatchCase{"Dev00000", "formInfo.ShowDevice", false, {}},
        DispatchCase{"DevLNF300001", "formLNF1.ShowForm", true, {3}},
        DispatchCase{"DevLNF00000", "", false, {}},
        DispatchCase{"Nod00000", "formInfo.ShowNode", false, {}},
        DispatchCase{"NodUhrzeit00000", "formTime.ShowUhrzeit", true, {}},
        DispatchCase{"BSe01002", "formInfo.ShowSensor", false, {}},
        DispatchCase{"BSeInOut00002", "formBSensorInOut.ShowSensorInOut", true, {}},
        DispatchCase{"BSeSndHrtbt00002", "formSteps.ShowForm", true, {6, 12}},
        DispatchCase{"BSeEinstellen00002", "", false, {}},
        DispatchCase{"LSeSndHrtbt03000", "formSteps.ShowForm", true, {2, 8}},
        DispatchCase{"LSeRecHrtbt01000", "formRecHrtBt.ShowForm", true, {2, 4}},
        DispatchCase{"LSeTastenfunktion00000", "formSensorTastenfunktion.ShowForm", true, {}},
        DispatchCase{"LSeEnabled00000", "formInfo.ShowSensorEnabled", true, {}},
        DispatchCase{"BCoInOut01000", "formControllerInOut.ShowControllerInOut", true, {true}},
        DispatchCase{"BCoEinstellungenFassade02000", "formFacadeDir.ShowForm", true, {19}},
        DispatchCase{"LCoEinstellungenJVD01000", "formJVD.ShowForm", true, {23}},
        DispatchCase{"LCoEinstellungenFassade01000", "", false, {}},
        DispatchCase{"LCoTypeFile00000", "formConfigLoad.ShowForm", true, {23}},
        DispatchCase{"BCoTypeInput00200500000", "formControllerInState.ShowForm", true, {5, "K2"}},
        DispatchCase{"BCoTypeMatrix00101000", "formControllerTransitState.ShowForm", true, {"K1", 19}},
        DispatchCase{"LCoTypeOutput00102301000", "formControllerOutState.ShowForm", true, {"K1", 23, 23}},
        DispatchCase{"LCoTypeRecHB00000000", "formControllerRecHb.ShowForm", true, {"K0", 23}},
        DispatchCase{"BCoType00100000", "", false, {}},
        DispatchCase{"BCoTypeInput00100000", "", false, {}},
        DispatchCase{"BCoTypeOutput00100000", "", false, {}},
        DispatchCase{"BAcConfig03000", "", false, {}},
        DispatchCase{"BAcDelta03000", "formActrDelta.ShowForm", true, {}},
        DispatchCase{"BAcEnabled03000", "formInfo.ShowActorEnabled", true, {}},
        DispatchCase{"LAcParameter00000", "formLActrSteuerung.ShowForm", true, {}},
        DispatchCase{"Met00000", "", false, {}}));

TEST(PageDispatch, RightsPassThroughUnchanged)
{
    // The third argument is the write right and the fourth the read right: false, true comes back
    // as bWrite false and bRead true, whatever the page.
    const auto call = PageCallForNode("BAcInOut00000", lns::LonMarkObject(), false, true, threeTypes());
    ASSERT_TRUE(call);
    EXPECT_FALSE(call->bWrite);
    EXPECT_TRUE(call->bRead);
}

TEST(PageDispatch, TypeRowsWithoutANumberOrAKnownTypeFail)
{
    // The first two keys have an x where digits are read; the last two point beyond the three
    // types given.
    for (const char *key : {"BCoTypeInput0x200500000", "BCoTypeInput00200x00000", "BCoTypeMatrix00300000",
                            "LCoTypeRecHB00900000"})
        EXPECT_THROW(PageCallForNode(key, lns::LonMarkObject(), true, true, threeTypes()), TreeError) << key;
}

TEST(PageDispatch, TheContactSetPageGetsTheFirstBlindActuator)
{
    testsupport::TempDataDir dataDir;
    lns::ObjectServer server;
    const treetest::DemoNetwork demo(server);
    const lns::LonMarkObject node = treetest::DemoNetwork::object(demo.first, 1);
    // This page takes its object from the node rather than from the controller types, so the type
    // list can be empty.
    const auto call = PageCallForNode("DevContactSet00000", node, true, false, {});
    ASSERT_TRUE(call);
    EXPECT_EQ(call->page, "formContactSet");
    EXPECT_EQ(call->object.Name(), "BlindsActuator[0]");
    EXPECT_TRUE(call->bWrite);
    EXPECT_FALSE(call->bRead);
}

TEST(PageCallArguments, TheTypeRowsUnpackInTheOrderTheirPagesTakeThem)
{
    const auto input = PageCallForNode("BCoTypeInput00200500000", lns::LonMarkObject(), true, true, threeTypes());
    ASSERT_TRUE(input);
    // Input pages take the number first and the type key second, here 5 then K2.
    EXPECT_EQ((input->argumentsAs<int, QString>()), std::make_tuple(5, QString("K2")));

    // A different ending from the table's output row still yields K1, 23, 23.
    const auto output = PageCallForNode("LCoTypeOutput00102300001", lns::LonMarkObject(), true, true, threeTypes());
    ASSERT_TRUE(output);
    EXPECT_EQ((output->argumentsAs<QString, int, int>()), std::make_tuple(QString("K1"), 23, 23));
}

TEST(PageCallArguments, AnotherOrderOrCountIsRefused)
{
    const auto input = PageCallForNode("BCoTypeInput00200500000", lns::LonMarkObject(), true, true, threeTypes());
    ASSERT_TRUE(input);
    // Swapped, extra and missing types each throw rather than converting or truncating.
    EXPECT_THROW((input->argumentsAs<QString, int>()), PageCallError) << "the output page's order";
    EXPECT_THROW((input->argumentsAs<int, QString, int>()), PageCallError);
    EXPECT_THROW(input->argumentsAs<int>(), PageCallError);

    const auto steps = PageCallForNode("BSeSndHrtbt00000", lns::LonMarkObject(), true, true, threeTypes());
    ASSERT_TRUE(steps);
    EXPECT_EQ((steps->argumentsAs<int, int>()), std::make_tuple(6, 12));
    // 12 is stored as an int, so asking for a bool is refused instead of being converted.
    EXPECT_THROW((steps->argumentsAs<int, bool>()), PageCallError);
}

TEST(PageRegistry, FindsOnlyRegisteredPages)
{
    PageRegistry registry;
    int calls = 0;
    registry.add("formSteps", [&calls](fMain &, const PageCall &) { ++calls; });
    EXPECT_NE(registry.find("formSteps"), nullptr);
    EXPECT_EQ(registry.find("formTime"), nullptr);
    // Removing a page makes find return null for it again.
    registry.remove("formSteps");
    EXPECT_EQ(registry.find("formSteps"), nullptr);
}

} // namespace
