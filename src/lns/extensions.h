#pragma once

#include "lns/node.h"

namespace lns {

// An extension record: a name and three texts, kept exactly as written.
class ExtensionRecord : public detail::Node
{
public:
    ExtensionRecord() = default;
    explicit ExtensionRecord(detail::Ref ref);

    QString Name() const;
    int ClassId() const { return 50; }
    QString Value1() const;
    QString Value2() const;
    QString Value3() const;
    void setValue1(const QString &value);
    void setValue2(const QString &value);
    void setValue3(const QString &value);

    bool operator==(const ExtensionRecord &other) const { return sameRow(other); }
};

// The extension records of a system, device or LonMark object, in the order
// they were added. Names are unique within one collection.
class Extensions : public detail::Collection<ExtensionRecord>
{
public:
    Extensions() = default;
    Extensions(detail::Ref ownerRef, QString ownerKind);

    int ClassId() const { return 51; }
    // Adds an empty record at the end.
    ExtensionRecord Add(const QString &name);
    void Remove(const QString &name);
    void Remove(int position);

private:
    QString m_ownerKind;
};

} // namespace lns
