/*
 * Tests version parsing and LimitValue, and then RegisterPlugIn and DeregisterPlugIn against the
 * local-machine registry store inside a temporary data directory. The fixture fills the message
 * texts by number; value reads one setting under the plug-in key. install fakes an earlier
 * registration by writing only the default value and a Version.
 */
#include "host/registration.h"

#include "host/cregistry.h"
#include "platform/registrystore.h"
#include "texts/textservice.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace mrv;

namespace {

class RegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QStringList texts(900);
        texts[621] = "Deregistered %1";
        texts[622] = "Not registered %1";
        texts[624] = "Newer installed";
        texts[625] = "Already installed";
        texts[626] = "Registered as %1";
        texts[627] = "Updated as %1";
        texts[850] = "%1 - %2";
        textService().gTexts = texts;
    }

    QString value(const QString &name) const { return registry.MachineSetting(PlugInRegistryKey(), name); }
    void install(const QString &version)
    {
        // The empty name is the key's default value, which decides whether the plug-in counts as
        // registered.
        registry.MachineSetting(PlugInRegistryKey(), "", "VANTO418.LNSPlugInAPI");
        registry.MachineSetting(PlugInRegistryKey(), "Version", version);
    }

    testsupport::TempDataDir dataDir;
    testsupport::ScriptedSeams seams;
    CRegistry registry;
};

// The minor part is read as two digits: "1.1" gives 10 and "1.05" gives 5. Text after a space or a
// second dot is ignored, and text that is not a number gives 0.0.
TEST(ParseVersion, Examples)
{
    const std::pair<const char *, Version> cases[] = {
        {"1.1", {1, 10}}, {"1.10", {1, 10}}, {"1.05", {1, 5}},  {"2.3 beta", {2, 30}},
        {"1.2.3", {1, 20}}, {"", {0, 0}},    {"x.y", {0, 0}},   {"3", {3, 0}},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(ParseVersion(QString::fromLatin1(text)), expected) << text;
}

// LimitValue(-1, 1, value) keeps a value inside -1..1 and turns 2 or -2 into 1, both in its return
// value and in the argument.
TEST(LimitValue, OutOfRangeBecomesOne)
{
    for (const auto &[in, out] : {std::pair<qint16, qint16>{-1, -1}, {0, 0}, {1, 1}, {2, 1}, {-2, 1}}) {
        qint16 value = in;
        EXPECT_EQ(LimitValue(-1, 1, value), out);
        EXPECT_EQ(value, out);
    }
}

TEST_F(RegistrationTest, ANewRegistrationWritesTheTenValuesInOrder)
{
    ASSERT_TRUE(RegisterPlugIn(true));
    EXPECT_EQ(seams.prompts.texts(), QStringList{"Registered as VANTO418.LNSPlugInAPI"});
    EXPECT_EQ(seams.prompts.boxes[0].title, "VANTO418 - 9FF3A1050A060400");
    EXPECT_EQ(value(""), "VANTO418.LNSPlugInAPI");
    EXPECT_EQ(value("Scope"), " 2");
    EXPECT_EQ(value("Prelaunch"), "-1");
    EXPECT_EQ(value("MultiObject"), "1");
    EXPECT_EQ(value("SingleInstance"), "-1");

    // Reads the store's file to check the written order, which the value lookups cannot show.
    QFile file(platform::RegistryStore(platform::RegistryRoot::LocalMachine).filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList order = {"@=", "\"Name\"=\"TARVIN VANTO418 für Progamm-Id 9FF3A1050A060400\"",
                               "\"Description\"=\"Plugin für MEROVA\"", "\"Scope\"=\" 2\"",
                               "\"ManufacturerName\"=", "\"Version\"=\"1.1\"", "\"LcaVersion\"=\"1.5\"",
                               "\"Prelaunch\"=", "\"MultiObject\"=", "\"SingleInstance\"="};
    // Starts at -1 so the first fragment may sit at offset 0; a missing fragment gives -1 from
    // indexOf and fails the check.
    qsizetype last = -1;
    for (const QString &line : order) {
        const qsizetype at = text.indexOf(line);
        EXPECT_GT(at, last) << qPrintable(line);
        last = at;
    }
}

struct InstalledCase
{
    const char *installed;
    const char *message;
    bool rewritten;
};

void PrintTo(const InstalledCase &c, std::ostream *os)
{
    *os << c.installed;
}

class RegistrationVersionTest : public RegistrationTest, public ::testing::WithParamInterface<InstalledCase>
{
};

// A newer installed version writes nothing. "1.1" and "1.10" parse equal and count as already
// installed. Older or empty versions are rewritten to 1.1.
TEST_P(RegistrationVersionTest, ComparesWithTheInstalledVersion)
{
    install(GetParam().installed);
    ASSERT_TRUE(RegisterPlugIn(true));
    EXPECT_EQ(seams.prompts.texts(), QStringList{GetParam().message});
    EXPECT_EQ(value("Version"), GetParam().rewritten ? "1.1" : GetParam().installed);
    // install writes no Name, so Name stays empty exactly when nothing was rewritten.
    EXPECT_EQ(value("Name").isEmpty(), !GetParam().rewritten);
}

INSTANTIATE_TEST_SUITE_P(Versions, RegistrationVersionTest,
                         ::testing::Values(InstalledCase{"1.2", "Newer installed", false},
                                           InstalledCase{"1.1", "Already installed", false},
                                           InstalledCase{"1.10", "Already installed", false},
                                           InstalledCase{"1.05", "Updated as VANTO418.LNSPlugInAPI", true},
                                           InstalledCase{"0.9", "Updated as VANTO418.LNSPlugInAPI", true},
                                           InstalledCase{"", "Updated as VANTO418.LNSPlugInAPI", true}));

// A Version without a default value still counts as a new registration and gets the message for
// one.
TEST_F(RegistrationTest, AKeyWithAnEmptyDefaultValueCountsAsNotRegistered)
{
    registry.MachineSetting(PlugInRegistryKey(), "Version", "9.9");
    ASSERT_TRUE(RegisterPlugIn(true));
    EXPECT_EQ(seams.prompts.texts(), QStringList{"Registered as VANTO418.LNSPlugInAPI"});
    EXPECT_EQ(value("Version"), "1.1");
}

TEST_F(RegistrationTest, SilentRegistrationShowsNothing)
{
    ASSERT_TRUE(RegisterPlugIn(false));
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());
    EXPECT_EQ(value("Version"), "1.1");
}

TEST_F(RegistrationTest, ARegistrationThatCannotBeWrittenIsReportedAndLeavesNothingHalfWritten)
{
    // Writes an unrelated key first so the store file exists before its size is taken.
    registry.MachineSetting("SOFTWARE\\Other", "v", "1");
    const QString file = platform::RegistryStore(platform::RegistryRoot::LocalMachine).filePath();
    {
        // Caps file size at its current size so the registration's write fails; the limit ends
        // with this block, before the checks.
        testsupport::FileSizeLimit limit(QFile(file).size());
        EXPECT_FALSE(RegisterPlugIn(true));
    }
    ASSERT_EQ(seams.prompts.boxes.size(), 1);
    EXPECT_EQ(seams.prompts.boxes[0].icon, platform::MsgIcon::Critical);
    EXPECT_TRUE(seams.prompts.boxes[0].text.contains(PlugInRegistryKey()));
    // The failed write must leave no plug-in key at all, not a partial one.
    EXPECT_FALSE(platform::RegistryStore(platform::RegistryRoot::LocalMachine).keyExists(PlugInRegistryKey()));
}

TEST_F(RegistrationTest, DeregisteringTwiceReportsTheMissingKeyTheSecondTime)
{
    ASSERT_TRUE(RegisterPlugIn(false));
    EXPECT_TRUE(DeregisterPlugIn(false));
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());
    // The second call finds no key, returns false and reports it, even though messages were turned
    // off.
    EXPECT_FALSE(DeregisterPlugIn(false));
    EXPECT_EQ(seams.prompts.texts(), QStringList{"Not registered VANTO418 - 9FF3A1050A060400"});
}

TEST_F(RegistrationTest, DeregisteringWithMessagesConfirms)
{
    ASSERT_TRUE(RegisterPlugIn(false));
    EXPECT_TRUE(DeregisterPlugIn(true));
    EXPECT_EQ(seams.prompts.texts(), QStringList{"Deregistered VANTO418 - 9FF3A1050A060400"});
}

} // namespace
