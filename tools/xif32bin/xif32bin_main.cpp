// XIF32BIN: checks a device interface file (.XIF) and writes its companion
// file (.XFB). Exit codes: 0 written, 1 the .XIF was refused or the .XFB
// could not be written, 2 wrong arguments.
#include "lns/error.h"
#include "lns/interfacefile.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    const QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 2) {
        std::fputs("Usage: XIF32BIN IN.XIF OUT.XFB\n"
                   "Checks the device interface file IN.XIF and writes its companion file OUT.XFB.\n",
                   stderr);
        return 2;
    }
    try {
        lns::writeCompanionFile(arguments[0], arguments[1]);
    } catch (const lns::Error &error) {
        std::fprintf(stderr, "XIF32BIN: %s\n", qUtf8Printable(error.message()));
        return 1;
    }
    return 0;
}
