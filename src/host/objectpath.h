#pragma once

#include <QString>
#include <QStringList>

namespace mrv {

// The text before the first delimiter (nothing trimmed); rest receives the
// text after it with surrounding blanks removed. Without the delimiter: the
// whole text and an empty rest.
QString SplitFirst(const QString &text, const QString &delimiter, QString &rest);

// The parts of an LNS path name ("Subsystem 1/MRV 1/BlindsSwitch[0]").
class ObjectPath
{
public:
    // Splits the name at "/"; the first empty part ends the split.
    int ParseObjectPath(const QString &name);
    int gPathCount() const { return static_cast<int>(m_parts.size()); }
    // Part n (1-based), "" outside 1..gPathCount. With afterColon, a part
    // holding ":" gives the trimmed text after its first ":" unless that is empty.
    QString GetPathPart(int n, bool afterColon) const;

private:
    QStringList m_parts;
};

} // namespace mrv
