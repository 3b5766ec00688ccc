// lns-host: the LonWorks host tool stand-in that runs the plug-in.
#include "app/allpages.h"
#include "app/lnshost.h"
#include "datapoints/datapointwidgets.h"
#include "platform/atomicfile.h"
#include "platform/ui/orderedinput.h"
#include "platform/ui/qtseams.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// Without a screen the hidden windows live on Qt's offscreen platform, which
// warns each time a window's layout gives it a minimum size. Nothing is
// shown there, so the warning tells the user nothing; every other message
// goes on as Qt would print it.
QtMessageHandler gQtMessages = nullptr;

void withoutOffscreenSizeHints(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    gQtMessages(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    platform::survivePastFileSizeLimit();
    mrv::registerAllPages();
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
    // Only a session with the plug-in has windows, and only demo and
    // configure show one; register keeps its window hidden and runs anywhere.
    const mrv::lnshost::ScreenUse use = mrv::lnshost::screenUseOf(parsed.request->command);
    const bool screen = mrv::lnshost::hasScreen();
    if (use == mrv::lnshost::ScreenUse::ShownWindow && !screen) {
        err << QStringLiteral("lns-host: demo and configure show the plug-in's window and need a screen "
                              "(set DISPLAY or WAYLAND_DISPLAY).")
            << Qt::endl;
        return 1;
    }
    std::unique_ptr<QCoreApplication> app;
    mrv::lnshost::ConsolePrompts consolePrompts;
    if (use != mrv::lnshost::ScreenUse::None) {
        if (!screen) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            gQtMessages = qInstallMessageHandler(withoutOffscreenSizeHints);
        }
        app = std::make_unique<platform::OrderedInputApplication>(argc, argv);
        platform::installQtSeams();
        mrv::installDataPointWidgets();
        if (!screen)
            platform::installPrompts(&consolePrompts);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("lns-host"));
    const int exitCode = mrv::lnshost::run(*parsed.request, out, err);
    platform::installPrompts(nullptr);
    return exitCode;
}
