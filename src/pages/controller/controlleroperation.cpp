/*
 * Maps a blind or light controller's variables onto fifteen keyed items and moves their values
 * between the device and the page's spin controls. InitNvItems registers the items for one object.
 * Read fills the controls. Write and RequestControllerState take the changed marks off the items,
 * send marked items one at a time through SendChangedNvItems, and then put back what was not sent.
 * GetDisplayedValueAsHex and DisplayValue are the INvForm side that converts between control texts
 * and hex. The counters m_running and m_displaying, the flags m_reading, m_monitorUpdate and
 * m_stateRequest, and the marks held in m_marksAside keep user-edit handling and monitored updates
 * from disturbing an exchange under way.
 */
#include "controlleroperation.h"

#include "datapoints/datapointstate.h"
#include "datapoints/localenumbers.h"
#include "conversions/mutils.h"
#include "datapoints/valuecodecs.h"
#include "texts/textservice.h"
#include "lns/error.h"
#include "pages/controller/controllerservice.h"
#include "datapoints/lnsrecords.h"

#include <QScopeGuard>

#include <algorithm>
#include <functional>
#include <utility>

namespace mrv {

namespace {

// The format string given to the collection's Add for every item registered by InitNvItems.
const QString kRawHex = QStringLiteral("RAW_HEX");

// Item keys.
constexpr int kManualSwitch = 1;
// Keys 1 to 15 index the 16-entry mark arrays directly, leaving entry 0 unused. Keys up to
// kFeedback are the controller's own items and the rest are device-wide, a split that Write and
// centralObjectsOf rely on.
constexpr int kSetpoint = 2;
constexpr int kFeedback = 3;
constexpr int kWind0 = 4;
constexpr int kWind1 = 5;
constexpr int kLuxAstro0 = 6;
constexpr int kLuxAstro1 = 7;
constexpr int kScene0 = 8;
constexpr int kScene1 = 9;
constexpr int kOccupancy0 = 10;
constexpr int kOccupancy1 = 11;
constexpr int kTerminalLoad0 = 12;
constexpr int kTerminalLoad1 = 13;
constexpr int kServiceRequest = 14;
constexpr int kServiceReply = 15;
// This is the highest key. Every check of key >= 1 && key <= kItemCount keeps indexing of the 16
// mark entries in range.
constexpr int kItemCount = 15;

// The controller's own variables: manual switch, set point and feedback lie
// three apart per controller.
constexpr int kBlindFirstNv = 44;
// With three variables per controller, blind controller n (0 to 3) uses variables 44+3n to 46+3n,
// so 44 to 55 in all; light controller n (0 or 1) uses 56+3n to 58+3n, so 56 to 61.
constexpr int kLightFirstNv = 56;
// InitNvItems subtracts these from the object's Index to get the controller's number within its
// group; for example, Index 20 gives blind number 2.
constexpr int kFirstBlindIndex = 18;
constexpr int kFirstLightIndex = 22;

// One item to register: its key, the variable index it reads and writes, and its value length in
// bytes.
struct ItemDefinition
{
    int key;
    int nvIndex;
    int byteLength;
};

// The device-wide items 4 to 15: variables of the central object.
constexpr std::array<ItemDefinition, 12> kDeviceWideItems = {{
    {kWind0, 34, 2}, {kWind1, 35, 2}, {kLuxAstro0, 32, 6}, {kLuxAstro1, 33, 6},
    {kScene0, 36, 2}, {kScene1, 37, 2}, {kOccupancy0, 38, 1}, {kOccupancy1, 39, 1},
    {kTerminalLoad0, 40, 2}, {kTerminalLoad1, 41, 2},
    {kServiceRequest, kServiceRequestNvIndex, kServiceByteLength},
    {kServiceReply, kServiceReplyNvIndex, kServiceByteLength},
}};

// Where a kind's controllers lie: the first object Index, how many controllers there are, the
// first variable, and the byte length of each of the controller's own variables.
struct ControllerGroup
{
    int firstIndex;
    int count;
    int firstNv;
    int byteLength;
};

// A blind group has four controllers from Index 18, variables from 44 and 4 bytes each; a light
// group has two from Index 22, variables from 56 and 2 bytes each.
ControllerGroup groupOf(ControllerKind kind)
{
    return kind == ControllerKind::Blind ? ControllerGroup{kFirstBlindIndex, 4, kBlindFirstNv, 4}
                                         : ControllerGroup{kFirstLightIndex, 2, kLightFirstNv, 2};
}

// The three controls of a blind item (function, setting, rotation) or the two
// of a light item (value, state).
struct ItemControls
{
    OperationControl first;
    OperationControl second;
    OperationControl third;
};

// Any key other than kManualSwitch gives the feedback controls. A light item has only two
// controls, so its third entry repeats the second; the light paths shown read only first and
// second.
ItemControls controlsOf(ControllerKind kind, int key)
{
    if (kind == ControllerKind::Blind)
        return key == kManualSwitch
            ? ItemControls{OperationControl::Function, OperationControl::Setting, OperationControl::Rotation}
            : ItemControls{OperationControl::FunctionFB, OperationControl::SettingFB, OperationControl::RotationFB};
    return key == kManualSwitch
        ? ItemControls{OperationControl::SettingPercent, OperationControl::SettingOnOff, OperationControl::SettingOnOff}
        : ItemControls{OperationControl::FBPercent, OperationControl::FBOnOff, OperationControl::FBOnOff};
}

// Runs one step of a sequence whose failing steps are passed over.
template <class Call>
void passOver(Call &&call)
{
    // Any std::exception from the step is swallowed so that the following step still runs; other
    // thrown types still pass on.
    try {
        call();
    } catch (const std::exception &) {
    }
}

// Builds a SpinSetup in field order, so the table below reads one control per line.
SpinSetup setup(OperationControl control, qint16 tag, qint32 minimum, qint32 maximum, qint32 invalid,
                qint16 maxTextLength, const QString &label)
{
    return SpinSetup{control, tag, minimum, maximum, invalid, maxTextLength, label};
}

// Wraps the looked-up text in parentheses, in the same form as the literal labels such as
// "(function)".
QString bracketed(int textNumber)
{
    return QLatin1Char('(') + GetText(textNumber) + QLatin1Char(')');
}

} // namespace

// The shared controls come first, then the kind's own. holdsRefusedEntry walks this list to find
// the controls of an item.
QList<SpinSetup> spinSetups(ControllerKind kind)
{
    using C = OperationControl;
    QList<SpinSetup> setups = {
        setup(C::Occ0, tag::kOccupancy0, 0, 3, -1, 11, QStringLiteral("nviOccup0")),
        setup(C::Occ1, tag::kOccupancy1, 0, 3, -1, 11, QStringLiteral("nviOccup1")),
        setup(C::TermLoad0, tag::kTerminalLoad0, -32768, 32766, 32767, 11, QStringLiteral("nviTerminalLoad0")),
        setup(C::TermLoad1, tag::kTerminalLoad1, -32768, 32766, 32767, 11, QStringLiteral("nviTerminalLoad1")),
        setup(C::Wind0, tag::kWind0, 0, 200, -1, 11, QStringLiteral("nviWindSpeed0")),
        setup(C::Wind1, tag::kWind1, 0, 200, -1, 11, QStringLiteral("nviWindSpeed1")),
        setup(C::Lux0, tag::kLux0, 0, 65534, -1, 11, bracketed(105)),
        setup(C::Elev0, tag::kElevation0, -17999, 18000, 18001, 11, bracketed(106)),
        setup(C::Azi0, tag::kAzimuth0, -17999, 18000, 18001, 11, bracketed(107)),
        setup(C::Lux1, tag::kLux1, 0, 65534, -1, 11, bracketed(105)),
        setup(C::Elev1, tag::kElevation1, -17999, 18000, 18001, 11, bracketed(106)),
        setup(C::Azi1, tag::kAzimuth1, -17999, 18000, 18001, 11, bracketed(107)),
    };
    if (kind == ControllerKind::Blind) {
        // The function edits get their working range 0 to 5 from the first
        // value shown.
        setups += {
            setup(C::Function, tag::kFunction, 0, 0, -1, 20, QStringLiteral("(function)")),
            setup(C::Setting, tag::kSetting, 0, 200, -1, 20, QStringLiteral("(setting)")),
            setup(C::Rotation, tag::kRotation, -17999, 18000, 18001, 20, QStringLiteral("(rotation)")),
            setup(C::FunctionFB, tag::kFunctionFeedback, 0, 0, -1, 20, QStringLiteral("(function)")),
            setup(C::SettingFB, tag::kSettingFeedback, 0, 200, -1, 20, QStringLiteral("(setting)")),
            setup(C::RotationFB, tag::kRotationFeedback, -17999, 18000, 18001, 20, QStringLiteral("(rotation)")),
        };
    } else {
        setups += {
            setup(C::SettingPercent, tag::kSwitchValue, 0, 200, -1, 11, QStringLiteral("(value)")),
            setup(C::SettingOnOff, tag::kSwitchState, 0, 1, -1, 11, QStringLiteral("(state)")),
            setup(C::FBPercent, tag::kFeedbackValue, 0, 200, -1, 11, QStringLiteral("(value)")),
            setup(C::FBOnOff, tag::kFeedbackState, 0, 1, -1, 11, QStringLiteral("(state)")),
        };
    }
    return setups;
}

// No control maps to kSetpoint or to the service items; the set point is shown as a single line
// through showSetpoint.
int itemOfControl(OperationControl control)
{
    using C = OperationControl;
    switch (control) {
    case C::Function:
    case C::Setting:
    case C::Rotation:
    case C::SettingPercent:
    case C::SettingOnOff:
        return kManualSwitch;
    case C::FunctionFB:
    case C::SettingFB:
    case C::RotationFB:
    case C::FBPercent:
    case C::FBOnOff:
        return kFeedback;
    case C::Wind0:
        return kWind0;
    case C::Wind1:
        return kWind1;
    case C::Lux0:
    case C::Elev0:
    case C::Azi0:
        return kLuxAstro0;
    case C::Lux1:
    case C::Elev1:
    case C::Azi1:
        return kLuxAstro1;
    case C::Occ0:
        return kOccupancy0;
    case C::Occ1:
        return kOccupancy1;
    case C::TermLoad0:
        return kTerminalLoad0;
    case C::TermLoad1:
        return kTerminalLoad1;
    }
    // Reached only for a value outside the listed cases. Key 0 matches no registered item, so
    // markChanged then returns false.
    return 0;
}

// Offsets and lengths are in bytes within the item's value. A blind item's function and setting
// take 1 byte each and its rotation 2, filling 4 bytes; each lux/astro item is lux, elevation and
// azimuth at 0, 2 and 4, filling 6 bytes.
QList<OperationField> operationFields(ControllerKind kind)
{
    using C = OperationControl;
    QList<OperationField> fields;
    if (kind == ControllerKind::Blind) {
        fields = {{C::Function, kManualSwitch, 0, 1}, {C::Setting, kManualSwitch, 1, 1},
                  {C::Rotation, kManualSwitch, 2, 2}, {C::FunctionFB, kFeedback, 0, 1},
                  {C::SettingFB, kFeedback, 1, 1}, {C::RotationFB, kFeedback, 2, 2}};
    } else {
        fields = {{C::SettingPercent, kManualSwitch, 0, 1}, {C::SettingOnOff, kManualSwitch, 1, 1},
                  {C::FBPercent, kFeedback, 0, 1}, {C::FBOnOff, kFeedback, 1, 1}};
    }
    fields += {{C::Lux0, kLuxAstro0, 0, 2}, {C::Elev0, kLuxAstro0, 2, 2}, {C::Azi0, kLuxAstro0, 4, 2},
               {C::Lux1, kLuxAstro1, 0, 2}, {C::Elev1, kLuxAstro1, 2, 2}, {C::Azi1, kLuxAstro1, 4, 2}};
    return fields;
}

// The constructor increments the referenced count and the destructor decrements it. This keeps
// exchangeUnderWay true for the whole scope of Read, Write or RequestControllerState, also when
// they throw or nest.
class ControllerOperation::Running
{
public:
    explicit Running(int &count)
        : m_count(count)
    {
        ++m_count;
    }
    ~Running() { --m_count; }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

private:
    int &m_count;
};

// m_items and m_form are references bound here either to the given objects or to this object's
// own. The given collection and form must therefore outlive this object.
ControllerOperation::ControllerOperation(ControllerKind kind, OperationView &view, SystemRecords systemRecords,
                                         DisplayedNvItems *items, INvForm *form)
    : m_kind(kind)
    , m_view(view)
    , m_systemRecords(std::move(systemRecords))
    , m_items(items ? *items : m_ownItems)
    , m_form(form ? *form : *this)
{
}

// The order of the Add calls sets the collection positions. For a controller of the page's kind,
// positions 1 to 3 hold keys 1, 2 and 3, followed by the twelve device-wide items. For example,
// blind Index 19 is number 1 with first variable 47, so the manual switch is 47, the set point 49
// and the feedback 48.
void ControllerOperation::InitNvItems(const lns::LonMarkObject &object)
{
    const int index = object.Index();
    // Computed before the kind check, so it is set for every object; valueToWrite puts it into the
    // service request.
    m_controllerNumber = static_cast<qint16>(index - kFirstControllerIndex);
    m_object = object;
    // Clears the previous object's items, so a second call does not register duplicates.
    m_items.RemoveAll();
    m_items.setLonmarkObject(object);
    const ControllerGroup group = groupOf(m_kind);
    const int number = index - group.firstIndex;
    // An object outside the kind's range gets no items of its own; markChanged then returns false
    // for keys 1 to 3.
    if (number >= 0 && number < group.count) {
        const int first = group.firstNv + 3 * number;
        // Manual switch, set point, feedback; the feedback input lies between
        // the other two.
        for (const ItemDefinition &own : {ItemDefinition{kManualSwitch, first, group.byteLength},
                                          ItemDefinition{kSetpoint, first + 2, group.byteLength},
                                          ItemDefinition{kFeedback, first + 1, group.byteLength}})
            m_items.Add(QString::number(own.key), own.nvIndex, own.byteLength, kRawHex, QString(), {}, false);
    }
    for (const ItemDefinition &shared : kDeviceWideItems)
        m_items.Add(QString::number(shared.key), shared.nvIndex, shared.byteLength, kRawHex, QString(), {}, false);
}

// Sets Suppressed on the poll state of each registered variable that has one; variables with no
// poll state are skipped.
void ControllerOperation::suppressOwnUpdates()
{
    for (const DisplayedNvItem *item : m_items.NewEnum()) {
        if (NvPollState *state = nvPollState(item->NvIndex()))
            state->Suppressed = true;
    }
}

void ControllerOperation::enableAllPolling(bool enable)
{
    for (DisplayedNvItem *item : m_items.NewEnum())
        item->EnablePoll(enable, QString());
}

// Returns false without changing anything when the unload question is cancelled. While m_reading
// is set, markChanged and onSpinChanged ignore the control changes that filling the controls
// causes.
bool ControllerOperation::Read()
{
    if (!m_view.CustomQueryUnload(3))
        return false;
    Running running(m_running);
    m_reading = true;
    if (readBegins)
        readBegins();
    // Clearing happens before reading, so a value that does not arrive leaves its control blank
    // instead of showing the previous object's value.
    m_view.clearDisplayedValues();
    m_items.ReadNvItems(m_form, -1);
    m_reading = false;
    // What the read brought is the device's; nothing on the page waits to
    // be sent.
    clearChangedMarks();
    return true;
}

bool ControllerOperation::Write(const QList<lns::LonMarkObject> &tickedObjects, std::optional<int> onlyItem)
{
    Running running(m_running);
    const std::array<bool, 16> changed = takeChangedMarks();
    m_marksAside = changed;
    // What did not reach every target stays aside, its monitored values
    // held back, and is marked again at the end, to be sent again; so is
    // what a failure left unsent, and what waits for a later Write.
    const auto keepUnsent = qScopeGuard([this] {
        const std::array<bool, 16> unsent = std::exchange(m_marksAside, {});
        keepChangedMarks(unsent);
    });
    // Holds the keys sent in this call: every changed key, or only onlyItem when it was changed.
    std::array<bool, 16> marks{};
    for (std::size_t key = 0; key < marks.size(); ++key)
        marks[key] = changed[key] && (!onlyItem || int(key) == *onlyItem);
    const QList<lns::LonMarkObject> centralObjects = centralObjectsOf(tickedObjects, marks);
    bool allSent = true;
    // Positions count from 1. Keys outside 1 to 15 and unmarked keys are skipped.
    for (int position = 1; position <= m_items.Count(); ++position) {
        const int key = keyAt(position);
        if (key < 1 || key > kItemCount || !marks[static_cast<std::size_t>(key)])
            continue;
        DisplayedNvItem &item = m_items.Item(position);
        item.setChanged(true);
        // Keys 1 to 3 go to the ticked objects themselves and keys 4 to 15 to the matching central
        // objects, entry for entry. Because all other marks were taken off, this call sends only
        // this item.
        const bool sent = m_items.SendChangedNvItems(m_form, key <= kFeedback ? tickedObjects : centralObjects);
        item.setChanged(false); // each item goes alone
        // A sent item leaves m_marksAside, so the guard does not mark it again. Example: with
        // manual switch and wind 0 changed and onlyItem 4, only key 4 is sent, and key 1 stays
        // aside to be marked again.
        m_marksAside[static_cast<std::size_t>(key)] = !sent;
        allSent = allSent && sent;
    }
    // True when nothing was marked, because the loop then sends nothing.
    return allSent;
}

// The device-wide items go to the central objects of the ticked objects'
// devices, found only when such an item waits to be sent. A central object
// that cannot be found (the network database held by another program, a
// record that cannot be read) lets the failure pass on before anything is
// sent: every edit stays to be sent.
QList<lns::LonMarkObject> ControllerOperation::centralObjectsOf(const QList<lns::LonMarkObject> &tickedObjects,
                                                                const std::array<bool, 16> &marks) const
{
    // Looks only at keys 4 to 15, which start at kFeedback + 1; std::identity tests each bool as
    // it stands.
    const bool deviceWideChanged = std::any_of(marks.begin() + kFeedback + 1, marks.end(), std::identity());
    QList<lns::LonMarkObject> centralObjects;
    for (const lns::LonMarkObject &target : tickedObjects)
        centralObjects.append(target.isNull() || !deviceWideChanged ? lns::LonMarkObject() : centralObjectOf(target));
    return centralObjects;
}

// The user's marks are taken off and held in m_marksAside during the send. This way
// SendChangedNvItems sees only the request marked, and monitored updates of edited items stay held
// back. m_stateRequest tells displayControllerState that the next reply answers this request.
void ControllerOperation::RequestControllerState()
{
    Running running(m_running);
    m_stateRequest = true;
    QList<lns::LonMarkObject> targets;
    // If the central object cannot be found, targets stays empty and the send step is still
    // attempted with it.
    passOver([&] { targets.append(centralObjectOf(m_object)); });
    const std::array<bool, 16> marks = takeChangedMarks();
    m_marksAside = marks;
    if (DisplayedNvItem *request = itemWithKey(kServiceRequest)) {
        request->setChanged(true);
        passOver([&] { m_items.SendChangedNvItems(m_form, targets); });
        request->setChanged(false);
    }
    // Cleared before the marks are restored; from here awaitsSending finds them on the items
    // again.
    m_marksAside = {};
    restoreChangedMarks(marks);
    // The reply is read even when the send failed. m_stateRequest stays set until
    // displayControllerState shows a reply.
    passOver([&] { m_items.ReadNvItems(m_form, kServiceReply); });
    m_view.DisplayStatusProgress(0);
}

// Also refused while m_busy is set, which displayScene sets while it moves the scene number.
bool ControllerOperation::onStateTimer(bool pollState)
{
    // A Read or Write lets events run while it waits for the device; a
    // request started then would run on the same items and upset their marks.
    if (!pollState || m_busy || exchangeUnderWay())
        return false;
    RequestControllerState();
    return true;
}

// m_displaying counts nested DisplayValue calls. While it or m_reading is set, control changes
// come from the page filling in values, not from the user.
bool ControllerOperation::markChanged(int key)
{
    if (m_reading || m_displaying > 0)
        return false;
    DisplayedNvItem *item = itemWithKey(key);
    if (!item)
        return false;
    item->setChanged(true);
    return true;
}

// For a blind function of 2 or 3, the setting and rotation boxes get the invalid text and are
// reported as edited too. Controls are reported through controlEdited only after the item is
// marked, so nothing is reported when the item does not exist.
bool ControllerOperation::onSpinChanged(OperationControl control)
{
    if (m_reading || m_displaying > 0)
        return false;
    QList<OperationControl> edited{control};
    if (m_kind == ControllerKind::Blind
        && (control == OperationControl::Function || control == OperationControl::FunctionFB)) {
        const qint32 function = m_view.spinValue(control);
        if (function == 2 || function == 3) { // SET_DOWN, SET_UP
            const ItemControls controls = controlsOf(m_kind, itemOfControl(control));
            m_view.setSpinText(controls.second, invalidText());
            m_view.setSpinText(controls.third, invalidText());
            edited += {controls.second, controls.third};
        }
    }
    if (!markChanged(itemOfControl(control)))
        return false;
    for (const OperationControl c : edited)
        noteControlEdited(c);
    return true;
}

void ControllerOperation::noteControlEdited(OperationControl control)
{
    if (controlEdited)
        controlEdited(control);
}

// displayScene stores the text before the box changes, so a change the page makes itself compares
// equal and marks nothing. at() throws std::out_of_range for a scene other than 0 or 1.
bool ControllerOperation::onSceneTextChanged(int scene, const QString &text)
{
    QString &last = m_lastSceneText.at(static_cast<std::size_t>(scene));
    if (text == last)
        return false;
    // Stored even when markChanged returns false, so the same text arriving again is still
    // ignored.
    last = text;
    return markChanged(scene == 0 ? kScene0 : kScene1);
}

bool ControllerOperation::sceneEdited(int scene) const
{
    const DisplayedNvItem *item = itemWithKey(scene == 0 ? kScene0 : kScene1);
    return item && item->Changed();
}

bool ControllerOperation::anyItemChanged() const
{
    for (const DisplayedNvItem *item : m_items.NewEnum()) {
        if (item->Changed())
            return true;
    }
    return false;
}

void ControllerOperation::clearChangedMarks()
{
    for (DisplayedNvItem *item : m_items.NewEnum())
        item->setChanged(false);
}

// Matches the monitor tag against each item's variable index and processes only the first match.
// m_monitorUpdate lets displayScene and displayControllerState tell a monitored value from one
// that was read or requested.
void ControllerOperation::OnNvUpdateOccurs(qint32 lMonitorTag, const QString &varValue,
                                           const lns::MonitorInfo &oUpdateInfo)
{
    for (int position = 1; position <= m_items.Count(); ++position) {
        if (m_items.Item(position).NvIndex() != lMonitorTag)
            continue;
        // The device's value would replace what the page is about to send
        // (an edit, a drive command), or what the user typed and the box
        // refuses: the next update after the send or the correction shows it.
        if (awaitsSending(keyAt(position)) || holdsRefusedEntry(keyAt(position)))
            return;
        m_monitorUpdate = true;
        m_items.ProcessNvUpdateEvent(position, m_form, &oUpdateInfo, varValue);
        m_monitorUpdate = false;
        return;
    }
}

// The element argument is unused; the item's whole value comes from valueToWrite, keyed by the
// item's position.
QString ControllerOperation::GetDisplayedValueAsHex(int iItem, int)
{
    try {
        return valueToWrite(keyAt(iItem));
    } catch (const ConversionError &) {
        return {}; // the collection reports the value as not convertible
    }
}

// m_displaying is a counter rather than a flag, so a nested display keeps markChanged off until
// the outermost display ends.
void ControllerOperation::DisplayValue(const QString &strValue, int iItem, int)
{
    const int key = keyAt(iItem);
    ++m_displaying;
    try {
        displayItem(key, strValue);
    } catch (const ConversionError &) {
        // A value that is not hex shows nothing more of this item.
    }
    --m_displaying;
}

// Positions outside 1 to Count give 0, which matches no item and no case in displayItem or
// valueToWrite.
int ControllerOperation::keyAt(int position) const
{
    if (position < 1 || position > m_items.Count())
        return 0;
    return m_items.Item(position).key().toInt();
}

int ControllerOperation::positionOf(int key) const
{
    for (int position = 1; position <= m_items.Count(); ++position) {
        if (keyAt(position) == key)
            return position;
    }
    return 0;
}

// Returns the first item whose key converts to the number, or null when there is none, as for keys
// 1 to 3 on an object outside the kind's range.
DisplayedNvItem *ControllerOperation::itemWithKey(int key) const
{
    for (DisplayedNvItem *item : m_items.NewEnum()) {
        if (item->key().toInt() == key)
            return item;
    }
    return nullptr;
}

// Dispatches by key. The set point goes to the one-line display rather than to controls, and keys
// with no case show nothing.
void ControllerOperation::displayItem(int key, const QString &value)
{
    using C = OperationControl;
    switch (key) {
    case kManualSwitch:
    case kSetpoint:
    case kFeedback:
        if (m_kind == ControllerKind::Blind)
            displaySetting(key, NormalizeHexString(value));
        else
            displaySwitch(key, NormalizeHexString(value));
        return;
    case kWind0:
    case kWind1:
        m_view.setSpinText(key == kWind0 ? C::Wind0 : C::Wind1, DecodeTenthsHex4(NormalizeHexString(value)));
        return;
    case kLuxAstro0:
    case kLuxAstro1:
        displayLuxAstro(key, NormalizeHexString(value));
        return;
    case kScene0:
    case kScene1:
        displayScene(key == kScene0 ? 0 : 1, NormalizeHexString(value));
        return;
    case kOccupancy0:
    case kOccupancy1: {
        // A one-byte value arrives as one field, read as it stands.
        const qint16 t = key == kOccupancy0 ? tag::kOccupancy0 : tag::kOccupancy1;
        // Unlike the other items, this value is not normalized; only surrounding whitespace is
        // removed before conversion.
        const auto code = static_cast<qint32>(hexToUInt(value.trimmed()));
        m_view.setSpinText(key == kOccupancy0 ? C::Occ0 : C::Occ1, SpinValueToText(m_kind, code, t));
        return;
    }
    case kTerminalLoad0:
    case kTerminalLoad1: {
        const qint16 t = key == kTerminalLoad0 ? tag::kTerminalLoad0 : tag::kTerminalLoad1;
        const QString hex = NormalizeHexString(value);
        // Takes the last four hex digits and casts them to qint16, so values from 8000 hex upward
        // read as negative: FFFF gives -1 and 7FFF gives 32767.
        const qint32 load = static_cast<qint16>(hexToUInt(hex.right(4)));
        m_view.setSpinText(key == kTerminalLoad0 ? C::TermLoad0 : C::TermLoad1, SpinValueToText(m_kind, load, t));
        return;
    }
    case kServiceReply:
        displayControllerState(value);
        return;
    default:
        return; // the request's read-back shows nothing
    }
}

// The set point shows the three texts on one line. For the manual switch or feedback, the ranges
// are set before the texts, replacing the function's set-up range of 0 to 0 with 0 to 5.
void ControllerOperation::displaySetting(int key, const QString &hex)
{
    const SettingTexts texts = decodeSetting(hex);
    if (key == kSetpoint) {
        m_view.showSetpoint(texts.function + QLatin1Char(' ') + texts.setting + QLatin1Char(' ') + texts.rotation,
                            texts.outOfRange);
        return;
    }
    const ItemControls controls = controlsOf(m_kind, key);
    m_view.setSpinRange(controls.first, 0, 5, -1);
    m_view.setSpinText(controls.first, texts.function);
    m_view.setSpinRange(controls.second, 0, 200, -1);
    m_view.setSpinText(controls.second, texts.setting);
    m_view.setSpinRange(controls.third, -17999, 18000, 18001);
    m_view.setSpinText(controls.third, texts.rotation);
}

void ControllerOperation::displaySwitch(int key, const QString &hex)
{
    const SwitchTexts texts = decodeSwitch(hex);
    if (key == kSetpoint) {
        m_view.showSetpoint(texts.value + QStringLiteral("  ") + texts.state, texts.outOfRange);
        return;
    }
    const ItemControls controls = controlsOf(m_kind, key);
    m_view.setSpinText(controls.first, texts.value);
    m_view.setSpinText(controls.second, texts.state);
}

void ControllerOperation::displayScene(int scene, const QString &hex)
{
    const QString text = SceneHexToText(hex);
    // The same text again leaves the box as the user has it: selection
    // and caret.
    if (m_monitorUpdate && m_view.sceneText(scene) == text)
        return;
    // Known before the box changes, so that its change handling finds no edit.
    m_lastSceneText.at(static_cast<std::size_t>(scene)) = text;
    m_view.showSceneText(scene, text);
    // Only a text ending in a number moves the up-down; any other text leaves it as it was.
    const std::optional<int> number = trailingSceneNumber(text);
    // While m_busy is set, handlers of the up-down's change do nothing and onStateTimer starts no
    // request.
    m_busy = true;
    if (number)
        m_view.setSceneNumber(scene, *number);
    m_busy = false;
}

// Needs exactly 12 hex digits; any other length leaves all three controls as they were.
void ControllerOperation::displayLuxAstro(int key, const QString &hex)
{
    if (hex.size() != 12)
        return;
    using C = OperationControl;
    const bool first = key == kLuxAstro0;
    m_view.setSpinText(first ? C::Lux0 : C::Lux1, DecodePositionHex12(hex));
    m_view.setSpinText(first ? C::Azi0 : C::Azi1, DecodeAngle2Hex12(hex));
    m_view.setSpinText(first ? C::Elev0 : C::Elev1, DecodeAngle1Hex12(hex));
}

// A reply that arrives with no request pending, such as one read by Read, starts a request of its
// own instead of being shown. That request's reply, read inside it, is then shown.
void ControllerOperation::displayControllerState(const QString &value)
{
    if (m_monitorUpdate)
        return; // only the answer to the page's own request counts
    if (!m_stateRequest) {
        RequestControllerState();
        return;
    }
    ExtensionList objectRecords;
    passOver([&] { objectRecords = mrv::objectRecords(m_object); });
    // Without a records function, an empty list is passed.
    const ExtensionList systemRecords = m_systemRecords ? m_systemRecords() : ExtensionList{};
    m_view.showControllerState(describeControllerState(NormalizeHexString(value), objectRecords, systemRecords));
    m_stateRequest = false;
}

// The set point key, the reply key and any unknown key give an empty string. Lux and sun position
// are encoded from the control texts; the other items are encoded from spin values.
QString ControllerOperation::valueToWrite(int key) const
{
    using C = OperationControl;
    switch (key) {
    case kManualSwitch:
    case kFeedback: {
        const ItemControls c = controlsOf(m_kind, key);
        if (m_kind == ControllerKind::Blind)
            return encodeSetting(m_view.spinValue(c.first), m_view.spinValue(c.second), m_view.spinValue(c.third));
        return encodeSwitch(m_view.spinValue(c.first), m_view.spinValue(c.second));
    }
    case kWind0:
    case kWind1:
        return EncodeTenthsHex4(QString::number(m_view.spinValue(key == kWind0 ? C::Wind0 : C::Wind1)));
    case kLuxAstro0:
    case kLuxAstro1: {
        const bool first = key == kLuxAstro0;
        // Joined in the order operationFields gives: lux at offset 0, elevation at 2, azimuth at
        // 4.
        return EncodePositionHex4(m_view.spinText(first ? C::Lux0 : C::Lux1))
            + EncodeAngleHex4(m_view.spinText(first ? C::Elev0 : C::Elev1))
            + EncodeAngleHex4(m_view.spinText(first ? C::Azi0 : C::Azi1));
    }
    case kScene0:
    case kScene1:
        return SceneTextToHex(m_view.sceneText(key == kScene0 ? 0 : 1));
    case kOccupancy0:
    case kOccupancy1:
        return encodeOccupancy(m_view.spinValue(key == kOccupancy0 ? C::Occ0 : C::Occ1));
    case kTerminalLoad0:
    case kTerminalLoad1:
        return encodeTerminalLoad(m_view.spinValue(key == kTerminalLoad0 ? C::TermLoad0 : C::TermLoad1));
    case kServiceRequest:
        // Carries the controller number set by InitNvItems; the other arguments are fixed.
        return serviceRequestHex(0, m_controllerNumber, kServiceStateAndTimer);
    default:
        return {};
    }
}

// Clears every item's mark, including items whose key falls outside 1 to 15. Entry 0 of the result
// is always false.
std::array<bool, 16> ControllerOperation::takeChangedMarks()
{
    std::array<bool, 16> marks{};
    for (DisplayedNvItem *item : m_items.NewEnum()) {
        const int key = item->key().toInt();
        if (key >= 1 && key <= kItemCount)
            marks[static_cast<std::size_t>(key)] = item->Changed();
        item->setChanged(false);
    }
    return marks;
}

// True while the item is marked, or while a running Write or state request holds its mark aside.
bool ControllerOperation::awaitsSending(int key) const
{
    const DisplayedNvItem *item = itemWithKey(key);
    return (item && item->Changed()) || (key >= 1 && key <= kItemCount && m_marksAside[static_cast<std::size_t>(key)]);
}

// Rebuilds the setup list on every call and checks each control that belongs to the item.
bool ControllerOperation::holdsRefusedEntry(int key) const
{
    for (const SpinSetup &setup : spinSetups(m_kind)) {
        if (itemOfControl(setup.control) == key && m_view.holdsRefusedEntry(setup.control))
            return true;
    }
    return false;
}

void ControllerOperation::keepChangedMarks(const std::array<bool, 16> &marks)
{
    for (DisplayedNvItem *item : m_items.NewEnum()) {
        const int key = item->key().toInt();
        if (key >= 1 && key <= kItemCount && marks[static_cast<std::size_t>(key)])
            item->setChanged(true);
    }
}

void ControllerOperation::dropChangedMark(int key)
{
    if (DisplayedNvItem *item = itemWithKey(key))
        item->setChanged(false);
}

// Unlike keepChangedMarks, this also clears the marks that are false in the array, so every keyed
// item ends exactly as the array says.
void ControllerOperation::restoreChangedMarks(const std::array<bool, 16> &marks)
{
    for (DisplayedNvItem *item : m_items.NewEnum()) {
        const int key = item->key().toInt();
        if (key >= 1 && key <= kItemCount)
            item->setChanged(marks[static_cast<std::size_t>(key)]);
    }
}

} // namespace mrv
