/*
 * Provides the page tests' fixture. The recording host turns a page's calls into lines of one
 * shared event list, and it writes button changes as four letters. SetUp puts the texts that pages
 * show into the shared text list and sets a fixed decimal separator. attach must run before a page
 * reports its buttons, because that report reads the page through frame.
 */
#include "pagetest.h"

#include "texts/textservice.h"
#include "platform/locale.h"

void RecordingPageHost::buttonsChanged()
{
    // frame is set only by PageTest::attach, so buttons must not change before a page is attached.
    // With read and autoPoll on, and write and reset off, the event is "buttons R--P".
    const mrv::PageButtons &b = frame->buttons();
    QString state;
    state += b.read ? 'R' : '-';
    state += b.write ? 'W' : '-';
    state += b.reset ? 'X' : '-';
    state += b.autoPoll ? 'P' : '-';
    m_events.append("buttons " + state);
}

void PageTest::SetUp()
{
    DataPointTest::SetUp();
    QStringList &texts = mrv::textService().gTexts;
    // The list is sized first so that every index set below exists; any entry not set stays empty.
    texts.resize(1430);
    texts[32] = QStringLiteral("No controller description loaded");
    texts[48] = QStringLiteral("The controller %1 runs a different controller description and is not written.");
    texts[850] = QStringLiteral("%1 - Program ID %2");
    texts[903] = QStringLiteral("Ready");
    texts[992] = QStringLiteral("Invalid");
    texts[1206] = QStringLiteral("Some changes are made in the current view.");
    texts[1239] = QStringLiteral("Clearing automatic update . . .");
    texts[1252] = QStringLiteral("Do you really want to perform a device reset?");
    texts[1267] = QStringLiteral("Click Yes to send changed data to selected devices.");
    texts[1268] = QStringLiteral("Click No to reject changes.");
    texts[1269] = QStringLiteral("Click Cancel to continue with current page.");
    texts[1322] = QStringLiteral("Orientation of facade");
    texts[1330] = QStringLiteral("No object is ticked in the Object List View: nothing was sent.");
    texts[1375] = QStringLiteral("%1: the entry is not a value that can be sent; nothing was sent.");
    texts[1376] = QStringLiteral("%1: no value was read for this box; enter one or read again. Nothing was sent.");
    // This is the same string as entry 992, so an invalid value shown by a page and the list's
    // entry compare equal.
    mrv::textService().gTextInvalid = texts[992];
    // A fixed "." keeps number texts independent of the machine's locale.
    platform::setDecimalSeparator(QStringLiteral("."));
}

void PageTest::answer(std::initializer_list<platform::MsgResult> answers)
{
    // This replaces any earlier script with these answers, in the order given.
    seams.prompts.answers.assign(answers.begin(), answers.end());
}
