#pragma once

#include "pages/pageframe.h"

namespace mrv {

// The frame of the controller pages: the show operation under the busy lock
// (hidden while filled, items registered, the page's variables suppressed,
// read, buttons by permission, the lock released and only then the edit
// controls enabled by the write permission, shown), and Write in the
// controller pages' two forms:
// - network-variable pages send each changed item by itself, the
//   controller's own variables to the ticked controllers and the device-wide
//   ones to the central objects of their devices;
// - the pages that edit a controller's state machine send only to ticked
//   controllers that run the same controller description as the shown one,
//   and tell the user about each controller they skip.
class ControllerPageFrame : public PageFrame
{
public:
    ControllerPageFrame(PageHost &host, PageKind kind);

    // The common part of the pages' public show operations.
    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead);
    void Write() override;

protected:
    // Network-variable pages: whether the item with this key lives on the
    // central object of the controller's device.
    virtual bool sendsToCentralObject(int /*key*/) const { return false; }
    // Configuration-property pages that edit the state machine write only to
    // controllers of the same description.
    virtual bool writesSameDescriptionOnly() const { return false; }
    // The element such a page writes alone; -1 writes whole properties.
    virtual int writtenElement() const { return -1; }
    // Steps a page adds to the show after the object is stored (showing or
    // hiding its own controls).
    virtual void prepareShow() {}

private:
    void showNetworkVariablePage(bool bWrite, bool bRead);
    void showConfigPropertyPage(bool bWrite, bool bRead);
    void writeNetworkVariables();
    void writeConfigProperties();
    void writeSameDescription();
    // Whether the target runs the shown controller's description; tells the
    // user why not when it does not.
    bool runsSameDescription(const lns::LonMarkObject &target, const QString &shownDescription) const;
};

} // namespace mrv
