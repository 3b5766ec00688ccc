/*
 * Answers the decimal separator and the long time format. Each comes from an optional override
 * held in one function-local static, or else from the system locale. The setters fill the
 * overrides, and resetLocale empties both at once. timeFormatFromQt rewrites a Qt time pattern
 * into the Windows notation that timeFormat returns.
 */
#include "locale.h"

#include <QLocale>

#include <optional>

namespace platform {

namespace {

struct LocaleOverrides
{
    std::optional<QString> decimalSeparator;
    std::optional<QString> timeFormat;
};

LocaleOverrides &overrides()
{
    static LocaleOverrides values;
    return values;
}

// The caller must pass an index below format.size().
bool isAmPmMark(const QString &format, qsizetype i)
{
    return format[i] == QLatin1Char('A') || format[i] == QLatin1Char('a');
}

bool hasAmPmMark(const QString &format)
{
    // Text between single quotes is literal in Qt patterns, so an 'a' inside quotes is not an
    // AM/PM mark.
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && isAmPmMark(format, i))
            return true;
    }
    return false;
}

} // namespace

QString decimalSeparator()
{
    return overrides().decimalSeparator.value_or(QLocale::system().decimalPoint());
}

void setDecimalSeparator(const QString &separator)
{
    overrides().decimalSeparator = separator;
}

QString timeFormat()
{
    if (overrides().timeFormat)
        return *overrides().timeFormat;
    return timeFormatFromQt(QLocale::system().timeFormat(QLocale::LongFormat));
}

void setTimeFormat(const QString &format)
{
    overrides().timeFormat = format;
}

void resetLocale()
{
    overrides() = LocaleOverrides{};
}

QString timeFormatFromQt(const QString &qtFormat)
{
    // In Qt an "h" means the 12-hour clock only when the pattern has an AM/PM
    // mark; in the Windows notation it always does.
    const bool twelveHour = hasAmPmMark(qtFormat);
    QString result;
    bool quoted = false;
    // Each character is handled once. For example, "HH:mm:ss.zzz" loses its dot at the first z and
    // the remaining z's add nothing, giving "HH:mm:ss".
    for (qsizetype i = 0; i < qtFormat.size(); ++i) {
        const QChar c = qtFormat[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        // The quote characters themselves are copied as well. A closing quote has already switched
        // quoted off, hence the separate test.
        if (quoted || c == QLatin1Char('\'')) {
            result += c;
        } else if (isAmPmMark(qtFormat, i)) {
            // "AP" or "ap" is a single mark, so the P is skipped. For example, "h:mm:ss AP"
            // becomes "h:mm:ss tt".
            if (i + 1 < qtFormat.size() && (qtFormat[i + 1] == QLatin1Char('P') || qtFormat[i + 1] == QLatin1Char('p')))
                ++i;
            result += QStringLiteral("tt");
        } else if (c == QLatin1Char('t') || c == QLatin1Char('z')) {
            // time zone and milliseconds have no place in the Windows notation
            if (c == QLatin1Char('z') && result.endsWith(QLatin1Char('.')))
                result.chop(1);
        } else if (c == QLatin1Char('h') && !twelveHour) {
            // For example, "h:mm" with no AM/PM mark becomes "H:mm".
            result += QLatin1Char('H');
        } else {
            result += c;
        }
    }
    // Collapses the blanks left where a dropped time-zone t stood, so "HH:mm:ss t" becomes
    // "HH:mm:ss".
    return result.simplified();
}

} // namespace platform
