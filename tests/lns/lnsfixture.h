#pragma once

#include "lns/lns.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// A temporary data directory with the demo network built from the shipped
// interface file, and the server, network and system open.
class DemoNetworkTest : public ::testing::Test
{
public:
    void SetUp() override;

    static QString shippedInterfaceFolder();
    lns::AppDevice device() const;
    // The device's LonMark object at a 1-based position.
    lns::LonMarkObject object(int position) const;

    testsupport::TempDataDir dataDir;
    lns::ObjectServer server;
    lns::Network network;
    lns::System system;
};

// Runs a call that must fail and gives the message it failed with.
template <class Call>
QString errorOf(Call call)
{
    try {
        call();
    } catch (const lns::Error &error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}
