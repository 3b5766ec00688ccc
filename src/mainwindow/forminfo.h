#pragma once

#include "lns/lns.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;

namespace mrv {

class fMain;

// The page of a tree row that names an object but none of its features: it
// shows the object's path, and in its enable variants a check box with the
// object's enable state on the device, which the user can change.
class formInfo final : public QWidget
{
    Q_OBJECT

public:
    explicit formInfo(fMain &main, QWidget *parent = nullptr);

    void ShowNode(const lns::LonMarkObject &oLonmarkObj);
    void ShowSensor(const lns::LonMarkObject &oLonmarkObj);
    void ShowSensorEnabled(const lns::LonMarkObject &oLonmarkObj, bool bWriteEnabled, bool bReadEnabled);
    void ShowController(const lns::LonMarkObject &oLonmarkObj);
    void ShowControllerEnabled(const lns::LonMarkObject &oLonmarkObj, bool bWriteEnabled, bool bReadEnabled);
    void ShowActor(const lns::LonMarkObject &oLonmarkObj);
    void ShowActorEnabled(const lns::LonMarkObject &oLonmarkObj, bool bWriteEnabled, bool bReadEnabled);
    void ShowDevice(const lns::LonMarkObject &oLonmarkObj);

    // The user changed the check box: enable or disable the shown object.
    void chkEnabled_Click();

    QLabel *lblAll() const { return m_lblAll; }
    QCheckBox *chkEnabled() const { return m_chkEnabled; }
    QFrame *Shape1() const { return m_shape1; }
    QFrame *Shape2() const { return m_shape2; }
    // While set, clicks on the check box and key releases are ignored.
    bool busy() const { return m_busy; }

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void showPath(const lns::LonMarkObject &object);
    void showEnableState(const lns::LonMarkObject &object, bool bWriteEnabled, bool bReadEnabled);
    bool readEnableState(const lns::LonMarkObject &object, bool bReadEnabled);
    void showCheckBox(bool visible);
    bool requestEnableState(bool enable);

    fMain &m_main;
    QLabel *m_lblAll = nullptr;
    QCheckBox *m_chkEnabled = nullptr;
    QFrame *m_shape1 = nullptr;
    QFrame *m_shape2 = nullptr;
    lns::LonMarkObject m_object;
    bool m_busy = true;
};

// Registers the information page with the page dispatcher.
void registerInfoPage();

} // namespace mrv
