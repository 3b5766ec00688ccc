/*
 * Checks DisplayedCpItems, the list of configuration-property items a page shows. Add checks each
 * item's class and holder variable, AttachNames finds each item's property on a LonMark object,
 * and ReadCpItems and SendChangedCpItems move values between devices and the page. The
 * DataPointTest fixture supplies two simulated devices, office and hall, plus a recording form and
 * ui. The form records shown element texts, status texts, progress ranges and values, queries and
 * error marks; ui records busy events and notices. Items are added and named, by AttachNames or
 * setName, before a read or send. The changed mark decides which items a send writes and which a
 * read asks about.
 */
#include "datapointsfixture.h"

#include "datapoints/cpcatalogue.h"
#include "lns/busydatabase.h"
#include "texts/automationerror.h"

using mrv::CpKind;
using mrv::cpIdentity;
using mrv::DisplayedCpItems;

namespace {

class CpItemsTest : public DataPointTest
{
public:
    lns::ConfigProperty property(const lns::LonMarkObject &holder, const QString &name) const
    {
        // Looks the property up by name in the holder's own configuration-property collection.
        return holder.ConfigProperties().Item(name);
    }
    QString onDevice(const lns::AppDevice &device, const QString &holder, const QString &name) const
    {
        // Reads the bytes the simulation holds for the property on the device, as upper-case hex,
        // so they compare with strings such as "FFFF".
        return QString::fromLatin1(device.simulation().propertyOnDevice(holder, name).toHex().toUpper());
    }
    // The page shows these element texts for item 1.
    void showElements(const QStringList &hex)
    {
        // Elements are numbered from 0 and always belong to item 1.
        for (int e = 0; e < hex.size(); ++e)
            form.show(1, e, hex[e]);
    }

    DisplayedCpItems items;
};

// Returns the AutomationError the call throws, or one numbered 0 when nothing is thrown, so the
// number checks fail instead of aborting; other exception types pass through.
template <class Call>
mrv::AutomationError automationErrorOf(Call call)
{
    try {
        call();
    } catch (const mrv::AutomationError &error) {
        return error;
    }
    return mrv::AutomationError(0, "<no error>", "<none>");
}

} // namespace

TEST_F(CpItemsTest, AddRefusesAnUnknownClassAndANetworkVariableClassWithoutItsVariable)
{
    // The refusal for a bad class comes from the single item, the missing variable below from the
    // collection; each carries its own source and number.
    const mrv::AutomationError badClass = automationErrorOf([&] { items.Add("1", 1, 1, 8, "", "00", 5); });
    EXPECT_EQ(badClass.number(), 0x800403E8u);
    EXPECT_EQ(badClass.source(), "VANTO418.DisplayedCpItem");
    EXPECT_EQ(badClass.description(), "Unzulässiger Wert zugewiesen.");

    // SendHeartbeat is held by a network variable, and no holder variable item is given here, so
    // Add throws.
    const mrv::AutomationError noVariable = automationErrorOf([&] { items.Add("1", cpIdentity(CpKind::SendHeartbeat), "", "FF"); });
    EXPECT_EQ(noVariable.number(), 0x800403E9u);
    EXPECT_EQ(noVariable.source(), "VANTO418.DisplayedCpItems");
    EXPECT_EQ(noVariable.description(), "Unzulässiger Prozeduraufruf.");
    EXPECT_EQ(items.Count(), 0) << "a refused item is not added";

    // An empty value takes the default given, and a new item starts unchanged. The item's class
    // type cannot be set to 5 afterwards; it stays a LonMark-object class.
    mrv::DisplayedCpItem &item = items.Add("1", cpIdentity(CpKind::RunTimes), "", "27102710");
    EXPECT_EQ(item.RawValue(), "27102710") << "an empty value takes the default";
    EXPECT_FALSE(item.Changed());
    EXPECT_THROW(item.setClassIdType(5), mrv::AutomationError);
    EXPECT_EQ(item.ClassIdType(), mrv::kCpClassLonMarkObject);
}

TEST_F(CpItemsTest, AttachNamesFindsEachPropertyByItsIdentity)
{
    const struct
    {
        mrv::CpIdentity identity;
        const char *name;
    } rows[] = {
        {mrv::kCpPlaceholder, ""},
        {cpIdentity(CpKind::SlatAngleLimits), "SlatAngleLimits"},
        {cpIdentity(CpKind::SlatAngleSettings), "SlatAngleSettings"}, // the same type index, 5 bytes
        {cpIdentity(CpKind::ContactSetAssignment), "ContactSetAssignment"},
        {{mrv::kCpClassLonMarkObject, 2, 1, 6}, ""},
        {{mrv::kCpClassDevice, 200, 1, 31}, "DeviceLocation"},
    };
    for (const auto &row : rows)
        items.Add(QString::number(items.Count() + 1), row.identity, "", "");

    items.AttachNames(object(kBlindActuator0));

    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i)
        EXPECT_EQ(items.Item(i + 1).Name(), rows[i].name) << "item " << i + 1;
}

TEST_F(CpItemsTest, AttachNamesFindsAVariablesPropertyThroughItsMemberNumber)
{
    // Variable item 16 is the holder's member, and it is looked up on the fourth switch object.
    items.Add("1", cpIdentity(CpKind::SendHeartbeat), "", "FF", 16); // nvoSblndSwitch_4
    items.AttachNames(object(kBlindSwitch0 + 3));
    EXPECT_EQ(items.Item(1).Name(), "SendHeartbeat");
}

TEST_F(CpItemsTest, AttachNamesLetsAMissingHolderVariableThrough)
{
    items.Add("1", cpIdentity(CpKind::SendHeartbeat), "", "FF", 37); // nviScene0, member 5 of the central object
    // The holder variable is a member of the central object, not of the light actuator, so
    // AttachNames throws lns::Error instead of leaving the name empty.
    EXPECT_THROW(items.AttachNames(object(kLightActuator0)), lns::Error);
}

TEST_F(CpItemsTest, EveryCatalogueEntryIsFoundOnEachOfItsHolders)
{
    const lns::LonMarkObjects objects = office.Interface().lonmarkObjects();
    // The object whose members include device NV nvIndex.
    const auto ownerOf = [&](int nvIndex) {
        // A linear search over every object's members; a null object returned here stops the case
        // at the ASSERT below.
        for (int position = 1; position <= objects.Count(); ++position) {
            const lns::NetworkVariables members = objects.Item(position).NetworkVariables();
            for (int m = 1; m <= members.Count(); ++m) {
                if (members.Item(m).Index() == nvIndex)
                    return objects.Item(position);
            }
        }
        return lns::LonMarkObject();
    };
    for (std::size_t kind = 0; kind < mrv::cpCatalogue().size(); ++kind) {
        const mrv::CpCatalogueEntry &entry = mrv::cpCatalogue()[kind];
        // Holders run from first to first + count − 1. For variable-held entries a holder is a
        // device NV index; otherwise it is a zero-based object position, hence Item(holder + 1).
        for (int holder = entry.holders.first; holder < entry.holders.first + entry.holders.count; ++holder) {
            SCOPED_TRACE(QStringLiteral("%1 on holder %2").arg(QLatin1String(entry.name)).arg(holder).toStdString());
            DisplayedCpItems page;
            const bool onVariable = entry.identity.ClassIdType == mrv::kCpClassNetworkVariable;
            const int instance = holder - entry.holders.first;
            page.Add("1", entry.identity, "", "",
                     onVariable ? mrv::cpHolderNvItem(static_cast<CpKind>(kind), instance) : -1);
            const lns::LonMarkObject object = onVariable ? ownerOf(holder) : objects.Item(holder + 1);
            ASSERT_FALSE(object.isNull());

            page.AttachNames(object);

            EXPECT_EQ(page.Item(1).Name(), QLatin1String(entry.name));
        }
    }
}

TEST(CpHolderNvItem, IsTheHoldersDeviceNvIndexPlusOne)
{
    struct Case
    {
        CpKind kind;
        int instance;
        int item;
    };
    // Consecutive instances give consecutive items: KeyCommands instance 0 gives 13 and instance 3
    // gives 16.
    for (const Case &c : {Case{CpKind::KeyCommands, 0, 13}, Case{CpKind::KeyCommands, 3, 16},
                          Case{CpKind::FeedbackTimeout, 0, 5}, Case{CpKind::SendAfterReset, 3, 12},
                          Case{CpKind::SendHeartbeat, 4, 13}})
        EXPECT_EQ(mrv::cpHolderNvItem(c.kind, c.instance), c.item) << int(c.kind) << "/" << c.instance;
    // RunTimes is held by objects, so asking for its variable throws invalid_argument. An instance
    // past the holder count, or a negative one, throws out_of_range.
    EXPECT_THROW(mrv::cpHolderNvItem(CpKind::RunTimes, 0), std::invalid_argument) << "held by objects";
    EXPECT_THROW(mrv::cpHolderNvItem(CpKind::FeedbackTimeout, 4), std::out_of_range);
    EXPECT_THROW(mrv::cpHolderNvItem(CpKind::KeyCommands, -1), std::out_of_range);
}

TEST_F(CpItemsTest, ReadShowsOneElementAsElementOneAndArraysElementByElement)
{
    const lns::LonMarkObject central = object(kCentralObject);
    items.Add("1", cpIdentity(CpKind::LampDefaultValue), "", "0000");
    items.Add("2", cpIdentity(CpKind::SummerTime), "", "");
    items.Add("3", mrv::kCpPlaceholder, "", "");
    items.AttachNames(central);
    lns::ConfigProperty lampDefaults = property(central, "LampDefaultValue");
    // Four two-byte elements, from element 0, go into the property's stored value before the read.
    lampDefaults.WriteRawValues(0, 4, QByteArray::fromHex("0102030405060708"));
    // The format type set here must still be there after the read, which changes it only for its
    // own use.
    lampDefaults.setFormatType("RAW");
    // Changed items make the read ask first; query 4 is the Yes/No question, and the placeholder's
    // mark counts too.
    items.Item(1).setChanged(true);
    items.Item(3).setChanged(true);

    EXPECT_TRUE(items.ReadCpItems(form, central));

    EXPECT_EQ(form.queries, QList<int>({4})) << "asks with Yes and No before it overwrites edits";
    const QString summerTime(30, QLatin1Char('0'));
    // The four-element array shows as elements 0 to 3, while the single-element SummerTime shows
    // as element 1; the placeholder shows nothing.
    EXPECT_EQ(form.shown, QStringList({"1.0=0102", "1.1=0304", "1.2=0506", "1.3=0708", "2.1=" + summerTime}));
    EXPECT_EQ(items.Item(2).RawValue(), summerTime);
    EXPECT_EQ(lampDefaults.FormatType(), "RAW") << "the format type is put back";
    EXPECT_EQ(form.statusTexts, QStringList({kReading, kRead}));
    EXPECT_EQ(form.ranges, QStringList({"0-3"}));
    // One progress step per item, the placeholder included, then the final value again.
    EXPECT_EQ(form.progress, QList<int>({1, 2, 3, 3}));
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(items.Item(i).Changed()) << "item " << i << ", named or not";
    EXPECT_EQ(ui.events, QStringList({"busy", "busy end"}));
}

TEST_F(CpItemsTest, ReadOfTheDevicesOwnProperties)
{
    items.Add("1", {mrv::kCpClassDevice, 201, 1, 2}, "", "");
    // A device-class identity, named by hand instead of through AttachNames, is read from the
    // device object itself.
    items.Item(1).setName("FirmwareVersion");

    EXPECT_TRUE(items.ReadCpItems(form, office));

    EXPECT_EQ(form.shown, QStringList({"1.1=0100"}));
}

TEST_F(CpItemsTest, ReadStopsWhenThePageKeepsItsEdits)
{
    items.Add("1", cpIdentity(CpKind::SummerTime), "", "");
    items.AttachNames(object(kCentralObject));
    items.Item(1).setChanged(true);
    // The user keeps the edits, so the read stops before any status, display or mark change.
    form.unloadAnswer = false;

    EXPECT_FALSE(items.ReadCpItems(form, object(kCentralObject)));

    EXPECT_TRUE(form.shown.isEmpty());
    EXPECT_TRUE(form.statusTexts.isEmpty());
    EXPECT_TRUE(items.Item(1).Changed());
}

TEST_F(CpItemsTest, AFailingReadEndsWithTheErrorStatus)
{
    const struct
    {
        const char *name;
        bool deviceFails;
    } rows[] = {{"SummerTime", true}, {"NoSuchProperty", false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        DisplayedCpItems page;
        page.Add("1", cpIdentity(CpKind::SummerTime), "", "").setName(row.name);
        page.Add("2", cpIdentity(CpKind::LampDefaultValue), "", "").setName("LampDefaultValue");
        page.Item(1).setChanged(true);
        page.Item(2).setChanged(true);
        if (row.deviceFails)
            office.simulation().failNext(lns::DeviceOperation::CpRead);
        // A fresh form each row, so recordings from the last row do not carry over.
        form = RecordingForm{};

        EXPECT_FALSE(page.ReadCpItems(form, object(kCentralObject)));

        EXPECT_EQ(form.statusTexts, QStringList({kReading, kReadError}));
        EXPECT_EQ(form.progress, QList<int>({2}));
        EXPECT_EQ(form.errorMarks, QList<bool>({true}));
        EXPECT_TRUE(page.Item(2).Changed()) << "the items after it are not read";
        EXPECT_EQ(ui.notices(), 0) << "a read reports in the status bar only";
    }
}

TEST_F(CpItemsTest, SendWritesAllElementsToEveryTickedObject)
{
    items.Add("1", cpIdentity(CpKind::RecHeartbeat), "", "FFFF");
    items.Add("2", cpIdentity(CpKind::FacadeOrientation), "", "7FFF");
    items.AttachNames(object(kBlindController0));
    items.Item(1).setChanged(true);
    showElements({"0001", "0002", "0003", "0004"});

    // The empty object in the target list is skipped, so BlindController1 keeps its old value;
    // item 2 is not changed and is not sent.
    EXPECT_TRUE(items.SendChangedCpItems(form, object(kBlindController0),
                                         {object(kBlindController0), {}, object(kBlindController0 + 2)}));

    EXPECT_EQ(onDevice(office, "BlindController0", "RecHeartbeat"), "0001000200030004");
    EXPECT_EQ(onDevice(office, "BlindController2", "RecHeartbeat"), "0001000200030004");
    EXPECT_EQ(onDevice(office, "BlindController1", "RecHeartbeat"), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(form.ranges, QStringList({"0-8"})) << "three rows, two items";
    EXPECT_EQ(form.progress, QList<int>({0, 1, 2, 3, 4, 8}));
    EXPECT_EQ(form.statusTexts, QStringList({kSending, kSent}));
    EXPECT_TRUE(form.errorMarks.isEmpty());
    EXPECT_FALSE(items.Item(1).Changed());
    EXPECT_EQ(ui.events, QStringList({"busy", "busy end"}));
}

TEST_F(CpItemsTest, SendOfOneElementWritesOnlyThatElementInTheRawFormat)
{
    const lns::LonMarkObject central = object(kCentralObject);
    items.Add("1", cpIdentity(CpKind::LampDefaultValue), "", "0000");
    items.AttachNames(central);
    items.Item(1).setChanged(true);
    showElements({"1111", "2222", "3333", "0A0B"});

    // Element 3 alone is sent, and only its two bytes change on the device; the page is asked for
    // item 1, element 3.
    EXPECT_TRUE(items.SendChangedCpItems(form, central, {central}, 3));

    EXPECT_EQ(onDevice(office, "MeteoCentral", "LampDefaultValue"), "0000000000000A0B");
    EXPECT_EQ(form.asked, (QList<QPair<int, int>>{{1, 3}}));
    EXPECT_EQ(property(central, "LampDefaultValue").FormatType(), "RAW");
}

TEST_F(CpItemsTest, SendOfAVariablesPropertyFindsTheTargetsVariableByMemberNumber)
{
    const lns::LonMarkObject switch0 = object(kBlindSwitch0);
    // Item 13 is the holder variable nvoSblndSwitch_1; each target gets the value on its own
    // member variable with that member number.
    items.Add("1", cpIdentity(CpKind::KeyCommands), "", "FFFF7FFF", 13); // nvoSblndSwitch_1
    items.AttachNames(switch0);
    items.Item(1).setChanged(true);
    showElements({"01020304", "05060708", "090A0B0C"});

    EXPECT_TRUE(items.SendChangedCpItems(form, switch0, {object(kBlindSwitch0 + 1), object(hall, kBlindSwitch0 + 3)}));

    EXPECT_EQ(onDevice(office, "nvoSblndSwitch_2", "KeyCommands"), "0102030405060708090A0B0C");
    EXPECT_EQ(onDevice(hall, "nvoSblndSwitch_4", "KeyCommands"), "0102030405060708090A0B0C");
    EXPECT_EQ(onDevice(office, "nvoSblndSwitch_1", "KeyCommands"), "FFFF7FFFFFFF7FFFFFFF7FFF");

    // A read takes the item's own variable of the device, whichever object it is given.
    form.shown.clear();
    // The read uses item 13's variable on hall, nvoSblndSwitch_1, which still holds the default;
    // nvoSblndSwitch_4 was the one written.
    EXPECT_TRUE(items.ReadCpItems(form, object(hall, kBlindSwitch0 + 3)));
    EXPECT_EQ(form.shown, QStringList({"1.0=FFFF7FFF", "1.1=FFFF7FFF", "1.2=FFFF7FFF"}));
}

// A failed write used to close with "Data sent successfully", clear every
// mark and return true.
TEST_F(CpItemsTest, AFailedWriteIsReportedAndKeepsTheMarkOfTheItemThatFailed)
{
    const lns::LonMarkObject controller = object(kBlindController0);
    items.Add("1", cpIdentity(CpKind::RecHeartbeat), "", "FFFF");
    items.Add("2", cpIdentity(CpKind::FacadeOrientation), "", "7FFF");
    items.AttachNames(controller);
    items.Item(1).setChanged(true);
    items.Item(2).setChanged(true);
    showElements({"0001", "0002", "0003", "0004"});
    form.show(2, 0, "0E10");
    // Only the office write of item 1 fails. Hall still receives it, item 2 is still sent
    // everywhere, and the database copy already holds the new bytes.
    office.simulation().failNext(lns::DeviceOperation::CpWrite); // the first write: item 1 on this device

    // One failed write makes the whole send return false and raise one notice.
    EXPECT_FALSE(items.SendChangedCpItems(form, controller, {controller, object(hall, kBlindController0)}));

    EXPECT_EQ(form.statusTexts, QStringList({kSending, kSendError}));
    EXPECT_EQ(form.errorMarks, QList<bool>({true}));
    EXPECT_EQ(ui.notices(), 1);
    EXPECT_TRUE(items.Item(1).Changed());
    EXPECT_FALSE(items.Item(2).Changed()) << "sent to every target";
    EXPECT_EQ(onDevice(office, "BlindController0", "RecHeartbeat"), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(property(controller, "RecHeartbeat").databaseValue(), "0001000200030004")
        << "the bytes go to the database copy";
    EXPECT_EQ(onDevice(hall, "BlindController0", "RecHeartbeat"), "0001000200030004");
    EXPECT_EQ(onDevice(office, "BlindController0", "FacadeOrientation"), "0E10");
}

TEST_F(CpItemsTest, AFailedWriteShowsNoNoticeWhenTheUserSwitchedItOff)
{
    // Setting "0" turns off the notice; the error mark and the false result remain.
    setNoticeSetting("0");
    items.Add("1", cpIdentity(CpKind::FacadeOrientation), "", "7FFF");
    items.AttachNames(object(kBlindController0));
    items.Item(1).setChanged(true);
    form.show(1, 0, "0E10");
    // Every write to office fails while it is unreachable.
    office.simulation().setUnreachable(true);

    EXPECT_FALSE(items.SendChangedCpItems(form, object(kBlindController0), {object(kBlindController0)}));

    EXPECT_EQ(ui.notices(), 0);
    EXPECT_EQ(form.errorMarks, QList<bool>({true}));
}

// An element the page could not convert used to be sent as zero bytes.
TEST_F(CpItemsTest, AnElementThePageCannotConvertIsNotSent)
{
    const struct
    {
        const char *name;
        int element;
        const char *elementText;
    } rows[] = {
        {"all elements, one empty", -1, ""},
        {"all elements, one too short", -1, "01"},
        {"all elements, one not hex", -1, "0X01"},
        {"one element, empty", 2, ""},
    };
    const lns::LonMarkObject controller = object(kBlindController0);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        DisplayedCpItems page;
        page.Add("1", cpIdentity(CpKind::RecHeartbeat), "", "FFFF");
        page.AttachNames(controller);
        page.Item(1).setChanged(true);
        form = RecordingForm{};
        showElements({"0001", "0002", row.elementText, "0004"});

        EXPECT_FALSE(page.SendChangedCpItems(form, controller, {controller}, row.element));

        EXPECT_EQ(onDevice(office, "BlindController0", "RecHeartbeat"), "FFFFFFFFFFFFFFFF");
        EXPECT_EQ(property(controller, "RecHeartbeat").databaseValue(), "FFFFFFFFFFFFFFFF");
        EXPECT_EQ(form.statusTexts, QStringList({kSending, kConvertError}));
        EXPECT_EQ(form.errorMarks, QList<bool>({true}));
        EXPECT_TRUE(page.Item(1).Changed());
        EXPECT_EQ(ui.notices(), 0) << "the device is not at fault";
    }
}

TEST_F(CpItemsTest, ATargetWithoutTheHoldingVariableEndsTheSend)
{
    // The item stands for a property of nviScene0, member 5 of the central
    // object; a light actuator has no member 5.
    items.Add("1", cpIdentity(CpKind::SendHeartbeat), "", "FF", 37).setName("SendHeartbeat");
    items.Item(1).setChanged(true);
    form.show(1, 0, "05");

    EXPECT_FALSE(items.SendChangedCpItems(form, object(kCentralObject),
                                          {object(kCentralObject), object(kLightActuator0)}));

    EXPECT_EQ(form.statusTexts, QStringList({kSending, kSendError}));
    // The send ends before any progress step is counted.
    EXPECT_EQ(form.progress.last(), 0);
    EXPECT_EQ(form.errorMarks, QList<bool>({true}));
    EXPECT_TRUE(items.Item(1).Changed());
}

// Nothing reached a device when the database failed: the user reads the
// database's reason, not the notice about a target device; the send ends
// there, with nothing of it on either device, and every edit stays, also
// the one after the failed write that was never tried.
TEST_F(CpItemsTest, ASendTheDatabaseFailsIsToldAsTheDatabasesFaultAndKeepsTheEdit)
{
    const QString notCompleted = QStringLiteral("The last action could not be completed. ");
    const QString inUse = notCompleted + "The network database is in use by another program. Please try again later.";
    const struct
    {
        const char *name;
        // Each begin returns an owner that keeps its fault active until released; shared_ptr<void>
        // lets the different fault types share one type.
        std::function<std::shared_ptr<void>()> begin;
        QString told;
    } faults[] = {
        {"disk full", [] { return std::make_shared<testsupport::FileSizeLimit>(0); },
         notCompleted + "The network database could not be written: it is read-only or the disk is full."},
        {"another program writing",
         [] { return std::make_shared<testsupport::OtherProgramHoldsDatabase>("BEGIN IMMEDIATE"); }, inUse},
        {"another program holding it all",
         [] { return std::make_shared<testsupport::OtherProgramHoldsDatabase>("BEGIN EXCLUSIVE"); }, inUse},
    };
    const lns::LonMarkObject controller = object(kBlindController0);
    const QList<lns::LonMarkObject> targets{controller, object(hall, kBlindController0)};
    items.Add("1", cpIdentity(CpKind::FacadeOrientation), "", "7FFF");
    items.Add("2", cpIdentity(CpKind::RecHeartbeat), "", "FFFF");
    items.AttachNames(controller);
    form.show(1, 0, "0E10");
    for (int element = 0; element < 4; ++element)
        form.show(2, element, "0258");
    const QString before = onDevice(office, "BlindController0", "FacadeOrientation");
    const QString heartbeatBefore = onDevice(office, "BlindController0", "RecHeartbeat");
    // With no busy wait, a lock the other program holds fails at once.
    lns::setBusyTimeout(system, 0); // the wait for the other program has run out
    for (const auto &fault : faults) {
        SCOPED_TRACE(fault.name);
        ui.events.clear();
        // Both marks are set again each round, because a send could clear them.
        items.Item(1).setChanged(true);
        items.Item(2).setChanged(true);
        bool sent = true;
        {
            // The inner block releases the fault before the checks and before the next round.
            const std::shared_ptr<void> failing = fault.begin();
            sent = items.SendChangedCpItems(form, controller, targets);
        }
        EXPECT_FALSE(sent);
        // Exactly one database message, with the reason for this fault.
        EXPECT_EQ(ui.events.filter(QStringLiteral("database: ")), QStringList({"database: " + fault.told}));
        EXPECT_EQ(ui.notices(), 0) << "no device was at fault";
        EXPECT_EQ(form.statusTexts.last(), kSendError);
        EXPECT_TRUE(items.Item(1).Changed());
        // Item 2 was never tried, and its mark stays so a later send includes it.
        EXPECT_TRUE(items.Item(2).Changed()) << "left out of the next Write";
        EXPECT_EQ(onDevice(office, "BlindController0", "FacadeOrientation"), before);
        EXPECT_EQ(onDevice(hall, "BlindController0", "FacadeOrientation"), before);
        EXPECT_EQ(onDevice(hall, "BlindController0", "RecHeartbeat"), heartbeatBefore);
    }
    // With every fault released, the same still-marked edits go through.
    EXPECT_TRUE(items.SendChangedCpItems(form, controller, targets));
    EXPECT_EQ(onDevice(hall, "BlindController0", "FacadeOrientation"), "0E10") << "once the database takes writes again";
    EXPECT_EQ(onDevice(hall, "BlindController0", "RecHeartbeat"), "0258025802580258");
}
