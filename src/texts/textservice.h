#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mrv {

// One language file found beside the program.
struct LanguageEntry
{
    QString Name;
    qint16 Number = 0;
};

// The texts of the current language, loaded once per run.
struct TextService
{
    static constexpr int kMaxLanguages = 11;
    static constexpr int kFallbackLastText = 1500;

    qint16 gLanguage = 0;
    QList<LanguageEntry> gLanguages; // in increasing file number
    QStringList gTexts;              // index = text number; entry 0 stays empty

    // Set once at start-up from texts 992 and 12.
    QString gTextInvalid; // shown wherever a value is invalid
    QString gTextNoValue; // shown where no value applies
};

// The program's one text service.
TextService &textService();

// The folder "Language" beside the executable.
QString languageFolder();
// "Lang_07.txt" for 7.
QString languageFileName(int number);

// Reads "Optionen"/"Language" into gLanguage; a value that is not a file
// number 0 to 99 counts as 0.
void ReadLanguageSetting();
// Lists the language files and loads the texts of gLanguage, or of the next
// higher file that has a first line; Qt's own texts follow that language
// where Qt has a translation for it.
void LoadLanguage(const QString &folder = languageFolder());
// The text of the number with the (placeholder, value) pairs applied in
// order; "No String found" for a number outside the table or an empty text.
QString GetText(int textNumber, const QStringList &pairs = {});

// The lines of a language file: CR ends a line, CR LF too, a lone LF does not.
QStringList languageFileLines(const QByteArray &content);

} // namespace mrv
