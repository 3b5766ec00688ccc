/*
 * Keeps a page's configuration-property items, reads their values into an INvForm and sends edited
 * values back. sameIdentity matches items to lns configuration properties by dimension, type index
 * and byte length. cpCollectionOn and cpCollectionFor choose the collection to search by the
 * item's class: device, network variable or the object itself. ReadCpItems fetches each named
 * item's property by name and shows it. SendChangedCpItems looks for the property of the same
 * identity on each target and hands it to WriteCpRawValues, which takes the page's hex element by
 * element. The fault fields m_commFailure, m_deviceFailure and m_databaseFault are cleared at the
 * start of each read or send and reported at the end of a send.
 */
#include "displayedcpitems.h"

#include "conversions/mutils.h"
#include "datapoints/databasefault.h"
#include "datapoints/datapointui.h"
#include "datapoints/invform.h"
#include "datapoints/lnsobjects.h"
#include "texts/automationerror.h"
#include "texts/textservice.h"

#include <QSet>

namespace mrv {

namespace {

const QString kPacked = QStringLiteral("RAW_HEX_PACKED");
const QString kRaw = QStringLiteral("RAW");

constexpr quint32 kInvalidValueAssigned = 0x800403E8;
constexpr quint32 kInvalidProcedureCall = 0x800403E9;

// Any exception from the call is dropped, so a failing status call inside a catch block does not
// throw out of it.
template <class Call>
void quietly(Call &&call)
{
    try {
        call();
    } catch (...) {
    }
}

bool sameIdentity(const lns::ConfigProperty &cp, const DisplayedCpItem &item)
{
    // Names are not compared: properties with equal dimension, type index and byte length count as
    // the same one.
    return cp.Dimension() == item.Dimension() && cp.TypeIndex() == item.TypeIndex()
           && cp.ByteLength() == item.ByteLength();
}

// The properties that hold the item's property on object x; reference is the
// object whose variable gives a class-22 item its member number.
lns::ConfigProperties cpCollectionOn(const DisplayedCpItem &item, const lns::LonMarkObject &x,
                                     const lns::LonMarkObject &reference)
{
    switch (item.ClassIdType()) {
    case kCpClassDevice:
        return deviceOf(x).ConfigProperties();
    case kCpClassNetworkVariable: {
        // The member number comes from the reference object's variable at NvIndex. On x, the
        // variable with that member number is then used, so each target gets the variable matching
        // the page's holder.
        const int member = interfaceOf(reference).NetworkVariables().Item(item.NvIndex()).LonMarkMemberIndex();
        // Without such a variable on x this throws, and the caller's handling takes over.
        return GetNvByLonmarkMemberIndex(x, member).ConfigProperties();
    }
    default:
        return x.ConfigProperties();
    }
}

std::optional<lns::ConfigProperty> firstOfIdentity(const lns::ConfigProperties &cps, const DisplayedCpItem &item)
{
    const int count = cps.Count();
    for (int position = 1; position <= count; ++position) {
        const lns::ConfigProperty cp = cps.Item(position);
        if (sameIdentity(cp, item))
            return cp;
    }
    return std::nullopt;
}

lns::Interface interfaceOfSource(const lns::LonMarkObject &object)
{
    return interfaceOf(object);
}

lns::Interface interfaceOfSource(const lns::AppDevice &device)
{
    return device.Interface();
}

// The properties a read takes the item from: the item's variable of the
// source's device for class 22, else the source's own. None without a source.
std::optional<lns::ConfigProperties> cpCollectionFor(const DisplayedCpItem &item, const CpReadSource &oRead)
{
    return std::visit(
        [&](const auto &source) -> std::optional<lns::ConfigProperties> {
            // A null LonMarkObject or AppDevice gives no collection, which makes ReadCpItems stop
            // with false.
            if (source.isNull())
                return std::nullopt;
            // Here the variable is taken straight by NvIndex from the source's interface, not by
            // member number as in cpCollectionOn.
            if (item.ClassIdType() == kCpClassNetworkVariable)
                return interfaceOfSource(source).NetworkVariables().Item(item.NvIndex()).ConfigProperties();
            return source.ConfigProperties();
        },
        oRead);
}

// The raw value text of one element as the page shows it, or none when the
// page cannot give ByteLength bytes of hex for it.
std::optional<QString> displayedElement(INvForm &form, int position, int element, int byteLength)
{
    try {
        const QString hex = form.GetDisplayedValueAsHex(position, element);
        // Hex with fewer bytes than byteLength is refused, and so is any exception from the page.
        // Extra bytes are kept here; the whole-array send cuts each element to byteLength.
        if (hex.isEmpty() || HexToBytes(hex).size() < byteLength)
            return std::nullopt;
        return hex;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

void DisplayedCpItem::setClassIdType(int classIdType)
{
    if (classIdType != kCpClassDevice && classIdType != kCpClassNetworkVariable && classIdType != kCpClassLonMarkObject)
        throw AutomationError(kInvalidValueAssigned, QStringLiteral("Unzulässiger Wert zugewiesen."),
                              QStringLiteral("VANTO418.DisplayedCpItem"));
    m_classIdType = classIdType;
}

DisplayedCpItems::~DisplayedCpItems()
{
    RemoveAll();
}

void DisplayedCpItems::ShowCommFailureMsg()
{
    mrv::ShowCommFailureMsg();
}

void DisplayedCpItems::AttachNames(const lns::LonMarkObject &oLmObj)
{
    for (DisplayedCpItem *item : NewEnum()) {
        // The holder is also the reference object. An exception from a lookup leaves the loop, and
        // the items before it keep their new names.
        if (const auto cp = firstOfIdentity(cpCollectionOn(*item, oLmObj, oLmObj), *item))
            item->setName(cp->Name());
    }
}

void DisplayedCpItems::readItem(INvForm &form, DisplayedCpItem &item, int position, const lns::ConfigProperty &oCp)
{
    lns::ConfigProperty cp = oCp;
    // A property whose identity differs from the item, or an item with no byte length, leaves the
    // page as it was.
    if (!sameIdentity(cp, item) || item.ByteLength() <= 0)
        return;
    const QString formatType = cp.FormatType();
    // The value is read in the packed format, and the property's own format is put back
    // afterwards.
    const bool switched = formatType != kPacked;
    if (switched)
        cp.setFormatType(kPacked);
    const int dimension = cp.Dimension();
    // A one-element property is read whole with Value() and kept in RawValue. An array is read
    // element by element and leaves RawValue unchanged.
    if (dimension == 1) {
        const QString value = cp.Value();
        item.setRawValue(value);
        form.DisplayValue(value, position, 1);
    } else {
        for (int element = 0; element < dimension; ++element)
            form.DisplayValue(cp.ElementValue(element), position, element);
    }
    if (switched)
        cp.setFormatType(formatType);
}

bool DisplayedCpItems::ReadCpItems(INvForm &oInvForm, const CpReadSource &oRead)
{
    // The lock lives until the function returns, on every path.
    const std::unique_ptr<UiSpan> lock = dataPointUi().busyLock();
    m_commFailure = false;
    m_deviceFailure = false;
    m_databaseFault.reset();
    try {
        // When the page does not let its edits go, nothing is read and the fault fields stay
        // cleared.
        if (!oInvForm.CustomQueryUnload(4))
            return false;
        oInvForm.DisplayStatusText(GetText(1007));
        oInvForm.SetStatusProgressRange(0, Count());
        // Progress counts one step per position. Unnamed items are not read, but they still lose
        // their changed mark.
        for (int position = 1; position <= Count(); ++position) {
            DisplayedCpItem &item = Item(position);
            if (!item.Name().isEmpty()) {
                const std::optional<lns::ConfigProperties> cps = cpCollectionFor(item, oRead);
                // A source without a collection stops the read with false, and the items already
                // read stay shown.
                if (!cps)
                    return false;
                // Here the property is found by the item's name, not by identity; readItem still
                // checks the identity before showing anything.
                readItem(oInvForm, item, position, cps->Item(item.Name()));
            }
            item.setChanged(false);
            oInvForm.DisplayStatusProgress(position);
        }
        oInvForm.DisplayStatusText(GetText(1008));
        oInvForm.DisplayStatusProgress(Count());
        return true;
    } catch (...) {
        // Any exception ends the read, and what DatabaseFaultOf makes of it is kept in
        // m_databaseFault.
        m_databaseFault = DatabaseFaultOf(std::current_exception());
        quietly([&] { oInvForm.DisplayStatusText(GetText(1009)); });
        quietly([&] { oInvForm.DisplayStatusProgress(Count()); });
        quietly([&] { oInvForm.ShowStatusError(true); });
        return false;
    }
}

DisplayedCpItems::WriteOutcome DisplayedCpItems::WriteCpRawValues(INvForm &oInvForm, const lns::ConfigProperty &oCp,
                                                                  int iItem, int iElement)
{
    lns::ConfigProperty cp = oCp;
    bool failed = false;
    // step runs one property call. A thrown std::exception marks the write failed; if
    // IsDatabaseFault says it is not the database's, m_deviceFailure is set, otherwise the first
    // database fault is kept. Exceptions of other types leave this method.
    const auto step = [this, &failed](auto &&call) {
        if (m_databaseFault)
            return; // nothing more lands once the database failed
        try {
            call();
        } catch (const std::exception &error) {
            failed = true;
            if (!IsDatabaseFault(error))
                m_deviceFailure = true;
            else if (!m_databaseFault)
                m_databaseFault = static_cast<const lns::Error &>(error);
        }
    };
    int dimension = 0;
    int byteLength = 0;
    // If these calls fail, dimension and byteLength stay 0: no element is taken from the page, and
    // the outcome is Failed.
    step([&] { dimension = cp.Dimension(); });
    step([&] { byteLength = cp.ByteLength(); });
    if (iElement != -1) {
        // An element number out of range sends nothing, and without an earlier failure it counts
        // as Sent.
        if (iElement >= 0 && iElement < dimension) {
            // A value the page cannot give is not sent at all.
            const std::optional<QString> hex = displayedElement(oInvForm, iItem, iElement, byteLength);
            if (!hex)
                return WriteOutcome::Refused;
            // A single element is written in the raw format, as tabbed decimal text made from its
            // hex.
            step([&] { cp.setFormatType(kRaw); });
            step([&] { cp.SetElementValue(iElement, HexToTabbedDecimal(*hex)); });
        }
    } else {
        QByteArray bytes;
        // All elements are gathered first, each cut to byteLength bytes, so dimension 3 with byte
        // length 2 sends 6 bytes in one call. One element the page cannot give refuses the whole
        // array.
        for (int element = 0; element < dimension; ++element) {
            const std::optional<QString> hex = displayedElement(oInvForm, iItem, element, byteLength);
            if (!hex)
                return WriteOutcome::Refused;
            bytes += HexToBytes(*hex).left(byteLength);
        }
        step([&] { cp.WriteRawValues(0, dimension, bytes); });
        // When the write failed for a reason other than the database, SetRawValuesFromDevice is
        // called with the same bytes, and its own failure is ignored.
        if (failed && !m_databaseFault)
            quietly([&] { cp.SetRawValuesFromDevice(0, dimension, bytes); });
    }
    if (!failed)
        return WriteOutcome::Sent;
    m_commFailure = true;
    return WriteOutcome::Failed;
}

bool DisplayedCpItems::SendChangedCpItems(INvForm &oInvForm, const lns::LonMarkObject &oDisplayed,
                                          const QList<lns::LonMarkObject> &lmObjects, int iElementNumber)
{
    const std::unique_ptr<UiSpan> lock = dataPointUi().busyLock();
    m_commFailure = false;
    m_deviceFailure = false;
    m_databaseFault.reset();
    bool result = false;
    try {
        // The range allows one step per item for each target plus one more round of Count(): 3
        // targets and 4 items give (3 + 1) × 4 = 16.
        const int maximum = static_cast<int>(lmObjects.size() + 1) * Count();
        oInvForm.SetStatusProgressRange(0, maximum);
        oInvForm.DisplayStatusText(GetText(932));
        oInvForm.DisplayStatusProgress(0);
        int progress = 0;
        // Items are kept by address, so an item that was not sent to any one target stays changed,
        // even if other targets took it.
        QSet<const DisplayedCpItem *> notSent;
        bool refused = false;
        for (const lns::LonMarkObject &target : lmObjects) {
            // Once the database failed, nothing more can land: the rest is not tried.
            if (target.isNull() || m_databaseFault)
                continue;
            for (int position = 1; position <= Count() && !m_databaseFault; ++position) {
                oInvForm.DisplayStatusProgress(++progress);
                const DisplayedCpItem &item = Item(position);
                // Unchanged and unnamed items still move the progress on before they are skipped.
                if (!item.Changed() || item.Name().isEmpty())
                    continue;
                const auto cp = firstOfIdentity(cpCollectionOn(item, target, oDisplayed), item);
                if (!cp)
                    continue; // the target has no such property
                const WriteOutcome outcome = WriteCpRawValues(oInvForm, *cp, position, iElementNumber);
                if (outcome != WriteOutcome::Sent)
                    notSent.insert(&item);
                refused = refused || outcome == WriteOutcome::Refused;
            }
        }
        // The closing text follows a priority: any failed write first, then a refused element,
        // then success.
        const int closing = m_commFailure ? 934 : refused ? 931 : 933;
        oInvForm.DisplayStatusText(GetText(closing));
        oInvForm.DisplayStatusProgress(maximum);
        // After a fault of the database every edit stays, to be sent again.
        for (DisplayedCpItem *item : NewEnum()) {
            if (!notSent.contains(item) && !m_databaseFault)
                item->setChanged(false);
        }
        // A refused item is also in notSent, so a refusal makes the result false too.
        result = notSent.isEmpty() && !m_databaseFault;
        if (!result)
            oInvForm.ShowStatusError(true);
    } catch (...) {
        // A fault already recorded by step is kept over the exception that ended the send.
        if (!m_databaseFault)
            m_databaseFault = DatabaseFaultOf(std::current_exception());
        quietly([&] { oInvForm.DisplayStatusText(GetText(934)); });
        quietly([&] { oInvForm.DisplayStatusProgress(0); });
        quietly([&] { oInvForm.ShowStatusError(true); });
        result = false;
    }
    // Both messages may be shown: the database's reason, and the communication message when a
    // write failed for another reason.
    if (m_databaseFault)
        ShowDatabaseFaultMsg(*m_databaseFault);
    if (m_deviceFailure)
        ShowCommFailureMsg();
    return result;
}

void DisplayedCpItems::RemoveAll()
{
    m_items.clear();
}

DisplayedCpItem &DisplayedCpItems::Add(const QString &strKey, int ByteLength, int Dimension, int TypeIndex,
                                       const QString &RawValue, const QString &DefaultRawValue, int ClassIdType,
                                       int iNvIndex, const QString &sKey)
{
    // Everything is set on a new item before the checks, and it is appended only after they pass.
    auto item = std::make_unique<DisplayedCpItem>();
    item->setStrKey(strKey);
    item->setByteLength(ByteLength);
    item->setDimension(Dimension);
    item->setTypeIndex(TypeIndex);
    item->setRawValue(RawValue.isEmpty() ? DefaultRawValue : RawValue);
    item->setDefaultRawValue(DefaultRawValue);
    item->setClassIdType(ClassIdType);
    // Class 22 needs an NvIndex of 0 or more; the other classes accept the default -1.
    if (ClassIdType == kCpClassNetworkVariable && iNvIndex < 0)
        throw AutomationError(kInvalidProcedureCall, QStringLiteral("Unzulässiger Prozeduraufruf."),
                              QStringLiteral("VANTO418.DisplayedCpItems"));
    item->setNvIndex(iNvIndex);
    return m_items.append(std::move(item), sKey);
}

DisplayedCpItem &DisplayedCpItems::Add(const QString &strKey, const CpIdentity &identity, const QString &RawValue,
                                       const QString &DefaultRawValue, int iNvIndex, const QString &sKey)
{
    return Add(strKey, identity.ByteLength, identity.Dimension, identity.TypeIndex, RawValue, DefaultRawValue,
               identity.ClassIdType, iNvIndex, sKey);
}

} // namespace mrv
