// The titles of the boxes the controller pages and the description loader
// show, in the whole program's window. A box given no title would carry the
// name of the program file the window belongs to.
#include "statemachinewindow.h"

#include "datapoints/descriptionrecords.h"
#include "datapoints/lnsrecords.h"
#include "datapoints/recordreaders.h"
#include "datapoints/spinedit.h"
#include "lns/extensions.h"
#include "pages/statemachine/controllerinstatepage.h"
#include "pages/statemachine/formconfigload.h"
#include "pages/statemachine/formcontrollerinstate.h"
#include "pages/statemachine/formcontrollerrechb.h"
#include "texts/plugininfo.h"
#include "texts/producttitle.h"
#include "texts/textservice.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>

#include <string>
#include <vector>

using namespace mrv;
using platform::MsgResult;

namespace {

using namespace statemachinetest;

// Declared ahead because BoxCase holds a pointer to one of its member functions.
class BoxTitles;

// One row of the parameter table: a case name, the fixture method that brings up the box, and the
// function that gives the title the box must carry.
struct BoxCase
{
    // This becomes the generated test's name through the naming lambda of
    // INSTANTIATE_TEST_SUITE_P, so googletest requires it to hold only letters, digits and
    // underscores.
    const char *name;
    // Drives the window to the box and gives the text the box's text begins with.
    QString (BoxTitles::*showBox)();
    // Called only inside the test body, after the fixture's set-up, and not when the table is
    // built.
    QString (*title)();
};

// Lets googletest print a case by its name in failure messages instead of dumping the struct's
// bytes.
void PrintTo(const BoxCase &c, std::ostream *os)
{
    *os << c.name;
}

class BoxTitles : public StateMachineWindows, public testing::WithParamInterface<BoxCase>
{
public:
    static std::vector<BoxCase> cases();

protected:
    // The blind controller right after kBlindController0. The heartbeat and input state cases
    // write to it as the one target.
    static constexpr int kSecondBlindController = kBlindController0 + 1;

    QString secondControllerName() const { return object(kSecondBlindController).Name(); }
    // Target rows count from 1. Row 2 is ticked and every other row is unticked, so only the
    // second controller is a target.
    void onlySecondTargetTicked()
    {
        for (int row = 1; row <= targetRows(); ++row)
            tickTarget(row, row == 2);
    }
    // Gives the second blind controller the light controller's description key, so a write from a
    // blind page reaches a controller recorded with another description. A failed ASSERT here
    // returns from this helper only.
    void secondControllerRunsTheLightDescription()
    {
        const auto light = GetMatrixExtension(objectRecords(object(kLightController0)));
        ASSERT_TRUE(light.has_value());
        RecordDescriptionOnObject(object(kSecondBlindController), light->Value1);
    }
    // Leaves an unsent edit on the page by typing "10" into the text box of timeout(3). Returns
    // null without typing when the page did not open.
    formControllerRecHb *openHeartbeatsWithAnEdit()
    {
        auto *page = open<formControllerRecHb>(rowKey(QStringLiteral("BCoTypeRecHB")));
        if (page)
            typeInto(page->timeout(3)->textBox(), QStringLiteral("10"));
        return page;
    }
    // Writes a copy of the shipped blind description, with one byte sequence replaced, into the
    // test data folder. Then, on the loader page, it ticks only the first target, queues that path
    // as the dialog's answer and presses select; with write set it also presses write. It returns
    // an empty string on every path, and callers build their expected text themselves.
    QString loaderBoxFor(const QByteArray &from, const QByteArray &to, bool write)
    {
        QFile shipped(QStringLiteral(MRV_SOURCE_DIR "/data/interface/BlindController.ini"));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
        QByteArray bytes = shipped.readAll();
        // If the shipped file no longer holds from, replace changes nothing, so the failure prints
        // the sequence that was looked for.
        EXPECT_TRUE(bytes.contains(from)) << from.toStdString();
        bytes.replace(from, to);
        const QString path = dataDir.filePath(QStringLiteral("files/BlindController.ini"));
        testsupport::writeFile(path, bytes);

        auto *page = open<formConfigLoad>(rowKey(QStringLiteral("BCoTypeFile")));
        if (!page)
            return {};
        onlyFirstTargetTicked();
        seams.dialogs.answers = {path};
        click(page->btnSelect());
        if (write)
            clickWrite();
        return {};
    }

    QString heartbeatTargetWithAnotherDescription()
    {
        secondControllerRunsTheLightDescription();
        if (!openHeartbeatsWithAnEdit())
            return {};
        onlySecondTargetTicked();
        clickWrite();
        // The expected text is text 48 with its %1 replaced by the second controller's name.
        return GetText(48, {QStringLiteral("%1"), secondControllerName()});
    }
    QString heartbeatTargetWithoutDescription()
    {
        // Removing this extension leaves the second controller without the record that
        // GetMatrixExtension reads.
        object(kSecondBlindController).Extensions().Remove(QStringLiteral("TARVIN_Matrix"));
        if (!openHeartbeatsWithAnEdit())
            return {};
        onlySecondTargetTicked();
        clickWrite();
        return secondControllerName() + QStringLiteral(" : ") + GetText(32);
    }
    QString inputStateTargetWithAnotherDescription()
    {
        secondControllerRunsTheLightDescription();
        auto *page = open<formControllerInState>(inputRow(11));
        if (!page)
            return {};
        // Delivers pending layout requests before the rows are ticked and the value is typed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        onlySecondTargetTicked();
        typeInto(page->spinEdit(InputTag::Value2)->textBox(), QStringLiteral("4"));
        clickWrite();
        return GetText(48, {QStringLiteral("%1"), secondControllerName()});
    }
    QString loaderFileOfAnotherFileType()
    {
        // Write is not pressed, so the single box must come from selecting the file alone.
        loaderBoxFor("Filetype=TARVIN controller description", "Filetype=Something else", false);
        return GetText(21) + QLatin1Char(' ') + GetText(22);
    }
    QString loaderFileOfAnotherControllerType()
    {
        loaderBoxFor("Controllertype=22003", "Controllertype=22005", false);
        return GetText(39) + QLatin1Char(' ') + GetText(22);
    }
    QString loaderFileWithAFaultyEntry()
    {
        loaderBoxFor("I1=1,0,3,200,", "I1=1,0,3,456,", true);
        // The expected text ends in a space. The test only checks that the box's text starts with
        // it, so whatever follows may differ.
        return GetText(35) + QLatin1Char(' ') + GetText(36) + QLatin1Char(' ');
    }
    QString loaderFileConflictingWithTheRecordedOne()
    {
        loaderBoxFor("I0=Wind alarm\\", "I0=Wind warning\\", true);
        return GetText(40);
    }
    QString resetQuestion()
    {
        if (!open<formControllerRecHb>(rowKey(QStringLiteral("BCoTypeRecHB"))))
            return {};
        // The No answer is queued before reset is pressed, so it answers the question that the
        // reset raises.
        answer({MsgResult::No});
        clickReset();
        return GetText(1252);
    }
    QString unsentChangesQuestion()
    {
        if (!openHeartbeatsWithAnEdit())
            return {};
        // Cancel answers the question that read raises because the timeout edit has not been sent.
        answer({MsgResult::Cancel});
        clickRead();
        return GetText(1206) + QLatin1Char(' ') + GetText(1267);
    }

    // Gathers the titles of every recorded box in the order they were shown.
    QStringList titles() const
    {
        QStringList all;
        for (const testsupport::RecordedBox &box : seams.prompts.boxes)
            all.append(box.title);
        return all;
    }
};

// Title sources matching the signature of BoxCase::title. This one and plugInName return
// constants, while productTitle calls ProductTitle() each time.
QString programTitle()
{
    return kProductName;
}
QString productTitle()
{
    return ProductTitle();
}
QString plugInName()
{
    return kPlugInName;
}

std::vector<BoxCase> BoxTitles::cases()
{
    // Nine cases: seven expect the program title, the reset question expects the plug-in name, and
    // the unsent-changes question expects the product title.
    return {
        {"HeartbeatsToAControllerOfAnotherDescription", &BoxTitles::heartbeatTargetWithAnotherDescription,
         programTitle},
        {"HeartbeatsToAControllerWithoutDescription", &BoxTitles::heartbeatTargetWithoutDescription, programTitle},
        {"InputStateToAControllerOfAnotherDescription", &BoxTitles::inputStateTargetWithAnotherDescription,
         programTitle},
        {"LoaderFileOfAnotherFileType", &BoxTitles::loaderFileOfAnotherFileType, programTitle},
        {"LoaderFileOfAnotherControllerType", &BoxTitles::loaderFileOfAnotherControllerType, programTitle},
        {"LoaderFileWithAFaultyEntry", &BoxTitles::loaderFileWithAFaultyEntry, programTitle},
        {"LoaderFileConflictingWithTheRecordedOne", &BoxTitles::loaderFileConflictingWithTheRecordedOne,
         programTitle},
        {"ResetQuestion", &BoxTitles::resetQuestion, plugInName},
        {"UnsentChangesQuestion", &BoxTitles::unsentChangesQuestion, productTitle},
    };
}

TEST_P(BoxTitles, TheBoxCarriesItsTitle)
{
    const BoxCase c = GetParam();
    // Calls the case's method on this fixture through the member pointer. Each method returns an
    // empty string when its page did not open.
    const QString text = (this->*c.showBox)();
    ASSERT_FALSE(text.isEmpty()) << "the page did not open";
    // Exactly one box must appear. If not, the message joins all box texts with '|'.
    ASSERT_EQ(boxTexts().size(), 1) << boxTexts().join('|').toStdString();
    EXPECT_TRUE(boxTexts().first().startsWith(text)) << boxTexts().first().toStdString();
    // Compares the whole list of titles, so an extra box would also fail here.
    EXPECT_EQ(titles(), QStringList{c.title()});
}

INSTANTIATE_TEST_SUITE_P(Table, BoxTitles, testing::ValuesIn(BoxTitles::cases()),
                         [](const testing::TestParamInfo<BoxCase> &info) { return std::string(info.param.name); });

} // namespace
