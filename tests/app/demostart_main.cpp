// A start of the demo as another program makes it, for tests that need two
// programs at once or one cut off while it writes: prepares the demo network
// in the data directory MRV_DATA_DIR names, then ends with 0, or with 1 and
// the reason on stderr.
//   --wait-for-go        starts only once a byte arrives on stdin
//   --file-size-limit N  no file may grow past N bytes; a write past it ends
//                        the program as the shell's default for SIGXFSZ does
#include "app/lnshost.h"
#include "lns/busydatabase.h"
#include "lns/lns.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include <sys/resource.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype limitAt = arguments.indexOf(QStringLiteral("--file-size-limit"));
    if (limitAt > 0 && limitAt + 1 < arguments.size()) {
        rlimit noCore{0, 0}; // a cut-off start leaves no core behind
        setrlimit(RLIMIT_CORE, &noCore);
        testsupport::limitFileSizeWithTheSignalAtItsDefault(arguments[limitAt + 1].toLongLong());
    }
    if (arguments.contains(QStringLiteral("--wait-for-go")) && std::fgetc(stdin) == EOF)
        return 3;
    try {
        lns::setDefaultBusyTimeout(24 * 3600 * 1000); // waits for the other start however busy the machine is
        lns::ObjectServer server;
        mrv::lnshost::prepareDemoNetwork(server);
    } catch (const lns::Error &error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error.message()));
        return 1;
    }
    return 0;
}
