// Every page of the demo device, opened from its tree row in the whole
// program's main window, in English and in German: no text or value is cut,
// no control lies outside the page and no rows scroll out of sight while the
// page has room for them. With MRV_RENDER_PAGES_DIR set, a
// picture of the window is saved for every page as well (scripts/render-pages).
#include "pagerows.h"
#include "programwindow.h"

#include "mainwindow/ftree.h"
#include "texts/textservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using programwindow::ProgramWindowTest;

namespace {

using programwindow::pageRows;
using programwindow::sliceOf;
using programwindow::slices;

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

class AllPagesLayout : public ProgramWindowTest, public ::testing::WithParamInterface<programwindow::PagesCase>
{
};

TEST_P(AllPagesLayout, EveryPageShowsItsTextsWhole)
{
    const auto [language, slice] = GetParam();
    const QString renderDir = qEnvironmentVariable("MRV_RENDER_PAGES_DIR");
    if (!renderDir.isEmpty())
        QDir().mkpath(renderDir);
    if (language != 0)
        startProgram(language);
    const QString languageName = language == 0 ? QStringLiteral("en") : QStringLiteral("de");
    QStringList rows = pageRows(tree->trvObjects());
    rows.removeIf([slice](const QString &row) { return sliceOf(row) != slice; });
    EXPECT_FALSE(rows.isEmpty()) << "no tree row falls into this slice";
    QStringList faults;
    for (const QString &row : rows) {
        QWidget *page = openPage(row);
        QCoreApplication::processEvents();
        const QString where = languageName + QLatin1Char(' ') + row;
        if (const std::optional<QString> cut = rowCaptionCut(tree->trvObjects(), tree->node(row)))
            faults.append(where + QStringLiteral(": ") + *cut);
        if (!renderDir.isEmpty())
            programwindow::saveWindowPicture(window, QDir(renderDir).filePath(where + QStringLiteral(".png")));
        if (!page) {
            // A folder row opens nothing; any other row opens its page.
            if (tree->node(row)->childCount() == 0)
                faults.append(where + QStringLiteral(": no page is shown"));
            continue;
        }
        for (const QString &fault : programwindow::cutControls(page) + boxesTooNarrowForInvalid(page)
                                           + programwindow::rowsHiddenBesideRoom(page))
            faults.append(where + QStringLiteral(": ") + fault);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, AllPagesLayout, ::testing::ValuesIn(programwindow::allPagesCases()),
                         [](const ::testing::TestParamInfo<programwindow::PagesCase> &info) {
                             return programwindow::pagesCaseName(info.param);
                         });

} // namespace
