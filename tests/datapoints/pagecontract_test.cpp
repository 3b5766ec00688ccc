/*
 * Tests the question asked before a page with unsent changes is left, and the check for changed
 * items across both displayed collections. QueryUnloadWithChanges gets whether the page may write,
 * whether anything changed, a button count and a write callback. The scripted prompts record each
 * message box shown and hand back the queued answer.
 */
#include "datapoints/pagecontract.h"

#include "datapoints/displayedcpitems.h"
#include "datapoints/displayednvitems.h"
#include "texts/textservice.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using platform::MsgButtons;
using platform::MsgResult;

namespace {

class UnsentChangesTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        QStringList texts(1300);
        // The question's sentences come out joined by single spaces, which is what the "%1 %2"
        // pattern at 850 produces.
        texts[850] = "%1 %2";
        texts[1206] = "Some changes are made in the current view.";
        texts[1267] = "Click Yes to send changed data to selected devices.";
        texts[1268] = "Click No to reject changes.";
        texts[1269] = "Click Cancel to continue with current page.";
        mrv::textService().gTexts = texts;
    }
    void TearDown() override { mrv::textService().gTexts.clear(); }

    testsupport::ScriptedSeams seams;
};

} // namespace

TEST_F(UnsentChangesTest, AsksOnlyAboutChangesThePageMayWrite)
{
    const QString yesNo = "Some changes are made in the current view. Click Yes to send changed data to selected "
                          "devices. Click No to reject changes.";
    const struct
    {
        const char *name;
        bool writeAllowed;
        bool changed;
        int buttons;
        MsgResult answer;
        bool result;
        bool written;
        bool writeReachesAll;
        QString question;
        MsgButtons shownButtons;
    } rows[] = {
        {"read only", false, true, 3, MsgResult::Yes, true, false, true, {}, MsgButtons::Ok},
        {"nothing changed", true, false, 3, MsgResult::Yes, true, false, true, {}, MsgButtons::Ok},
        {"Yes sends", true, true, 4, MsgResult::Yes, true, true, true, yesNo, MsgButtons::YesNo},
        {"Yes that sends nothing stays", true, true, 4, MsgResult::Yes, false, true, false, yesNo,
         MsgButtons::YesNo},
        {"No drops", true, true, 4, MsgResult::No, true, false, true, yesNo, MsgButtons::YesNo},
        {"Cancel stays", true, true, 3, MsgResult::Cancel, false, false, true,
         yesNo + " Click Cancel to continue with current page.", MsgButtons::YesNoCancel},
    };
    // A read-only page or one without changes asks nothing and may be left. With 3 buttons Cancel
    // is offered, with 4 only Yes and No; Yes writes and may leave only if the write reached every
    // target, No drops the changes, and Cancel stays.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Boxes from the row before are cleared so each row counts only its own.
        seams.prompts.boxes.clear();
        seams.prompts.answers = {row.answer};
        bool written = false;

        // The callback stands for the send; its return value tells whether every target was
        // reached.
        const auto write = [&] {
            written = true;
            return row.writeReachesAll;
        };
        EXPECT_EQ(mrv::QueryUnloadWithChanges(row.writeAllowed, row.changed, row.buttons, write), row.result);

        EXPECT_EQ(written, row.written);
        // An empty question marks the rows that must show no box at all.
        if (row.question.isEmpty()) {
            EXPECT_TRUE(seams.prompts.boxes.isEmpty());
            continue;
        }
        ASSERT_EQ(seams.prompts.boxes.size(), 1);
        EXPECT_EQ(seams.prompts.boxes[0].text, row.question);
        EXPECT_EQ(seams.prompts.boxes[0].title, "VANTO418 9FF3A1050A060400");
        EXPECT_EQ(seams.prompts.boxes[0].icon, platform::MsgIcon::Question);
        EXPECT_EQ(seams.prompts.boxes[0].buttons, row.shownButtons);
    }
}

TEST(AnyItemChanged, LooksAtBothCollections)
{
    mrv::DisplayedNvItems nvItems;
    mrv::DisplayedCpItems cpItems;
    nvItems.Add("1", 36, 2, "RAW_HEX", "", {}, false);
    mrv::DisplayedCpItem &cp = cpItems.Add("1", 1, 1, 8, "", "00", 28);

    // Both collections start unchanged, and two null collections also count as unchanged.
    EXPECT_FALSE(mrv::AnyItemChanged(&nvItems, &cpItems));
    EXPECT_FALSE(mrv::AnyItemChanged(nullptr, nullptr));
    cp.setChanged(true);
    EXPECT_TRUE(mrv::AnyItemChanged(&nvItems, &cpItems));
    // A null collection is skipped, so the changed cp item no longer counts.
    EXPECT_FALSE(mrv::AnyItemChanged(&nvItems, nullptr));
    nvItems.Item(1).setChanged(true);
    EXPECT_TRUE(mrv::AnyItemChanged(&nvItems, nullptr));
}
