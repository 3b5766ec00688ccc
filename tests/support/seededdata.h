#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace lns {
class ObjectServer;
class System;
}

namespace testsupport {

// Fills the current data directory, which must not hold a network database
// yet, with a copy of what `build` leaves in an empty one. The first test of
// a test program that asks for `name` runs `build` in a data directory of its
// own and keeps the result beside the program; every later test, in this
// process or another, copies that. The kept copy belongs to one build of the
// program: a rebuilt program, or changed shipped files, builds it anew.
// `build` must close every server it opens.
void seedDataDir(const QString &name, const std::function<void()> &build);

// The shipped device files, as the demo network is built from them.
QString shippedInterfaceFolder();

// lns::ensureDemoNetwork from the shipped files: on a data directory without
// a network database the demo network is copied in (see seedDataDir), then
// made sure of as the program does, which points it at this data directory.
// The further devices, of the demo device's type, join its subsystem after it
// when the network is first built.
void ensureDemoNetwork(lns::ObjectServer &server, const QStringList &furtherDevices = {});

// The same with what `complete` adds to a freshly built demo network (on a
// closed server of its own), kept under the name `variant`.
void ensureDemoNetwork(lns::ObjectServer &server, const QString &variant,
                       const std::function<void(lns::ObjectServer &)> &complete);

// Opens the builder's demo system, adds the devices of the demo device's type
// to its subsystem and returns the system, open.
lns::System addDemoDevices(lns::ObjectServer &builder, const QStringList &names);

} // namespace testsupport
