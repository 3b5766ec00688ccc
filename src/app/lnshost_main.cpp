// lns-host: the LonWorks host tool stand-in that runs the plug-in.
#include "app/lnshost.h"
#include "datapoints/datapointwidgets.h"
#include "pages/switch/formfacadedir.h"
#include "platform/ui/qtseams.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const mrv::lnshost::ParsedArguments parsed = mrv::lnshost::parseArguments(arguments);
    if (!parsed.request) {
        (parsed.isError ? err : out) << parsed.message << Qt::endl;
        return parsed.isError ? 2 : 0;
    }
    // Only a session with the plug-in shows windows.
    using Command = mrv::lnshost::Request::Command;
    const Command command = parsed.request->command;
    const bool withWindow = command == Command::Demo || command == Command::Configure || command == Command::Register;
    std::unique_ptr<QCoreApplication> app;
    if (withWindow) {
        app = std::make_unique<QApplication>(argc, argv);
        platform::installQtSeams();
        mrv::installDataPointWidgets();
        mrv::registerSwitchPages();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("lns-host"));
    return mrv::lnshost::run(*parsed.request, out, err);
}
