#include "fmain.h"

#include "datapoints/altkeys.h"
#include "datapoints/cmouser.h"
#include "datapoints/datapointui.h"
#include "datapoints/invform.h"
#include "datapoints/lnsobjects.h"
#include "datapoints/twips.h"
#include "mainwindow/aboutbox.h"
#include "mainwindow/forminfo.h"
#include "mainwindow/ftree.h"
#include "mainwindow/globals.h"
#include "mainwindow/statuspanel.h"
#include "mainwindow/treepictures.h"
#include "naming/connectionstate.h"
#include "platform/operationgate.h"
#include "platform/seams.h"
#include "platform/settings.h"
#include "texts/plugininfo.h"
#include "texts/textservice.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QCloseEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QShortcut>
#include <QStatusBar>

#include <utility>

namespace mrv {

fMain::fMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fMain"));
    m_updateGuard = true;
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &fMain::Timer1_Timer);
    connect(&m_objectServer, &lns::ObjectServer::NvMonitorUpdate, this, &fMain::NvMonitorUpdate);
    connect(&m_objectServer, &lns::ObjectServer::NvMonitorError, this, &fMain::NvMonitorError);
    connectionState().gObjectServer = &m_objectServer;

    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pageArea = new QWidget(central);
    m_pageArea->setObjectName(QStringLiteral("pageArea"));
    new QHBoxLayout(m_pageArea);
    m_pageArea->layout()->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(central);

    buildMenus();
    buildStatusBar();
    RecallSettings();
    platform::eventPump().DoEvents();

    // Load: every step stands on its own.
    LocalizeMenus();
    loadSettings();
    keepFixedSize();
    setTreeWindow(std::make_unique<ftree>(*this));
    registerInfoPage();
    m_updateGuard = false;
    // An access key that two controls share reaches one of them as an
    // ambiguous shortcut, whichever it is; the window decides instead.
    qApp->installEventFilter(this);
    keepAltKeysOutOfBoxes();
    platform::setSettingsWaitForLock(true);
    platform::setSettingsNotice(
        [this](platform::SettingsSaved saved, platform::SettingsNoticeTime when) { ShowSettingsNotSaved(saved, when); });
}

fMain::~fMain()
{
    qApp->removeEventFilter(this);
    // Pages go before the window's own parts. Every path that ends the
    // window has left them (EndPlugIn, or whoever tears the window down):
    // leaving lets events run, which it must not do in here.
    for (QWidget *page : pages()) {
        m_pages.removeAll(page);
        delete page;
    }
    // A window unloaded but not yet deleted still refers to its page object:
    // it goes before the page objects do.
    qDeleteAll(m_pageArea->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    m_pageObjects.clear();
    if (connectionState().gObjectServer == &m_objectServer)
        connectionState().gObjectServer = nullptr;
    platform::setSettingsNotice(nullptr);
}

void fMain::setTreeWindow(std::unique_ptr<TreeWindow> tree)
{
    auto *layout = static_cast<QHBoxLayout *>(centralWidget()->layout());
    if (m_tree)
        layout->removeWidget(m_tree->widget());
    m_tree = std::move(tree);
    m_tree->widget()->setParent(centralWidget());
    layout->insertWidget(0, m_tree->widget(), 0);
    layout->addWidget(m_pageArea, 1);
}

void fMain::buildMenus()
{
    m_menFile = menuBar()->addMenu(QString());
    m_menClose = m_menFile->addAction(QString(), this, &QWidget::close);
    m_menClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));

    m_menEdit = menuBar()->addMenu(QString());
    m_menEditSaveCurrent = m_menEdit->addAction(QString());
    m_menEditSaveConfig = m_menEdit->addAction(QString());
    m_menEditImportConfig = m_menEdit->addAction(QString());
    m_menEditSaveCurrent->setEnabled(false);
    m_menEditImportConfig->setEnabled(false);
    connect(m_menEdit, &QMenu::aboutToShow, this, &fMain::menEdit_Click);
    connect(m_menEditSaveCurrent, &QAction::triggered, this, &fMain::menEditSaveCurrent_Click);
    connect(m_menEditSaveConfig, &QAction::triggered, this, &fMain::menEditSaveConfig_Click);
    connect(m_menEditImportConfig, &QAction::triggered, this, &fMain::menEditImportConfig_Click);
    // The entry's key is a shortcut of the window rather than of the entry: an
    // entry's own shortcut would follow the enabling the menu had when it was
    // last opened, on whatever page was shown then.
    auto *saveCurrentKey = new QShortcut(kSaveCurrentKey, this);
    connect(saveCurrentKey, &QShortcut::activated, this, &fMain::menEditSaveCurrent_Shortcut);

    m_menOptions = menuBar()->addMenu(QString());
    for (int i = 0; i < kLanguageEntries; ++i) {
        QAction *entry = m_menOptions->addAction(QString(), this, [this, i] { chooseLanguage(i); });
        entry->setCheckable(true);
        entry->setVisible(false);
        m_menLanguage.append(entry);
    }
    m_menOptions->addSeparator();
    m_menOptionsShowErrorMsg = m_menOptions->addAction(QString(), this, &fMain::toggleErrorMessageOption);
    m_menOptionsShowErrorMsg->setCheckable(true);
    m_menOptionsShowErrorMsg->setObjectName(QStringLiteral("menOptionsShowErrorMsg"));

    m_menAbout = menuBar()->addAction(QString(), this, &fMain::showAbout);
}

void fMain::buildStatusBar()
{
    m_panel1 = new StatusTextPanel(this);
    m_panel2 = new StatusTextPanel(this);
    m_panel3 = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 100);
    m_progress->setMaximumHeight(14);
    // The status text comes first: it takes the width the progress bar does
    // not need, and a message that needs more gets it, the progress bar
    // narrowing down to nothing beside it.
    m_progress->setMinimumWidth(1);
    // The window keeps its size: a grip would offer what it refuses.
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(m_panel1, 1);
    statusBar()->addWidget(m_panel2);
    statusBar()->addWidget(m_progress);
    statusBar()->addPermanentWidget(m_panel3);
    m_panel2->hide();
    m_progress->hide();
    setStateIcon(2);
}

void fMain::LocalizeMenus()
{
    m_menFile->setTitle(GetText(1100));
    m_menClose->setText(GetText(1111));
    m_menEdit->setTitle(GetText(1101));
    m_menEditImportConfig->setText(GetText(162));
    m_menEditSaveConfig->setText(GetText(161));
    // The key stands beside the caption, where a menu shows an entry's shortcut.
    m_menEditSaveCurrent->setText(GetText(160) + QLatin1Char('\t')
                                  + kSaveCurrentKey.toString(QKeySequence::NativeText));
    m_menOptions->setTitle(GetText(1106));
    const auto &languages = textService().gLanguages;
    for (int i = 0; i < kLanguageEntries; ++i) {
        m_menLanguage[i]->setVisible(i < languages.size());
        if (i < languages.size())
            m_menLanguage[i]->setText(languages[i].Name);
    }
    m_menOptionsShowErrorMsg->setText(GetText(1257));
    m_menAbout->setText(GetText(1110));
}

void fMain::loadSettings()
{
    globals().gDestWindowHeight =
        platform::settingValue(platform::kOptionsSection, QStringLiteral("DestWindowHeight"), QStringLiteral("3510")).toInt();
    tickErrorMessageOption();
}

void fMain::tickErrorMessageOption()
{
    m_menOptionsShowErrorMsg->setChecked(CommFailureNoticeWanted());
}

void fMain::RecallSettings()
{
    const auto &languages = textService().gLanguages;
    for (int i = 0; i < languages.size() && i < kLanguageEntries; ++i)
        m_menLanguage[i]->setChecked(languages[i].Number == textService().gLanguage);
    platform::eventPump().DoEvents();
}

void fMain::chooseLanguage(int entry)
{
    const auto &languages = textService().gLanguages;
    if (entry < 0 || entry >= languages.size())
        return;
    // A settings file another program holds keeps the choice for the next
    // change that can be saved; the status bar says so.
    if (platform::setSettingValues(platform::kOptionsSection,
                                   {{QStringLiteral("Language"), QString::number(languages[entry].Number)}})
        == platform::SettingsSaved::NotWritable) {
        // Nothing was saved, so the next start keeps the language ticked now.
        RecallSettings();
        platform::msgBox(QStringLiteral("The language could not be saved: %1 cannot be written.")
                             .arg(QDir::toNativeSeparators(platform::settingsFilePath())),
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, kProductName);
        return;
    }
    for (QAction *language : m_menLanguage)
        language->setChecked(false);
    m_menLanguage[entry]->setChecked(true);
    platform::msgBox(GetText(1205), platform::MsgButtons::Ok, platform::MsgIcon::Information, kProductName);
}

void fMain::toggleErrorMessageOption()
{
    // The action has already flipped its tick; the setting follows it.
    platform::setSettingValue(platform::kOptionsSection, QStringLiteral("MsgIfCommFailure"),
                              m_menOptionsShowErrorMsg->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void fMain::showAbout()
{
    AboutBox about(this);
    about.exec();
}

void fMain::keepFixedSize()
{
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
}

QString fMain::caption() const
{
    QStringList names;
    try {
        for (const lns::AppDevice &device : globals().gDevices)
            names.append(device.Name());
    } catch (const lns::Error &) {
        // a name that cannot be read ends the device part
    }
    try {
        for (const lns::LonMarkObject &object : globals().gLonMarkObjects)
            names.append(object.Name());
    } catch (const lns::Error &) {
    }
    return QStringLiteral("MRV - Controller [") + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void fMain::Activate()
{
    if (globals().gMatrixViewOpen)
        return;
    keepFixedSize();
    ComputeMenuPermissions();
    setWindowTitle(caption());
    m_tree->widget()->show();
    ShowProgressInStatusBar(true);
    SetStatusBarText(GetText(903));
    tickErrorMessageOption();
    m_tree->widget()->update();
}

void fMain::ComputeMenuPermissions()
{
    const FeaturesPtr features = globals().gFeatures;
    m_rights = features ? mrv::ComputeMenuPermissions(*features) : MenuPermissions();
    bLnfImportAllowed = m_rights.bLnfImportAllowed;
    bJvdImportAllowed = m_rights.bJvdImportAllowed;
}

namespace {

// The boxes the program asks and tells through: they are no windows of the
// program's own, so leaving them is no activation of the main window.
bool isPrompt(const QWidget *window)
{
    return qobject_cast<const QMessageBox *>(window) || qobject_cast<const QFileDialog *>(window);
}

} // namespace

// The activation runs when the user comes to the window from outside or from
// another of the program's windows. Coming back from a question, a notice
// or a file dialog keeps the status bar as the operation behind it left it:
// why a Write was refused, or what was sent.
void fMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        m_leftForPrompt = isPrompt(QApplication::activeWindow());
        return;
    }
    if (!std::exchange(m_leftForPrompt, false))
        Activate();
}

// The first activation comes right after the host shows the window; a
// desktop without a window manager never activates it, so showing counts too.
void fMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        Activate();
}

void fMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    keepFixedSize();
}

void fMain::setWaitCursor(bool wait)
{
    if (wait)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void fMain::ProcessDeviceCommand(const QList<lns::AppDevice> &devices, const CommandTableEntry &)
{
    const int n = static_cast<int>(devices.size());
    SetProgressbarRange(0, n);
    SetProgressbarValue(0);
    globals().gDevices.clear();
    for (int i = 0; i < n; ++i) {
        SetProgressbarValue(i);
        SetStatusBarText(GetText(1229, {QStringLiteral("%1"), devices[i].Name()}));
        globals().gDevices.append(devices[i]);
    }
    SetProgressbarValue(n);
    SetStatusBarText(GetText(903));
    m_tree->ClearTree();
    m_tree->UpdateTree();
}

bool fMain::isListed(const lns::LonMarkObject &object) const
{
    const QString name = object.Name();
    const int handle = deviceOf(object).Handle();
    for (const lns::LonMarkObject &listed : globals().gLonMarkObjects) {
        try {
            if (listed.Name() == name && deviceOf(listed).Handle() == handle)
                return true;
        } catch (const lns::Error &) {
        }
    }
    return false;
}

void fMain::ProcessLonMarkObjectCommand(const QList<lns::LonMarkObject> &objects, const CommandTableEntry &)
{
    const int n = static_cast<int>(objects.size());
    SetProgressbarRange(0, n);
    SetProgressbarValue(0);
    bool added = false;
    for (int i = 0; i < n; ++i) {
        bool listed = false;
        try {
            SetProgressbarValue(i);
            SetStatusBarText(GetText(1228, {QStringLiteral("%1"), objects[i].Name()}));
            listed = isListed(objects[i]);
        } catch (const lns::Error &) {
            // an object that cannot be compared is taken as new
        }
        if (!listed) {
            globals().gLonMarkObjects.append(objects[i]);
            added = true;
        }
    }
    SetProgressbarValue(n);
    SetStatusBarText(GetText(903));
    if (added)
        m_tree->UpdateTree();
}

void fMain::addPage(QWidget *page)
{
    // A page shows itself once its show operation has laid it out and read
    // it; left to the layout, it would show at the next pass of the event
    // loop, which the busy lock of that very show runs.
    page->hide();
    page->setParent(m_pageArea);
    m_pageArea->layout()->addWidget(page);
    m_pages.append(page);
}

PageObject *fMain::keptPageObject(const QString &name) const
{
    const auto kept = m_pageObjects.find(name);
    return kept == m_pageObjects.end() ? nullptr : kept->second.get();
}

PageObject &fMain::keepPageObject(const QString &name, std::unique_ptr<PageObject> object)
{
    std::unique_ptr<PageObject> &kept = m_pageObjects[name];
    kept = std::move(object);
    return *kept;
}

QList<QWidget *> fMain::pages() const
{
    QList<QWidget *> loaded;
    for (const QPointer<QWidget> &page : m_pages) {
        if (page)
            loaded.append(page);
    }
    return loaded;
}

bool fMain::QueryUnloadForms()
{
    if (m_pagesAsked)
        return true;
    for (QWidget *page : pages()) {
        if (auto *form = dynamic_cast<INvForm *>(page); form && isPageVisible(page))
            return form->CustomQueryUnload(3);
    }
    return true;
}

bool fMain::isPageVisible(const QWidget *page) const
{
    return page && page->isVisibleTo(this);
}

void fMain::InitForms()
{
    m_updateGuard = true;
    for (QWidget *page : pages()) {
        if (page->objectName().startsWith(QLatin1String("form")))
            unloadPage(page);
    }
    m_updateGuard = false;
}

// A page may unload the pages from inside one of its own operations (the
// description loader presses the tree's top node when it has written), so its
// window goes only once control is back in the event loop; closing it now
// lets it stop its polling and drop its items before the next page shows.
// The page object stays for the page's next load.
void fMain::unloadPage(QWidget *page)
{
    page->close();
    m_pages.removeAll(page);
    m_pageArea->layout()->removeWidget(page);
    page->deleteLater();
}

void fMain::MDIForm_KeyUp(int, int)
{
}

int fMain::shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
        | (modifiers & Qt::AltModifier ? 4 : 0);
}

void fMain::setImportConfigEnabled(bool enabled)
{
    m_importConfigEnabled = enabled;
    m_menEditImportConfig->setEnabled(enabled);
}

void fMain::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    // The user's close request waits for no click or key still being
    // handled (it may be about to start an operation, and works on the
    // page), nor for an operation: it is refused, and the user closes again
    // once the program is done. The program's own close goes ahead. (The
    // application refuses it during the user's operations and holds it
    // during the program's timed work before it comes here.)
    if (event->spontaneous() && (platform::inputInHand() || platform::operationRunning())) {
        event->ignore();
        return;
    }
    CMouser mouser;
    mouser.SetBusy(this);
    if (!globals().gRegistering) {
        platform::SettingsNoticeAfterWork settingsNotice;
        m_tree->SaveColumnWidths();
        if (!QueryUnloadForms()) {
            event->ignore();
            return;
        }
        if (platform::settingsWaiting()) {
            settingsNotice.drop();
            tellSettingsLost();
        }
        m_updateGuard = true;
        for (QWidget *page : pages())
            unloadPage(page);
        m_updateGuard = false;
    }
    mouser.ReleaseLinks();
    event->ignore(); // EndPlugIn closes the window itself
    EndPlugIn();
}

// The settings file was waited for once at the close; what still waits to
// be saved is lost with the program, and the user hears so while the window
// is whole. The tree's own save at its unload then waits no more.
void fMain::tellSettingsLost()
{
    platform::setSettingsWaitForLock(false);
    const std::unique_ptr<UiSpan> arrow = dataPointUi().arrowPointer();
    platform::msgBox(GetText(1392, {QStringLiteral("%1"), QDir::toNativeSeparators(platform::settingsFilePath())}),
                     platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, kProductName);
}

void fMain::EndPlugIn()
{
    Globals &g = globals();
    ConnectionState &c = connectionState();
    // Pages still loaded are left first, unasked, while the network their
    // polling is set in is open: the close during a registration unloads
    // none, and the host's release of its last object closes no window.
    InitForms();
    g.gDevices.clear();
    try {
        if (!c.gSystem.isNull() && c.gSystem.IsOpen())
            c.gSystem.Close();
    } catch (const lns::Error &) {
    }
    c.gSystem = lns::System();
    try {
        if (!c.gNetwork.isNull() && c.gNetwork.IsOpen())
            c.gNetwork.Close();
    } catch (const lns::Error &) {
    }
    c.gNetwork = lns::Network();
    try {
        if (m_objectServer.IsOpen())
            m_objectServer.Close();
    } catch (const lns::Error &) {
    }
    c.gServerOpen = false;
    c.gNetworkOpen = false;
    m_closing = true;
    close();
    if (g.endProgram)
        g.endProgram();
}

} // namespace mrv
