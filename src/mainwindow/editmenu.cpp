/*
 * Derives the Edit menu's rights and enabling from the feature catalogue, and asks about unsent
 * changes before an export. ComputeMenuPermissions reads the rights, and EditMenuEnabling combines
 * them with the window's current state. QuerySaveChanges decides whether an export may go ahead
 * with the page given.
 */
#include "editmenu.h"

#include "datapoints/displayedcpitems.h"
#include "datapoints/invform.h"
#include "texts/producttitle.h"
#include "texts/textservice.h"
#include "platform/seams.h"

namespace mrv {

MenuPermissions ComputeMenuPermissions(const CFeatures &features)
{
    MenuPermissions rights;
    // The captions are read once, before the loop. Rows match by caption in the current language,
    // not by key.
    const QString lnf = GetText(1290);
    const QString jvd = GetText(1291);
    const QString config = GetText(1292);
    for (const FeaturePtr &row : features) {
        const bool readWrite = row->Berechtigung == READ_AND_WRITE_PERMISSION;
        if (row->FeatureText == lnf && readWrite)
            rights.bLnfImportAllowed = true;
        if (row->FeatureText == jvd && readWrite)
            rights.bJvdImportAllowed = true;
        if (row->FeatureText == config) {
            // ORed, so that a later row with the same caption and a lesser permission cannot take
            // back a right an earlier row granted.
            rights.bConfigImportAllowed = rights.bConfigImportAllowed || readWrite;
            // Both read-and-write and read-only grant the export; NO_PERMISSION grants nothing.
            rights.bConfigExportAllowed = rights.bConfigExportAllowed || readWrite
                                          || row->Berechtigung == READ_ONLY_PERMISSION;
        }
    }
    return rights;
}

EditMenuEntries EditMenuEnabling(const MenuPermissions &rights, bool visiblePageWithProperties, bool deviceTicked)
{
    // Saving the current page needs a visible page with properties, and saving the configuration
    // needs a ticked device; both also need the export right. Import depends on the import right
    // alone.
    return {visiblePageWithProperties && rights.bConfigExportAllowed, deviceTicked && rights.bConfigExportAllowed,
            rights.bConfigImportAllowed};
}

bool QuerySaveChanges(INvForm *&page)
{
    if (!page)
        return true;
    const DisplayedCpItems *items = page->GetDisplayedCpItems();
    if (!items)
        return true;
    const QList<DisplayedCpItem *> all = items->NewEnum();
    // With nothing changed there is nothing to lose, so no question is asked.
    if (std::none_of(all.begin(), all.end(), [](const DisplayedCpItem *item) { return item->Changed(); }))
        return true;
    const QString question = GetText(1206) + QLatin1Char(' ') + GetText(1267) + QLatin1Char(' ') + GetText(1268)
                             + QLatin1Char(' ') + GetText(1269);
    // Yes writes the current view back through SyncDbToCurrentView before going on. Cancel, like
    // any other answer, clears page and stops the export.
    switch (platform::msgBox(question, platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question,
                             ProductTitle())) {
    case platform::MsgResult::Yes:
        page->SyncDbToCurrentView();
        return true;
    case platform::MsgResult::No:
        return true;
    default:
        page = nullptr;
        return false;
    }
}

} // namespace mrv
