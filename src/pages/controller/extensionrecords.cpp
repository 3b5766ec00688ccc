/*
 * Copies name and three values of each readable record of an Extensions collection into a list.
 * Records that throw `lns::Error` are skipped, and an unreadable count yields an empty list.
 */
#include "extensionrecords.h"

#include "lns/error.h"

namespace mrv {

// TODO(merge): frame service
ExtensionList extensionTexts(const lns::Extensions &extensions)
{
    ExtensionList records;
    int count = 0;
    try {
        count = extensions.Count();
    } catch (const lns::Error &) {
        return records;
    }
    // The collection is indexed from 1 to `Count` inclusive.
    for (int i = 1; i <= count; ++i) {
        try {
            const lns::ExtensionRecord record = extensions.Item(i);
            records.append(ExtensionTexts{record.Name(), record.Value1(), record.Value2(), record.Value3()});
        } catch (const lns::Error &) {
        }
    }
    return records;
}

} // namespace mrv
