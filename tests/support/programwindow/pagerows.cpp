/*
 * Picks the tree rows a page walk visits and sorts them into named slices by how their keys start,
 * so each slice of the walk can be its own test. Every slice comes in two program languages, and
 * each case gets a readable test name.
 */
#include "pagerows.h"

#include "mainwindow/ftree.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace programwindow {

// Walks every item of the tree in the iterator's order, top to bottom with children after their
// parent. The const_cast is there because QTreeWidgetItemIterator takes only a non-const tree.
QStringList pageRows(const QTreeWidget *tree)
{
    QStringList rows;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
        const QString key = mrv::ftree::keyOf(*it);
        // Keeps a key when the two characters that start five from its end are "00". For example,
        // "ABC00xyz" is kept and "ABC01xyz" is not. A key shorter than five characters gives fewer
        // than two characters and is never kept.
        if (key.mid(key.size() - 5, 2) == QLatin1String("00"))
            rows.append(key);
    }
    return rows;
}

const std::vector<Slice> &slices()
{
    // Order matters, because sliceOf() takes the first match. "BCoTypeInput" also begins with
    // "BCo", so the state slices must come before their controller's slice.
    static const std::vector<Slice> all = {
        {"BlindControllerInputStates", {QLatin1String("BCoTypeInput")}},
        {"BlindControllerOutputStates", {QLatin1String("BCoTypeOutput")}},
        {"BlindController", {QLatin1String("BCo")}},
        {"LightControllerInputStates", {QLatin1String("LCoTypeInput")}},
        {"LightControllerOutputStates", {QLatin1String("LCoTypeOutput")}},
        {"LightController", {QLatin1String("LCo")}},
        {"Actuators", {QLatin1String("BAc"), QLatin1String("LAc")}},
        {"Sensors", {QLatin1String("BSe"), QLatin1String("LSe")}},
        {"DeviceAndTheRest", {}},
    };
    return all;
}

std::size_t sliceOf(const QString &row)
{
    const std::vector<Slice> &all = slices();
    // Stops before the last slice: its empty list is never searched, and the return below hands it
    // every unmatched row. For example, "LSe…" gives 7 and "XYZ…" gives 8.
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        for (const QLatin1String start : all[i].keyStarts) {
            if (row.startsWith(start))
                return i;
        }
    }
    return all.size() - 1;
}

std::vector<PagesCase> allPagesCases()
{
    std::vector<PagesCase> cases;
    // Language-major order, 2 × 9 slices = 18 cases: the English slices first, then the German
    // ones.
    for (const int language : {0, 1}) {
        for (std::size_t slice = 0; slice < slices().size(); ++slice)
            cases.push_back({language, slice});
    }
    return cases;
}

std::string pagesCaseName(const PagesCase &pages)
{
    // For example, {1, 6} becomes "de_Actuators". Any language other than 0 is named "de_".
    return std::string(pages.language == 0 ? "en_" : "de_") + slices()[pages.slice].name;
}

} // namespace programwindow
