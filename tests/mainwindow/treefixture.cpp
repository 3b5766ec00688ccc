/*
 * Provides the shared fixtures for the tree tests: it loads the texts, opens the demo network down
 * to its first device, builds controller type entries with chosen inputs and outputs in use, and
 * records tree nodes. The DemoNetwork constructor opens the server, then the network, system and
 * subsystem in that order, so addDevice, which reuses the first device's template, needs a
 * constructed fixture. RecordingTree keeps its nodes in insertion order, plus an index from each
 * key to its position in that list. Because addNode refuses unknown parents, a parent must be
 * added before its children.
 */
#include "treefixture.h"

#include "seededdata.h"
#include "texts/plugininfo.h"
#include "texts/textservice.h"

namespace treetest {

void loadEnglishTexts()
{
    mrv::textService().gLanguage = 0;
    mrv::LoadLanguage(QStringLiteral(MRV_SOURCE_DIR "/data/Language"));
}

DemoNetwork::DemoNetwork(lns::ObjectServer &server)
{
    testsupport::ensureDemoNetwork(server);
    // The server is opened only when it is closed, so a server already left open here is not
    // opened a second time.
    if (!server.IsOpen())
        server.Open();
    network = server.Networks().Item(lns::kDemoNetworkName);
    network.Open();
    system = network.Systems().Item(1);
    system.Open();
    subsystem = system.Subsystems().Item(1);
    first = subsystem.AppDevices().Item(lns::kDemoDeviceName);
}

lns::AppDevice DemoNetwork::addDevice(const QString &name) const
{
    return subsystem.AppDevices().Add(name, first.deviceTemplate());
}

lns::LonMarkObject DemoNetwork::object(const lns::AppDevice &device, int position)
{
    return device.Interface().lonmarkObjects().Item(position);
}

void DemoNetwork::loadType(const lns::LonMarkObject &controller, const QString &typeKey)
{
    controller.Extensions().Add(QStringLiteral("TARVIN_Matrix")).setValue1(typeKey);
}

mrv::ControllerTypeEntry controllerType(const QString &profile, const QString &name, const QList<int> &inputs,
                                        const QList<int> &outputs)
{
    mrv::ControllerTypeEntry type;
    type.ProgramId = mrv::kDeviceProgramId;
    type.ProfileId = profile;
    // TypeKey and ProfileKey get the same text: profile P and name N give ProgramId followed by
    // \P\N\1\1.0\.
    type.TypeKey = type.ProfileKey = type.ProgramId + "\\" + profile + "\\" + name + "\\1\\1.0\\";
    type.TypeCaption = name + " Rev.1";
    for (int i = 0; i < mrv::ControllerTypeEntry::kStates; ++i) {
        // Each of the kStates inputs and outputs is filled: listed numbers get 1 and every other
        // one gets kNotInUse.
        const auto inUse = [](bool used) { return used ? qint16(1) : mrv::ControllerStateEntry::kNotInUse; };
        type.InputStates[i] = {QStringLiteral("In%1").arg(i), 5, 6, inUse(inputs.contains(i)), 0, 0};
        type.OutputStates[i] = {QStringLiteral("Out%1").arg(i), 3, 4, inUse(outputs.contains(i)), 0, 0};
    }
    return type;
}

void RecordingTree::addNode(const mrv::TreeNode &node)
{
    // Both checks run before anything changes, so a refused node leaves nodes and m_index as they
    // were.
    if (m_index.contains(node.key))
        throw mrv::TreeError("duplicate key " + node.key.toStdString());
    if (!node.parentKey.isEmpty() && !m_index.contains(node.parentKey))
        throw mrv::TreeError("missing parent " + node.parentKey.toStdString());
    // The stored position is the list size before the append, which is the index the node then
    // takes in nodes.
    m_index.insert(node.key, nodes.size());
    nodes.append(node);
}

QStringList RecordingTree::keys() const
{
    QStringList all;
    for (const mrv::TreeNode &node : nodes)
        all.append(node.key);
    return all;
}

QString RecordingTree::captionOf(const QString &key) const
{
    // An unknown key yields the text "<no node>" instead of throwing, so a failing test shows that
    // text.
    return m_index.contains(key) ? nodes[m_index.value(key)].caption : QStringLiteral("<no node>");
}

QString RecordingTree::parentOf(const QString &key) const
{
    return m_index.contains(key) ? nodes[m_index.value(key)].parentKey : QStringLiteral("<no node>");
}

} // namespace treetest
