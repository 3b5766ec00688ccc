/*
 * Tests for the edit menu's pure logic. ComputeMenuPermissions turns the permission of catalogue
 * rows into four rights, which it finds by their caption text. EditMenuEnabling maps those rights
 * plus two flags onto the three entries. QuerySaveChanges asks about changed properties on the
 * current page. Each table-driven case loads a small caption table and clears the global text
 * table afterwards so later tests start empty.
 */
#include "datapoints/displayedcpitems.h"
#include "datapoints/invform.h"
#include "texts/textservice.h"
#include "mainwindow/editmenu.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace mrv;

namespace {

// Only indices 1290–1292 carry real captions, because the permission rows are matched by these
// strings; the "T<n>" entries let the save question's expected text be spelled out exactly.
void loadRightTexts()
{
    QStringList texts(1300);
    texts[1290] = QStringLiteral("Import slat tracking");
    texts[1291] = QStringLiteral("Import annual shading");
    texts[1292] = QStringLiteral("Import/export device configuration");
    for (int n : {850, 1206, 1267, 1268, 1269})
        texts[n] = QStringLiteral("T%1").arg(n);
    textService().gTexts = texts;
}

struct RightsCase
{
    const char *name;
    // Permission 0 grants read/write, 1 read-only and 2 none, judging by the expectations below.
    QList<QPair<int, qint16>> rows; // caption text number, permission
    // Field order is LNF import, JVD import, config import, config export, so {false, false, true,
    // true} means both config rights.
    MenuPermissions expected;
};

void PrintTo(const RightsCase &c, std::ostream *os)
{
    *os << c.name;
}

class MenuRights : public ::testing::TestWithParam<RightsCase>
{
};

TEST_P(MenuRights, FollowThePermissionRows)
{
    loadRightTexts();
    CFeatures features;
    int key = 0;
    // Numbering the keys keeps each row distinct even when the same caption appears twice, as in
    // AGrantStaysGranted.
    for (const auto &[text, permission] : GetParam().rows)
        features.Add(QString::number(++key), GetText(text), 0, 0, 0, QString(), QStringLiteral("Root"))->Berechtigung =
            permission;
    // A row with an unrelated caption must not change any right.
    features.Add(QStringLiteral("other"), QStringLiteral("Other"), 0, 0, 0, QString(), QStringLiteral("Root"));
    EXPECT_EQ(ComputeMenuPermissions(features), GetParam().expected);
    textService().gTexts.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuRights,
    ::testing::Values(RightsCase{"NoRows", {}, {}},
                      RightsCase{"ConfigReadWrite", {{1292, 0}}, {false, false, true, true}},
                      RightsCase{"ConfigReadOnlyExportsOnly", {{1292, 1}}, {false, false, false, true}},
                      RightsCase{"ConfigNone", {{1292, 2}}, {}},
                      RightsCase{"ImportsNeedReadWrite", {{1290, 0}, {1291, 1}}, {true, false, false, false}},
                      RightsCase{"AGrantStaysGranted", {{1292, 0}, {1292, 2}, {1291, 0}}, {false, true, true, true}}),
    [](const auto &info) { return std::string(info.param.name); });

struct EnablingCase
{
    const char *name;
    MenuPermissions rights;
    bool page;
    bool device;
    EditMenuEntries expected;
};

void PrintTo(const EnablingCase &c, std::ostream *os)
{
    *os << c.name;
}

class EditMenuEnablingTable : public ::testing::TestWithParam<EnablingCase>
{
};

TEST_P(EditMenuEnablingTable, EnablesTheEntries)
{
    // The expectations show entry 0 needs a page with properties and some right, entry 1 needs a
    // ticked device and the export right, and entry 2 needs only the import right.
    EXPECT_EQ(EditMenuEnabling(GetParam().rights, GetParam().page, GetParam().device), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditMenuEnablingTable,
    ::testing::Values(EnablingCase{"AllAllowed", {false, false, true, true}, true, true, {true, true, true}},
                      EnablingCase{"ReadOnly", {false, false, false, true}, true, true, {true, true, false}},
                      EnablingCase{"NoRight", {}, true, true, {false, false, false}},
                      EnablingCase{"PageWithoutProperties", {false, false, true, true}, false, true, {false, true, true}},
                      EnablingCase{"NoDeviceTicked", {false, false, true, true}, true, false, {true, false, true}}),
    [](const auto &info) { return std::string(info.param.name); });

// Stub page whose only behaviour is exposing its property items and counting how often
// SyncDbToCurrentView is called.
class PageWithProperties final : public INvForm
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
    void SyncDbToCurrentView() override { ++synced; }
    DisplayedCpItems items;
    int synced = 0;
};

struct QueryCase
{
    const char *name;
    bool changed;
    // The scripted answer to the Yes/No/Cancel box; when a case has one, exactly one box is
    // expected.
    std::optional<platform::MsgResult> answer; // nullopt: no question
    bool ok;
    int synced;
};

void PrintTo(const QueryCase &c, std::ostream *os)
{
    *os << c.name;
}

class SaveChangesQuestion : public ::testing::TestWithParam<QueryCase>
{
};

TEST_P(SaveChangesQuestion, AsksOnlyAboutChangedProperties)
{
    loadRightTexts();
    testsupport::ScriptedSeams seams;
    if (GetParam().answer)
        seams.prompts.answers = {*GetParam().answer};
    PageWithProperties page;
    page.items.Add(QStringLiteral("a"), 1, 1, 8, QString(), QStringLiteral("00"), 28);
    // Only "b" can be changed, so the question depends on that item alone.
    page.items.Add(QStringLiteral("b"), 1, 1, 6, QString(), QStringLiteral("00"), 28).setChanged(GetParam().changed);
    INvForm *form = &page;

    // QuerySaveChanges takes the page pointer by reference; on Cancel it must set it to null,
    // which the next check verifies.
    EXPECT_EQ(QuerySaveChanges(form), GetParam().ok);

    EXPECT_EQ(form, GetParam().ok ? &page : nullptr);
    EXPECT_EQ(page.synced, GetParam().synced);
    ASSERT_EQ(seams.prompts.boxes.size(), GetParam().answer ? 1 : 0);
    if (GetParam().answer) {
        // The question is texts 1206, 1267, 1268 and 1269 joined by spaces.
        EXPECT_EQ(seams.prompts.boxes[0].text, QStringLiteral("T1206 T1267 T1268 T1269"));
        EXPECT_EQ(seams.prompts.boxes[0].buttons, platform::MsgButtons::YesNoCancel);
    }
    textService().gTexts.clear();
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveChangesQuestion,
                         ::testing::Values(QueryCase{"NothingChanged", false, std::nullopt, true, 0},
                                           QueryCase{"YesSends", true, platform::MsgResult::Yes, true, 1},
                                           QueryCase{"NoLeavesUnsent", true, platform::MsgResult::No, true, 0},
                                           QueryCase{"CancelAbandons", true, platform::MsgResult::Cancel, false, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
