/*
 * Runs the program's entry point. initializeProgram loads the language and the program-wide texts
 * first, and a start by the host stops there with 0. A start by a user goes through
 * ParseCommandLine to one of three paths: silent registration, deregisterEverywhere, or the
 * registration dialog. When no dialog is given, the usage text is printed instead.
 */
#include "startup.h"

#include "host/networkremoval.h"
#include "host/registration.h"
#include "lns/objectserver.h"
#include "texts/textservice.h"

#include <cstdio>
#include <memory>

namespace mrv {

namespace {

// Exit codes: 1 when registration or deregistration fails, 2 when a non-empty command line that is
// not recognised gets only the usage text.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void initializeProgram()
{
    // The setting is read before the texts are loaded, and GetText runs only after LoadLanguage,
    // so the program-wide texts come in the chosen language.
    ReadLanguageSetting();
    LoadLanguage();
    textService().gTextInvalid = GetText(992);
    textService().gTextNoValue = GetText(12);
    gAutoTimerUnit() = -1;
}

// "/deregplugin": the registration key, then the plug-in's applications in
// every network. A network that keeps them fails the run.
int deregisterEverywhere(const StartupWindows &windows)
{
    // The registration key is deleted first and its result is kept. Network removal runs whatever
    // that result was, and a failure of either makes the exit code 1.
    const bool deregistered = DeregisterPlugIn(false);
    bool removed = false;
    // Owns a server made here when the windows give none, and destroys it on every return, also
    // after an exception; a server from the windows is only borrowed.
    std::unique_ptr<lns::ObjectServer> ownServer;
    try {
        lns::ObjectServer *server = nullptr;
        if (windows.objectServer) {
            server = &windows.objectServer();
        } else {
            ownServer = std::make_unique<lns::ObjectServer>();
            server = ownServer.get();
        }
        server->Open();
        removed = RemovePlugInFromAllNetworks(*server);
        server->Close();
    } catch (const lns::Error &) {
        removed = false;
    }
    if (!removed)
        std::fputs("The plug-in could not be removed from every network; they keep its commands.\n", stderr);
    return deregistered && removed ? 0 : kExitFailure;
}

} // namespace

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
                          "  /deregplugin  remove the plug-in's registration and its commands in every network\n"
                          "The plug-in itself is started by the host tool (lns-host).\n");
}

int Main(const QString &commandLine, bool startedByHost, const StartupWindows &windows)
{
    initializeProgram();
    if (startedByHost)
        return 0;
    switch (ParseCommandLine(commandLine)) {
    case CommandLineRequest::RegisterSilently:
        return RegisterPlugIn(false) ? 0 : kExitFailure;
    case CommandLineRequest::DeregisterSilently:
        return deregisterEverywhere(windows);
    case CommandLineRequest::Other:
        break;
    }
    if (windows.runRegistrationDialog)
        return windows.runRegistrationDialog();
    std::fputs(qUtf8Printable(UsageText()), stdout);
    // With no dialog, an empty or blank command line gives 0, and anything else, such as "/help",
    // gives 2.
    return commandLine.trimmed().isEmpty() ? 0 : kExitUsage;
}

} // namespace mrv
