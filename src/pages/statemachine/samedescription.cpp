/*
 * Writes a page's changed items to ticked controllers one at a time. Only targets whose
 * description record matches the shown controller's receive them; every other target is named in a
 * critical message box.
 */
#include "samedescription.h"

#include "datapoints/displayedcpitems.h"
#include "datapoints/recordreaders.h"
#include "texts/plugininfo.h"
#include "texts/textservice.h"
#include "lns/extensions.h"
#include "datapoints/descriptionrecords.h"
#include "platform/seams.h"

#include <optional>

namespace mrv {

namespace {

std::optional<QString> descriptionOf(const lns::LonMarkObject &object)
{
    try {
        // The description is Value1 of the matrix extension record; no record, or an lns::Error
        // while reading, gives nullopt.
        const std::optional<ExtensionTexts> record = GetMatrixExtension(readExtensionList(object.Extensions()));
        if (record)
            return record->Value1;
    } catch (const lns::Error &) {
        // an object whose records cannot be read runs no known description
    }
    return std::nullopt;
}

QString nameOf(const lns::LonMarkObject &object)
{
    try {
        return object.Name();
    } catch (const lns::Error &) {
        return {};
    }
}

void refuse(const QString &text)
{
    platform::prompts().messageBox(platform::MsgIcon::Critical, kProductName, text, platform::MsgButtons::Ok);
}

} // namespace

bool SendToSameDescription(DisplayedCpItems &items, INvForm &page, const lns::LonMarkObject &shown,
                           const QList<lns::LonMarkObject> &targets, int elementNumber)
{
    // A shown controller without a description compares as an empty text.
    const QString shownDescription = descriptionOf(shown).value_or(QString());
    // These are the items changed before any send. They are marked again after each target, so
    // that every matching target gets the same set.
    QList<DisplayedCpItem *> changed;
    for (DisplayedCpItem *item : items.NewEnum()) {
        if (item->Changed())
            changed.append(item);
    }
    bool anySent = false;
    bool allSent = true;
    for (const lns::LonMarkObject &target : targets) {
        if (target.isNull())
            continue;
        const std::optional<QString> description = descriptionOf(target);
        if (!description) {
            refuse(nameOf(target) + QStringLiteral(" : ") + GetText(32));
            continue;
        }
        if (*description != shownDescription) {
            refuse(GetText(48, {QStringLiteral("%1"), nameOf(target)}));
            continue;
        }
        anySent = true;
        // The send comes before the &&, so every target is still tried after a failure.
        allSent = items.SendChangedCpItems(page, shown, {target}, elementNumber) && allSent;
        for (DisplayedCpItem *item : changed)
            item->setChanged(true);
    }
    // No matching target, or one failed send, leaves the marks in place.
    const bool succeeded = anySent && allSent;
    if (succeeded) {
        for (DisplayedCpItem *item : items.NewEnum())
            item->setChanged(false);
    }
    return succeeded;
}

} // namespace mrv
