/*
 * Tests the text service against small language files written into a temporary data directory. The
 * tests cover which files are listed and which is chosen from the setting, how lines become
 * numbered texts and are decoded, and how GetText replaces pairs. Each test starts from a default
 * TextService and writes its files, then load writes the setting, reads it and loads the folder,
 * in that order.
 */
#include "texts/textservice.h"

#include "platform/settings.h"
#include "testsupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace mrv;

namespace {

class TextServiceTest : public ::testing::Test
{
protected:
    // Replaces the shared service with a default one, so no texts or languages from an earlier
    // test remain.
    void SetUp() override { textService() = TextService{}; }

    QString folder() const { return dataDir.filePath("Language"); }

    void writeLanguage(int number, const QByteArray &content) const
    {
        testsupport::writeFile(QDir(folder()).filePath(languageFileName(number)), content);
    }
    void writeNamedLanguage(int number, const QByteArray &name) const
    {
        writeLanguage(number, name + "//1\r\nText two of " + name + "//2\r\n");
    }
    void load(int configured)
    {
        // The setting must be written before ReadLanguageSetting, whose gLanguage is where
        // LoadLanguage starts.
        platform::setSettingValue("Optionen", "Language", QString::number(configured));
        ReadLanguageSetting();
        LoadLanguage(folder());
    }

    testsupport::TempDataDir dataDir;
};

QList<int> numbersOf(const QList<LanguageEntry> &entries)
{
    QList<int> numbers;
    for (const LanguageEntry &e : entries)
        numbers.append(e.Number);
    return numbers;
}

TEST_F(TextServiceTest, ListsTheLanguageFilesByTheirFirstLine)
{
    writeNamedLanguage(0, "English");
    writeNamedLanguage(1, "Deutsch");
    load(0);
    ASSERT_EQ(textService().gLanguages.size(), 2);
    EXPECT_EQ(textService().gLanguages[0].Name, "English");
    EXPECT_EQ(textService().gLanguages[1].Name, "Deutsch");
    EXPECT_EQ(numbersOf(textService().gLanguages), (QList<int>{0, 1}));
    EXPECT_EQ(GetText(2), "Text two of English");
}

TEST_F(TextServiceTest, ListsAtMostElevenFilesWithTheLowestNumbers)
{
    // Twelve files; only the first eleven by number are listed, so 98 is left out.
    for (int n : {0, 2, 3, 5, 8, 13, 21, 34, 55, 56, 57, 98})
        writeNamedLanguage(n, "L" + QByteArray::number(n));
    load(0);
    EXPECT_EQ(numbersOf(textService().gLanguages), (QList<int>{0, 2, 3, 5, 8, 13, 21, 34, 55, 56, 57}));
}

TEST_F(TextServiceTest, FallsForwardToTheNextFileAcrossGaps)
{
    writeNamedLanguage(0, "English");
    writeNamedLanguage(1, "Deutsch");
    writeNamedLanguage(7, "Seven");
    // Configured 5 with files 0, 1 and 7: there are no files 5 and 6, so loading moves up to 7.
    load(5);
    EXPECT_EQ(textService().gLanguage, 7);
    EXPECT_EQ(GetText(1), "Seven");
}

TEST_F(TextServiceTest, PassesOverAFileWithAnEmptyFirstLineButListsIt)
{
    // File 2 has an empty first line, so it is listed with an empty name but not chosen, and 3 is
    // loaded.
    writeLanguage(2, "\r\nSecond//2\r\n");
    writeNamedLanguage(3, "Three");
    load(2);
    EXPECT_EQ(textService().gLanguage, 3);
    ASSERT_EQ(textService().gLanguages.size(), 2);
    EXPECT_EQ(textService().gLanguages[0].Number, 2);
    EXPECT_EQ(textService().gLanguages[0].Name, "");
}

TEST_F(TextServiceTest, NoFileFromTheConfiguredNumberOnGivesTheNotFoundTexts)
{
    for (int n = 0; n <= 7; ++n)
        writeNamedLanguage(n, "L" + QByteArray::number(n));
    // Files 0 to 7 exist and none from 8 on, so gLanguage stays 8: numbers up to 1499 give the
    // not-found text, and from 1500 the no-string text.
    load(8);
    EXPECT_EQ(textService().gLanguage, 8);
    EXPECT_EQ(GetText(1), "Languagefile No 8 not found");
    EXPECT_EQ(GetText(1499), "Languagefile No 8 not found");
    EXPECT_EQ(GetText(1500), "No String found");
    EXPECT_EQ(GetText(1501), "No String found");
}

TEST_F(TextServiceTest, ASettingThatIsNoFileNumberCountsAsZero)
{
    // A word, a number too large and a negative number all read as 0.
    for (const char *setting : {"abc", "100", "-1"}) {
        platform::setSettingValue("Optionen", "Language", setting);
        ReadLanguageSetting();
        EXPECT_EQ(textService().gLanguage, 0) << setting;
    }
}

TEST_F(TextServiceTest, TextIsWhatStandsBeforeTheFirstDoubleSlash)
{
    writeLanguage(0, "English//1\r\nAbbrechen//45\r\nAbbrechen\r\na//b//c\r\n//5\r\n\r\n");
    load(0);
    EXPECT_EQ(GetText(2), "Abbrechen");
    EXPECT_EQ(GetText(3), "No String found");
    EXPECT_EQ(GetText(4), "a");
    EXPECT_EQ(GetText(5), "No String found");
    EXPECT_EQ(GetText(6), "No String found");
    EXPECT_EQ(textService().gTexts.size(), 7) << "one entry a line, plus entry 0";
}

TEST_F(TextServiceTest, OnlyCarriageReturnsEndLines)
{
    // A lone \r ends a line, a lone \n stays inside the text, and the last line needs no ending.
    writeLanguage(0, "English//1\rTwo\nstill two//2\r\nThree//3\rFour//4");
    load(0);
    EXPECT_EQ(GetText(2), "Two\nstill two");
    EXPECT_EQ(GetText(3), "Three");
    EXPECT_EQ(GetText(4), "Four") << "a last line without line end";
}

TEST_F(TextServiceTest, ReadsWindows1252)
{
    // These bytes are not valid UTF-8, so the expected text comes out only if the file is read as
    // Windows-1252.
    writeLanguage(0, "Deutsch//1\r\nGr\xfc\xdf" "e \x80//2\r\n");
    load(0);
    EXPECT_EQ(GetText(2), QStringLiteral("Grüße €"));
}

struct GetTextCase
{
    const char *name;
    int number;
    QStringList pairs;
    QString expected;
};

// gtest prints each case by its name rather than by its raw bytes.
void PrintTo(const GetTextCase &c, std::ostream *os)
{
    *os << c.name;
}

class GetTextTest : public TextServiceTest, public ::testing::WithParamInterface<GetTextCase>
{
};

TEST_P(GetTextTest, AppliesPairsInOrder)
{
    // Text 2 is "%1 for %2" and text 3 is "%1%1"; numbers 0, -1 and 4 have no text.
    writeLanguage(0, "English//1\r\n%1 for %2//2\r\n%1%1//3\r\n");
    load(0);
    EXPECT_EQ(GetText(GetParam().number, GetParam().pairs), GetParam().expected);
}

// Pairs replace every occurrence, in order: %1→a%2 gives "a%2 for %2", then %2→b gives "ab for b".
// A last value without its pair is ignored, and a result left empty becomes the no-string text.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetTextTest,
    ::testing::Values(GetTextCase{"BothPairs", 2, {"%1", "X", "%2", "Y"}, "X for Y"},
                      GetTextCase{"OnlyTheFirstPair", 2, {"%1", "X"}, "X for %2"},
                      GetTextCase{"NoPairs", 2, {}, "%1 for %2"},
                      GetTextCase{"LeftoverValueIgnored", 2, {"%1", "X", "%2"}, "X for %2"},
                      GetTextCase{"LaterPairReplacesInsideEarlierValue", 2, {"%1", "a%2", "%2", "b"}, "ab for b"},
                      GetTextCase{"EveryOccurrence", 3, {"%1", "Z"}, "ZZ"},
                      GetTextCase{"CaseSensitive", 2, {"%1", "X", "%2", "Y", "for", "FOR"}, "X FOR Y"},
                      GetTextCase{"ResultEmptied", 3, {"%1", ""}, "No String found"},
                      GetTextCase{"NumberZero", 0, {}, "No String found"},
                      GetTextCase{"Negative", -1, {}, "No String found"},
                      GetTextCase{"PastTheLastLine", 4, {}, "No String found"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
