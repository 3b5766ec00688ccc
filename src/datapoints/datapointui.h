#pragma once

#include <QString>

#include <memory>

namespace mrv {

// A span during which the user interface is held in some state; the span
// ends with the object.
class UiSpan
{
public:
    virtual ~UiSpan() = default;
};

// What the data-point collections need of the user interface, so that they
// build and run without widgets: the busy lock and the pointer of the main
// window, and the communication-failure notice. The widget layer installs
// the real one at start-up (installDataPointWidgets); until something is
// installed nothing is locked and no notice appears.
class DataPointUi
{
public:
    virtual ~DataPointUi() = default;
    // Keeps the user out of every window until the span ends: the busy
    // lock on the main window.
    virtual std::unique_ptr<UiSpan> busyLock() = 0;
    // Shows the arrow on the main window until the span ends; the end of the
    // span enables the controls again, as the end of any lock does.
    virtual std::unique_ptr<UiSpan> arrowPointer() = 0;
    // Shows the communication-failure notice and returns when it is closed.
    virtual void showCommFailureNotice() = 0;
    // Tells the user that the network database itself failed, in the text
    // given, and returns when the user has read it.
    virtual void showDatabaseFault(const QString &text) = 0;
};

DataPointUi &dataPointUi();
// The object stays the caller's; nullptr goes back to the inert default.
void installDataPointUi(DataPointUi *ui);

// Tells the user once, at the end of a read or send in which the Object
// Server failed, unless the per-user setting "MsgIfCommFailure" says not to.
// The setting "MsgIfCommFailure" reads 1: communication failures are reported.
bool CommFailureNoticeWanted();
void ShowCommFailureMsg();

} // namespace mrv
