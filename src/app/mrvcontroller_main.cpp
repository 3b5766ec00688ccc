// mrv-controller: registers and deregisters the plug-in.
#include "host/startup.h"
#include "platform/seams.h"
#include "platform/ui/qtseams.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

// Without a screen a message goes to stderr and counts as acknowledged.
class ConsolePrompts final : public platform::Prompts
{
public:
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

bool hasScreen()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char *argv[])
{
    std::unique_ptr<QCoreApplication> app;
    ConsolePrompts consolePrompts;
    if (hasScreen()) {
        app = std::make_unique<QApplication>(argc, argv);
        platform::installQtSeams();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
        platform::installPrompts(&consolePrompts);
    }
    QCoreApplication::setApplicationName(QStringLiteral("mrv-controller"));
    const QString commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    const int exitCode = mrv::Main(commandLine);
    platform::installPrompts(nullptr);
    return exitCode;
}
