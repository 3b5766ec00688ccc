/*
 * Tests for building the feature catalogue and for the CFeatures container. MakeFeatureCatalogue
 * always produces 45 fixed rows. After each group's "TypeFile" row it inserts rows for controller
 * types that match the program id and profile, numbered by their position in the type list. Input
 * and output states marked in use get rows of their own. Passing the old catalogue carries its
 * permissions over. CFeatures positions are 1-based, keys are unique, and bad lookups throw.
 */
#include "mainwindow/editmenu.h"
#include "mainwindow/features.h"

#include "texts/textservice.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

class CatalogueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every caption index n gets the text "T<n>", so a row's FeatureText shows which text
        // number it used; index 0 stays empty.
        QStringList texts(1400);
        for (int n = 1; n < texts.size(); ++n)
            texts[n] = QStringLiteral("T%1").arg(n);
        textService().gTexts = texts;
    }

    static ControllerTypeEntry type(const QString &profile, const QString &name, const QList<int> &inputs = {},
                                    const QList<int> &outputs = {}, const QString &programId = "9FF3A1050A060400")
    {
        ControllerTypeEntry t;
        t.ProgramId = programId;
        t.ProfileId = profile;
        t.TypeKey = t.ProfileKey = programId + "\\" + profile + "\\" + name + "\\1\\1.0\\";
        t.TypeCaption = name + " Rev.1";
        for (int i = 0; i < 24; ++i) {
            // Listed inputs get state 1 and listed outputs get state 0; all others get 255, and
            // the tests expect those to get no row.
            t.InputStates[i] = {QStringLiteral("In%1").arg(i), 5, 6, inputs.contains(i) ? qint16(1) : qint16(255), 0, 0};
            t.OutputStates[i] = {QStringLiteral("Out%1").arg(i), 3, 4, outputs.contains(i) ? qint16(0) : qint16(255), 0, 0};
        }
        return t;
    }

    static QStringList keys(const CFeatures &features)
    {
        QStringList all;
        for (const FeaturePtr &row : features)
            all.append(row->Schlüssel);
        return all;
    }
};

TEST_F(CatalogueTest, WithoutControllerTypesHoldsTheFortyFiveFixedRows)
{
    // A single default entry stands for "no controller types"; none of its fields can match a
    // group.
    const FeaturesPtr features = MakeFeatureCatalogue({ControllerTypeEntry{}});
    ASSERT_EQ(features->Count(), 45);
    const QStringList all = keys(*features);
    EXPECT_EQ(all.first(), "Dev00");
    // The light group's folder follows directly after the blind group's last fixed row when no
    // types are added.
    EXPECT_EQ(all.indexOf("LCo&&"), all.indexOf("BCoTypeFile&&") + 1);
    EXPECT_EQ(all.last(), "LAcParameter&&");

    // Item is 1-based, so Item(1) is the first row, "Dev00".
    const FeaturePtr device = features->Item(1);
    EXPECT_EQ(device->FeatureText, "T969");
    EXPECT_EQ(device->relative, "Root");
    EXPECT_EQ(device->Bild, QUAD_PASSIVE);
    EXPECT_EQ(device->ausgewähltesBild, QUAD_ACTIVE);
    // Some captions append a number to a text, e.g. "T983 1" to "T983 4" for rows 8 to 11.
    EXPECT_EQ(features->Item(8)->FeatureText, "T983 1");
    EXPECT_EQ(features->Item(11)->FeatureText, "T983 4");
    EXPECT_EQ(features->Item(12)->FeatureText, "NodeObject");
    EXPECT_EQ(features->Item(14)->FeatureText, "Sensor Sonnenschutz &");
    EXPECT_EQ(features->Item(25)->FeatureText, "Controller Sonnenschutz &");
    EXPECT_EQ(features->Item(2)->Anzahl, 0);
    for (const FeaturePtr &row : *features)
        EXPECT_EQ(row->Berechtigung, READ_AND_WRITE_PERMISSION);
}

TEST_F(CatalogueTest, TypeRowsFollowTheirGroupAndCarryTheTypesPosition)
{
    // The light type sits at list index 0 and the blind type at index 1, so their rows are
    // suffixed 000 and 001 respectively.
    const FeaturesPtr features = MakeFeatureCatalogue({type("22005", "L"), type("22003", "B")});
    const QStringList all = keys(*features);
    const qsizetype blind = all.indexOf("BCoTypeFile&&") + 1;
    EXPECT_EQ(all.mid(blind, 5),
              (QStringList{"BCoType001&&", "BCoTypeInput001&&", "BCoTypeMatrix001&&", "BCoTypeOutput001&&",
                           "BCoTypeRecHB001&&"}));
    const qsizetype light = all.indexOf("LCoTypeFile&&") + 1;
    EXPECT_EQ(all[light], "LCoType000&&");
    // indexOf is 0-based while Item is 1-based, so Item(light + 1) is the row at all[light],
    // LCoType000&&.
    EXPECT_EQ(features->Item(static_cast<int>(light) + 1)->Anzahl, 2);
    EXPECT_EQ(features->Item(static_cast<int>(light) + 1)->relative, "LCo&&");
    // Each matching type adds five rows: 45 + 2 × 5 = 55.
    EXPECT_EQ(features->Count(), 55);
}

TEST_F(CatalogueTest, StatesInUseGetRowsUnderTheirFolder)
{
    const FeaturesPtr features = MakeFeatureCatalogue({type("22003", "B", {0, 5})});
    const QStringList all = keys(*features);
    const qsizetype first = all.indexOf("BCoType000&&");
    // State rows use the type index and then the three-digit state index (000005 for input 5), and
    // they sit right after their Input folder.
    EXPECT_EQ(all.mid(first, 7),
              (QStringList{"BCoType000&&", "BCoTypeInput000&&", "BCoTypeInput000000&&", "BCoTypeInput000005&&",
                           "BCoTypeMatrix000&&", "BCoTypeOutput000&&", "BCoTypeRecHB000&&"}));
    // all[first + 3] is BCoTypeInput000005&&; Item counts from 1, hence + 4.
    const FeaturePtr input5 = features->Item(static_cast<int>(first) + 4);
    EXPECT_EQ(input5->relative, "BCoTypeInput000&&");
    EXPECT_EQ(input5->FeatureText, "In5");
    // The state row's picture comes from the state's second field, 5 in the type helper.
    EXPECT_EQ(input5->Bild, 5);
    EXPECT_EQ(input5->ProfileName, "9FF3A1050A060400\\22003\\B\\1\\1.0\\");
    EXPECT_EQ(features->Item(static_cast<int>(first) + 2)->FeatureText, "T1326");
}

TEST_F(CatalogueTest, TypesOfAnotherDeviceOrProfileAddNothing)
{
    // A wrong program id or an unknown profile ("22004") makes a type contribute no rows.
    const FeaturesPtr features =
        MakeFeatureCatalogue({type("22003", "B", {}, {}, "0000000000000000"), type("22004", "Z")});
    EXPECT_EQ(features->Count(), 45);
}

TEST_F(CatalogueTest, ARebuildKeepsThePermissionsTheHostSet)
{
    const FeaturesPtr first = MakeFeatureCatalogue({ControllerTypeEntry{}});
    first->Item(4)->Berechtigung = READ_ONLY_PERMISSION;
    first->Item(14)->Berechtigung = NO_PERMISSION;
    const FeaturesPtr rebuilt = MakeFeatureCatalogue({type("22003", "B")}, first.get());
    EXPECT_EQ(rebuilt->Item(4)->Berechtigung, READ_ONLY_PERMISSION);
    EXPECT_EQ(rebuilt->Item(14)->Berechtigung, NO_PERMISSION);
    // Rows absent from the old catalogue fall back to read-and-write.
    EXPECT_EQ(rebuilt->Item(31)->Berechtigung, READ_AND_WRITE_PERMISSION) << "a row the old catalogue lacked";
}

TEST_F(CatalogueTest, TheImportRightsFollowTheirRowsPermissions)
{
    struct Case
    {
        const char *name;
        qint16 lnf, jvd, config;
        MenuPermissions expected;
    };
    const QList<Case> cases = {
        {"all granted", 0, 0, 0, {true, true, true, true}},
        {"read only", 1, 1, 1, {false, false, false, true}},
        {"none", 2, 2, 2, {false, false, false, false}},
        {"only the annual shading import", 2, 0, 2, {false, true, false, false}},
    };
    for (const Case &c : cases) {
        const FeaturesPtr features = MakeFeatureCatalogue({ControllerTypeEntry{}});
        for (const FeaturePtr &row : *features) {
            // Rights are tied to these row keys; the expectations show read-only still allows
            // config export.
            if (row->Schlüssel == "DevLNFimport")
                row->Berechtigung = c.lnf;
            if (row->Schlüssel == "DevJVDimport")
                row->Berechtigung = c.jvd;
            if (row->Schlüssel == "DevKonfigImport")
                row->Berechtigung = c.config;
        }
        const MenuPermissions rights = ComputeMenuPermissions(*features);
        EXPECT_EQ(rights.bLnfImportAllowed, c.expected.bLnfImportAllowed) << c.name;
        EXPECT_EQ(rights.bJvdImportAllowed, c.expected.bJvdImportAllowed) << c.name;
        EXPECT_EQ(rights.bConfigImportAllowed, c.expected.bConfigImportAllowed) << c.name;
        EXPECT_EQ(rights.bConfigExportAllowed, c.expected.bConfigExportAllowed) << c.name;
    }
}

TEST(CFeatures, PositionsAndKeys)
{
    CFeatures features;
    features.Add("A", "a", 1, 2, 1, "", "Root");
    features.Add("B", "b", 1, 2, 1, "", "A", "key-b");
    EXPECT_THROW(features.Item(0), std::out_of_range);
    EXPECT_THROW(features.Item(3), std::out_of_range);
    EXPECT_THROW(features.Item("missing"), std::out_of_range);
    // A duplicate key throws and leaves the container unchanged, as the following count check
    // shows.
    EXPECT_THROW(features.Add("C", "c", 1, 2, 1, "", "A", "key-b"), std::invalid_argument);
    EXPECT_EQ(features.Count(), 2);
    EXPECT_EQ(features.Item("key-b")->FeatureText, "b");
    // Removing position 1 shifts the remaining row down to position 1.
    features.Remove(1);
    EXPECT_EQ(features.Item(1)->Schlüssel, "B");
    features.Remove("key-b");
    EXPECT_EQ(features.Count(), 0);
}

} // namespace
