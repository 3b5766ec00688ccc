#include "networkregistration.h"

#include "host/interfacefiles.h"
#include "naming/commandtable.h"
#include "naming/naming.h"
#include "platform/seams.h"
#include "texts/plugininfo.h"
#include "texts/producttitle.h"
#include "texts/textservice.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace mrv {

namespace {

const QString kP1 = QStringLiteral("%1");
const QString kP2 = QStringLiteral("%2");
const QString kP3 = QStringLiteral("%3");

// Runs one step against the network database; a failing step is passed over.
template <class Step>
bool attempt(Step &&step)
{
    try {
        step();
        return true;
    } catch (const lns::Error &) {
        return false;
    }
}

template <class Get>
auto fetch(Get &&get) -> std::optional<decltype(get())>
{
    try {
        return get();
    } catch (const lns::Error &) {
        return std::nullopt;
    }
}

template <class Collection>
bool hasItemNamed(const Collection &collection, const QString &name)
{
    return fetch([&] { return collection.Item(name); }).has_value();
}

QString interfaceFolderOf(const lns::System &system)
{
    return fetch([&] { return system.InterfaceFilePath(); }).value_or(QString());
}

// Text 862 or 863: the entry's command name and class name.
QString entryText(int textNumber, const CommandTableEntry &entry)
{
    return GetText(textNumber, {kP1, CommandIdToName(entry.CommandId), kP2,
                                ObjectClassIdToName(static_cast<qint16>(entry.ObjectClassId))});
}

platform::MsgResult askForStandardCommand(const CommandTableEntry &entry)
{
    const QString command = CommandIdToName(entry.CommandId);
    QString question;
    switch (entry.RegisterAt) {
    case 3: question = GetText(900, {kP1, command, kP2, entry.TemplateName}); break;
    case 4:
        question = GetText(901, {kP1, command, kP2, entry.LonMarkObjectName, kP3, entry.TemplateName});
        break;
    default:
        question = GetText(902, {kP1, command, kP2, ObjectClassIdToName(static_cast<qint16>(entry.ObjectClassId))});
        break;
    }
    return platform::msgBox(question, platform::MsgButtons::YesNo, platform::MsgIcon::Question, ProductTitle());
}

// One registration run. It remembers the template it had to create and
// could not fill, so that the later entries use that one instead of creating
// another, and whether the user declined to provide the interface files, so
// that the later entries do not ask again.
class Registration
{
public:
    explicit Registration(const RegistrationSession &session)
        : m_session(session)
    {
    }

    bool registerEntry(int index);

private:
    std::optional<lns::ComponentApps> collectionFor(int index);
    std::optional<lns::DeviceTemplate> obtainTemplate(int index);
    bool fillTemplate(int index, lns::DeviceTemplate &deviceTemplate);
    std::optional<lns::ComponentApp> plugInAppIn(const lns::ComponentApps &apps, const CommandTableEntry &entry);
    void setStandardCommand(lns::ComponentApps &apps, lns::ComponentApp &app, const CommandTableEntry &entry);
    void showStatus(const QString &text);

    const RegistrationSession &m_session;
    std::optional<lns::DeviceTemplate> m_unfilledTemplate;
    bool m_filesDeclined = false;
};

bool Registration::registerEntry(int index)
{
    const CommandTableEntry &entry = gCommandTable()[static_cast<std::size_t>(index)];
    std::optional<lns::ComponentApps> apps = collectionFor(index);
    if (!apps) {
        showStatus(entryText(862, entry));
        return false;
    }
    showStatus(entryText(863, entry));
    std::optional<lns::ComponentApp> app = plugInAppIn(*apps, entry);
    if (!app) {
        const QString name = FreeName(entry.ComponentName, [&](const QString &n) { return hasItemNamed(*apps, n); });
        app = fetch([&] { return apps->Add(name, kPlugInProgId, static_cast<qint16>(entry.ObjectClassId)); });
    }
    if (!app)
        return false;
    attempt([&] { app->setCommandId(entry.CommandId); });
    attempt([&] { app->setDescription(entry.ComponentDescription); });
    attempt([&] { app->setVersion(kPlugInVersion); });
    attempt([&] { app->setManufacturerID(kManufacturerId); });
    setStandardCommand(*apps, *app, entry);
    return true;
}

std::optional<lns::ComponentApps> Registration::collectionFor(int index)
{
    const CommandTableEntry &entry = gCommandTable()[static_cast<std::size_t>(index)];
    switch (entry.RegisterAt) {
    case 1:
        if (!m_session.objectServer)
            return std::nullopt;
        return fetch([&] { return m_session.objectServer->componentApps(); });
    case 2: return fetch([&] { return m_session.system.componentApps(); });
    case 3:
    case 4: {
        const std::optional<lns::DeviceTemplate> deviceTemplate = obtainTemplate(index);
        if (!deviceTemplate)
            return std::nullopt;
        if (entry.RegisterAt == 3)
            return fetch([&] { return deviceTemplate->componentApps(); });
        return fetch([&] {
            return deviceTemplate->Interface().lonmarkObjects().Item(entry.LonMarkObjectName).componentApps();
        });
    }
    default: return std::nullopt;
    }
}

std::optional<lns::DeviceTemplate> Registration::obtainTemplate(int index)
{
    const CommandTableEntry &entry = gCommandTable()[static_cast<std::size_t>(index)];
    std::optional<lns::DeviceTemplates> templates =
        fetch([&] { return m_session.system.TemplateLibrary().deviceTemplates(); });
    if (!templates)
        return std::nullopt;
    if (std::optional<lns::DeviceTemplate> found = fetch([&] { return templates->ItemByProgramId(entry.ProgramId); })) {
        attempt([&] { found->setName(entry.TemplateName); });
        return found;
    }
    if (m_unfilledTemplate)
        return m_unfilledTemplate;
    if (m_filesDeclined)
        return std::nullopt;

    const QString name = FreeName(entry.TemplateName, [&](const QString &n) { return hasItemNamed(*templates, n); });
    std::optional<lns::DeviceTemplate> created = fetch([&] { return templates->Add(name, 1); });
    if (!created)
        return std::nullopt;
    if (!fillTemplate(index, *created)) {
        // Without its interface files the new template would only lie about;
        // nothing was made from it yet.
        attempt([&] { templates->Remove(name); });
        m_filesDeclined = true;
        return std::nullopt;
    }
    if (fetch([&] { return created->ProgramId(); }).value_or(QString()).isEmpty())
        m_unfilledTemplate = created;
    return created;
}

// Imports the device's interface file into a new template, deriving its
// .XFB file first when it is missing; false when the user declined to
// provide the files.
bool Registration::fillTemplate(int index, lns::DeviceTemplate &deviceTemplate)
{
    const CommandTableEntry &entry = gCommandTable()[static_cast<std::size_t>(index)];
    const QString xif = FindXifFile(interfaceFolderOf(m_session.system), entry.ProgramId);
    if (xif.isEmpty())
        return EnsureXifFiles(m_session.system, index, deviceTemplate);
    if (!QFileInfo::exists(lns::companionPathOf(xif)) && !DeriveXfbFile(xif)) {
        platform::msgBox(GetText(1022, {kP1, QDir::toNativeSeparators(xif.chopped(3))}), platform::MsgButtons::Ok,
                         platform::MsgIcon::Critical, GetText(1023));
        return EnsureXifFiles(m_session.system, index, deviceTemplate);
    }
    try {
        deviceTemplate.ImportInterfaceFile(xif);
        return true;
    } catch (const lns::Error &error) {
        ShowInformation(GetText(1021, {kP1, QDir::toNativeSeparators(xif)}) + error.message());
        return EnsureXifFiles(m_session.system, index, deviceTemplate);
    }
}

// The plug-in's application of the entry's command and class; failing that,
// one of the entry's class that the plug-in added but never gave a command
// (a registration cut off after its Add, before registrations ran in one
// transaction), which this run completes instead of adding a second.
std::optional<lns::ComponentApp> Registration::plugInAppIn(const lns::ComponentApps &apps,
                                                           const CommandTableEntry &entry)
{
    std::optional<lns::ComponentApp> found;
    std::optional<lns::ComponentApp> halfMade;
    attempt([&] {
        const int count = apps.Count();
        for (int i = 1; i <= count && !found; ++i) {
            const lns::ComponentApp app = apps.Item(i);
            if (app.ProgId() != kPlugInProgId || app.ObjectClassId() != entry.ObjectClassId)
                continue;
            if (app.CommandId() == entry.CommandId)
                found = app;
            else if (app.CommandId() == 0 && !halfMade)
                halfMade = app;
        }
    });
    return found ? found : halfMade;
}

void Registration::setStandardCommand(lns::ComponentApps &apps, lns::ComponentApp &app,
                                      const CommandTableEntry &entry)
{
    if (!entry.AskDefaultCommand || askForStandardCommand(entry) != platform::MsgResult::Yes) {
        attempt([&] { app.setStandardCommand(false); });
        return;
    }
    attempt([&] { app.setStandardCommand(true); });
    // Every other program gives up the standard command of this kind of object.
    attempt([&] {
        for (int i = apps.Count(); i >= 1; --i) {
            lns::ComponentApp other = apps.IndexedItem(i);
            if (other.ProgId() != kPlugInProgId)
                other.setStandardCommand(false);
        }
    });
}

void Registration::showStatus(const QString &text)
{
    if (m_session.showStatus)
        m_session.showStatus(text);
    platform::eventPump().DoEvents();
}

} // namespace

int RegisterComponentApps(const RegistrationSession &session)
{
    Registration registration(session);
    int registered = 0;
    const auto registerEveryEntry = [&] {
        for (int i = 0; i < kCommandTableUsed; ++i)
            registered += registration.registerEntry(i) ? 1 : 0;
    };
    if (session.system.isNull()) {
        registerEveryEntry(); // each entry fails and says so
        return registered;
    }
    // One transaction: a run cut off half-way leaves the network as it was,
    // never with applications that lack their command.
    try {
        lns::inOneTransaction(session.system, registerEveryEntry);
    } catch (const lns::Error &) {
        return 0; // nothing of the run was kept
    }
    return registered;
}

QString FreeName(const QString &base, const std::function<bool(const QString &)> &isTaken)
{
    if (!isTaken(base))
        return base;
    constexpr int kLastAsked = 999;
    for (int n = 1; n <= kLastAsked; ++n) {
        const QString candidate = base + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
        if (!isTaken(candidate))
            return candidate;
    }
    return base + QStringLiteral(" (") + QString::number(kLastAsked + 1) + QLatin1Char(')');
}

bool EnsureXifFiles(const lns::System &system, int tableIndex, lns::DeviceTemplate &deviceTemplate)
{
    const CommandTableEntry &entry = gCommandTable()[static_cast<std::size_t>(tableIndex)];
    const QString folder = interfaceFolderOf(system);
    const QString prompt = GetText(854, {kP1, entry.TemplateName, kP2, QDir::toNativeSeparators(folder)});
    QString found;
    do {
        if (platform::msgBox(prompt, platform::MsgButtons::OkCancel, platform::MsgIcon::Information, ProductTitle())
            == platform::MsgResult::Cancel)
            return false;
        found = FindXifFile(folder, entry.ProgramId);
    } while (found.isEmpty());
    if (ReadXifProgramId(found) == entry.ProgramId)
        attempt([&] { deviceTemplate.ImportInterfaceFile(found); });
    return true;
}

} // namespace mrv
