#include "startup.h"

#include "host/registration.h"
#include "host/textservice.h"

#include <cstdio>

namespace mrv {

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void initializeProgram()
{
    ReadLanguageSetting();
    LoadLanguage();
    textService().gTextInvalid = GetText(992);
    textService().gTextNoValue = GetText(12);
    gAutoTimerUnit() = -1;
}

} // namespace

qint16 &gAutoTimerUnit()
{
    static qint16 unit = -1;
    return unit;
}

CommandLineRequest ParseCommandLine(const QString &commandLine)
{
    const QString request = commandLine.trimmed().toLower();
    if (request == QLatin1String("/regplugin"))
        return CommandLineRequest::RegisterSilently;
    if (request == QLatin1String("/deregplugin"))
        return CommandLineRequest::DeregisterSilently;
    return CommandLineRequest::Other;
}

QString UsageText()
{
    return QStringLiteral("Usage: mrv-controller /regplugin | /deregplugin\n"
                          "  /regplugin    register the plug-in with the LonWorks host tools\n"
                          "  /deregplugin  remove the plug-in's registration\n"
                          "The plug-in itself is started by the host tool (lns-host).\n");
}

int Main(const QString &commandLine, bool startedByHost)
{
    initializeProgram();
    if (startedByHost)
        return 0;
    switch (ParseCommandLine(commandLine)) {
    case CommandLineRequest::RegisterSilently:
        return RegisterPlugIn(false) ? 0 : kExitFailure;
    case CommandLineRequest::DeregisterSilently:
        return DeregisterPlugIn(false) ? 0 : kExitFailure;
    case CommandLineRequest::Other:
        break;
    }
    std::fputs(qUtf8Printable(UsageText()), stdout);
    return commandLine.trimmed().isEmpty() ? 0 : kExitUsage;
}

} // namespace mrv
