/*
 * Resolves a class id plus an ObjectPath into one LNS object or collection. GetObjectByClassId
 * builds a short-lived Finder over the path and the open connection. Finder::find maps each
 * supported class id to a walk from the network, the system or its template library, taking names
 * from the path's last parts. classIdOf then reads the class id the result reports. Any lns::Error
 * on the way, including a missing Object Server, ends as an empty FoundObject.
 */
#include "objectlookup.h"

namespace mrv {

namespace {

// Finds one object; every call on the way may throw lns::Error.
class Finder
{
public:
    Finder(const ObjectPath &path, const LnsConnection &connection)
        : m_path(path)
        , m_connection(connection)
    {
    }

    LnsObject find(qint16 classId) const
    {
        // Names are counted back from the path's end. Class 7 takes the device from the last part
        // and its subsystem from the one before. Classes 19, 28 and 29 take the device from the
        // second-last part and its subsystem from the third-last. A path too short for an offset
        // yields "" from GetPathPart, which is then handed to Item.
        switch (classId) {
        case 1: return present(m_connection.network);
        case 2: return server().Networks();
        case 3: return present(m_connection.system);
        case 4: return m_connection.network.Systems();
        case 5: return subsystem(part(0));
        case 6: return subsystem(part(0)).Subsystems();
        case 7: return device(part(-1), part(0));
        case 8: return subsystem(part(0)).AppDevices();
        case 9: return subsystem(part(-1)).RouterDevices().Item(part(0));
        case 10: return subsystem(part(0)).RouterDevices();
        case 12: return m_connection.network.Channels().Item(part(0));
        case 13: return m_connection.network.Channels();
        case 16: return m_connection.system.Subnets().Item(part(0));
        case 17: return m_connection.system.Subnets();
        case 18: return m_connection.system.Connections();
        case 19: return device(part(-2), part(-1)).Interface();
        case 21: return library();
        case 28: return device(part(-2), part(-1)).Interface().lonmarkObjects().Item(part(0));
        case 29: return device(part(-2), part(-1)).Interface().lonmarkObjects();
        case 32: return library().HardwareTemplates().Item(part(0));
        case 33: return library().HardwareTemplates();
        case 34: return library().BuildTemplates().Item(part(0));
        case 35: return library().BuildTemplates();
        case 36: return library().deviceTemplates().Item(part(0));
        case 37: return library().deviceTemplates();
        case 38: return library().ProgramTemplates().Item(part(0));
        case 39: return library().ProgramTemplates();
        case 41: return m_connection.network.NetworkServiceDevices();
        case 42: return library().ConnectDescTemplates().Item(part(0));
        case 43: return library().ConnectDescTemplates();
        case 44: return m_connection.system.ErrorObject();
        case 52: return m_connection.system.RecoveryStatus();
        // Unlisted class ids give monostate, meaning not found, without touching the connection.
        default: return std::monostate{};
        }
    }

private:
    // The part at offset from the last one: 0 the last, -1 the one before.
    QString part(int offset) const { return m_path.GetPathPart(m_path.gPathCount() + offset, true); }

    template <class T>
    static LnsObject present(const T &object)
    {
        // A null network or system becomes monostate, so classes 1 and 3 on an unopened connection
        // report nothing rather than a null object.
        if (object.isNull())
            return std::monostate{};
        return object;
    }

    const lns::ObjectServer &server() const
    {
        // Only class 2 needs the server; throwing here lets GetObjectByClassId turn a missing
        // server into "not found".
        if (!m_connection.server)
            throw lns::Error(QStringLiteral("No Object Server."));
        return *m_connection.server;
    }
    // Searches only the system's direct subsystems, so nested subsystems are not reached by name.
    lns::Subsystem subsystem(const QString &name) const { return m_connection.system.Subsystems().Item(name); }
    lns::AppDevice device(const QString &subsystemName, const QString &name) const
    {
        return subsystem(subsystemName).AppDevices().Item(name);
    }
    lns::TemplateLibrary library() const { return m_connection.system.TemplateLibrary(); }

    const ObjectPath &m_path;
    const LnsConnection &m_connection;
};

// The class id the object reports; a collection counts as the class asked for.
int classIdOf(const LnsObject &object, qint16 requested)
{
    return std::visit(
        [requested](const auto &item) -> int {
            using T = std::decay_t<decltype(item)>;
            // Objects with a ClassId() member report their own id; collections lack it and get the
            // requested id, so class 8 answered by AppDevices yields 8.
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0;
            else if constexpr (requires { item.ClassId(); })
                return item.ClassId();
            else
                return requested;
        },
        object);
}

} // namespace

FoundObject GetObjectByClassId(qint16 classId, const ObjectPath &path, const LnsConnection &connection)
{
    try {
        FoundObject found;
        // Finder keeps references to path and connection, which is sound only because it lives
        // just for this expression.
        found.object = Finder(path, connection).find(classId);
        found.classId = classIdOf(found.object, classId);
        return found;
    } catch (const lns::Error &) {
        // A default FoundObject holds monostate with classId 0, so isFound() is false.
        return {};
    }
}

} // namespace mrv
