#include "platform/filelock.h"
#include "platform/settings.h"

#include "testsupport.h"

#include <QFileInfo>
#include <QLockFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

using platform::SettingsSaved;

namespace {

const QString kSection = QStringLiteral("Optionen");

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::installSleeper(&sleeper);
        platform::setSettingsNotice([this](SettingsSaved saved, platform::SettingsNoticeTime when) {
            notices.append(saved);
            times.append(when);
        });
    }
    void TearDown() override
    {
        platform::setSettingsNotice(nullptr);
        platform::installSleeper(nullptr);
    }

    // What the file itself holds, as another program reads it.
    QString inFile(const QString &key) const
    {
        return QSettings(platform::settingsFilePath(), QSettings::IniFormat).value(kSection + '/' + key).toString();
    }
    int waitedMs() const { return std::accumulate(sleeper.pauses.cbegin(), sleeper.pauses.cend(), 0); }

    testsupport::TempDataDir dataDir;
    testsupport::RecordingSleeper sleeper;
    QList<SettingsSaved> notices;
    QList<platform::SettingsNoticeTime> times;
};

TEST_F(SettingsTest, AChangeIsSavedAtOnceWhenTheFileIsFree)
{
    EXPECT_TRUE(platform::setSettingValue(kSection, "Language", "1"));
    EXPECT_TRUE(platform::setSettingValue(kSection, "MsgIfCommFailure", "0"));
    EXPECT_EQ(inFile("Language"), "1");
    EXPECT_EQ(inFile("MsgIfCommFailure"), "0");
    EXPECT_EQ(waitedMs(), 0);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(platform::settingsFilePath() + ".lock")) << "the lock is given back";
}

// Another program holds the settings file's lock (as Qt's own settings do
// while they write): the change waits as long as the registry waits, on the
// sleeper and not the clock, then gives up and says so. It stays in force
// for this run and is saved with the next change that finds the file free;
// nothing of the file is lost.
TEST_F(SettingsTest, AFileAnotherProgramHoldsIsWaitedForABoundedTimeAndSavedWithTheNextChange)
{
    ASSERT_TRUE(platform::setSettingValue(kSection, "DestWindowHeight", "3510"));
    testsupport::OtherProgramHoldsSettings other(sleeper);
    ASSERT_TRUE(other.held());

    EXPECT_FALSE(platform::setSettingValue(kSection, "MsgIfCommFailure", "0"));
    EXPECT_EQ(waitedMs(), platform::kFileLockWaitMs);
    EXPECT_FALSE(other.waitedPastTheBound());
    EXPECT_EQ(notices, QList<SettingsSaved>({SettingsSaved::HeldByAnotherProgram}));
    EXPECT_EQ(inFile("MsgIfCommFailure"), "");
    EXPECT_EQ(platform::settingValue(kSection, "MsgIfCommFailure", "1"), "0") << "the choice is in force";
    EXPECT_TRUE(platform::settingsWaiting());

    other.letGo();
    sleeper.pauses.clear();
    EXPECT_TRUE(platform::setSettingValue(kSection, "Language", "1"));
    EXPECT_EQ(waitedMs(), 0);
    EXPECT_EQ(inFile("Language"), "1");
    EXPECT_EQ(inFile("MsgIfCommFailure"), "0") << "the earlier change is saved with this one";
    EXPECT_EQ(inFile("DestWindowHeight"), "3510");
    EXPECT_EQ(notices, QList<SettingsSaved>({SettingsSaved::HeldByAnotherProgram, SettingsSaved::Saved}))
        << "the notice hears that nothing waits any more";
    EXPECT_FALSE(platform::settingsWaiting());

    EXPECT_TRUE(platform::setSettingValue(kSection, "Language", "0"));
    EXPECT_EQ(notices.size(), 2) << "a save with nothing waiting is no news";
}

// During a piece of work (an export, an import) the notice is held back and
// told once at its end, of the last change; nested pieces tell it at the end
// of the outermost. A notice dropped is not told. A program that ends tries
// the held file once more and does not wait for it.
TEST_F(SettingsTest, TheNoticeHeldBackDuringAPieceOfWorkIsToldAtItsEnd)
{
    testsupport::OtherProgramHoldsSettings other(sleeper, 2);
    ASSERT_TRUE(other.held());
    {
        const platform::SettingsNoticeAfterWork work;
        {
            const platform::SettingsNoticeAfterWork inner;
            EXPECT_FALSE(platform::setSettingValue(kSection, "JvdFolder", "/a/"));
        }
        EXPECT_TRUE(notices.isEmpty());
    }
    EXPECT_EQ(notices, QList<SettingsSaved>({SettingsSaved::HeldByAnotherProgram}));
    EXPECT_EQ(times, QList<platform::SettingsNoticeTime>({platform::SettingsNoticeTime::AfterTheWork}));

    {
        platform::SettingsNoticeAfterWork closing;
        EXPECT_FALSE(platform::setSettingValue(kSection, "DestColWidth1", "1500"));
        closing.drop();
    }
    EXPECT_EQ(notices.size(), 1);

    sleeper.pauses.clear();
    platform::setSettingsWaitForLock(false);
    EXPECT_FALSE(platform::setSettingValue(kSection, "DestColWidth1", "1600"));
    platform::setSettingsWaitForLock(true);
    EXPECT_EQ(waitedMs(), 0);
    EXPECT_FALSE(other.waitedPastTheBound());
    EXPECT_EQ(inFile("JvdFolder"), "");
}

// A lock given back during the wait is taken then; several values go in
// one write, with one wait.
TEST_F(SettingsTest, ALockGivenBackDuringTheWaitIsTaken)
{
    auto other = std::make_unique<QLockFile>(platform::settingsFilePath() + ".lock");
    ASSERT_TRUE(other->tryLock(0));
    struct LetGoWhileWaiting final : platform::Sleeper
    {
        std::unique_ptr<QLockFile> *other;
        int pauses = 0;
        void sleep(int) override
        {
            if (++pauses == 3)
                other->reset();
        }
    } letGo;
    letGo.other = &other;
    platform::installSleeper(&letGo);
    EXPECT_EQ(platform::setSettingValues(kSection, {{"DestColWidth1", "1500"}, {"DestColWidth2", "900"}}),
              SettingsSaved::Saved);
    EXPECT_EQ(letGo.pauses, 3);
    EXPECT_EQ(inFile("DestColWidth1"), "1500");
    EXPECT_EQ(inFile("DestColWidth2"), "900");
    EXPECT_TRUE(notices.isEmpty());
}

} // namespace
