#include "datapoints/recordreaders.h"
#include "lns/devicesimulation.h"
#include "mainwindow/globals.h"
#include "naming/connectionstate.h"
#include "datapoints/lnsrecords.h"
#include "pages/statemachine/configloadpage.h"
#include "pages/statemachine/formconfigload.h"
#include "pages/statemachine/formcontrollertransitstate.h"
#include "texts/textservice.h"
#include "treewindowfixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItemIterator>

using namespace mrv;
using treetest::DemoNetwork;
using treetest::TreeWindowTest;

namespace {

const QString kInterfaceFolder = QStringLiteral(MRV_SOURCE_DIR "/data/interface");
constexpr int kBlindController0 = 19;

// The main window on the demo device, whose controllers run no description
// yet, with the loader and the transition page registered.
class ConfigLoadWindowTest : public TreeWindowTest
{
protected:
    void SetUp() override
    {
        TreeWindowTest::SetUp();
        connectionState().gSystem = demo->system;
        BuildFeatureCatalogue();
        registerConfigLoadPage();
        registerTransitStatePage();
        window->ProcessDeviceCommand({demo->first}, {});
    }

    // The first row below the node `ancestor` whose key starts with `prefix`.
    QString rowBelow(const QString &ancestor, const QString &prefix) const
    {
        for (QTreeWidgetItemIterator it(tree->trvObjects()); *it; ++it) {
            if (!ftree::keyOf(*it).startsWith(prefix))
                continue;
            for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent()) {
                if (ftree::keyOf(up) == ancestor)
                    return ftree::keyOf(*it);
            }
        }
        return {};
    }
    formConfigLoad *openLoader()
    {
        const QString row = rowBelow(QStringLiteral("BCo00000"), QStringLiteral("BCoTypeFile"));
        EXPECT_FALSE(row.isEmpty());
        select(row);
        return dynamic_cast<formConfigLoad *>(visiblePage());
    }
    QString blindFile(const QByteArray &from = {}, const QByteArray &to = {})
    {
        QFile shipped(kInterfaceFolder + QStringLiteral("/BlindController.ini"));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
        QByteArray bytes = shipped.readAll();
        bytes.replace(from, to);
        const QString path = dataDir.filePath(QStringLiteral("files/BlindController.ini"));
        testsupport::writeFile(path, bytes);
        return path;
    }
    void chooseFile(formConfigLoad *page, const QString &path)
    {
        seams.dialogs.answers = {path};
        QTest::mouseClick(page->btnSelect(), Qt::LeftButton);
    }
    // Ticks exactly the first two rows of the target list.
    void tickFirstTwoRows()
    {
        for (int row = 1; row <= list()->topLevelItemCount(); ++row)
            tick(row, row <= 2);
    }
    QString objectKey(int position) const
    {
        const auto record =
            GetMatrixExtension(objectRecords(DemoNetwork::object(demo->first, position)));
        return record ? record->Value1 : QString();
    }
};

TEST_F(ConfigLoadWindowTest, TheFileRowOpensTheLoaderWithoutAFile)
{
    formConfigLoad *page = openLoader();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->lblAll()->text().endsWith(QStringLiteral("\\Import from file")));
    EXPECT_FALSE(page->btnRead()->isVisible());
    EXPECT_FALSE(page->btnWrite()->isEnabled());
    EXPECT_TRUE(page->btnReset()->isEnabled());
    EXPECT_EQ(page->lblMatrixInfo()->text(), GetText(32));
    EXPECT_TRUE(page->txtFileInfo()->toPlainText().isEmpty());
    for (int index = 0; index < formConfigLoad::kChoices; ++index)
        EXPECT_FALSE(page->chkWriteDefault(index)->isChecked());
    EXPECT_EQ(page->chkWriteDefault(3)->text(), GetText(91));
}

TEST_F(ConfigLoadWindowTest, AChosenFileShowsItsInformationAndTheBoxesChooseWhatIsWritten)
{
    formConfigLoad *page = openLoader();
    ASSERT_NE(page, nullptr);
    chooseFile(page, blindFile());
    EXPECT_TRUE(page->txtFileInfo()->toPlainText().contains(QStringLiteral("Blind standard")));
    for (int index = 0; index < formConfigLoad::kChoices; ++index)
        EXPECT_TRUE(page->chkWriteDefault(index)->isChecked());
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(MRV_RENDER_DIR)));
    EXPECT_TRUE(page->grab().save(QStringLiteral(MRV_RENDER_DIR "/config-load-page.png")));
    // A user clicks the box where its mark is, whatever room its caption leaves.
    for (int index = 0; index < formConfigLoad::kChoices; ++index) {
        QCheckBox *box = page->chkWriteDefault(index);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
    }
    EXPECT_FALSE(page->page().loader().WriteChoice(1));
    EXPECT_FALSE(page->btnWrite()->isEnabled());
}

TEST_F(ConfigLoadWindowTest, WriteLoadsTwoControllersRebuildsTheTreeAndSelectsTheFirstNode)
{
    EXPECT_TRUE(rowBelow(QStringLiteral("BCo00000"), QStringLiteral("BCoTypeMatrix")).isEmpty());
    formConfigLoad *page = openLoader();
    ASSERT_NE(page, nullptr);
    chooseFile(page, blindFile());
    tickFirstTwoRows();
    QTest::mouseClick(page->btnWrite(), Qt::LeftButton);

    EXPECT_TRUE(objectKey(kBlindController0).contains(QStringLiteral("Blind standard")));
    EXPECT_EQ(objectKey(kBlindController0 + 1), objectKey(kBlindController0));
    EXPECT_TRUE(objectKey(kBlindController0 + 2).isEmpty());
    EXPECT_FALSE(rowBelow(QStringLiteral("BCo00000"), QStringLiteral("BCoTypeMatrix")).isEmpty());
    EXPECT_FALSE(rowBelow(QStringLiteral("BCo01000"), QStringLiteral("BCoTypeMatrix")).isEmpty());
    EXPECT_TRUE(rowBelow(QStringLiteral("BCo02000"), QStringLiteral("BCoTypeMatrix")).isEmpty());
    const QString top = ftree::keyOf(tree->trvObjects()->topLevelItem(0));
    EXPECT_EQ(globals().gCurrentNode, std::optional<QString>(top));
    EXPECT_FALSE(page->isVisible());

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *loaded : window->pages())
        EXPECT_NE(loaded->objectName(), QStringLiteral("formConfigLoad"));
    // The new rows open their pages.
    select(rowBelow(QStringLiteral("BCo01000"), QStringLiteral("BCoTypeMatrix")));
    EXPECT_NE(dynamic_cast<formControllerTransitState *>(visiblePage()), nullptr);
}

TEST_F(ConfigLoadWindowTest, AFaultyFileIsRefusedAndThePageStays)
{
    formConfigLoad *page = openLoader();
    ASSERT_NE(page, nullptr);
    chooseFile(page, blindFile("I1=1,0,3,200,", "I1=1,0,3,456,"));
    tickFirstTwoRows();
    QTest::mouseClick(page->btnWrite(), Qt::LeftButton);
    EXPECT_EQ(seams.prompts.boxes.size(), 1);
    EXPECT_TRUE(objectKey(kBlindController0).isEmpty());
    EXPECT_EQ(visiblePage(), page);
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    EXPECT_TRUE(rowBelow(QStringLiteral("BCo00000"), QStringLiteral("BCoTypeMatrix")).isEmpty());
}

} // namespace
