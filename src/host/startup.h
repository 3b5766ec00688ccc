#pragma once

#include <QString>

namespace mrv {

// The time unit of the controllers' auto timer as the state machine pages
// know it; -1 until they have learnt it.
qint16 &gAutoTimerUnit();

enum class CommandLineRequest { RegisterSilently, DeregisterSilently, Other };

// "/regplugin" and "/deregplugin" in any letter case, with blanks around
// them; anything else is Other.
CommandLineRequest ParseCommandLine(const QString &commandLine);

// The program's entry: reads the language setting, loads the texts and sets
// the program-wide values. Started by the host, that is all and it gives 0.
// Started by a user, it carries out the command line and gives the exit code.
int Main(const QString &commandLine, bool startedByHost = false);

// How to call the program.
QString UsageText();

} // namespace mrv
