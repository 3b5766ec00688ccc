// The keyboard in the tree pane beside an open page.
#include "programwindow.h"

#include "mainwindow/globals.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

using programwindow::ProgramWindowTest;

namespace {

class TreeKeys : public ProgramWindowTest
{
protected:
    // A key to wherever the keyboard goes.
    static void pressKey(Qt::Key key)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "nothing has the keyboard focus";
        QTest::keyClick(focus, key);
    }
    QString currentRow() const { return mrv::ftree::keyOf(tree->trvObjects()->currentItem()); }
    QString shownPage() const
    {
        const QWidget *page = visiblePage();
        return page ? page->objectName() : QString();
    }
    QString shownRow() const { return mrv::globals().gCurrentNode.value_or(QString()); }
    // The rows the tree lays out, from the top: what the user can scroll to.
    int shownRows() const
    {
        int rows = 0;
        for (QTreeWidgetItem *row = tree->trvObjects()->topLevelItem(0); row; row = tree->trvObjects()->itemBelow(row))
            ++rows;
        return rows;
    }
    int allRows() const
    {
        int rows = 0;
        for (QTreeWidgetItemIterator row(tree->trvObjects()); *row; ++row)
            ++rows;
        return rows;
    }
};

// After a click on a row the keys stay in the tree: Down moves the tree's
// selection and opens nothing; Enter or space opens the selected row's page.
// The blind switch's rows below the clicked one each open a page of their
// own kind.
TEST_F(TreeKeys, AfterAClickOnARowTheArrowsMoveTheSelectionAndEnterOrSpaceOpenIt)
{
    const QString clicked = QStringLiteral("BSeInOut00000");
    QWidget *page = openPage(clicked);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), tree->trvObjects()) << "the page took the keyboard";

    for (const Qt::Key opening : {Qt::Key_Return, Qt::Key_Space}) {
        const QString before = currentRow();
        const QString shown = shownPage();
        pressKey(Qt::Key_Down);
        const QString below = currentRow();
        EXPECT_NE(below, before) << "Down moves the tree's selection";
        EXPECT_NE(shownRow(), below) << "an arrow key opens no page";
        EXPECT_EQ(shownPage(), shown);

        pressKey(opening);
        EXPECT_EQ(shownRow(), below) << "Enter or space opens the selected row";
        EXPECT_NE(shownPage(), shown) << "the next row's page shows";
        EXPECT_EQ(QApplication::focusWidget(), tree->trvObjects()) << "and the keys stay in the tree";
    }
}

// The program starts with the device's root selected and the keyboard in
// the tree. The first "*", from the main keyboard (Shift and 8 on a US
// keyboard) or the keypad, shows every row below the root at once, as each
// later one does.
TEST_F(TreeKeys, TheFirstAsteriskAfterTheStartShowsTheWholeTree)
{
    struct Way
    {
        const char *name;
        std::function<void()> press;
    };
    const Way ways[] = {
        {"main keyboard", [] { testsupport::typeKeys(QStringLiteral("*")); }},
        {"keypad",
         [] {
             QWidget *focus = QApplication::focusWidget();
             ASSERT_NE(focus, nullptr);
             QTest::keyClick(focus, Qt::Key_Asterisk, Qt::KeypadModifier);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        startProgram(0);
        ASSERT_EQ(QApplication::focusWidget(), tree->trvObjects());
        ASSERT_EQ(currentRow(), QStringLiteral("Dev00000"));
        const int before = shownRows();
        ASSERT_LT(before, allRows());

        way.press();
        EXPECT_EQ(shownRows(), allRows()) << "before: " << before;
    }
}

} // namespace
