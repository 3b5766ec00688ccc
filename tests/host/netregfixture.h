#pragma once

#include "host/cregistry.h"
#include "host/interfacefiles.h"
#include "host/networkregistration.h"
#include "lns/lns.h"
#include "naming/commandtable.h"
#include "texts/textservice.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// The device's interface file as the project ships it (its program ID on line 5).
inline QString shippedXif()
{
    return QStringLiteral(MRV_SOURCE_DIR "/data/interface/61407300.XIF");
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder whose bin/ holds the build's interface-file tool.
inline QString buildLonWorksFolder()
{
    return QFileInfo(QStringLiteral(MRV_XIF32BIN_PATH)).absolutePath() + QStringLiteral("/..");
}

inline void setLonWorksPath(const QString &folder)
{
    mrv::CRegistry().MachineSetting(mrv::kLonWorksKey, mrv::kLonWorksPathValue, folder);
}

// The English texts, a fresh command table, scripted seams, the demo network
// (its device template imported, the plug-in not registered) in a temporary
// data directory, the Object Server open, and the build's interface-file tool
// as the LonWorks installation's.
class NetworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mrv::InitCommandTable();
        mrv::textService().gLanguage = 0;
        mrv::LoadLanguage(QStringLiteral(MRV_SOURCE_DIR "/data/Language"));
        lns::ensureDemoNetwork(server, QStringLiteral(MRV_SOURCE_DIR "/data/interface"));
        server.Open();
        setLonWorksPath(buildLonWorksFolder());
    }
    void TearDown() override { mrv::InitCommandTable(); }

    // Opens a network and its system; a network that is missing is added first.
    lns::System openSystem(const QString &network)
    {
        lns::Networks networks = server.Networks();
        bool exists = false;
        for (int i = 1; i <= networks.Count(); ++i)
            exists = exists || networks.Item(i).Name() == network;
        lns::Network opened = exists ? networks.Item(network) : networks.Add(network);
        opened.Open();
        lns::System system = opened.Systems().Item(1);
        system.Open();
        return system;
    }

    // A network without device templates whose interface folder is the given one.
    lns::System bareSystem(const QString &interfaceFolder)
    {
        lns::System system = openSystem(QStringLiteral("Bare"));
        QDir().mkpath(interfaceFolder);
        system.setInterfaceFilePath(interfaceFolder);
        return system;
    }

    // Registers in the system and gives the progress texts.
    QStringList registerIn(const lns::System &system)
    {
        QStringList statuses;
        mrv::RegistrationSession session;
        session.objectServer = &server;
        session.system = system;
        session.showStatus = [&statuses](const QString &text) { statuses.append(text); };
        mrv::RegisterComponentApps(session);
        return statuses;
    }

    static lns::DeviceTemplate demoTemplate(const lns::System &system)
    {
        return system.TemplateLibrary().deviceTemplates().ItemByProgramId(QStringLiteral("9FF3A1050A060400"));
    }

    testsupport::TempDataDir dataDir;
    testsupport::ScriptedSeams seams;
    lns::ObjectServer server;
};
