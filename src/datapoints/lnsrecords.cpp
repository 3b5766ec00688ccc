/*
 * Copies the extension records of LNS objects into plain ExtensionTexts lists, catching each
 * Object Server failure so the record readers work on whatever could be read.
 */
#include "lnsrecords.h"

#include "datapoints/lnsobjects.h"
#include "lns/error.h"
#include "lns/extensions.h"

namespace mrv {

namespace {

template <class Holder>
ExtensionList recordsOf(const Holder &holder)
{
    ExtensionList records;
    try {
        const lns::Extensions extensions = holder.Extensions();
        const int count = extensions.Count();
        for (int i = 1; i <= count; ++i) {
            // Caught per record, so one unreadable record does not cost the ones after it.
            try {
                const lns::ExtensionRecord record = extensions.Item(i);
                records.append(ExtensionTexts{record.Name(), record.Value1(), record.Value2(), record.Value3()});
            } catch (const lns::Error &) {
                // a record that cannot be read is left out
            }
        }
    } catch (const lns::Error &) {
        // no records: the readers give their fallbacks
    }
    return records;
}

} // namespace

ExtensionList objectRecords(const lns::LonMarkObject &object)
{
    return recordsOf(object);
}

ExtensionList systemRecords(const lns::System &system)
{
    return recordsOf(system);
}

ExtensionList deviceRecords(const lns::LonMarkObject &object)
{
    try {
        // deviceOf runs before recordsOf is entered, so its failure is caught here rather than
        // inside recordsOf.
        return recordsOf(deviceOf(object));
    } catch (const lns::Error &) {
        return {};
    }
}

} // namespace mrv
