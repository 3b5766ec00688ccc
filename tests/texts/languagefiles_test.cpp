// The shipped language files: their format, and a text for every number the
// program's sources ask for.
#include "texts/textservice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace mrv;

namespace {

// MRV_SOURCE_DIR is joined to the literal when compiling, so the files are read from the source
// tree, not an installed copy.
const QString kLanguageFolder = QStringLiteral(MRV_SOURCE_DIR "/data/Language");

// A missing or unreadable file gives an empty array, which the tests then see as a failed check.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every text number the sources fetch: GetText(N ...) and the "Tag" of a control.
QSet<int> textNumbersUsedBySources()
{
    // Matches GetText( or "Tag", then an optional QStringLiteral( and a quote, then digits: both
    // GetText(12 and "Tag", QStringLiteral("12") give 12. A number built at run time is not found.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:GetText\(\s*|"Tag"\s*,\s*(?:QStringLiteral\()?"?)(\d+))"));
    QSet<int> numbers;
    QDirIterator it(QStringLiteral(MRV_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = QString::fromUtf8(readAll(it.next()));
        for (const auto &match : pattern.globalMatch(source))
            numbers.insert(match.captured(1).toInt());
    }
    return numbers;
}

class ShippedLanguageTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // Starts from a default service, so no language loaded by an earlier test is left.
        textService() = TextService{};
        textService().gLanguage = static_cast<qint16>(GetParam());
        LoadLanguage(kLanguageFolder);
        // LoadLanguage may move on to another file when the one asked for is missing or unnamed,
        // so this checks the shipped file itself was taken.
        ASSERT_EQ(textService().gLanguage, GetParam());
    }
};

TEST_P(ShippedLanguageTest, HasATextForEveryNumberTheSourcesUse)
{
    const QSet<int> numbers = textNumbersUsedBySources();
    // An empty set would let the loop pass without checking anything, as it would if the source
    // folder were not found.
    ASSERT_FALSE(numbers.isEmpty());
    for (int n : numbers)
        EXPECT_NE(GetText(n), "No String found") << "text " << n;
}

TEST_P(ShippedLanguageTest, EveryLineCarriesItsOwnNumberAndEndsInCrLf)
{
    const QByteArray content = readAll(QDir(kLanguageFolder).filePath(languageFileName(GetParam())));
    ASSERT_TRUE(content.endsWith("\r\n"));
    EXPECT_EQ(content.count('\n'), content.count("\r\n")) << "a lone line feed";
    const QStringList lines = languageFileLines(content);
    ASSERT_GE(lines.size(), 1328);
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].endsWith(QStringLiteral("//%1").arg(i + 1))) << "line " << i + 1;
}

// Parameters are language file numbers, 0 for English and 1 for German.
INSTANTIATE_TEST_SUITE_P(EnglishAndGerman, ShippedLanguageTest, ::testing::Values(0, 1));

TEST(ShippedLanguages, AreListedByTheirNames)
{
    textService() = TextService{};
    LoadLanguage(kLanguageFolder);
    ASSERT_EQ(textService().gLanguages.size(), 2);
    EXPECT_EQ(textService().gLanguages[0].Name, "English");
    EXPECT_EQ(textService().gLanguages[1].Name, "Deutsch");
}

// A text that reads the same in both files is German left in the English one,
// unless it is a word or sign both languages share.
TEST(ShippedLanguages, EnglishTextsAreNotTheGermanOnes)
{
    const QSet<QString> shared{"0",        "1",      "---",         "Details",   "X",           "s",
                               "min",      "Revision", "Motor",     "Motor %1%2%3", "(s)",     "Version",
                               "Delta",    " Pause", "&Info",       "Ma&ximum (°)", "Mi&nimum (°)", "&OK",
                               "&Reset"};
    const auto linesOf = [](int language) {
        return languageFileLines(readAll(QDir(kLanguageFolder).filePath(languageFileName(language))));
    };
    const QStringList english = linesOf(0);
    const QStringList german = linesOf(1);
    ASSERT_EQ(english.size(), german.size());
    for (qsizetype i = 0; i < english.size(); ++i) {
        // Cuts at the last //, where the line's number begins; a line without // is kept whole.
        const QString text = english[i].left(english[i].lastIndexOf(QStringLiteral("//")));
        // Whole lines are compared, numbers included, and an empty text is never flagged.
        if (!text.isEmpty() && english[i] == german[i]) {
            EXPECT_TRUE(shared.contains(text)) << "text " << i + 1 << ": " << text.toStdString();
        }
    }
}

} // namespace
