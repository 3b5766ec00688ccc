/*
 * Keeps the feature catalogue, an ordered 1-based list of tree node kinds with optional unique
 * keys, and builds it for a set of controller types. CFeatures holds rows and collection keys in
 * two parallel lists, which Add and Remove keep the same length. MakeFeatureCatalogue adds three
 * fixed tables in order. The generated rows of matching blind controller types go after the first
 * table, and those of light controller types after the second. Permissions are then copied from a
 * previous catalogue by row key.
 */
#include "features.h"

#include "texts/plugininfo.h"
#include "texts/textservice.h"

#include <QHash>

#include <stdexcept>

namespace mrv {

FeaturePtr CFeatures::Add(const QString &strKey, const QString &strName, qint16 oPict, qint16 oSelPict,
                          qint16 Anzahl, const QString &strProfileName, const QString &relative,
                          const QString &sKey)
{
    // Only non-empty collection keys must be unique; any number of rows may have none.
    if (!sKey.isEmpty() && indexOfKey(sKey) >= 0)
        throw std::invalid_argument("key already in the catalogue: " + sKey.toStdString());
    auto feature = std::make_shared<CFeature>();
    feature->Schlüssel = strKey;
    feature->FeatureText = strName;
    feature->Bild = oPict;
    feature->ausgewähltesBild = oSelPict;
    feature->Anzahl = Anzahl;
    feature->ProfileName = strProfileName;
    feature->relative = relative;
    m_rows.append(feature);
    // The key is stored even when empty, so that m_keys and m_rows share every index.
    m_keys.append(sKey);
    return feature;
}

FeaturePtr CFeatures::Item(int position) const
{
    // Positions run from 1 to Count(); 0 and negative positions throw.
    if (position < 1 || position > m_rows.size())
        throw std::out_of_range("no catalogue row at position " + std::to_string(position));
    return m_rows[position - 1];
}

FeaturePtr CFeatures::Item(const QString &key) const
{
    const qsizetype at = indexOfKey(key);
    if (at < 0)
        throw std::out_of_range("no catalogue row with key " + key.toStdString());
    return m_rows[at];
}

void CFeatures::Remove(int position)
{
    // Called only for its range check: an invalid position throws before either list changes.
    Item(position);
    m_rows.removeAt(position - 1);
    m_keys.removeAt(position - 1);
}

void CFeatures::Remove(const QString &key)
{
    // A key not found, or an empty key, gives index -1 and so position 0, which Item rejects with
    // std::out_of_range.
    Remove(static_cast<int>(indexOfKey(key)) + 1);
}

qsizetype CFeatures::indexOfKey(const QString &key) const
{
    // An empty key never matches, even though rows without a key store "" in m_keys.
    return key.isEmpty() ? -1 : m_keys.indexOf(key);
}

namespace {

// One row of the fixed tables, with its values in the order CFeatures::Add takes them.
struct FixedRow
{
    const char *key;
    int text;            // language text, or 0 for the fixed caption
    const char *caption; // fixed caption, or a suffix to the language text
    qint16 picture;
    qint16 selected;
    qint16 count;
    const char *parent;
};

// Rows 1 to 30, the blind controllers' fixed rows.
const FixedRow kRowsToBlindTypes[] = {
    {"Dev00", 969, "", 2, 1, 1, "Root"},
    {"DevLNFimport", 1290, "", 4, 3, 0, "Dev00"},
    {"DevJVDimport", 1291, "", 6, 5, 0, "Dev00"},
    {"DevKonfigImport", 1292, "", 6, 5, 0, "Dev00"},
    {"DevTypenverwaltung", 1293, "", 6, 5, 0, "Dev00"},
    {"DevContactSet&&", 1300, "", 6, 5, 1, "Dev00"},
    {"DevLNF&&", 983, "", 4, 3, 1, "Dev00"},
    {"DevLNF1&&", 983, " 1", 6, 5, 1, "DevLNF&&"},
    {"DevLNF2&&", 983, " 2", 6, 5, 1, "DevLNF&&"},
    {"DevLNF3&&", 983, " 3", 6, 5, 1, "DevLNF&&"},
    {"DevLNF4&&", 983, " 4", 6, 5, 1, "DevLNF&&"},
    {"Nod00", 0, "NodeObject", 4, 3, 1, "Dev00"},
    {"NodUhrzeit00", 972, "", 6, 5, 1, "Nod00"},
    {"BSe&&", 0, "Sensor Sonnenschutz &", 4, 3, 4, "Dev00"},
    {"BSeInOut&&", 973, "", 6, 5, 4, "BSe&&"},
    {"BSeEinstellen&&", 974, "", 4, 3, 4, "BSe&&"},
    {"BSeSndHrtbt&&", 975, "", 6, 5, 4, "BSeEinstellen&&"},
    {"BSeTastenfunktion&&", 976, "", 6, 5, 4, "BSeEinstellen&&"},
    {"LSe&&", 0, "Sensor Licht &", 4, 3, 4, "Dev00"},
    {"LSeInOut&&", 973, "", 6, 5, 4, "LSe&&"},
    {"LSeEinstellen&&", 974, "", 4, 3, 4, "LSe&&"},
    {"LSeSequence&&", 986, "", 6, 5, 4, "LSeEinstellen&&"},
    {"LSeRecHrtbt&&", 1188, "", 6, 5, 4, "LSeEinstellen&&"},
    {"LSeSndHrtbt&&", 975, "", 6, 5, 4, "LSeEinstellen&&"},
    {"BCo&&", 0, "Controller Sonnenschutz &", 4, 3, 4, "Dev00"},
    {"BCoInOut&&", 973, "", 6, 5, 4, "BCo&&"},
    {"BCoEinstellen&&", 974, "", 4, 3, 4, "BCo&&"},
    {"BCoEinstellungenJVD&&", 984, "", 6, 5, 4, "BCoEinstellen&&"},
    {"BCoEinstellungenFassade&&", 1322, "", 6, 5, 4, "BCoEinstellen&&"},
    {"BCoTypeFile&&", 1325, "", 6, 5, 4, "BCo&&"},
};

// Rows 31 to 35, the light controllers' fixed rows.
const FixedRow kRowsToLightTypes[] = {
    {"LCo&&", 0, "Controller Licht &", 4, 3, 2, "Dev00"},
    {"LCoInOut&&", 973, "", 6, 5, 2, "LCo&&"},
    {"LCoEinstellen&&", 974, "", 4, 3, 2, "LCo&&"},
    {"LCoEinstellungenJVD&&", 984, "", 6, 5, 2, "LCoEinstellen&&"},
    {"LCoTypeFile&&", 1325, "", 6, 5, 2, "LCo&&"},
};

// Rows 36 to 45, the actuators.
const FixedRow kRowsAfterTypes[] = {
    {"BAc&&", 0, "Aktor Sonnenschutz &", 4, 3, 4, "Dev00"},
    {"BAcInOut&&", 973, "", 6, 5, 4, "BAc&&"},
    {"BAcConfig&&", 974, "", 4, 3, 4, "BAc&&"},
    {"BAcBehangparameter&&", 989, "", 6, 5, 4, "BAcConfig&&"},
    {"BAcDelta&&", 990, "", 6, 5, 4, "BAcConfig&&"},
    {"BAcTiming&&", 991, "", 6, 5, 4, "BAcConfig&&"},
    {"LAc&&", 0, "Aktor Licht &", 4, 3, 4, "Dev00"},
    {"LAcInOut&&", 973, "", 6, 5, 4, "LAc&&"},
    {"LAcConfig&&", 974, "", 4, 3, 4, "LAc&&"},
    {"LAcParameter&&", 986, "", 6, 5, 4, "LAcConfig&&"},
};

template<std::size_t N>
void addFixedRows(CFeatures &features, const FixedRow (&rows)[N])
{
    for (const FixedRow &row : rows) {
        const QString suffix = QString::fromUtf8(row.caption);
        // Text 983 with " 1" gives text 983 followed by " 1"; text 0 with "NodeObject" gives just
        // "NodeObject". Fixed rows get no profile name and no collection key.
        const QString caption = row.text > 0 ? GetText(row.text) + suffix : suffix;
        features.Add(QString::fromLatin1(row.key), caption, row.picture, row.selected, row.count, QString(),
                     QString::fromLatin1(row.parent));
    }
}

QString typeNumber(int n)
{
    // Pads to three digits with leading zeros: 7 gives "007" and 12 gives "012".
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

template<typename States>
void addStateRows(CFeatures &features, const QString &keyHead, const States &states, qint16 count,
                  const QString &profile, const QString &parent)
{
    // j is the state's slot number, so keys keep it even when earlier slots are skipped: with slot
    // 0 unused, the first key ends in "001&&".
    for (int j = 0; j < static_cast<int>(states.size()); ++j) {
        const ControllerStateEntry &state = states[j];
        if (state.StateType == ControllerStateEntry::kNotInUse)
            continue;
        // For group "BCo", a type at position 5 and input slot 7, the key is
        // "BCoTypeInput005007&&". Its parent is the type's input row.
        features.Add(keyHead + typeNumber(j) + QStringLiteral("&&"), state.StateName, state.Picture,
                     state.SelectedPicture, count, profile, parent);
    }
}

// Adds one type's subtree under the group's row: the type row, its input row with the input
// states, a matrix row, its output row with the output states, and a row captioned with text 92.
// Every row carries the type's profile key. The type's position in the list, not a running count,
// numbers the keys.
void addTypeRows(CFeatures &features, const QString &group, qint16 count, const ControllerTypeEntry &type, int position)
{
    const QString t = typeNumber(position);
    const QString &profile = type.ProfileKey;
    const QString typeKey = group + QStringLiteral("Type") + t + QStringLiteral("&&");
    const QString inputKey = group + QStringLiteral("TypeInput") + t + QStringLiteral("&&");
    const QString outputKey = group + QStringLiteral("TypeOutput") + t + QStringLiteral("&&");
    // The parent is the group's fixed controller row, for example "BCo&&".
    features.Add(typeKey, type.TypeCaption, TRI_PASSIVE, TRI_ACTIVE, count, profile, group + QStringLiteral("&&"));
    features.Add(inputKey, GetText(1326), TRI_PASSIVE, TRI_ACTIVE, count, profile, typeKey);
    addStateRows(features, group + QStringLiteral("TypeInput") + t, type.InputStates, count, profile, inputKey);
    features.Add(group + QStringLiteral("TypeMatrix") + t + QStringLiteral("&&"), GetText(1327), LINE_PASSIVE,
                 LINE_ACTIVE, count, profile, typeKey);
    features.Add(outputKey, GetText(1328), TRI_PASSIVE, TRI_ACTIVE, count, profile, typeKey);
    addStateRows(features, group + QStringLiteral("TypeOutput") + t, type.OutputStates, count, profile, outputKey);
    features.Add(group + QStringLiteral("TypeRecHB") + t + QStringLiteral("&&"), GetText(92), LINE_PASSIVE,
                 LINE_ACTIVE, count, profile, typeKey);
}

void addControllerTypeRows(CFeatures &features, const QList<ControllerTypeEntry> &types, const QString &group,
                           const QString &profileId, qint16 count)
{
    // ReadControllerType sets ProfileKey to the header, which is never empty for a type it reads,
    // so the loop stops only at the empty placeholder entry.
    for (int position = 0; position < types.size() && !types[position].ProfileKey.isEmpty(); ++position) {
        const ControllerTypeEntry &type = types[position];
        // Types of another program or profile get no rows but keep their position, so the numbers
        // in the keys can skip.
        if (type.ProfileId == profileId && type.ProgramId == kDeviceProgramId)
            addTypeRows(features, group, count, type, position);
    }
}

void keepPermissions(CFeatures &features, const CFeatures &previous)
{
    // Where the previous catalogue has a key more than once, the first row's permission counts.
    QHash<QString, qint16> rights;
    for (const FeaturePtr &old : previous) {
        if (!rights.contains(old->Schlüssel))
            rights.insert(old->Schlüssel, old->Berechtigung);
    }
    for (const FeaturePtr &row : features)
        row->Berechtigung = rights.value(row->Schlüssel, row->Berechtigung);
}

} // namespace

FeaturesPtr MakeFeatureCatalogue(const QList<ControllerTypeEntry> &types, const CFeatures *previous)
{
    auto features = std::make_shared<CFeatures>();
    addFixedRows(*features, kRowsToBlindTypes);
    // The counts 4 and 2 match the instance counts of each group's fixed rows in the tables above.
    addControllerTypeRows(*features, types, QStringLiteral("BCo"), QStringLiteral("22003"), 4);
    addFixedRows(*features, kRowsToLightTypes);
    addControllerTypeRows(*features, types, QStringLiteral("LCo"), QStringLiteral("22005"), 2);
    addFixedRows(*features, kRowsAfterTypes);
    // Copied last, once every row of the new catalogue exists.
    if (previous)
        keepPermissions(*features, *previous);
    return features;
}

} // namespace mrv
