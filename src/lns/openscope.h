#pragma once

#include "lns/error.h"
#include "lns/network.h"
#include "lns/objectserver.h"
#include "lns/system.h"

namespace lns {

// Opens what is closed and closes it again at the end.
class OpenScope
{
public:
    explicit OpenScope(ObjectServer &server)
        : m_server(server)
        , m_serverWasOpen(server.IsOpen())
    {
        if (!m_serverWasOpen)
            server.Open();
    }
    ~OpenScope()
    {
        try {
            if (!m_system.isNull() && !m_systemWasOpen)
                m_system.Close();
            if (!m_network.isNull() && !m_networkWasOpen)
                m_network.Close();
            if (!m_serverWasOpen)
                m_server.Close();
        } catch (const Error &) {
            // Closing only drops session state; nothing written can be lost.
        }
    }
    // Opens the network and its first system for the scope's lifetime.
    System open(const Network &network)
    {
        m_network = network;
        m_networkWasOpen = network.IsOpen();
        if (!m_networkWasOpen)
            m_network.Open();
        m_system = network.Systems().Item(1);
        m_systemWasOpen = m_system.IsOpen();
        if (!m_systemWasOpen)
            m_system.Open();
        return m_system;
    }

private:
    ObjectServer &m_server;
    bool m_serverWasOpen;
    Network m_network;
    bool m_networkWasOpen = false;
    System m_system;
    bool m_systemWasOpen = false;
};

} // namespace lns
