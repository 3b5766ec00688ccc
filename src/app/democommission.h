#pragma once

#include <QList>
#include <QString>

namespace lns {
class ObjectServer;
}

namespace mrv {

// One configuration property of the demo device as an integrator sets it.
struct CommissionedValue
{
    enum class Holder { Object, NetworkVariable };
    Holder holder;
    int index; // the object's Index, or the device NV index
    QString name;
    QString value; // continuous upper-case hex, every element
};

// What commissioning gives the demo device: a European summer-time rule,
// contact sets, slat-tracking tables, heartbeats, key functions, light switch
// sequences, facade orientations, the controllers' annual shading diagrams
// drawn from the sun's path over their facades, and the actuators' run times
// and manual operation timing.
const QList<CommissionedValue> &demoCommissioning();

// Writes demoCommissioning() to the demo network's device through the Object
// Server, so that a first look shows a device in use rather than one fresh
// from the factory. A property is written only while it still holds the
// factory value of the device's template, so a second run, or one after the
// user changed a value, keeps what is there. Returns how many properties were
// written. Throws lns::Error.
int commissionDemoDevice(lns::ObjectServer &server);

} // namespace mrv
