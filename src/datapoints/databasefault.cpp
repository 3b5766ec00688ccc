/*
 * Tells failures of the network database itself (not writable, or busy) apart from all other
 * failures, and reports them to the user. IsDatabaseFault decides by the lns::Error number. The
 * std::exception overload reaches that test through a dynamic_cast, and DatabaseFaultOf reaches it
 * by rethrowing, so any other exception counts as no fault. ShowDatabaseFaultMsg counts each
 * message it shows.
 */
#include "databasefault.h"

#include "datapoints/datapointui.h"
#include "lns/busydatabase.h"
#include "lns/error.h"
#include "texts/textservice.h"

namespace mrv {

namespace {

constexpr int kTextNotWritable = 1381;
constexpr int kTextInUse = 1387;
constexpr int kTextActionNotCompleted = 1388;

// Only ShowDatabaseFaultMsg increases it, and DatabaseFaultMsgsShown reads it.
int gFaultMsgsShown = 0;

} // namespace

bool IsDatabaseFault(const lns::Error &error)
{
    return error.number() == lns::Error::kNotWritable || error.number() == lns::kDatabaseBusy;
}

bool IsDatabaseFault(const std::exception &error)
{
    const auto *lnsError = dynamic_cast<const lns::Error *>(&error);
    return lnsError && IsDatabaseFault(*lnsError);
}

std::optional<lns::Error> DatabaseFaultOf(std::exception_ptr failure)
{
    // An empty pointer, a non-database lns::Error or any other exception all end at the final
    // nullopt; catch (...) keeps the others from escaping.
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const lns::Error &error) {
        if (IsDatabaseFault(error))
            return error;
    } catch (...) {
    }
    return std::nullopt;
}

QString DatabaseFaultText(const lns::Error &error)
{
    if (error.number() == lns::Error::kNotWritable)
        return GetText(kTextNotWritable);
    if (error.number() == lns::kDatabaseBusy)
        return GetText(kTextInUse);
    return error.message();
}

void ShowDatabaseFaultMsg(const lns::Error &error)
{
    ++gFaultMsgsShown;
    // Keeps the arrow pointer shown while the message is up; the span ends when the function
    // returns.
    const std::unique_ptr<UiSpan> arrow = dataPointUi().arrowPointer();
    // Text 1388 with its %1 replaced by the reason.
    dataPointUi().showDatabaseFault(GetText(kTextActionNotCompleted, {QStringLiteral("%1"), DatabaseFaultText(error)}));
}

int DatabaseFaultMsgsShown()
{
    return gFaultMsgsShown;
}

} // namespace mrv
