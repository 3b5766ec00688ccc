#pragma once

#include "platform/locale.h"
#include "texts/textservice.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Lets test failures show texts as texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace testsupport {

// Texts "text <n>" for every number, "Invalid" and "No value" as the start-up
// texts, and the given decimal separator; everything is put back afterwards.
class CodecEnvironment
{
public:
    explicit CodecEnvironment(const QString &decimalSeparator = QStringLiteral("."))
        : m_separator(decimalSeparator)
    {
        mrv::TextService &service = mrv::textService();
        service = mrv::TextService{};
        for (int n = 0; n <= 1500; ++n)
            service.gTexts.append(QStringLiteral("text %1").arg(n));
        service.gTextInvalid = QStringLiteral("Invalid");
        service.gTextNoValue = QStringLiteral("No value");
        platform::setDecimalSeparator(decimalSeparator);
    }
    ~CodecEnvironment()
    {
        mrv::textService() = mrv::TextService{};
        platform::resetLocale();
    }
    CodecEnvironment(const CodecEnvironment &) = delete;
    CodecEnvironment &operator=(const CodecEnvironment &) = delete;

    // A number text written with "." in the current notation.
    QString local(QString text) const { return text.replace(QLatin1Char('.'), m_separator); }

private:
    QString m_separator;
};

} // namespace testsupport
