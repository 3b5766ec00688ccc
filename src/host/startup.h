#pragma once

#include "datapoints/recordreaders.h" // gAutoTimerUnit

#include <QString>

#include <functional>

namespace lns {
class ObjectServer;
}

namespace mrv {

enum class CommandLineRequest { RegisterSilently, DeregisterSilently, Other };

// "/regplugin" and "/deregplugin" in any letter case, with blanks around
// them; anything else is Other.
CommandLineRequest ParseCommandLine(const QString &commandLine);

// What the program's entry needs of its windows; a program without a
// screen has none.
struct StartupWindows
{
    // The main window's Object Server, the main window loaded (not shown) for
    // it. Without it the entry uses an Object Server of its own.
    std::function<lns::ObjectServer &()> objectServer;
    // Shows the registration dialog and runs until it is closed; gives the
    // exit code. Without it any other command line is answered with the usage.
    std::function<int()> runRegistrationDialog;
};

// The program's entry: reads the language setting, loads the texts and sets
// the program-wide values. Started by the host, that is all and it gives 0.
// Started by a user, it carries out the command line and gives the exit
// code: "/regplugin" registers, "/deregplugin" deregisters and removes the
// plug-in from every network, anything else shows the registration dialog.
int Main(const QString &commandLine, bool startedByHost = false, const StartupWindows &windows = {});

// How to call the program.
QString UsageText();

} // namespace mrv
