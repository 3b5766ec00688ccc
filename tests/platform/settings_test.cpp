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
        platform::setSettingsNotice([this](SettingsSaved saved) { notices.append(saved); });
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
    auto other = std::make_unique<QLockFile>(platform::settingsFilePath() + ".lock");
    ASSERT_TRUE(other->tryLock(0));

    EXPECT_FALSE(platform::setSettingValue(kSection, "MsgIfCommFailure", "0"));
    EXPECT_EQ(waitedMs(), platform::kFileLockWaitMs);
    EXPECT_EQ(notices, QList<SettingsSaved>({SettingsSaved::HeldByAnotherProgram}));
    EXPECT_EQ(inFile("MsgIfCommFailure"), "");
    EXPECT_EQ(platform::settingValue(kSection, "MsgIfCommFailure", "1"), "0") << "the choice is in force";

    other.reset();
    sleeper.pauses.clear();
    EXPECT_TRUE(platform::setSettingValue(kSection, "Language", "1"));
    EXPECT_EQ(waitedMs(), 0);
    EXPECT_EQ(inFile("Language"), "1");
    EXPECT_EQ(inFile("MsgIfCommFailure"), "0") << "the earlier change is saved with this one";
    EXPECT_EQ(inFile("DestWindowHeight"), "3510");
    EXPECT_EQ(notices.size(), 1);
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
