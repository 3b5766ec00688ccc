#pragma once

#include "datapoints/aliasnames.h"
#include "mainwindow/features.h"
#include "mainwindow/fmain.h"
#include "mainwindow/ftree.h"
#include "mainwindow/globals.h"
#include "mainwindow/pagedispatch.h"
#include "testsupport.h"
#include "treefixture.h"

#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace treetest {

// A page that only shows itself; the fixture records how it was called.
class RecordingPage final : public QWidget
{
public:
    explicit RecordingPage(mrv::fMain &) {}
};

// The main window with its tree window on the demo network, the shipped
// English texts, the built-in catalogue and scripted seams. Pages named in
// record() are recording pages; the real information page stays.
class TreeWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mrv::resetGlobals();
        mrv::gAliasNames().clear();
        loadEnglishTexts();
        m_savedPages = mrv::pageRegistry();
        window = std::make_unique<mrv::fMain>();
        tree = &dynamic_cast<mrv::ftree &>(window->treeWindow());
        demo.emplace(window->LcaOS());
        mrv::connectionState().gNetworkName = lns::kDemoNetworkName;
        mrv::globals().gFeatures = mrv::MakeFeatureCatalogue({mrv::ControllerTypeEntry{}});
        window->show();
    }
    void TearDown() override
    {
        // The pages are left before the window goes, as every end of the
        // program leaves them.
        window->InitForms();
        window.reset();
        mrv::pageRegistry() = m_savedPages;
        mrv::gAliasNames().clear();
        mrv::resetGlobals();
    }

    // Pages whose calls are recorded as "page.operation object write read arguments".
    void record(const QStringList &pages)
    {
        for (const QString &page : pages) {
            mrv::pageRegistry().add(page, [this](mrv::fMain &main, const mrv::PageCall &call) {
                QStringList arguments;
                for (const QVariant &argument : call.arguments)
                    arguments.append(argument.toString());
                calls.append(QStringLiteral("%1.%2 %3 %4 %5 %6")
                                 .arg(call.page, call.operation, call.object.Name(), call.bWrite ? "w" : "-",
                                      call.bRead ? "r" : "-", arguments.join(',')));
                guardWhileOpening.append(main.updateGuard());
                main.loadPage<RecordingPage>(call.page).show();
            });
        }
    }

    // Selects a node as Enter on the tree does.
    void select(const QString &key)
    {
        QTreeWidgetItem *item = tree->node(key);
        ASSERT_NE(item, nullptr) << key.toStdString();
        tree->trvObjects()->setCurrentItem(item);
        tree->trvObjects_KeyPress(13);
    }

    QTreeWidget *list() const { return tree->lstDest(); }
    QStringList rowTexts(int column = 0) const
    {
        QStringList texts;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            texts.append(list()->topLevelItem(i)->text(column));
        return texts;
    }
    QList<int> tickedRows() const
    {
        QList<int> rows;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            if (list()->topLevelItem(i)->checkState(0) == Qt::Checked)
                rows.append(i + 1);
        }
        return rows;
    }
    void tick(int row, bool ticked = true)
    {
        list()->topLevelItem(row - 1)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
    QStringList headers() const
    {
        QStringList all;
        for (int c = 0; c < list()->columnCount(); ++c)
            all.append(list()->headerItem()->text(c));
        return all;
    }
    QWidget *visiblePage() const
    {
        for (QWidget *page : window->pages()) {
            if (page->isVisible())
                return page;
        }
        return nullptr;
    }
    void setPermission(const QString &key, qint16 permission)
    {
        for (const mrv::FeaturePtr &row : *mrv::globals().gFeatures) {
            if (row->Schlüssel == key)
                row->Berechtigung = permission;
        }
    }

    testsupport::TempDataDir dataDir;
    testsupport::ScriptedSeams seams;
    std::unique_ptr<mrv::fMain> window;
    mrv::ftree *tree = nullptr;
    std::optional<DemoNetwork> demo;
    QStringList calls;
    QList<bool> guardWhileOpening;

private:
    mrv::PageRegistry m_savedPages;
};

} // namespace treetest
