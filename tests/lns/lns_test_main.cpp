// The main of the stand-in's tests: a QCoreApplication, so that the database
// driver loads and timers could run, but no event loop unless a test spins one.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
