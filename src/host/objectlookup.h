#pragma once

#include "host/objectpath.h"
#include "lns/lns.h"

#include <variant>

namespace mrv {

// One LNS object or collection that a path and a class id name.
using LnsObject = std::variant<std::monostate, lns::Network, lns::Networks, lns::System, lns::Systems,
                               lns::Subsystem, lns::Subsystems, lns::AppDevice, lns::AppDevices,
                               lns::PlainObject, lns::PlainObjects, lns::Interface, lns::LonMarkObject,
                               lns::LonMarkObjects, lns::TemplateLibrary, lns::DeviceTemplate,
                               lns::DeviceTemplates>;

// What GetObjectByClassId found, with the LNS class id of the object (that
// of the collection for a collection); nothing when object is empty.
struct FoundObject
{
    LnsObject object;
    int classId = 0;

    bool isFound() const { return !std::holds_alternative<std::monostate>(object); }
};

// The open connection the lookup searches.
struct LnsConnection
{
    lns::ObjectServer *server = nullptr;
    lns::Network network;
    lns::System system;
};

// The object of that class that the path names, searched from the open
// network and its system; the path's parts are read after their colon. Only
// subsystems directly below the system are found. Never throws: anything
// missing on the way gives nothing.
FoundObject GetObjectByClassId(qint16 classId, const ObjectPath &path, const LnsConnection &connection);

} // namespace mrv
