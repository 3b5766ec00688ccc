#pragma once

#include "lns/node.h"

namespace lns {

class ConfigProperties;

// A network variable of a device or of a device template. Index is the
// device NV index (its position in the interface's NetworkVariables - 1);
// LonMarkMemberIndex its member number within its LonMark object (0 when it
// belongs to none).
//
// Value reads the device and writes to it, in the variable's DsFormatType:
// "RAW_HEX", "RAW_HEX_PACKED" or "RAW" for every variable, and the object
// request and status texts for the variables of types "SNVT_obj_request" and
// "SNVT_obj_status" (see valueformats.h). A variable starts in the format
// named by its type. Only inputs can be written. The data-server options
// (DsFormatType, FormatOption, DsPollInterval, DsMonitorTag) belong to this
// Object Server until DsSaveOptions stores them in the database; DsPause
// holds polling off while set. FormatOption is kept for callers and changes
// no format.
class NetworkVariable : public detail::Node
{
public:
    NetworkVariable() = default;
    explicit NetworkVariable(detail::Ref ref);

    QString Name() const;
    QString ProgrammaticName() const;
    int Index() const;
    int LonMarkMemberIndex() const;
    int ClassId() const { return 22; }
    bool isInput() const;
    int byteLength() const;
    // The variable's type, as the interface file names it ("SNVT_switch").
    QString typeName() const;
    lns::ConfigProperties ConfigProperties() const;

    QString Value() const;
    void setValue(const QString &value);
    QString DsFormatType() const;
    void setDsFormatType(const QString &formatType);
    int FormatOption() const;
    void setFormatOption(int option);
    bool DsPause() const;
    void setDsPause(bool pause);
    // In poll ticks of 100 ms; 0 polls never.
    int DsPollInterval() const;
    void setDsPollInterval(int interval);
    // The tag that monitor updates carry; 0 polls never.
    int DsMonitorTag() const;
    void setDsMonitorTag(int tag);
    void DsSaveOptions();

    bool operator==(const NetworkVariable &other) const { return sameRow(other); }
};

// The network variables of an interface (by device NV index) or of a
// LonMark object (in member order).
class NetworkVariables : public detail::Collection<NetworkVariable>
{
public:
    NetworkVariables() = default;
    NetworkVariables(detail::Ref ref, detail::CollectionRows rows);

    int ClassId() const { return 23; }
};

} // namespace lns
