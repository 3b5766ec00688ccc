/*
 * Reads and writes numbers in the user's decimal notation, converting between it and the dot
 * notation of Qt's QString conversions by swapping in the separator of
 * platform::decimalSeparator().
 */
#include "localenumbers.h"

#include "platform/locale.h"
#include "texts/textservice.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace mrv {

namespace {

QString withUserSeparator(QString cNotation)
{
    return cNotation.replace(QLatin1Char('.'), platform::decimalSeparator());
}

} // namespace

std::optional<double> readNumber(const QString &text)
{
    const QString separator = platform::decimalSeparator();
    const QString sep = QRegularExpression::escape(separator);
    // The separator is escaped because a dot is a regex metacharacter. With a comma as separator,
    // "12,", ",5" and "-1,5e2" match; "1.5" and "1 000" do not.
    const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(%1\\d*)?|%1\\d+)([eE][+-]?\\d+)?$").arg(sep));
    QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.replace(separator, QStringLiteral(".")).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return lower + 1;
    if (fraction < 0.5)
        return lower;
    // Exact halves: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2 because its floor, -3, is odd.
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

QString singleToText(float value)
{
    if (value == 0.0f)
        return QStringLiteral("0");
    constexpr int kSignificantDigits = 7;
    // Round to seven significant digits first, then write the result out in
    // full, so that large values get no exponent and small ones no noise.
    const double rounded = QString::number(static_cast<double>(value), 'g', kSignificantDigits).toDouble();
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
    // 123456789 rounds to 123456800, magnitude 8, no decimals; 0.02 has magnitude -2 and gets
    // eight decimals, "0.02000000", trimmed below to "0.02".
    const int decimals = std::clamp(kSignificantDigits - 1 - magnitude, 0, 60);
    QString text = QString::number(rounded, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return withUserSeparator(text);
}

QString fixedToText(double value, int decimals)
{
    return withUserSeparator(QString::number(value, 'f', decimals));
}

const QString &invalidText()
{
    return textService().gTextInvalid;
}

} // namespace mrv
