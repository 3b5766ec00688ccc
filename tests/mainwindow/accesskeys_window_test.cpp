// The access keys of the main window, where a page, the tree pane and the
// menu bar stand side by side: in German no two captions share a letter; in
// English, whose captions share some, a shared key does one defined thing.
#include "pagerows.h"
#include "programwindow.h"

#include "datapoints/spinedit.h"
#include "pages/switch/formlsensorinout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <string>

using programwindow::ProgramWindowTest;

namespace {

using programwindow::pageRows;

const QString kLightSwitchPage = QStringLiteral("LSeInOut02000");
const QString kBlindParametersPage = QStringLiteral("BAcBehangparameter00000");

// The caption of a control as the user sees it with its underlined letter:
// buttons, group boxes and the labels that lead to a buddy underline one.
QString underliningCaption(const QWidget *control)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(control); label && label->buddy())
        return label->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(control))
        return box->title();
    return {};
}

// Every caption of the main window that shows an access key, by the key:
// the menu bar's, the tree pane's and the shown page's.
QMap<QString, QStringList> captionsByAccessKey(const QMainWindow &window)
{
    QMap<QString, QStringList> captions;
    const auto add = [&captions](const QString &caption, const QString &what) {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (!key.isEmpty())
            captions[key.toString()].append(QStringLiteral("%1 \"%2\"").arg(what, caption));
    };
    for (const QAction *entry : window.menuBar()->actions()) {
        if (entry->isVisible())
            add(entry->text(), QStringLiteral("menu"));
    }
    for (const QWidget *control : window.findChildren<QWidget *>()) {
        if (control->isVisibleTo(&window))
            add(underliningCaption(control), control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                                          : control->objectName());
    }
    return captions;
}

const QLabel *labelStarting(const QWidget *page, const QString &start)
{
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        if (label->text().startsWith(start))
            return label;
    }
    return nullptr;
}

// The first control of the process given an access key holds the first id
// Qt hands out (-1 in Qt 6); a test puts it on a page. Made before any test
// starts the program.
class FirstAccessKey final : public testing::Environment
{
public:
    void SetUp() override { button = new QPushButton(QStringLiteral("&Options")); }
    void TearDown() override { delete button.data(); }
    static inline QPointer<QPushButton> button;
};

[[maybe_unused]] testing::Environment *const firstAccessKey = testing::AddGlobalTestEnvironment(new FirstAccessKey);

class AccessKeys : public ProgramWindowTest
{
protected:
    // Alt, the letter with Alt held, and Alt let go, to wherever the
    // keyboard goes: the focus, or an open menu.
    static void pressAccessKey(Qt::Key letter)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "nothing has the keyboard focus";
        QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(focus, letter, Qt::AltModifier);
        QWidget *now = QApplication::activePopupWidget();
        if (!now)
            now = QApplication::focusWidget();
        QTest::keyRelease(now ? now : focus, Qt::Key_Alt);
    }
    bool focusOnPage() const
    {
        const QWidget *focus = QApplication::focusWidget();
        return focus && window->pageArea()->isAncestorOf(focus);
    }
    bool focusInTree() const { return QApplication::focusWidget() == tree->trvObjects(); }
    int tickedTargets() const
    {
        int ticked = 0;
        for (int row = 0; row < tree->lstDest()->topLevelItemCount(); ++row)
            ticked += tree->lstDest()->topLevelItem(row)->checkState(0) == Qt::Checked ? 1 : 0;
        return ticked;
    }
    void closeEditMenu()
    {
        if (window->editMenu()->isVisible())
            QTest::keyClick(window->editMenu(), Qt::Key_Escape);
    }
};

// Our German captions: on no page does a caption share its access key with
// another caption of the main window, the menu bar's and the tree pane's
// included.
TEST_F(AccessKeys, InGermanNoTwoCaptionsOfTheWindowShareAKey)
{
    startProgram(1);
    QStringList clashes;
    for (const QString &row : pageRows(tree->trvObjects())) {
        openPage(row);
        const QMap<QString, QStringList> captions = captionsByAccessKey(*window);
        for (auto it = captions.begin(); it != captions.end(); ++it) {
            if (it.value().size() > 1)
                clashes.append(QStringLiteral("%1, %2: %3").arg(row, it.key(), it.value().join(QStringLiteral(", "))));
        }
    }
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();
}

// The English captions are shared between page and window ("R&ead" and the
// menu's "&Edit", "Follow-up downw&ards" and the pane's "Select &all"): the
// key belongs to the page while the page has the focus, to the rest of the
// window otherwise.
TEST_F(AccessKeys, InEnglishASharedKeyServesThePageWhileItHasTheFocusAndTheWindowOtherwise)
{
    struct Case
    {
        const char *name;
        QString row;
        Qt::Key letter;
        // Where the focus goes before the key; nothing leaves it where
        // opening the page from the tree left it.
        std::function<QWidget *(QWidget *page)> focusTo;
        std::function<void(QWidget *page)> expect;
    };
    const auto percentBox = [](QWidget *page) {
        return static_cast<QWidget *>(dynamic_cast<mrv::formLSensorInOut &>(*page).SpinEditSettingPercent()->textBox());
    };
    const auto shownOutput = [](QWidget *page) {
        return dynamic_cast<mrv::formLSensorInOut &>(*page).lblSensorOutValue()->text();
    };
    const QList<Case> cases = {
        {"Read, focus on the page", kLightSwitchPage, Qt::Key_E, percentBox,
         [this, shownOutput](QWidget *page) {
             EXPECT_EQ(shownOutput(page), "0, Off") << "the page reads";
             EXPECT_FALSE(window->editMenu()->isVisible());
         }},
        {"Edit, focus in the tree", kLightSwitchPage, Qt::Key_E, nullptr,
         [this, shownOutput](QWidget *page) {
             EXPECT_TRUE(window->editMenu()->isVisible()) << "the Edit menu opens";
             EXPECT_EQ(shownOutput(page), "100, On") << "nothing is read";
         }},
        {"Follow-up downwards, focus on the page", kBlindParametersPage, Qt::Key_A,
         [](QWidget *page) {
             const QLabel *turnTime = labelStarting(page, QStringLiteral("&Turn time"));
             return turnTime ? turnTime->buddy() : nullptr;
         },
         [this](QWidget *page) {
             const QLabel *label = labelStarting(page, QStringLiteral("Follow-up downw&ards"));
             ASSERT_NE(label, nullptr);
             EXPECT_EQ(QApplication::focusWidget(), label->buddy()) << "the box of the caption takes the focus";
             EXPECT_EQ(tickedTargets(), 1) << "the target list stays as it was";
         }},
        {"Select all, focus in the tree", kBlindParametersPage, Qt::Key_A, nullptr,
         [this](QWidget *) {
             EXPECT_EQ(tickedTargets(), targetRows()) << "every target row is ticked";
             EXPECT_TRUE(focusInTree());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startProgram(0);
        device().drive(10, QByteArray::fromHex("C801"));
        QWidget *page = openPage(c.row);
        ASSERT_NE(page, nullptr);
        if (c.focusTo) {
            click(c.focusTo(page));
            ASSERT_TRUE(focusOnPage());
        } else {
            ASSERT_TRUE(focusInTree()) << "the click on the tree row leaves the keys in the tree";
        }
        device().drive(10, QByteArray::fromHex("0000"));
        pressAccessKey(c.letter);
        c.expect(page);
        closeEditMenu();
    }
}

// The menu bar's Info entry opens the About box from its access key as a
// click on it does, from the tree and from a page, in both languages.
TEST_F(AccessKeys, TheInfoEntryOpensTheAboutBoxFromItsAccessKey)
{
    for (const int language : {0, 1}) {
        for (const bool fromPage : {false, true}) {
            SCOPED_TRACE(testing::Message() << "language " << language << (fromPage ? ", from a page" : ", from the tree"));
            startProgram(language);
            QWidget *page = openPage(kLightSwitchPage);
            ASSERT_NE(page, nullptr);
            if (fromPage)
                click(dynamic_cast<mrv::formLSensorInOut &>(*page).SpinEditSettingPercent()->textBox());
            QAction *info = window->menuBar()->actions().constLast();
            ASSERT_EQ(info->menu(), nullptr) << "Info is an entry of the bar itself";
            const Qt::Key letter = accessKeyOf(info->text());
            ASSERT_NE(letter, Qt::Key(0)) << info->text().toStdString();

            QString opened;
            QObject whileOpen;
            QTimer::singleShot(0, &whileOpen, [&opened] {
                if (QWidget *box = QApplication::activeModalWidget()) {
                    opened = box->objectName();
                    box->close();
                }
            });
            testsupport::queueKey(letter, Qt::AltModifier, QString(QChar(letter).toLower()));
            testsupport::deliverQueuedInput();
            EXPECT_EQ(opened, QStringLiteral("frmAbout"));
        }
    }
}

// A page's button whose letter the menu bar shares ("&Options") clicks at
// once from its access key while the page has the focus, whatever id Qt
// gave its key: the first one of the process here.
TEST_F(AccessKeys, AKeySharedWithTheMenuClicksThePageButtonOnceAndAtOnce)
{
    QPushButton *button = FirstAccessKey::button;
    ASSERT_NE(button, nullptr);
    QWidget *page = openPage(kLightSwitchPage);
    ASSERT_NE(page, nullptr);
    button->setParent(page);
    button->adjustSize();
    button->move(page->width() - button->width(), page->height() - button->height());
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, button, [&clicks] { ++clicks; });
    click(dynamic_cast<mrv::formLSensorInOut &>(*page).SpinEditSettingPercent()->textBox());
    ASSERT_TRUE(focusOnPage());

    const Qt::Key letter = accessKeyOf(button->text());
    testsupport::queueKey(letter, Qt::AltModifier, QString(QChar(letter).toLower()));
    testsupport::deliverQueuedInput();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isDown()) << "a click is still to come";
    EXPECT_FALSE(QApplication::activePopupWidget()) << "the menu opened";
    button->setParent(nullptr);
}

} // namespace
