/*
 * Turns a tree node key into the PageCall that opens its page. The first three characters name the
 * kind, the last five are a tail the lookup ignores, and what lies between names the feature. The
 * static dispatch table is searched first; controller keys that match no row are then parsed as
 * controller type rows, whose three-digit numbers index the controller types. A malformed number
 * or type index throws TreeError, and a key that fits neither gives no call.
 */
#include "pagedispatch.h"

#include "datapoints/lnsobjects.h"
#include "mainwindow/treebuilder.h"

namespace mrv {

namespace {

constexpr int kContactSetPosition = 10; // blind actuator 0
constexpr int kFirstBlindController = 19;
constexpr int kFirstLightController = 23;

// The rows of the dispatch table: kind, feature, page, operation, whether
// the operation takes the rights, and the page's own arguments.
struct DispatchRow
{
    const char *kind;
    const char *feature;
    const char *page;
    const char *operation;
    bool withRights;
    QVariantList arguments;
};

const QList<DispatchRow> &dispatchTable()
{
    // Every kind and feature pair appears once, so the first match is the only one. Each kind has
    // one row with an empty feature, reached by a key such as "Dev" plus a five-character tail.
    // Only those rows go without rights, and all of them open formInfo.
    static const QList<DispatchRow> rows = {
        {"Dev", "", "formInfo", "ShowDevice", false, {}},
        {"Dev", "ContactSet", "formContactSet", "ShowForm", true, {}},
        {"Dev", "LNF1", "formLNF1", "ShowForm", true, {1}},
        {"Dev", "LNF2", "formLNF1", "ShowForm", true, {2}},
        {"Dev", "LNF3", "formLNF1", "ShowForm", true, {3}},
        {"Dev", "LNF4", "formLNF1", "ShowForm", true, {4}},
        {"Nod", "", "formInfo", "ShowNode", false, {}},
        {"Nod", "Uhrzeit", "formTime", "ShowUhrzeit", true, {}},
        {"BSe", "", "formInfo", "ShowSensor", false, {}},
        {"BSe", "Enabled", "formInfo", "ShowSensorEnabled", true, {}},
        {"BSe", "InOut", "formBSensorInOut", "ShowSensorInOut", true, {}},
        {"BSe", "SndHrtbt", "formSteps", "ShowForm", true, {6, 12}},
        {"BSe", "Tastenfunktion", "formSensorTastenfunktion", "ShowForm", true, {}},
        {"LSe", "", "formInfo", "ShowSensor", false, {}},
        {"LSe", "Enabled", "formInfo", "ShowSensorEnabled", true, {}},
        {"LSe", "InOut", "formLSensorInOut", "ShowSensorInOut", true, {}},
        {"LSe", "SndHrtbt", "formSteps", "ShowForm", true, {2, 8}},
        {"LSe", "Tastenfunktion", "formSensorTastenfunktion", "ShowForm", true, {}},
        {"LSe", "RecHrtbt", "formRecHrtBt", "ShowForm", true, {2, 4}},
        {"LSe", "Sequence", "formLSteuerung", "ShowForm", true, {}},
        {"BCo", "", "formInfo", "ShowController", false, {}},
        {"BCo", "Enabled", "formInfo", "ShowControllerEnabled", true, {}},
        {"BCo", "InOut", "formControllerInOut", "ShowControllerInOut", true, {true}},
        {"BCo", "EinstellungenJVD", "formJVD", "ShowForm", true, {kFirstBlindController}},
        {"BCo", "EinstellungenFassade", "formFacadeDir", "ShowForm", true, {kFirstBlindController}},
        {"BCo", "TypeFile", "formConfigLoad", "ShowForm", true, {kFirstBlindController}},
        {"LCo", "", "formInfo", "ShowController", false, {}},
        {"LCo", "Enabled", "formInfo", "ShowControllerEnabled", true, {}},
        {"LCo", "InOut", "formLControllerInOut", "ShowControllerInOut", true, {true}},
        {"LCo", "EinstellungenJVD", "formJVD", "ShowForm", true, {kFirstLightController}},
        {"LCo", "TypeFile", "formConfigLoad", "ShowForm", true, {kFirstLightController}},
        {"BAc", "", "formInfo", "ShowActor", false, {}},
        {"BAc", "Enabled", "formInfo", "ShowActorEnabled", true, {}},
        {"BAc", "InOut", "formActrInOut", "ShowActrInOut", true, {}},
        {"BAc", "Behangparameter", "formActrBlindConfig", "ShowForm", true, {}},
        {"BAc", "Timing", "formActrTiming", "ShowForm", true, {}},
        {"BAc", "Delta", "formActrDelta", "ShowForm", true, {}},
        {"LAc", "", "formInfo", "ShowActor", false, {}},
        {"LAc", "Enabled", "formInfo", "ShowActorEnabled", true, {}},
        {"LAc", "InOut", "formLActrInOut", "ShowActrInOut", true, {}},
        {"LAc", "Parameter", "formLActrSteuerung", "ShowForm", true, {}},
    };
    return rows;
}

// The part of the key between the kind and its last `tail` characters.
QString middle(const QString &key, int tail)
{
    // Example: middle("BSeInOut12345", 5) takes the text from index 3 up to the last five
    // characters, giving "InOut".
    return key.mid(3, key.size() - 3 - tail);
}

// A three-digit number at 1-based character position `from`.
int numberAt(const QString &key, int from)
{
    // Example: numberAt(key, 13) reads characters 13 to 15, that is indices 12 to 14; any text
    // that toInt rejects throws TreeError.
    const QString digits = key.mid(from - 1, 3);
    bool ok = false;
    const int number = digits.toInt(&ok);
    if (!ok)
        throw TreeError("no number at position " + std::to_string(from) + " of key " + key.toStdString());
    return number;
}

QString typeKeyAt(const QString &key, int from, const QList<ControllerTypeEntry> &types)
{
    const int type = numberAt(key, from);
    // Negative or too-large numbers are refused; the number indexes the list passed in, such as
    // gControllerTypes.
    if (type < 0 || type >= types.size())
        throw TreeError("no controller type " + std::to_string(type));
    return types[type].TypeKey;
}

std::optional<PageCall> tableCall(const QString &kind, const QString &feature, const lns::LonMarkObject &object,
                                  bool bWrite, bool bRead)
{
    for (const DispatchRow &row : dispatchTable()) {
        if (kind != QLatin1String(row.kind) || feature != QLatin1String(row.feature))
            continue;
        // Rows without rights pass bWrite and bRead as false, whatever the caller gave.
        PageCall call{QString::fromLatin1(row.page), QString::fromLatin1(row.operation), object, row.withRights,
                      row.withRights && bWrite, row.withRights && bRead, row.arguments};
        // The contact set page gets the device's object at position 10 in place of the node's own
        // object.
        if (call.page == QLatin1String("formContactSet"))
            call.object = deviceOf(object).Interface().lonmarkObjects().Item(kContactSetPosition);
        return call;
    }
    return std::nullopt;
}

// The rows of a controller type: input, matrix, output, receive heartbeat.
std::optional<PageCall> typeRowCall(const QString &key, const lns::LonMarkObject &object, bool bWrite, bool bRead,
                                    const QList<ControllerTypeEntry> &types)
{
    const qsizetype length = key.size();
    // Only BCo and LCo keys reach here, so any key that does not start with BCo takes the light
    // controller number.
    const int n = key.startsWith(QLatin1String("BCo")) ? kFirstBlindController : kFirstLightController;
    PageCall call{QString(), QStringLiteral("ShowForm"), object, true, bWrite, bRead, {}};
    // Example: "BCoTypeInput" + "002" + "007" + five tail characters (23 in all) gives the
    // arguments 7 and the TypeKey of types[2]. Each branch's middle check fixes the key's exact
    // length.
    if (length >= 20 && middle(key, 11) == QLatin1String("TypeInput")) {
        call.page = QStringLiteral("formControllerInState");
        call.arguments = {numberAt(key, 16), typeKeyAt(key, 13, types)};
    } else if (length >= 18 && middle(key, 8) == QLatin1String("TypeMatrix")) {
        call.page = QStringLiteral("formControllerTransitState");
        call.arguments = {typeKeyAt(key, 14, types), n};
    } else if (length >= 20 && middle(key, 11) == QLatin1String("TypeOutput")) {
        call.page = QStringLiteral("formControllerOutState");
        call.arguments = {typeKeyAt(key, 14, types), numberAt(key, 17), n};
    } else if (length >= 17 && middle(key, 8) == QLatin1String("TypeRecHB")) {
        call.page = QStringLiteral("formControllerRecHb");
        call.arguments = {typeKeyAt(key, 13, types), n};
    } else {
        return std::nullopt;
    }
    return call;
}

} // namespace

// Example: page formSteps with operation ShowForm throws the message "formSteps.ShowForm: "
// followed by why.
void PageCall::refuseArguments(const QString &why) const
{
    throw PageCallError(QStringLiteral("%1.%2: %3").arg(page, operation, why).toStdString());
}

const PageEntry *PageRegistry::find(const QString &page) const
{
    const auto found = m_entries.constFind(page);
    // The pointer points into the registry's hash, so an insertion or removal there may invalidate
    // it.
    return found == m_entries.cend() ? nullptr : &found.value();
}

PageRegistry &pageRegistry()
{
    // One registry per process, built on first use.
    static PageRegistry registry;
    return registry;
}

std::optional<PageCall> PageCallForNode(const QString &key, const lns::LonMarkObject &object, bool bWrite,
                                        bool bRead, const QList<ControllerTypeEntry> &types)
{
    const QString kind = key.left(3);
    // Controller type keys also go through the table first; their middle, such as "TypeMatrix002",
    // matches no row.
    if (auto call = tableCall(kind, middle(key, 5), object, bWrite, bRead))
        return call;
    if (kind == QLatin1String("BCo") || kind == QLatin1String("LCo"))
        return typeRowCall(key, object, bWrite, bRead, types);
    return std::nullopt;
}

} // namespace mrv
