/*
 * Tests the host's start-up: ParseCommandLine sorts a line into the silent register switch, the
 * silent deregister switch or Other, and Main acts on that, returning 0 on success and 1 when
 * registering or deregistering fails. Each StartupTest has its own temporary data directory and
 * scripted seams that record message boxes instead of showing them.
 */
#include "host/cregistry.h"
#include "host/registration.h"
#include "host/startup.h"
#include "platform/settings.h"
#include "texts/textservice.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace mrv;

namespace {

TEST(CommandLine, OnlyTheTwoSwitchesAloneAreRecognised)
{
    // Matching ignores letter case and surrounding blanks, but not extra words or a missing slash.
    const std::pair<const char *, CommandLineRequest> cases[] = {
        {"/regplugin", CommandLineRequest::RegisterSilently},
        {"/REGPLUGIN", CommandLineRequest::RegisterSilently},
        {"   /regplugin  ", CommandLineRequest::RegisterSilently},
        {"/DeRegPlugIn", CommandLineRequest::DeregisterSilently},
        {"/regplugin now", CommandLineRequest::Other},
        {"regplugin", CommandLineRequest::Other},
        {"", CommandLineRequest::Other},
    };
    for (const auto &[line, request] : cases)
        EXPECT_EQ(ParseCommandLine(QString::fromLatin1(line)), request) << line;
}

class StartupTest : public ::testing::Test
{
protected:
    QString registered() const { return CRegistry().MachineSetting(PlugInRegistryKey(), QString()); }

    testsupport::TempDataDir dataDir;
    testsupport::ScriptedSeams seams;
};

TEST_F(StartupTest, SetsTheProgramWideTexts)
{
    // Both values are preset so that the checks after Main prove Main set them.
    gAutoTimerUnit() = 5;
    textService().gTextInvalid.clear();
    // The second argument marks a start by the host, and such a start must register nothing.
    EXPECT_EQ(Main(QString(), true), 0);
    EXPECT_EQ(gAutoTimerUnit(), -1);
    EXPECT_FALSE(textService().gTextInvalid.isEmpty()) << "the language files lie beside the tests";
    EXPECT_EQ(textService().gTextInvalid, GetText(992));
    EXPECT_EQ(textService().gTextNoValue, GetText(12));
    EXPECT_TRUE(registered().isEmpty()) << "started by the host nothing is registered";
}

TEST_F(StartupTest, RegistersAndDeregistersSilently)
{
    EXPECT_EQ(Main(" /RegPlugin "), 0);
    EXPECT_EQ(registered(), "VANTO418.LNSPlugInAPI");
    EXPECT_EQ(Main("/deregplugin"), 0);
    EXPECT_TRUE(registered().isEmpty());
    EXPECT_TRUE(seams.prompts.boxes.isEmpty());

    // The message is text 622 with text 850 filled in from the plug-in name and program ID.
    EXPECT_EQ(Main("/deregplugin"), 1) << "nothing to deregister";
    ASSERT_EQ(seams.prompts.boxes.size(), 1) << "text 622 is shown also without messages";
    EXPECT_EQ(seams.prompts.boxes[0].text, GetText(622, {"%1", GetText(850, {"%1", "VANTO418", "%2", "9FF3A1050A060400"})}));
}

TEST_F(StartupTest, ARegistrationThatCannotBeWrittenEndsWithAFailure)
{
    testsupport::FileSizeLimit limit(0);
    EXPECT_EQ(Main("/regplugin"), 1);
    EXPECT_TRUE(registered().isEmpty());
}

TEST_F(StartupTest, AnyOtherCommandLineRegistersNothing)
{
    // Words after a switch give 2, and an empty line gives 0; neither registers anything.
    EXPECT_EQ(Main("/regplugin now"), 2);
    EXPECT_EQ(Main(""), 0);
    EXPECT_TRUE(registered().isEmpty());
}

} // namespace
