#pragma once

#include "datapoints/itemlist.h"
#include "lns/error.h"
#include "lns/lonmarkobject.h"
#include "lns/networkvariable.h"
#include "lns/objectserver.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace mrv {

class INvForm;

// Whatever shows an item's value on the page (a text box, a label, a combo
// box): it takes the text to show. Empty when the item has no control.
using ValueDisplay = std::function<void(const QString &text)>;

// One network variable shown on a page.
class DisplayedNvItem
{
public:
    DisplayedNvItem(const QString &key, int nvIndex, int nvByteLen, const QString &format, const QString &value,
                    ValueDisplay ctrlDisplay, const lns::LonMarkObject &lonmarkObject);

    QString key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }

    // Switches polling of device NV iDvcNv of the object's device on (poll
    // interval 10, monitor tag = iDvcNv, format strPollFormat or "RAW_HEX")
    // or off (the interval it had before is put back). Updates of the
    // variable reach the page only while it is on. Failures are passed over;
    // the result is the first fault of the network database itself that a
    // step met, if any. A switch that meets one leaves the poll record and
    // the variable's settings as they were: a switch-on leaves polling off,
    // a switch-off leaves it on, with the interval to put back kept.
    static std::optional<lns::Error> EnablePollHelper(const lns::LonMarkObject &oLcaLonmarkObj, int iDvcNv,
                                                      bool bEnable = true, const QString &strPollFormat = QString());
    // Puts the text into the item's control, if it has one.
    void DisplayValue(const QString &strValue) const;

    lns::LonMarkObject LonmarkObject() const { return m_lonmarkObject; }
    void setLonmarkObject(const lns::LonMarkObject &object) { m_lonmarkObject = object; }
    // EnablePollHelper for this item's variable, in strPollFormat or else the
    // item's Format.
    std::optional<lns::Error> EnablePoll(bool bEnable = true, const QString &strPollFormat = QString());

    bool Changed() const { return m_changed; }
    // Marking an item changed first lets pending events run.
    void setChanged(bool changed);

    const ValueDisplay &CtrlDisplay() const { return m_ctrlDisplay; }
    void setCtrlDisplay(ValueDisplay display) { m_ctrlDisplay = std::move(display); }
    QString Value() const { return m_value; }
    void setValue(const QString &value) { m_value = value; }
    QString Format() const { return m_format; }
    void setFormat(const QString &format) { m_format = format; }
    int NvByteLen() const { return m_nvByteLen; }
    void setNvByteLen(int length) { m_nvByteLen = length; }
    int NvIndex() const { return m_nvIndex; }
    void setNvIndex(int index) { m_nvIndex = index; }

private:
    QString m_key;
    int m_nvIndex = 0;
    int m_nvByteLen = 0;
    QString m_format;
    QString m_value;
    ValueDisplay m_ctrlDisplay;
    bool m_changed = false;
    lns::LonMarkObject m_lonmarkObject;
};

// The network variables of one page: reads them into the page, sends what
// the user changed to every ticked object, and passes monitor updates on.
// Values travel as raw value texts; the page converts them. Failures of the
// Object Server during a read or send are told once, at its end.
//
// Items are numbered from 1 in the order of adding; pages give them the
// keys "1", "2", ... in that order. Ending the collection switches polling
// of its remaining items off.
class DisplayedNvItems
{
public:
    DisplayedNvItems() = default;
    ~DisplayedNvItems();
    DisplayedNvItems(const DisplayedNvItems &) = delete;
    DisplayedNvItems &operator=(const DisplayedNvItems &) = delete;

    void ShowCommFailureMsg();
    // The readers and the writer switch a variable to "RAW_HEX" for good and
    // put its FormatOption back. Every failing call marks CommFailure.
    bool WriteNvAsRawHex(const lns::NetworkVariable &oNv, const QString &strValue);
    // The value when the variable's format type contains strFormat (either
    // case), otherwise "". Switches nothing.
    QString ReadNvFormatted(const lns::NetworkVariable &oNv, int iNvByteLen, const QString &strFormat);
    // The value as tabbed hex, "" when it cannot be read.
    QString ReadNvAsRawHex(const lns::NetworkVariable &oNv, int iNvByteLen);

    // Hands a monitored value to the page as item iNvItem, unless updates of
    // the variable are suppressed. Lets no failure out.
    void ProcessNvUpdateEvent(int iNvItem, INvForm &oInvForm, const lns::MonitorInfo *oUpdateInfo,
                              const QString &varValue);
    // Reads every item, or only the one whose key is iSingleItem.
    bool ReadNvItems(INvForm &oInvForm, int iSingleItem = -1);
    // Sends the changed items to the variable of the same member number of
    // every object in lmObjects (null entries are unticked rows) and reads
    // each back. True when everything was sent; then no item stays changed.
    bool SendChangedNvItems(INvForm &oInvForm, const QList<lns::LonMarkObject> &lmObjects);

    DisplayedNvItem &Add(const QString &key, int iNvIndex, int iNvByteLen, const QString &strFormat,
                         const QString &strValue, ValueDisplay oCtrlDisplay, bool bChanged,
                         const QString &sKey = QString());
    lns::LonMarkObject LonmarkObject() const { return m_lonmarkObject; }
    // Set it before adding items: each item takes it.
    void setLonmarkObject(const lns::LonMarkObject &object) { m_lonmarkObject = object; }

    // By 1-based position or by the sKey given to Add; throws
    // std::out_of_range when there is no such item.
    DisplayedNvItem &Item(int position) const;
    DisplayedNvItem &Item(const QString &sKey) const;
    int Count() const { return m_items.count(); }
    // Removes one item; its polling stays as it is.
    void Remove(int position);
    void Remove(const QString &sKey);
    // Switches polling of every item off and removes them all, also those
    // whose polling the database kept on; the result is the first fault of
    // the database itself that a switch-off met, if any.
    std::optional<lns::Error> RemoveAll();
    QList<DisplayedNvItem *> NewEnum() const;

    // An Object Server call failed during the last read or send.
    bool CommFailure() const { return m_commFailure; }
    // The network database itself failed during the last read or send (it
    // cannot be written, or another program holds it): the read or send
    // stopped there, and the user is told the database's reason rather than
    // that a device failed.
    const std::optional<lns::Error> &DatabaseFault() const { return m_databaseFault; }

private:
    template <class Call>
    bool attempt(Call &&call);
    void noteFailure(const std::exception &error);
    // The end of a read or send that failed: the database's reason, or the
    // communication-failure notice, or both.
    void tellFailures();
    // Sets FormatOption between DsPause on and off, and before it the format
    // type "RAW_HEX" when takeFormatType is set.
    void setRawHexFormat(const lns::NetworkVariable &nv, bool takeFormatType, int formatOption);
    QString readValue(const lns::NetworkVariable &nv, const DisplayedNvItem &item);
    void sendItem(INvForm &form, int position, const lns::LonMarkObject &target, QString &sendStatus,
                  bool &allSent);

    ItemList<DisplayedNvItem> m_items;
    lns::LonMarkObject m_lonmarkObject;
    bool m_commFailure = false;
    bool m_deviceFailure = false; // a failure that was not the database's own
    std::optional<lns::Error> m_databaseFault;
};

} // namespace mrv
