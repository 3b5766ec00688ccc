#pragma once

#include "lns/lns.h"
#include "mainwindow/controllertypes.h"
#include "mainwindow/treebuilder.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace treetest {

// The shipped English texts, as the program loads them.
void loadEnglishTexts();

// The demo network open in a server, as the host leaves it: device "MRV 1"
// in "Subsystem 1" of network "Demo".
class DemoNetwork
{
public:
    explicit DemoNetwork(lns::ObjectServer &server);

    // A further device of the same type in the same subsystem.
    lns::AppDevice addDevice(const QString &name) const;
    static lns::LonMarkObject object(const lns::AppDevice &device, int position);
    // Records the controller type key on a controller, as a description load does.
    static void loadType(const lns::LonMarkObject &controller, const QString &typeKey);

    lns::Network network;
    lns::System system;
    lns::Subsystem subsystem;
    lns::AppDevice first;
};

// A blind (22003) or light (22005) controller type of the device whose
// inputs and outputs with the given numbers are in use.
mrv::ControllerTypeEntry controllerType(const QString &profile, const QString &name, const QList<int> &inputs,
                                        const QList<int> &outputs);

// A tree as the tree control keeps it: it refuses a key it holds and a
// parent it does not hold.
class RecordingTree final : public mrv::TreeSink
{
public:
    void addNode(const mrv::TreeNode &node) override;

    QStringList keys() const;
    QString captionOf(const QString &key) const;
    QString parentOf(const QString &key) const;
    bool contains(const QString &key) const { return m_index.contains(key); }

    QList<mrv::TreeNode> nodes;

private:
    QHash<QString, qsizetype> m_index;
};

} // namespace treetest
