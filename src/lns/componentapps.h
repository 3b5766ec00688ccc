#pragma once

#include "lns/node.h"

namespace lns {

// A component application: a command that a host offers for objects of one
// class. Name, ProgId and ObjectClassId are given when it is added.
class ComponentApp : public detail::Node
{
public:
    ComponentApp() = default;
    explicit ComponentApp(detail::Ref ref);

    QString Name() const;
    QString ProgId() const;
    int ObjectClassId() const;
    int ClassId() const { return 30; }
    QString Description() const;
    void setDescription(const QString &description);
    int CommandId() const;
    void setCommandId(int commandId);
    bool StandardCommand() const;
    void setStandardCommand(bool standard);
    QString Version() const;
    void setVersion(const QString &version);
    QString ManufacturerID() const;
    void setManufacturerID(const QString &manufacturerId);

    bool operator==(const ComponentApp &other) const { return sameRow(other); }
};

// The component applications of the Object Server, a system, a device
// template or a LonMark object, in the order they were added.
class ComponentApps : public detail::Collection<ComponentApp>
{
public:
    ComponentApps() = default;
    ComponentApps(detail::Ref ownerRef, QString ownerKind);

    int ClassId() const { return 31; }
    ComponentApp Add(const QString &name, const QString &progId, int objectClassId);
    void Remove(int position);
    void Remove(const QString &name);

private:
    QString m_ownerKind;
};

} // namespace lns
