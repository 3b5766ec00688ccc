/*
 * Loads the program's texts from numbered language files in a folder and answers text lookups from
 * them. ReadLanguageSetting stores the chosen file number in the shared TextService. LoadLanguage
 * then lists the files, loads the chosen one (or the next one found), and installs Qt's own
 * translations for that language. GetText and languageLocale read what LoadLanguage left there, so
 * they should run after it. Each text is token 1 of its line, split at "//".
 */
#include "textservice.h"
#include "languagelocale.h"

#include "conversions/mutils.h"
#include "platform/cp1252.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace mrv {

namespace {

// GetText returns this for any number outside the table and for any empty text.
const QString kNoString = QStringLiteral("No String found");
const QString kDelimiter = QStringLiteral("//");
// Bounds the file numbers (Lang_00 to Lang_99) and the accepted range of the Language setting.
constexpr int kHighestFileNumber = 99;

std::optional<QStringList> readLanguageFile(const QString &folder, int number)
{
    QFile file(QDir(folder).filePath(languageFileName(number)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Empty optional only when the file cannot be opened; a readable empty file gives an empty
    // list.
    return languageFileLines(file.readAll());
}

QString firstLine(const QString &folder, int number)
{
    const auto lines = readLanguageFile(folder, number);
    // Empty when the file is missing, has no lines or has an empty first line; LoadLanguage skips
    // all three alike.
    return lines && !lines->isEmpty() ? lines->first() : QString();
}

void listLanguages(TextService &service, const QString &folder)
{
    service.gLanguages.clear();
    // Scans upward and stops at kMaxLanguages entries; a file with no lines is still listed, with
    // an empty name.
    for (int i = 0; i <= kHighestFileNumber && service.gLanguages.size() < TextService::kMaxLanguages; ++i) {
        if (const auto lines = readLanguageFile(folder, i)) {
            const QString name = lines->isEmpty() ? QString() : GetToken(lines->first(), 1, kDelimiter);
            service.gLanguages.append(LanguageEntry{name, static_cast<qint16>(i)});
        }
    }
}

void fillFallbackTexts(TextService &service)
{
    const QString text = QStringLiteral("Languagefile No %1 not found").arg(service.gLanguage);
    // Holds kFallbackLastText copies of the message and then one empty text. Lower numbers show
    // the message; kFallbackLastText and above give kNoString.
    service.gTexts = QStringList(TextService::kFallbackLastText, text);
    service.gTexts.append(QString());
}

void fillTexts(TextService &service, const QString &folder)
{
    // Index 0 stays empty, so the file's k-th line becomes text k; the language-name line is text
    // 1.
    service.gTexts = QStringList{QString()};
    for (const QString &line : readLanguageFile(folder, service.gLanguage).value_or(QStringList()))
        service.gTexts.append(GetToken(line, 1, kDelimiter));
}

// The locale whose own name for its language is the language file's name
// ("Deutsch" is German's), or nothing.
std::optional<QLocale> localeOfLanguage(const QString &languageName)
{
    if (languageName.isEmpty())
        return std::nullopt;
    const QList<QLocale> locales
        = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale &locale : locales) {
        // Case-insensitive match on the locale's own name for its language; the first match in
        // Qt's list wins.
        if (locale.nativeLanguageName().compare(languageName, Qt::CaseInsensitive) == 0)
            return locale;
    }
    return std::nullopt;
}

// Qt's own texts (the buttons of message boxes, file dialogs) in the
// language of the program's texts; English, Qt's own, needs none.
void loadQtTranslations(const QString &languageName)
{
    // Kept alive while installed; each call removes the previous one first, so at most one is
    // installed.
    static std::unique_ptr<QTranslator> translator;
    if (!QCoreApplication::instance())
        return;
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    const std::optional<QLocale> locale = localeOfLanguage(languageName);
    // English or an unmatched name leaves Qt's own texts untranslated.
    if (!locale || locale->language() == QLocale::English)
        return;
    auto loaded = std::make_unique<QTranslator>();
    if (!loaded->load(*locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(loaded.get());
    translator = std::move(loaded);
}

} // namespace

TextService &textService()
{
    static TextService service;
    return service;
}

QString languageFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Language"));
}

QString languageFileName(int number)
{
    return QStringLiteral("Lang_%1.txt").arg(number, 2, 10, QLatin1Char('0'));
}

QStringList languageFileLines(const QByteArray &content)
{
    // Splitting at CR and then dropping a leading LF handles both CR and CRLF line ends. For
    // example, "A\r\nB\r\n" becomes A and B.
    QStringList lines = platform::decodeCp1252(content).split(QLatin1Char('\r'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].startsWith(QLatin1Char('\n')))
            lines[i].remove(0, 1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the text after the last line end is no line
    return lines;
}

void ReadLanguageSetting()
{
    bool isNumber = false;
    const int number = platform::settingValue(platform::kOptionsSection, QStringLiteral("Language"),
                                              QStringLiteral("0"))
                           .trimmed()
                           .toInt(&isNumber);
    // A value that is not a number, or is outside 0 to 99, falls back to file 0.
    const bool valid = isNumber && number >= 0 && number <= kHighestFileNumber;
    textService().gLanguage = static_cast<qint16>(valid ? number : 0);
}

void LoadLanguage(const QString &folder)
{
    TextService &service = textService();
    listLanguages(service, folder);

    int n = service.gLanguage;
    QString first = firstLine(folder, n);
    // Searches forward only. For example, with a setting of 3 and Lang_05 as the first usable file
    // from 3 on, language 5 is loaded and stored.
    while (first.isEmpty() && n < kHighestFileNumber)
        first = firstLine(folder, ++n);
    // No usable file from n on: the fallback texts apply and any installed Qt translation is
    // removed.
    if (first.isEmpty()) {
        fillFallbackTexts(service);
        loadQtTranslations(QString());
        return;
    }
    service.gLanguage = static_cast<qint16>(n);
    fillTexts(service, folder);
    loadQtTranslations(GetToken(first, 1, kDelimiter));
}

QLocale languageLocale()
{
    const TextService &service = textService();
    QString name;
    // The last entry with the current number wins; with none, the name stays empty and the result
    // is English.
    for (const LanguageEntry &entry : service.gLanguages) {
        if (entry.Number == service.gLanguage)
            name = entry.Name;
    }
    // Looking a name up walks every locale Qt knows: keep the last answer.
    static QString cachedName;
    static QLocale cached(QLocale::English);
    // The cache starts as an empty name mapped to English, which matches what an empty lookup
    // would return.
    if (name != cachedName) {
        cachedName = name;
        cached = localeOfLanguage(name).value_or(QLocale(QLocale::English));
    }
    return cached;
}

QString GetText(int textNumber, const QStringList &pairs)
{
    const QStringList &table = textService().gTexts;
    if (textNumber < 0 || textNumber >= table.size())
        return kNoString;
    QString text = table[textNumber];
    // Pairs are (search, replacement), applied in order; a trailing odd item and any empty search
    // are ignored.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        if (!pairs[i].isEmpty())
            text.replace(pairs[i], pairs[i + 1], Qt::CaseSensitive);
    }
    return text.isEmpty() ? kNoString : text;
}

} // namespace mrv
