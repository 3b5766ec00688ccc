// The Edit menu of the main window: its rights, the enabling of its entries
// and the configuration-file commands.

#include "fmain.h"

#include "configfiles/cimpexpconfig.h"
#include "datapoints/invform.h"
#include "mainwindow/ftree.h"
#include "mainwindow/globals.h"
#include "platform/settings.h"

#include <QAction>
#include <QScopedValueRollback>
#include <QTreeWidget>

namespace mrv {

namespace {

// The main window as the configuration files report to it.
class MainWindowFileSink final : public ConfigFileWindow
{
public:
    MainWindowFileSink(fMain &main, TreeWindow &tree)
        : m_main(main)
        , m_tree(tree)
    {
    }
    void SetStatusBarText(const QString &text) override { m_main.SetStatusBarText(text, 1); }
    void SetProgressbarRange(int iMin, int iMax) override { m_main.SetProgressbarRange(iMin, iMax); }
    void SetProgressbarValue(int value) override { m_main.SetProgressbarValue(value); }
    void ShowStatusError(bool active) override { m_main.ShowStatusError(active); }
    void selectTargetRow(int row, bool selected) override
    {
        QTreeWidget *list = m_tree.lstDest();
        if (list && row >= 1 && row <= list->topLevelItemCount())
            list->topLevelItem(row - 1)->setSelected(selected);
    }

private:
    fMain &m_main;
    TreeWindow &m_tree;
};

// Clears the guard on every way out.
class GuardSpan
{
public:
    explicit GuardSpan(fMain &main)
        : m_main(main)
    {
        m_main.setUpdateGuard(true);
    }
    ~GuardSpan() { m_main.setUpdateGuard(false); }

private:
    fMain &m_main;
};

} // namespace

void fMain::menEdit_Click()
{
    if (m_updateGuard)
        return;
    const GuardSpan guard(*this);
    m_menEditSaveCurrent->setEnabled(false);
    m_menEditSaveConfig->setEnabled(false);
    m_menEditImportConfig->setEnabled(false);
    try {
        bool pageWithProperties = false;
        for (QWidget *page : pages()) {
            auto *form = dynamic_cast<INvForm *>(page);
            pageWithProperties = pageWithProperties || (form && page->isVisible() && form->GetDisplayedCpItems());
        }
        bool deviceTicked = false;
        try {
            QList<lns::AppDevice> devices;
            deviceTicked = m_tree->GetSelectedDevices(devices)
                           && std::any_of(devices.begin(), devices.end(),
                                          [](const lns::AppDevice &device) { return !device.isNull(); });
        } catch (const lns::Error &) {
            // The database cannot say now which devices are ticked; the
            // other entries do not depend on it.
        }
        const EditMenuEntries entries = EditMenuEnabling(m_rights, pageWithProperties, deviceTicked);
        m_menEditSaveCurrent->setEnabled(entries.saveCurrent);
        m_menEditSaveConfig->setEnabled(entries.saveConfig);
        m_menEditImportConfig->setEnabled(entries.importConfig);
    } catch (const std::exception &) {
        // the entries enabled so far stay enabled
    }
}

void fMain::menEditSaveCurrent_Click()
{
    if (m_updateGuard)
        return;
    // A folder that could not be saved is told after the export's own end.
    const platform::SettingsNoticeAfterWork settingsNotice;
    const GuardSpan guard(*this);
    QList<lns::LonMarkObject> objects;
    m_tree->GetSelectedObjects(objects);
    MainWindowFileSink sink(*this, *m_tree);
    for (QWidget *page : pages()) {
        auto *form = dynamic_cast<INvForm *>(page);
        if (!form || !page->isVisible())
            continue;
        if (!QuerySaveChanges(form))
            return;
        CImpExpConfig(connectionState().gSystem, sink).ExportDisplayedDataToFile(*form, objects);
        ShowStatusPollActive(true);
    }
}

void fMain::menEditSaveCurrent_Shortcut()
{
    menEdit_Click();
    if (m_menEditSaveCurrent->isEnabled())
        menEditSaveCurrent_Click();
}

void fMain::menEditSaveConfig_Click()
{
    if (m_updateGuard)
        return;
    const platform::SettingsNoticeAfterWork settingsNotice;
    const GuardSpan guard(*this);
    for (QWidget *page : pages()) {
        auto *form = dynamic_cast<INvForm *>(page);
        if (form && page->isVisible() && !QuerySaveChanges(form))
            return;
    }
    MainWindowFileSink sink(*this, *m_tree);
    QList<lns::AppDevice> devices;
    try {
        if (!m_tree->GetSelectedDevices(devices))
            return;
    } catch (const lns::Error &fault) {
        // Which devices are ticked is in the network database: the export
        // ends before it began, for the database's reason.
        CImpExpConfig(connectionState().gSystem, sink).ExportStoppedByDatabase(fault);
        return;
    }
    CImpExpConfig(connectionState().gSystem, sink).ExportDeviceConfigToFile(devices);
    ShowStatusPollActive(true);
}

// The import may record controller descriptions, so the catalogue and the
// tree are built again and the top node is selected as a click would. The
// shown page is asked about its unsent changes once, before anything is
// imported: Cancel keeps it with them and imports nothing, and the rebuild
// leaves it without asking again, so that the next page read shows what
// the device now holds.
void fMain::menEditImportConfig_Click()
{
    if (!QueryUnloadForms())
        return;
    // The import's folder, saved when it ends: a settings file another
    // program holds is told once the tree is back.
    const platform::SettingsNoticeAfterWork settingsNotice;
    const QScopedValueRollback pagesAsked(m_pagesAsked, true);
    {
        MainWindowFileSink sink(*this, *m_tree);
        CImpExpConfig(connectionState().gSystem, sink).ImportDeviceConfigFromFile(globals().gCurrentObject);
    }
    rebuildNavigation();
}

// The catalogue and the tree built again from the database, and the top
// node pressed as the user's click would.
void fMain::rebuildNavigation()
{
    BuildFeatureCatalogue();
    m_tree->ClearTree();
    m_tree->UpdateTree();
    // The press lands on the top node only while the rebuilt tree shows its top.
    if (auto *tree = dynamic_cast<ftree *>(m_tree.get())) {
        tree->trvObjects()->scrollToTop();
        tree->trvObjects_MouseDown(1, 0, 500, 100);
    }
}

} // namespace mrv
