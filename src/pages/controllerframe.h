#pragma once

#include "pages/pageframe.h"

namespace mrv {

// The frame of the controller pages: the show operation under the busy lock
// (hidden while filled, items registered, the page's variables suppressed,
// read, buttons by permission, the lock released and only then the edit
// controls enabled by the write permission, shown), and Write of the
// configuration-property pages: to every ticked controller at once or, on
// the pages that edit a controller's state machine, only to ticked
// controllers that run the same controller description as the shown one,
// telling the user about each controller they skip.
//
// The network-variable pages (the operation pages) bring their own Write,
// which sends each changed item by itself.
class ControllerPageFrame : public PageFrame
{
public:
    ControllerPageFrame(PageHost &host, PageKind kind);

    // The common part of the pages' public show operations.
    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead);

protected:
    void writeValues() override;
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
    void writeConfigProperties();
    void writeSameDescription();
    // Whether the target runs the shown controller's description; tells the
    // user why not when it does not.
    bool runsSameDescription(const lns::LonMarkObject &target, const QString &shownDescription) const;
};

} // namespace mrv
