/*
 * Tests lookups against the demo network opened in the Object Server. GetObjectByClassId resolves
 * a class ID and object path to a named object or a collection. Extension values are read by exact
 * name, and alias suffixes are found for devices and objects. Page labels are built from an
 * object's device and name, and held mouse buttons map to a numeric code. The fixture resets the
 * globals and alias list, opens the server, the network and its first system in that order, and
 * records the network name in the shared connection state.
 */
#include "datapoints/aliasnames.h"
#include "host/objectlookup.h"
#include "mainwindow/globals.h"
#include "naming/lnsnaming.h"
#include "naming/mmain.h"
#include "testsupport.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest print QString values in failure messages; it sits in Qt's namespace so
// argument-dependent lookup finds it.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace mrv;

namespace {

// The demo network open, as the host leaves it after networkName.
class LookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetGlobals();
        // The alias list is global, so it is cleared both before and after each test.
        gAliasNames().clear();
        lns::ensureDemoNetwork(server, QStringLiteral(MRV_SOURCE_DIR "/data/interface"));
        server.Open();
        connection.server = &server;
        connection.network = server.Networks().Item(lns::kDemoNetworkName);
        connection.network.Open();
        connection.system = connection.network.Systems().Item(1);
        connection.system.Open();
        connectionState().gNetworkName = lns::kDemoNetworkName;
    }
    void TearDown() override
    {
        gAliasNames().clear();
        resetGlobals();
    }

    lns::AppDevice device() const
    {
        return connection.system.Subsystems().Item(1).AppDevices().Item(lns::kDemoDeviceName);
    }
    lns::LonMarkObject object(const QString &name) const { return device().Interface().lonmarkObjects().Item(name); }

    testsupport::TempDataDir dataDir;
    lns::ObjectServer server;
    LnsConnection connection;
};

TEST_F(LookupTest, ObjectsByClassAndPath)
{
    struct Case
    {
        qint16 classId;
        QString path;
        QString found; // the object's name, "-" for a collection, "" for nothing
    };
    // A path may carry any leading segments before the ones a class needs, as the fifth case
    // shows. A device needs its subsystem before it, so MRV 1 alone fails. Object names match with
    // letter case, so blindsswitch[2] fails. Classes 11 and 49 find nothing for these paths.
    const Case cases[] = {
        {1, "", "Demo"},
        {3, "", "Demo"},
        {5, "Demo/Subsystem 1", "Subsystem 1"},
        {7, "Subsystem 1/MRV 1", "MRV 1"},
        {7, "Any/thing/before/Subsystem 1/MRV 1", "MRV 1"},
        {7, "Subsystem 1/MRV 9", ""},
        {7, "MRV 1", ""},
        {8, "Subsystem 1", "-"},
        {19, "Subsystem 1/MRV 1/Interface", "-"},
        {19, "Subsystem 1/MRV 1", ""},
        {21, "", "-"},
        {28, "Subsystem 1/MRV 1/BlindsSwitch[2]", "BlindsSwitch[2]"},
        {28, "Subsystem 1/MRV 1/blindsswitch[2]", ""},
        {29, "Subsystem 1/MRV 1/LonMarkObjects", "-"},
        {36, "61407300", "61407300"},
        {11, "Subsystem 1/MRV 1", ""},
        {49, "Subsystem 1/MRV 1", ""},
    };
    for (const Case &c : cases) {
        ObjectPath path;
        path.ParseObjectPath(c.path);
        const FoundObject found = GetObjectByClassId(c.classId, path, connection);
        // The variant holds monostate when nothing is found, an item with a Name, or a collection
        // without one, which the table writes as "-".
        const QString name = std::visit(
            [](const auto &item) -> QString {
                using T = std::decay_t<decltype(item)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    return QString();
                else if constexpr (requires { item.Name(); })
                    return item.Name();
                else
                    return QStringLiteral("-");
            },
            found.object);
        EXPECT_EQ(name, c.found) << c.classId << " " << c.path.toStdString();
        // A found result also carries back the class ID that was asked for.
        if (found.isFound()) {
            EXPECT_EQ(found.classId, c.classId) << c.classId;
        }
    }
}

TEST_F(LookupTest, NothingIsFoundWithoutAConnection)
{
    ObjectPath path;
    path.ParseObjectPath("Subsystem 1/MRV 1");
    // A default LnsConnection finds nothing for either class.
    EXPECT_FALSE(GetObjectByClassId(7, path, LnsConnection{}).isFound());
    EXPECT_FALSE(GetObjectByClassId(2, path, LnsConnection{}).isFound());
}

TEST_F(LookupTest, ExtensionRecordsByExactName)
{
    const lns::LonMarkObject controller = object("BlindController0");
    lns::Extensions extensions = controller.Extensions();
    extensions.Add("TARVIN_Matrix_1").setValue1("system record");
    extensions.Add("TARVIN_Matrix").setValue1("the key");
    extensions.Add("Other").setValue1("other");
    // Only the record named exactly TARVIN_Matrix counts, so the one with the _1 suffix is passed
    // over.
    EXPECT_EQ(GetMatrixExtensionValue(controller), "the key");
    EXPECT_EQ(GetExtensionValueByName(controller, QStringLiteral("Other")), "other");
    EXPECT_EQ(GetExtensionValueByName(controller, QStringLiteral("other")), "") << "letter case counts";
    // The device holds none of these records, so the lookup gives empty.
    EXPECT_EQ(GetExtensionValueByName(device(), QStringLiteral("Other")), "");
    EXPECT_EQ(GetMatrixExtensionValue(lns::LonMarkObject()), "") << "an object that cannot be read";

    const lns::LonMarkObject second = object("BlindController1");
    second.Extensions().Add("tarvin_matrix").setValue1("x");
    // Letter case counts for the matrix name as well, so the lower-case record is not found.
    EXPECT_EQ(GetMatrixExtensionValue(second), "");
}

TEST_F(LookupTest, AliasSuffixesOfDevicesAndObjects)
{
    // The device has two aliases but only the first, Office, forms its suffix. The object alias
    // applies to BlindsSwitch[0] alone.
    gAliasNames().append(AliasEntry{"Demo/Subsystem 1/MRV 1/BlindsSwitch[0]", "Window"});
    gAliasNames().append(AliasEntry{"Demo/Subsystem 1/MRV 1", "Office"});
    gAliasNames().append(AliasEntry{"Demo/Subsystem 1/MRV 1", "Hall"});
    EXPECT_EQ(SafeGetAliasSuffix(device()), " (Office)");
    EXPECT_EQ(SafeGetAliasSuffix(object("BlindsSwitch[0]")), " (Window)");
    EXPECT_EQ(SafeGetAliasSuffix(object("BlindsSwitch[1]")), "");
    EXPECT_EQ(SafeGetAliasSuffix(lns::AppDevice()), "") << "a failure gives no suffix";
    // With the network name in lower case the device no longer matches aliases written with
    // "Demo", so the network part of the match also counts letter case.
    connectionState().gNetworkName = "demo";
    EXPECT_EQ(SafeGetAliasSuffix(device()), "");
}

TEST_F(LookupTest, ObjectLabelOfAPage)
{
    QLabel label;
    // The label starts hidden so the test can show that SetLabelName makes it visible.
    label.setVisible(false);
    // The text joins the device name, the object name and the given alias with backslashes. An
    // empty alias leaves off the last part.
    SetLabelName(label, object("BlindsSwitch[0]"), true, "Hall");
    EXPECT_EQ(label.text(), "MRV 1\\BlindsSwitch[0]\\Hall");
    EXPECT_EQ(label.toolTip(), label.text());
    EXPECT_TRUE(label.font().bold());
    EXPECT_FALSE(label.isHidden());

    SetLabelName(label, object("BlindsSwitch[1]"), true, QString());
    EXPECT_EQ(label.text(), "MRV 1\\BlindsSwitch[1]");

    // An object that cannot be read leaves the text and the visibility as they were.
    SetLabelName(label, lns::LonMarkObject(), false, "x");
    EXPECT_EQ(label.text(), "MRV 1\\BlindsSwitch[1]") << "an object that cannot be read changes nothing";
    EXPECT_FALSE(label.isHidden());
}

TEST(MouseButtons, LeftBeforeRightBeforeMiddle)
{
    // Left wins over right and right over middle, giving codes 1, 2 and 4. No button, or any other
    // button, gives 0.
    const std::pair<Qt::MouseButtons, int> cases[] = {
        {Qt::LeftButton | Qt::RightButton, 1},
        {Qt::RightButton | Qt::MiddleButton, 2},
        {Qt::MiddleButton, 4},
        {Qt::NoButton, 0},
        {Qt::BackButton, 0},
    };
    for (const auto &[buttons, code] : cases)
        EXPECT_EQ(mouseButtonsCode(buttons), code) << buttons.toInt();
}

} // namespace
