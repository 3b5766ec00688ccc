// The main of every widget test: the programs' application object on the
// offscreen platform.
#include "platform/ui/orderedinput.h"

#include <gtest/gtest.h>

namespace {

QtMessageHandler gQtHandler = nullptr;

// A page deleted without being left (the page window says so as it goes)
// fails the test that deleted it, whichever way it went: the main window,
// a fixture or the test itself.
void failOnPageNotLeft(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("deleted without being left")))
        ADD_FAILURE() << message.toStdString();
    if (gQtHandler)
        gQtHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::OrderedInputApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    gQtHandler = qInstallMessageHandler(failOnPageNotLeft);
    return RUN_ALL_TESTS();
}
