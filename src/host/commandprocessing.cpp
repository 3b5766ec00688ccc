/*
 * Runs the commands the host has queued. A first record that registers triggers component
 * registration; any other first record is looked up in the command table, with a progress window
 * and wait cursor shown meanwhile. Repeated objects and records of another class are then dropped
 * with a message. The remaining object paths are resolved to network objects, and the list goes to
 * the main window as devices or LonMark objects, chosen by the class of the table record.
 */
#include "commandprocessing.h"

#include "host/fprogress.h"
#include "host/pluginwindow.h"
#include "naming/commandtable.h"
#include "platform/seams.h"
#include "texts/automationerror.h"
#include "texts/producttitle.h"
#include "texts/textservice.h"

#include <algorithm>
#include <memory>

namespace mrv {

namespace {

void doEvents()
{
    platform::eventPump().DoEvents();
}

// The progress window for the first phase of a run; the main window shows
// the wait cursor while it is there.
class ProgressShown
{
public:
    // Sets the wait cursor and shows the window, then pumps events so both appear before the
    // blocking work starts.
    explicit ProgressShown(PlugInWindow &window)
        : m_window(window)
        , m_progress(std::make_unique<fProgress>())
    {
        m_window.setWaitCursor(true);
        m_progress->show();
        doEvents();
    }
    // Closes the progress window before restoring the cursor, and does so even when the work
    // inside the scope throws.
    ~ProgressShown()
    {
        m_progress.reset();
        m_window.setWaitCursor(false);
        doEvents();
    }
    void setStatus(int textNumber)
    {
        m_progress->setStatus(GetText(textNumber));
        doEvents();
    }
    fProgress &window() { return *m_progress; }

private:
    PlugInWindow &m_window;
    std::unique_ptr<fProgress> m_progress;
};

// Holds gRegistering for the registration, also when it fails.
class RegisteringFlag
{
public:
    // Sets the flag on construction and clears it on destruction, so an exception from
    // registration cannot leave it set.
    explicit RegisteringFlag(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~RegisteringFlag() { m_flag = false; }

private:
    bool &m_flag;
};

void showBox(int textNumber, platform::MsgIcon icon, const QString &extra = QString())
{
    platform::msgBox(GetText(textNumber) + extra, platform::MsgButtons::Ok, icon, ProductTitle());
}

AutomationError objectNotFound()
{
    // Text 623 is the description of this error.
    return AutomationError(kErrorObjectNotFound, GetText(623));
}

// Step 6: the first record, then every further record that is no repeat,
// until the first record of another class; later ones are dropped as well.
QList<QueuedCommand> withoutRepeatsAndMixedClasses(const QList<QueuedCommand> &commands)
{
    // Calls first(), so the list must not be empty; ProcessCommands returns before this on an
    // empty list. The mixed flag never resets. With records A (class 1), A again, B (class 2) and
    // C (class 1), only A is kept: the second A is a repeat, B sets mixed, and C is dropped
    // although its class matches. Each box shows at most once.
    QList<QueuedCommand> kept{commands.first()};
    bool mixed = false;
    bool repeat = false;
    for (qsizetype i = 1; i < commands.size(); ++i) {
        const QueuedCommand &record = commands[i];
        const bool isRepeat = std::any_of(kept.cbegin(), kept.cend(), [&](const QueuedCommand &k) {
            return k.objectName == record.objectName && k.commandId == record.commandId
                && k.objectClassId == record.objectClassId;
        });
        repeat = repeat || isRepeat;
        mixed = mixed || std::any_of(kept.cbegin(), kept.cend(), [&](const QueuedCommand &k) {
                    return k.objectClassId != record.objectClassId;
                });
        if (!isRepeat && !mixed)
            kept.append(record);
    }
    if (mixed)
        showBox(1207, platform::MsgIcon::Information);
    if (repeat)
        showBox(1233, platform::MsgIcon::Information, QLatin1Char(' ') + GetText(1234));
    return kept;
}

LnsConnection connectionOf(const PlugInContext &context)
{
    // Copies the three connection handles that the object lookup needs out of the shared context.
    return {context.connection->gObjectServer, context.connection->gNetwork, context.connection->gSystem};
}

template <class T>
QList<T> objectsAs(const QList<FoundObject> &objects)
{
    // Unwraps each found object as T. An entry holding another type throws object-not-found, so no
    // partial list is passed on.
    QList<T> list;
    for (const FoundObject &found : objects) {
        const T *object = std::get_if<T>(&found.object);
        if (!object)
            throw objectNotFound();
        list.append(*object);
    }
    return list;
}

} // namespace

void ProcessCommands(PlugInContext &context, QList<QueuedCommand> &commands)
{
    // A run needs a first command to decide what the run is.
    if (commands.isEmpty())
        return;
    PlugInWindow &window = *context.window;
    // Copied because commands is replaced further down.
    const QueuedCommand first = commands.first();
    CommandMatch match;
    {
        // The scope closes the progress window and restores the cursor before any error is thrown
        // or any command runs.
        ProgressShown progress(window);
        if (first.commandId == kCommandRegister) {
            progress.setStatus(860);
            // Held only while the registration callback runs. Without a callback nothing is
            // registered, and the run still ends after this block.
            RegisteringFlag registering(context.shared->gRegistering);
            if (context.RegisterComponentApps)
                context.RegisterComponentApps(progress.window());
        } else {
            progress.setStatus(861);
            match = MatchCommand(first.commandId, first.objectClassId);
        }
    }
    if (first.commandId == kCommandRegister)
        return;
    // A negative record means no table match; commandKnown tells an unknown command apart from a
    // known command for another object type.
    if (match.record < 0) {
        if (match.commandKnown)
            throw AutomationError(kErrorObjectTypeNotSupported,
                                  QStringLiteral("Object type not supported for this command"));
        throw AutomationError(kErrorCommandNotSupported, QStringLiteral("Command not supported"));
    }

    commands = withoutRepeatsAndMixedClasses(commands);

    QList<FoundObject> objects;
    for (const QueuedCommand &record : std::as_const(commands)) {
        // ParseObjectPath changes the path in the context, and the lookup reads that path, so the
        // two calls must stay in this order for each record.
        context.gPath.ParseObjectPath(record.objectName);
        const FoundObject found = GetObjectByClassId(record.objectClassId, context.gPath, connectionOf(context));
        if (!objects.isEmpty()) {
            // an object that cannot be found has no class to compare
            if (!found.isFound() || !objects.last().isFound())
                throw objectNotFound();
            // Records were filtered by their own class ids; here the classes of the found objects
            // are compared. A mismatch ends the run with an error box and no dispatch, and closes
            // the plug-in when its tree is empty.
            if (found.classId != objects.last().classId) {
                showBox(1207, platform::MsgIcon::Critical);
                if (window.treeIsEmpty())
                    window.EndPlugIn();
                return;
            }
        }
        objects.append(found);
    }
    // match.record is not negative here, since the check above throws otherwise.
    DispatchCommand(context, match.record, objects);
}

void DispatchCommand(PlugInContext &context, int record, const QList<FoundObject> &objects)
{
    // Only the first object is checked for being found; objectsAs rejects any entry that does not
    // hold the expected type.
    if (objects.isEmpty() || !objects.first().isFound())
        throw objectNotFound();
    // record indexes the command table directly, so callers must pass a non-negative index into
    // it.
    const CommandTableEntry &entry = gCommandTable()[static_cast<std::size_t>(record)];
    // An entry of any other class does nothing.
    if (entry.ObjectClassId == kClassLonMarkObject)
        context.window->ProcessLonMarkObjectCommand(objectsAs<lns::LonMarkObject>(objects), entry);
    else if (entry.ObjectClassId == kClassAppDevice)
        context.window->ProcessDeviceCommand(objectsAs<lns::AppDevice>(objects), entry);
}

void AfterNetworkOpen(const QString &)
{
}

} // namespace mrv
