#pragma once

#include "datapoints/invform.h"
#include "mainwindow/fmain.h"
#include "pages/pageframe.h"
#include "pages/pagehost.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include <memory>
#include <stdexcept>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace mrv {

class EditPair;
class SpinEdit;
class InvalidPositionPair;
class UpDown;
class fMain;

// The page's way to the main window: its status bar and the tree window's
// target list.
class MainWindowPageHost final : public PageHost
{
public:
    explicit MainWindowPageHost(fMain &main)
        : m_main(main)
    {
    }
    void SetStatusBarText(const QString &text) override;
    void SetStatusBarTextNaming(const QString &text, const QString &name) override;
    quint64 StatusBarWriting() const override;
    void SetProgressbarRange(int iMin, int iMax) override;
    void SetProgressbarValue(int value) override;
    void ShowStatusError(bool bActive) override;
    QList<lns::LonMarkObject> GetSelectedObjects() override;

private:
    fMain &m_main;
};

// A page's object as the main window keeps it from one load of the page to
// the next: the page's logic and its way to the main window.
struct KeptPage final : PageObject
{
    explicit KeptPage(fMain &main)
        : host(main)
    {
    }
    MainWindowPageHost host;
    std::unique_ptr<PageFrame> frame;
};

// The window of a page: the title label, the page's own controls, and the
// row of standard buttons (Read, Write, Reset and, on pages that poll, an
// auto-poll check box). It hands everything to the page's logic (a
// PageFrame) and mirrors the logic's button states. The main window finds
// the page contract on it; unloading the window leaves the page.
//
// The logic is the page object: made on the page's first load and kept by
// the main window, it keeps what it holds apart from the window (what was
// read, the page's own fields) for the page's next load, while each load
// makes a new window over it. A page window derives from this one, takes its
// logic with keepPage, puts its controls into contentLayout() and binds them
// to the logic.
class PageWindow : public QWidget, public INvForm, protected PageView
{
    Q_OBJECT

public:
    explicit PageWindow(fMain &main, QWidget *parent = nullptr);
    ~PageWindow() override;

    PageFrame &frame() const { return *m_frame; }

    QLabel *lblAll() const { return m_lblAll; }
    QPushButton *btnRead() const { return m_btnRead; }
    QPushButton *btnWrite() const { return m_btnWrite; }
    QPushButton *btnReset() const { return m_btnReset; }
    // The auto-poll check box, or nullptr on pages without one.
    QCheckBox *autoPollBox() const { return m_autoPoll; }

    // INvForm: handed to the logic.
    void OnNvUpdateOccurs(qint32 lMonitorTag, const QString &varValue, const lns::MonitorInfo &oUpdateInfo) override;
    QString GetDisplayedValueAsHex(int iItem, int iElement) override;
    void DisplayValue(const QString &strValue, int iItem, int iElement) override;
    void DisplayStatusText(const QString &strStatus) override;
    void SetStatusProgressRange(int iMin, int iMax) override;
    void DisplayStatusProgress(int iProgress) override;
    void ShowStatusError(bool bActive) override;
    bool CustomQueryUnload(int iButtons = 3) override;
    DisplayedCpItems *GetDisplayedCpItems() override;
    void SyncDbToCurrentView() override;

protected:
    fMain &mainWindow() const { return m_main; }
    // The page's logic, which the main window keeps for the page under its
    // name: made by `make` (given the page's way to the main window, a
    // PageHost &) on the page's first load, the one made then on every later
    // load. The window takes `name` as its object name. Call once, from the
    // page's constructor.
    template <class Logic, class Make>
    Logic &keepPage(const QString &name, Make make);
    // Where the page puts its controls, between the title and the buttons.
    QVBoxLayout *contentLayout() const { return m_content; }
    // Adds the auto-poll check box: "chkAllAutoPoll" polls every item,
    // "chkAutoPoll" only the first.
    QCheckBox *addAutoPollBox(const QString &name, int captionText);
    // Texts from the controls' text numbers, tool tips of the standard
    // controls; call at the end of the page's constructor.
    void translate();
    // Return or Enter in the control goes to the page's ReturnPressed
    // instead of to the control.
    void passReturnToPage(QWidget *control);
    // A control that replaces what a refused entry holds (a read, a preset)
    // takes clicks and its access key while an entry is refused.
    void freeWhileRefused(QWidget *control);
    // The box does not let the focus go while refused() says it holds an
    // entry it refuses: a click on another control of the page and an access
    // key do not take effect then, and the box keeps the focus. Every other
    // box lets the user go anywhere, refused or not; a click on a box always
    // takes the focus there.
    void keepFocusWhileRefused(QWidget *box, std::function<bool()> refused);
    // A section the user opens and closes whose boxes a write sends while it
    // is closed: a refused box in it refuses the write all the same, and
    // the section opens to show it.
    void sendWhileClosed(QWidget *section);

    // A caption beside a text box and its up-down, bound to an edit pair.
    struct PairRowSetup
    {
        QString captionName;
        QString boxName;
        QString upDownName;
        // The caption's text number; 0 leaves the caption to the page.
        int captionText = 0;
        // The box is as wide as this value and two digits more.
        QString widestValue;
    };
    struct PairRow
    {
        QLabel *caption;
        QLineEdit *box;
        UpDown *upDown;
    };
    // Puts caption, box and up-down into the first three columns of the
    // grid's row and binds them to the pair.
    PairRow addPairRow(QGridLayout *grid, int row, EditPair &pair, const PairRowSetup &setup);
    PairRow addPairRow(QGridLayout *grid, int row, InvalidPositionPair &pair, const PairRowSetup &setup);

    // PageView: a page with controls of its own overrides these.
    void setWindowShown(bool shown) override;
    void showTitle(const lns::LonMarkObject &object, const QString &title) override;
    void buttonsChanged() override;
    void enableWriteControls(bool /*enabled*/) override {}
    void showAutoPoll(bool ticked) override;
    void commitFocusedEntry() override;
    void activate() override;
    // The first numeric edit or date and time field that holds a refused
    // entry of the user's and that a write sends (one shown, or one in a
    // closed section) is named by its caption and takes the focus.
    std::optional<QString> refusedNumericEntry() const override;
    void focusRefusedEntry() override;

    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    fMain &m_main;
    PageFrame *m_frame = nullptr;
    bool m_left = false;
    class ClickGuard;
    ClickGuard *m_clickGuard = nullptr;
    QList<const QWidget *> m_freeWhileRefused;
    struct KeptBox
    {
        QPointer<QWidget> box;
        std::function<bool()> refused;
    };
    QList<KeptBox> m_keepFocusWhileRefused;
    QList<QPointer<QWidget>> m_sentWhileClosed;
    // Whether a write sends what the box shows: it is shown, or would be
    // once its closed section opens.
    bool sendsBox(const QWidget *box) const;
    QWidget *closedSectionOf(const QWidget *box) const;
    // Whether the control is a box that keeps the focus and holds a refused
    // entry now.
    bool keepsFocus(const QWidget *control) const;
    class ReturnToPage;
    ReturnToPage *m_returnToPage = nullptr;

    void leaveOnce();
    void attachFrame(PageFrame &frame);
    PairRow newPairRow(QGridLayout *grid, int row, const PairRowSetup &setup);
    // The box of a numeric edit, an edit pair or a date and time field that
    // holds a refused entry of the user's.
    QWidget *refusedNumericBox() const;
    QLabel *m_lblAll = nullptr;
    QVBoxLayout *m_content = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    QPushButton *m_btnRead = nullptr;
    QPushButton *m_btnWrite = nullptr;
    QPushButton *m_btnReset = nullptr;
    QCheckBox *m_autoPoll = nullptr;
};

template <class Logic, class Make>
Logic &PageWindow::keepPage(const QString &name, Make make)
{
    setObjectName(name);
    auto *kept = dynamic_cast<KeptPage *>(m_main.keptPageObject(name));
    if (!kept) {
        auto made = std::make_unique<KeptPage>(m_main);
        made->frame = make(static_cast<PageHost &>(made->host));
        kept = static_cast<KeptPage *>(&m_main.keepPageObject(name, std::move(made)));
    }
    auto *logic = dynamic_cast<Logic *>(kept->frame.get());
    if (!logic)
        throw std::logic_error("page " + name.toStdString() + " keeps logic of another kind");
    attachFrame(*logic);
    return *logic;
}

} // namespace mrv
