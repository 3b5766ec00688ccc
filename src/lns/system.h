#pragma once

#include "lns/node.h"

namespace lns {

class AppDevices;
class ComponentApps;
class Extensions;
class Subsystems;
class TemplateLibrary;

// An object the program only names and counts: a channel, subnet, router,
// network service device, network interface, hardware or other template,
// the error object, the recovery status.
class PlainObject : public detail::Node
{
public:
    PlainObject() = default;
    explicit PlainObject(detail::Ref ref);

    QString Name() const;
    int ClassId() const;

    bool operator==(const PlainObject &other) const { return sameRow(other); }
};

namespace detail {
// The rows of one kind of plain object below one owner ("network",
// "system", "subsystem" and the owner's id).
CollectionRows plainObjectRows(const QString &ownerKind, qint64 ownerId, const QString &kind, const QString &noun,
                               const QString &plural);
} // namespace detail

class PlainObjects : public detail::Collection<PlainObject>
{
public:
    PlainObjects() = default;
    PlainObjects(detail::Ref ref, detail::CollectionRows rows, QString ownerKind, QString kind, int classId,
                 int collectionClassId);

    int ClassId() const { return m_collectionClassId; }
    PlainObject Add(const QString &name);
    void Remove(const QString &name);

private:
    QString m_ownerKind;
    QString m_kind;
    int m_classId = 0;
    int m_collectionClassId = 0;
};

// The system of a network. Open needs the network open; everything below
// the system (subsystems, devices, templates, records) needs the system open.
class System : public detail::Node
{
public:
    System() = default;
    explicit System(detail::Ref ref);

    QString Name() const;
    int ClassId() const { return 3; }

    void Open();
    bool IsOpen() const;
    void Close();
    void PostOpenSetting(int value);
    bool BulkChange() const;
    void setBulkChange(bool bulk);
    int InternetSetting() const;
    void setInternetSetting(int setting);
    // The folder in which device interface files are looked for.
    QString InterfaceFilePath() const;
    void setInterfaceFilePath(const QString &path);

    lns::Subsystems Subsystems() const;
    lns::PlainObjects Subnets() const;
    lns::PlainObjects Connections() const;
    lns::TemplateLibrary TemplateLibrary() const;
    lns::PlainObject ErrorObject() const;
    lns::PlainObject RecoveryStatus() const;
    lns::Extensions Extensions() const;
    lns::ComponentApps componentApps() const;

    bool operator==(const System &other) const { return sameRow(other); }

private:
    lns::PlainObject singleObject(const QString &kind, int classId, const QString &name) const;
};

// A subsystem; Path is the names from the system's top-level subsystem down
// to this one, joined by "/".
class Subsystem : public detail::Node
{
public:
    Subsystem() = default;
    explicit Subsystem(detail::Ref ref);

    QString Name() const;
    void setName(const QString &name);
    QString Path() const;
    int ClassId() const { return 5; }

    lns::AppDevices AppDevices() const;
    lns::PlainObjects RouterDevices() const;
    lns::Subsystems Subsystems() const;

    bool operator==(const Subsystem &other) const { return sameRow(other); }
};

// The subsystems directly below a system or a subsystem, or (a device's
// Subsystems) the one subsystem that holds a device, which cannot be added to.
class Subsystems : public detail::Collection<Subsystem>
{
public:
    Subsystems() = default;
    Subsystems(detail::Ref ref, detail::CollectionRows rows, qint64 parentId, bool canAdd);

    int ClassId() const { return 6; }
    Subsystem Add(const QString &name);
    // Removes an empty subsystem.
    void Remove(const QString &name);

private:
    qint64 m_parentId = 0;
    bool m_canAdd = false;
};

} // namespace lns
