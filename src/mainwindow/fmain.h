#pragma once

#include "lns/lns.h"
#include "mainwindow/editmenu.h"
#include "mainwindow/pagedispatch.h"
#include "naming/commandtable.h"
#include "platform/settings.h"

#include <QEvent>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <map>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;

namespace mrv {

class StatusTextPanel;
class TreeWindow;

// What a page keeps apart from its window: created on the page's first load,
// it lives as long as the main window, while the page's window is loaded
// and unloaded around it.
class PageObject
{
public:
    virtual ~PageObject() = default;
};

// The program's frame window: it owns the Object Server, receives what the
// host's commands resolved to, carries the menus and the status bar, keeps
// its fixed size and caption, holds the pages beside the tree window and
// ends the program when it is closed.
class fMain : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 11610;
    static constexpr int kHeightTwips = 8000;
    static constexpr int kLanguageEntries = 12;
    static inline const QKeySequence kSaveCurrentKey{Qt::CTRL | Qt::Key_S};

    explicit fMain(QWidget *parent = nullptr);
    ~fMain() override;

    // The host's rights for the slat-tracking and annual shading imports,
    // taken from the catalogue on every activation; the two table pages
    // enable their import buttons by them.
    bool bLnfImportAllowed = false;
    bool bJvdImportAllowed = false;

    // The program's Object Server control.
    lns::ObjectServer &LcaOS() { return m_objectServer; }

    void ProcessLonMarkObjectCommand(const QList<lns::LonMarkObject> &objects, const CommandTableEntry &record);
    void ProcessDeviceCommand(const QList<lns::AppDevice> &devices, const CommandTableEntry &record);
    void RecallSettings();
    // Asks the first visible page whether it may be left; false: stay.
    bool QueryUnloadForms();
    // Hides and unloads every page. The pages are deleted once control is
    // back in the event loop, so a page may call this from its own operation.
    void InitForms();
    // Closes system, network and Object Server as far as open and ends the program.
    void EndPlugIn();
    void MDIForm_KeyUp(int keyCode, int shift);
    // The shift state a key event hands on: 1 Shift, 2 Ctrl, 4 Alt.
    static int shiftState(Qt::KeyboardModifiers modifiers);
    // Opens the page of the current tree node with these rights.
    void ShowPropertyChild(bool bWrite, bool bRead);

    // Takes the four rights from the catalogue (gFeatures).
    void ComputeMenuPermissions();
    // What an activation does: menu rights, caption, tree window, progress
    // bar, status text, error-message option.
    void Activate();
    QString caption() const;
    void setWaitCursor(bool wait);

    // Status bar, progress bar and state icon.
    void SetStatusBarText(const QString &text, int panel = 1, bool unused = false);
    // A status text in panel 1 that names a box: where the panel is too
    // narrow for the whole text, the name stays whole and the message after
    // it is shortened.
    void SetStatusBarTextNaming(const QString &text, const QString &name);
    void SetProgressbarRange(int iMin, int iMax);
    void SetProgressbarValue(int value);
    void ShowProgressInStatusBar(bool bShow);
    void ShowStatusError(bool bActive);
    void ShowStatusPollActive(bool bActive);
    // What the user asked to see could not be built because the network
    // database failed: the status bar gives its reason, with the error mark,
    // and the box tells it, as wherever the database stops what the user
    // does; once in a selection of the tree.
    void ShowDisplayFault(const lns::Error &fault);
    // A selection in the tree begins: the box of the database's fault is
    // shown once within it, by whatever part meets the fault first.
    void selectionBegins();
    // The tick of the status timer.
    void Timer1_Timer();

    // Pages: one instance each, kept in load order, shown beside the tree window.
    void addPage(QWidget *page);
    QList<QWidget *> pages() const;
    // Whether the page shows itself, judged on the page alone: a page stays
    // visible while the host hides the main window.
    bool isPageVisible(const QWidget *page) const;
    // The loaded page of that name, loaded now when it is not.
    template <class Page>
    Page &loadPage(const QString &name);
    // The page object kept for a page, or nullptr before its first load.
    PageObject *keptPageObject(const QString &name) const;
    PageObject &keepPageObject(const QString &name, std::unique_ptr<PageObject> object);
    QWidget *pageArea() const { return m_pageArea; }
    TreeWindow &treeWindow() { return *m_tree; }
    void setTreeWindow(std::unique_ptr<TreeWindow> tree);
    bool updateGuard() const { return m_updateGuard; }
    void setUpdateGuard(bool guard) { m_updateGuard = guard; }

    // For tests and the Edit menu: what the user sees.
    QString statusText(int panel = 1) const;
    // Which writing panel 1 shows: each text written to it counts anew, the
    // same words again too, so that an action knows whether the panel
    // still tells its own failure.
    quint64 statusWriting() const { return m_panel1Writing; }
    // Panel 1's text as drawn at the panel's width.
    QString shownStatusText() const;
    const QLabel *statusPanel() const;
    int stateIconNumber() const { return m_stateIcon; }
    QProgressBar *progressBar() const { return m_progress; }
    const QTimer &statusTimer() const { return m_timer; }
    QMenu *editMenu() const { return m_menEdit; }
    // The node selection allows the configuration import exactly while an
    // object is current; the entry follows once the Edit commands exist.
    void setImportConfigEnabled(bool enabled);
    bool importConfigEnabled() const { return m_importConfigEnabled; }
    QAction *showErrorMessageAction() const { return m_menOptionsShowErrorMsg; }

    // The Edit menu: its rights (set at every activation), its opening, which
    // enables its entries, and its three configuration-file commands.
    const MenuPermissions &menuPermissions() const { return m_rights; }
    void menEdit_Click();
    void menEditSaveCurrent_Click();
    void menEditSaveConfig_Click();
    void menEditImportConfig_Click();
    // Ctrl+S: exports the current view when the entry would be enabled now,
    // judged as opening the menu judges it.
    void menEditSaveCurrent_Shortcut();
    QList<QAction *> languageActions() const { return m_menLanguage; }

    // A change of the settings that could not be saved, or the save of the
    // changes that waited.
    void ShowSettingsNotSaved(platform::SettingsSaved saved, platform::SettingsNoticeTime when);

    void NvMonitorUpdate(int tag, const QString &value, const lns::MonitorInfo &info);
    void NvMonitorError(int tag, const QString &description);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Sees the access keys that two controls of the window share, and the
    // user's clicks and keys as they begin an action.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void LocalizeMenus();
    void loadSettings();
    void tickErrorMessageOption();
    void chooseLanguage(int entry);
    void toggleErrorMessageOption();
    void showAbout();
    void keepFixedSize();
    void setStateIcon(int number);
    void startStatusTimer(int milliseconds);
    bool isListed(const lns::LonMarkObject &object) const;
    void openPage(const PageCall &call);
    bool routeSharedAccessKey(const QKeySequence &key);
    void rebuildNavigation();
    bool startsUserAction(QObject *watched, const QEvent &event) const;
    bool beginsNewInput(QObject *watched, const QEvent &event);
    bool rebuildShortTree(QObject *watched, QEvent *event);
    void unloadPage(QWidget *page);

    lns::ObjectServer m_objectServer;
    std::unique_ptr<TreeWindow> m_tree;
    QWidget *m_pageArea = nullptr;
    QList<QPointer<QWidget>> m_pages;
    std::map<QString, std::unique_ptr<PageObject>> m_pageObjects;
    bool m_updateGuard = true;
    bool m_closing = false;
    bool m_importConfigEnabled = false;
    // The window went inactive to a message box or a file dialog: coming
    // back from it is not an activation of the window.
    bool m_leftForPrompt = false;
    // The shown page has been asked about its changes for the command that
    // runs: leaving it asks nothing more.
    bool m_pagesAsked = false;
    // The key whose press rebuilt the tree acts no further: its release
    // clears this.
    bool m_keyTaken = false;
    // Where the filter last saw a press of the user's: the key (a Qt::Key)
    // or mouse button (negated), the event's type and its receiver.
    int m_lastInput = 0;
    QEvent::Type m_lastInputType = QEvent::None;
    QPointer<QObject> m_lastInputReceiver;
    QString m_missingPageText; // the notice of a page that is not built
    MenuPermissions m_rights;

    QMenu *m_menEdit = nullptr;
    QAction *m_menClose = nullptr;
    QAction *m_menEditSaveCurrent = nullptr;
    QAction *m_menEditSaveConfig = nullptr;
    QAction *m_menEditImportConfig = nullptr;
    QAction *m_menOptionsShowErrorMsg = nullptr;
    QList<QAction *> m_menLanguage;
    QMenu *m_menFile = nullptr;
    QMenu *m_menOptions = nullptr;
    QAction *m_menAbout = nullptr;

    StatusTextPanel *m_panel1 = nullptr;
    QLabel *m_panel2 = nullptr;
    QLabel *m_panel3 = nullptr;
    QProgressBar *m_progress = nullptr;
    QTimer m_timer;
    int m_stateIcon = 2;
    quint64 m_panel1Writing = 0;
    // The count of the database's boxes when the last selection began.
    int m_faultMsgsAtSelection = 0;
    void tellSettingsLost();
    // The status text that says a setting waits to be saved, while it may
    // still be shown.
    QString m_settingsNotice;
};

template <class Page>
Page &fMain::loadPage(const QString &name)
{
    for (QWidget *page : pages()) {
        if (page->objectName() != name)
            continue;
        if (auto *loaded = dynamic_cast<Page *>(page))
            return *loaded;
    }
    auto *page = new Page(*this);
    page->setObjectName(name);
    addPage(page);
    return *page;
}

} // namespace mrv
