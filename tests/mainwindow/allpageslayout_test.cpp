// Every page of the demo device, opened from its tree row in the whole
// program's main window, in English and in German: no text or value is cut
// and no control lies outside the page. With MRV_RENDER_PAGES_DIR set, a
// picture of the window is saved for every page as well (scripts/render-pages).
#include "programwindow.h"

#include "mainwindow/ftree.h"
#include "texts/textservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <optional>

using programwindow::ProgramWindowTest;

namespace {

// Pages that still cut a text, by language and tree row, until their fixes
// land.
const QSet<QString> kKnownCuts = {
};

// One row for every page of every kind of object: the rows of the first
// instance of each object, and the device's own rows.
QStringList pageRows(const QTreeWidget *tree)
{
    QStringList rows;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
        const QString key = mrv::ftree::keyOf(*it);
        if (key.mid(key.size() - 5, 2) == QLatin1String("00"))
            rows.append(key);
    }
    return rows;
}

// A value box that shows the invalid text of its item must hold it whole.
QStringList boxesTooNarrowForInvalid(const QWidget *page)
{
    QStringList faults;
    const QString invalid = mrv::GetText(992);
    for (const QLineEdit *box : page->findChildren<QLineEdit *>()) {
        if (!box->isVisibleTo(page) || box->maxLength() < invalid.size())
            continue;
        if (!programwindow::fitsIn(box, invalid))
            faults.append(QStringLiteral("QLineEdit %1 cannot show \"%2\" whole (%3 px)")
                              .arg(box->objectName(), invalid)
                              .arg(box->width()));
    }
    return faults;
}

// The tree row's caption, read by scrolling sideways where the pane is too
// narrow, must never be elided.
std::optional<QString> rowCaptionCut(const QTreeWidget *tree, const QTreeWidgetItem *item)
{
    const int room = tree->visualItemRect(item).width() - tree->iconSize().width();
    const int needed = tree->fontMetrics().horizontalAdvance(item->text(0));
    if (needed <= room)
        return std::nullopt;
    return QStringLiteral("tree row \"%1\" needs %2 px, has %3 px").arg(item->text(0)).arg(needed).arg(room);
}

class AllPagesLayout : public ProgramWindowTest
{
};

TEST_F(AllPagesLayout, EveryPageShowsItsTextsWholeInBothLanguages)
{
    const QString renderDir = qEnvironmentVariable("MRV_RENDER_PAGES_DIR");
    if (!renderDir.isEmpty())
        QDir().mkpath(renderDir);
    QStringList faults;
    for (const int language : {0, 1}) {
        startProgram(language);
        const QString languageName = language == 0 ? QStringLiteral("en") : QStringLiteral("de");
        for (const QString &row : pageRows(tree->trvObjects())) {
            QWidget *page = openPage(row);
            QCoreApplication::processEvents();
            const QString where = languageName + QLatin1Char(' ') + row;
            if (const std::optional<QString> cut = rowCaptionCut(tree->trvObjects(), tree->node(row)))
                faults.append(where + QStringLiteral(": ") + *cut);
            if (!renderDir.isEmpty())
                programwindow::saveWindowPicture(window.get(), QDir(renderDir).filePath(where + QStringLiteral(".png")));
            if (!page) {
                // A folder row opens nothing; any other row opens its page.
                if (tree->node(row)->childCount() == 0)
                    faults.append(where + QStringLiteral(": no page is shown"));
                continue;
            }
            if (kKnownCuts.contains(where))
                continue;
            for (const QString &fault : programwindow::cutControls(page) + boxesTooNarrowForInvalid(page))
                faults.append(where + QStringLiteral(": ") + fault);
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
