// mrv-controller: registers and deregisters the plug-in.
#include "app/allpages.h"
#include "host/fregisterplugin.h"
#include "host/mainwindowadapter.h"
#include "host/startup.h"
#include "mainwindow/fmain.h"
#include "mainwindow/globals.h"
#include "platform/atomicfile.h"
#include "platform/seams.h"
#include "platform/ui/orderedinput.h"
#include "platform/ui/qtseams.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

// Without a screen a message goes to stderr and counts as acknowledged.
class ConsolePrompts final : public platform::Prompts
{
public:
    // Whatever the icon, the message is printed and the first positive button is the answer: Yes
    // for YesNo and YesNoCancel, Abort, Retry, and Ok for every other set.
    platform::MsgResult messageBox(platform::MsgIcon, const QString &title, const QString &text,
                                   platform::MsgButtons buttons) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
        switch (buttons) {
        case platform::MsgButtons::YesNo:
        case platform::MsgButtons::YesNoCancel: return platform::MsgResult::Yes;
        case platform::MsgButtons::AbortRetryIgnore: return platform::MsgResult::Abort;
        case platform::MsgButtons::RetryCancel: return platform::MsgResult::Retry;
        default: return platform::MsgResult::Ok;
        }
    }
};

// Any of the three variables being non-empty counts as a screen, so QT_QPA_PLATFORM=offscreen
// counts too.
bool hasScreen()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// The main window, loaded hidden when the registration needs it: its Object
// Server reaches the networks and its EndPlugIn ends the program.
class MainWindowOnDemand
{
public:
    // The window and its adapter are built on the first call only; later calls return the same
    // adapter, and nothing here shows the window.
    mrv::PlugInWindow &window()
    {
        if (!m_window) {
            m_window = std::make_unique<mrv::fMain>();
            m_adapter = std::make_unique<mrv::MainWindowAdapter>(*m_window);
        }
        return *m_adapter;
    }

private:
    // Declared before m_adapter, so the adapter, which refers to this window, is destroyed first.
    std::unique_ptr<mrv::fMain> m_window;
    std::unique_ptr<mrv::MainWindowAdapter> m_adapter;
};

int runRegistrationDialog(MainWindowOnDemand &mainWindow)
{
    // The dialog's EndPlugIn leaves exec() with code 0, which becomes the registration's result.
    mrv::globals().endProgram = [] { QCoreApplication::exit(0); };
    mrv::fRegisterPlugIn dialog(mainWindow.window());
    dialog.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    platform::survivePastFileSizeLimit();
    mrv::registerAllPages();
    std::unique_ptr<QCoreApplication> app;
    ConsolePrompts consolePrompts;
    MainWindowOnDemand mainWindow;
    mrv::StartupWindows windows;
    if (hasScreen()) {
        app = std::make_unique<platform::OrderedInputApplication>(argc, argv);
        platform::installQtSeams();
        // Both callbacks load the main window only when the startup first asks for them; without a
        // screen they stay unset.
        windows.objectServer = [&mainWindow]() -> lns::ObjectServer & { return mainWindow.window().LcaOS(); };
        windows.runRegistrationDialog = [&mainWindow] { return runRegistrationDialog(mainWindow); };
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
        platform::installPrompts(&consolePrompts);
    }
    QCoreApplication::setApplicationName(QStringLiteral("mrv-controller"));
    // The arguments after the program's name, joined with single spaces.
    const QString commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    const int exitCode = mrv::Main(commandLine, false, windows);
    // Cleared before consolePrompts goes out of scope, so no pointer to it outlives main.
    platform::installPrompts(nullptr);
    return exitCode;
}
