#include "statemachinewindow.h"

#include "datapoints/lnsrecords.h"
#include "datapoints/recordreaders.h"
#include "mainwindow/globals.h"
#include "pages/statemachine/configloadpage.h"
#include "pages/statemachine/formconfigload.h"
#include "pages/statemachine/formcontrollertransitstate.h"
#include "texts/textservice.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace mrv;

namespace {

using namespace statemachinetest;

const QString kSecondBlindController = QStringLiteral("BCo01000");
const QString kThirdBlindController = QStringLiteral("BCo02000");

class LoaderWindow : public StateMachineWindows
{
protected:
    formConfigLoad *openLoader() { return open<formConfigLoad>(rowKey(QStringLiteral("BCoTypeFile"))); }
    // The shipped blind description with one text replaced, as a file the
    // user can choose.
    QString blindFile(const QByteArray &from = {}, const QByteArray &to = {})
    {
        QFile shipped(QStringLiteral(MRV_SOURCE_DIR "/data/interface/BlindController.ini"));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
        QByteArray bytes = shipped.readAll();
        if (!from.isEmpty()) {
            EXPECT_TRUE(bytes.contains(from));
            bytes.replace(from, to);
        }
        const QString path = dataDir.filePath(QStringLiteral("files/BlindController.ini"));
        testsupport::writeFile(path, bytes);
        return path;
    }
    void chooseFile(formConfigLoad *page, const QString &path)
    {
        seams.dialogs.answers = {path};
        click(page->btnSelect());
    }
    // The description key the controller's record names.
    QString descriptionOf(int position) const
    {
        const auto record = GetMatrixExtension(objectRecords(object(position)));
        return record ? record->Value1 : QString();
    }
    // The tree row of the transition page below a controller, without the
    // controller's own digits: it names the controller type.
    QString matrixRowType(const QString &controller) const
    {
        return findRow(QStringLiteral("BCoTypeMatrix"), {}, controller).chopped(5);
    }
};

// The loader opens without a file; a chosen file shows its information and
// ticks every box; each box a user clears takes its property out of the
// write, and with none left there is nothing to write.
TEST_F(LoaderWindow, AChosenFileShowsItsInformationAndTheBoxesChooseWhatIsWritten)
{
    formConfigLoad *page = openLoader();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->btnRead()->isVisible());
    EXPECT_FALSE(page->btnWrite()->isEnabled());
    EXPECT_TRUE(page->txtFileInfo()->toPlainText().isEmpty());
    for (int index = 0; index < formConfigLoad::kChoices; ++index)
        EXPECT_FALSE(page->chkWriteDefault(index)->isChecked()) << index;

    chooseFile(page, blindFile());
    EXPECT_TRUE(page->txtFileInfo()->toPlainText().contains(QStringLiteral("Blind standard")));
    for (int index = 0; index < formConfigLoad::kChoices; ++index)
        EXPECT_TRUE(page->chkWriteDefault(index)->isChecked()) << index;
    EXPECT_TRUE(page->btnWrite()->isEnabled());

    // A user clicks the box where its mark is, whatever room its caption leaves.
    for (int index = 0; index < formConfigLoad::kChoices; ++index) {
        QCheckBox *box = page->chkWriteDefault(index);
        clickAt(box, QPoint(box->height() / 2, box->height() / 2));
        EXPECT_FALSE(box->isChecked()) << index;
    }
    EXPECT_FALSE(page->btnWrite()->isEnabled());
}

// Loading another description into two ticked controllers records it for
// them, rebuilds the tree with that type's rows below them only and selects
// the tree's first row; the new rows open their pages.
TEST_F(LoaderWindow, WriteLoadsTheTickedControllersAndRebuildsTheTree)
{
    const QString shippedType = matrixRowType(kFirstBlindController);
    const QString path = blindFile("Controllername=Blind standard", "Controllername=Blind custom");
    formConfigLoad *page = openLoader();
    ASSERT_NE(page, nullptr);
    chooseFile(page, path);
    firstTargetsTicked(2);
    clickWrite();

    EXPECT_TRUE(descriptionOf(kBlindController0).contains(QStringLiteral("Blind custom")));
    EXPECT_EQ(descriptionOf(kBlindController0 + 1), descriptionOf(kBlindController0));
    EXPECT_TRUE(descriptionOf(kBlindController0 + 2).contains(QStringLiteral("Blind standard"))) << "not ticked";
    const QString loadedType = matrixRowType(kFirstBlindController);
    EXPECT_NE(loadedType, shippedType);
    EXPECT_EQ(matrixRowType(kSecondBlindController), loadedType);
    EXPECT_EQ(matrixRowType(kThirdBlindController), shippedType);
    const QString top = ftree::keyOf(tree->trvObjects()->topLevelItem(0));
    EXPECT_EQ(globals().gCurrentNode, std::optional<QString>(top));
    EXPECT_EQ(dynamic_cast<formConfigLoad *>(visiblePage()), nullptr);

    EXPECT_NE(open<formControllerTransitState>(rowKey(QStringLiteral("BCoTypeMatrix"), {}, kSecondBlindController)),
              nullptr);
}

// With no controller ticked nothing is written; the status bar says so and
// the page keeps the chosen file, so that the user can tick one and write.
TEST_F(LoaderWindow, WriteWithNoControllerTickedSaysNothingWasWrittenAndKeepsTheFile)
{
    const QString before = descriptionOf(kBlindController0);
    const QString path = blindFile("Controllername=Blind standard", "Controllername=Blind custom");
    formConfigLoad *page = openLoader();
    ASSERT_NE(page, nullptr);
    chooseFile(page, path);
    const QString fileInfo = page->txtFileInfo()->toPlainText();
    firstTargetsTicked(0);
    clickWrite();

    EXPECT_TRUE(statusText().contains(GetText(1330))) << statusText().toStdString();
    EXPECT_EQ(visiblePage(), page);
    EXPECT_EQ(page->txtFileInfo()->toPlainText(), fileInfo);
    EXPECT_TRUE(page->btnWrite()->isEnabled());
    EXPECT_EQ(descriptionOf(kBlindController0), before);
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();

    firstTargetsTicked(1);
    clickWrite();
    EXPECT_TRUE(descriptionOf(kBlindController0).contains(QStringLiteral("Blind custom")));
}

TEST_F(LoaderWindow, AFaultyFileIsRefusedAndThePageStays)
{
    const QString before = descriptionOf(kBlindController0);
    formConfigLoad *page = openLoader();
    ASSERT_NE(page, nullptr);
    chooseFile(page, blindFile("I1=1,0,3,200,", "I1=1,0,3,456,"));
    firstTargetsTicked(2);
    const QString heartbeats = propertyOnDevice(kBlindController0, "RecHeartbeat");
    clickWrite();
    EXPECT_EQ(boxTexts().size(), 1);
    EXPECT_EQ(descriptionOf(kBlindController0), before);
    EXPECT_EQ(propertyOnDevice(kBlindController0, "RecHeartbeat"), heartbeats);
    EXPECT_EQ(visiblePage(), page);
    EXPECT_TRUE(page->btnWrite()->isEnabled());
}

// The database refuses the controllers' records: both controllers keep what
// they ran on the device, in the records and in the tree; a box gives the
// database's reason, and the status bar keeps the error over the rebuilt
// tree instead of saying it is ready.
TEST_F(LoaderWindow, AWriteTheDatabaseRefusesChangesNoControllerAndTheErrorStays)
{
    const QString shippedType = matrixRowType(kFirstBlindController);
    const QString before = descriptionOf(kBlindController0);
    const QString drives = propertyOnDevice(kBlindController0, "OutputState");
    formConfigLoad *page = openLoader();
    ASSERT_NE(page, nullptr);
    // The description the controllers run, with one drive command changed.
    chooseFile(page, blindFile("I1=1,0,3,200,", "I1=1,0,3,201,"));
    firstTargetsTicked(2);
    {
        testsupport::DatabaseWriteFault fault(QStringLiteral("extensions"), QStringLiteral("value1"));
        clickWrite();
    }
    ASSERT_EQ(boxTexts().size(), 1);
    const QString names = object(kBlindController0).Name() + QStringLiteral(", ") + object(kBlindController0 + 1).Name();
    EXPECT_TRUE(boxTexts().first().startsWith(GetText(1380, {QStringLiteral("%1"), names})))
        << boxTexts().first().toStdString();
    EXPECT_EQ(propertyOnDevice(kBlindController0, "OutputState"), drives);
    EXPECT_EQ(descriptionOf(kBlindController0), before);
    EXPECT_EQ(matrixRowType(kFirstBlindController), shippedType);
    EXPECT_EQ(statusText(), GetText(934));
}

} // namespace
