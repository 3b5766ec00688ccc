#pragma once

#include "datapoints/cpcatalogue.h"
#include "datapoints/itemlist.h"
#include "lns/configproperty.h"
#include "lns/device.h"
#include "lns/error.h"
#include "lns/lonmarkobject.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace mrv {

class INvForm;

// What a read takes its configuration properties from: a LonMark object,
// or the device for the device's own properties.
using CpReadSource = std::variant<lns::LonMarkObject, lns::AppDevice>;

// One configuration property shown on a page, named by its identity (class,
// type index, dimension, byte length) until AttachNames finds its LNS name.
class DisplayedCpItem
{
public:
    QString strKey() const { return m_strKey; }
    void setStrKey(const QString &key) { m_strKey = key; }
    // Empty while no property of the identity was found; such an item is
    // neither read nor sent.
    QString Name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool Changed() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }
    // Class 22: the item number (device NV index + 1) of the holding network
    // variable in the device interface's NetworkVariables.
    int NvIndex() const { return m_nvIndex; }
    void setNvIndex(int index) { m_nvIndex = index; }
    int ClassIdType() const { return m_classIdType; }
    // 7 device, 22 network variable, 28 LonMark object; any other value
    // throws AutomationError 0x800403E8 and keeps the class.
    void setClassIdType(int classIdType);
    QString DefaultRawValue() const { return m_defaultRawValue; }
    void setDefaultRawValue(const QString &value) { m_defaultRawValue = value; }
    // The last value read of a one-element property, raw value text.
    QString RawValue() const { return m_rawValue; }
    void setRawValue(const QString &value) { m_rawValue = value; }
    int TypeIndex() const { return m_typeIndex; }
    void setTypeIndex(int typeIndex) { m_typeIndex = typeIndex; }
    int Dimension() const { return m_dimension; }
    void setDimension(int dimension) { m_dimension = dimension; }
    int ByteLength() const { return m_byteLength; }
    void setByteLength(int byteLength) { m_byteLength = byteLength; }

private:
    QString m_strKey;
    QString m_name;
    bool m_changed = false;
    int m_nvIndex = -1;
    int m_classIdType = 0;
    QString m_defaultRawValue;
    QString m_rawValue;
    int m_typeIndex = 0;
    int m_dimension = 0;
    int m_byteLength = 0;
};

// The configuration properties of one page: finds them by identity on the
// page's holder, reads them into the page element by element and sends the
// changed ones to the property of the same identity on every ticked object.
// A failed write is told once, at the end of the send.
class DisplayedCpItems
{
public:
    DisplayedCpItems() = default;
    ~DisplayedCpItems();
    DisplayedCpItems(const DisplayedCpItems &) = delete;
    DisplayedCpItems &operator=(const DisplayedCpItems &) = delete;

    void ShowCommFailureMsg();
    // Gives every item the name of the first property of its identity on the
    // holder oLmObj (class 7: the object's device; 22: the variable of the
    // item's member number on the object). An item without a match keeps its
    // name. Failures of the Object Server go to the caller.
    void AttachNames(const lns::LonMarkObject &oLmObj);
    // Sends every changed, named item to every object of lmObjects (null
    // entries are unticked rows): all elements as one array (-1) or only
    // element iElementNumber. oDisplayed is the holder the page shows, which
    // gives class-22 items their member number. True when everything was
    // sent; items that could not be sent stay changed.
    bool SendChangedCpItems(INvForm &oInvForm, const lns::LonMarkObject &oDisplayed,
                            const QList<lns::LonMarkObject> &lmObjects, int iElementNumber = -1);
    // Asks the page whether its edits may go (CustomQueryUnload(4)), then
    // reads every named item from oRead into the page.
    bool ReadCpItems(INvForm &oInvForm, const CpReadSource &oRead);
    void RemoveAll();

    // Throws AutomationError for a class other than 7, 22 or 28 and for class
    // 22 without iNvIndex; the list stays as it was. An empty RawValue takes
    // DefaultRawValue.
    DisplayedCpItem &Add(const QString &strKey, int ByteLength, int Dimension, int TypeIndex, const QString &RawValue,
                         const QString &DefaultRawValue, int ClassIdType, int iNvIndex = -1,
                         const QString &sKey = QString());
    // The same with the identity of the catalogue.
    DisplayedCpItem &Add(const QString &strKey, const CpIdentity &identity, const QString &RawValue,
                         const QString &DefaultRawValue, int iNvIndex = -1, const QString &sKey = QString());

    // Kept for the page; the operations take their objects as arguments.
    lns::LonMarkObject LonmarkObject() const { return m_lonmarkObject; }
    void setLonmarkObject(const lns::LonMarkObject &object) { m_lonmarkObject = object; }

    // By 1-based position or by the sKey given to Add; throws
    // std::out_of_range when there is no such item.
    DisplayedCpItem &Item(int position) const { return m_items.at(position); }
    DisplayedCpItem &Item(const QString &sKey) const { return m_items.keyed(sKey); }
    int Count() const { return m_items.count(); }
    void Remove(int position) { m_items.remove(position); }
    void Remove(const QString &sKey) { m_items.remove(sKey); }
    QList<DisplayedCpItem *> NewEnum() const { return m_items.items(); }

    // A write failed during the last send.
    bool CommFailure() const { return m_commFailure; }
    // The network database itself failed during the last read or send (it
    // cannot be written, or another program holds it): the read or send
    // stopped there, and a send tells the user the database's reason rather
    // than that a device failed.
    const std::optional<lns::Error> &DatabaseFault() const { return m_databaseFault; }

private:
    enum class WriteOutcome { Sent, Refused, Failed };

    WriteOutcome WriteCpRawValues(INvForm &oInvForm, const lns::ConfigProperty &oCp, int iItem, int iElement);
    static void readItem(INvForm &form, DisplayedCpItem &item, int position, const lns::ConfigProperty &oCp);

    ItemList<DisplayedCpItem> m_items;
    lns::LonMarkObject m_lonmarkObject;
    bool m_commFailure = false;
    bool m_deviceFailure = false; // a failed write that was not the database's fault
    std::optional<lns::Error> m_databaseFault;
};

} // namespace mrv
