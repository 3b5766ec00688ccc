#pragma once

#include "lns/node.h"

namespace lns {

class ComponentApps;
class DeviceTemplates;
class Interface;
class PlainObjects;

// A device template. Its interface is filled by ImportInterfaceFile; the
// devices made from it get copies of that interface.
class DeviceTemplate : public detail::Node
{
public:
    DeviceTemplate() = default;
    explicit DeviceTemplate(detail::Ref ref);

    QString Name() const;
    void setName(const QString &name);
    // Empty until an interface file was imported.
    QString ProgramId() const;
    int ClassId() const { return 36; }
    lns::Interface Interface() const;
    // Reads an .XIF file (its .XFB companion must lie beside it) and replaces
    // the template's interface and program ID with what it declares. A file
    // that is refused leaves the template as it was.
    void ImportInterfaceFile(const QString &path);
    lns::ComponentApps componentApps() const;

    bool operator==(const DeviceTemplate &other) const { return sameRow(other); }
};

class DeviceTemplates : public detail::Collection<DeviceTemplate>
{
public:
    DeviceTemplates() = default;
    explicit DeviceTemplates(detail::Ref systemRef);

    int ClassId() const { return 37; }
    // The first template with exactly this program ID.
    DeviceTemplate ItemByProgramId(const QString &programId) const;
    // Adds an empty template; the kind is kept for callers and not used.
    DeviceTemplate Add(const QString &name, int kind = 1);
    // Removes a template from which no device was made.
    void Remove(const QString &name);
};

// The template library of a system.
class TemplateLibrary : public detail::Node
{
public:
    TemplateLibrary() = default;
    explicit TemplateLibrary(detail::Ref systemRef);

    int ClassId() const { return 21; }
    lns::DeviceTemplates deviceTemplates() const;
    lns::PlainObjects HardwareTemplates() const;
    lns::PlainObjects BuildTemplates() const;
    lns::PlainObjects ProgramTemplates() const;
    lns::PlainObjects ConnectDescTemplates() const;

private:
    lns::PlainObjects plainTemplates(const QString &kind, int classId, const QString &noun) const;
};

} // namespace lns
