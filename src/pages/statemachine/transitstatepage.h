#pragma once

#include "pages/controllerframe.h"
#include "pages/statemachine/transitionpage.h"

#include <QString>

#include <functional>

namespace mrv {

// The transition page on the controller page frame: Read of the frame's
// kind, with the controller's transitions decoded and laid out as a state
// diagram by ControllerTransitions. The page edits and writes nothing, so
// leaving it never asks about changes and Write does nothing.
class TransitStatePage final : public ControllerPageFrame
{
public:
    TransitStatePage(PageHost &host, ControllerTransitions::SystemRecords systemRecords);

    // The public show operation: the controller and the key of the
    // description it runs; the controller kind's base index is kept.
    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, const QString &descriptionKey,
                  int baseIndex);

    ControllerTransitions &transitions() { return m_transitions; }
    const DiagramNodes &nodes() const { return m_transitions.nodes(); }
    QString descriptionKey() const { return m_key; }
    bool matrixEnabled() const { return m_transitions.matrixEnabled(); }

    // Called after every read (and after a new layout); the window repaints.
    std::function<void()> changed;

    void Read() override;

    // INvForm: the page has no encoder and nothing to send.
    QString valueAsHex(int, int) override { return QStringLiteral("0000"); }
    void showValue(const QString &strValue, int iItem, int iElement) override;
    void OnNvUpdateOccurs(qint32, const QString &, const lns::MonitorInfo &) override {}
    bool CustomQueryUnload(int = 3) override { return true; }
    DisplayedCpItems *GetDisplayedCpItems() override { return &m_transitions.Items(); }
    void SyncDbToCurrentView() override {}
    void ReturnPressed() override {}

protected:
    void windowGone() override { changed = nullptr; }
    void writeValues() override {}
    QString titleText() const override;
    // The items are the transitions' own: TransitCondition and InputState.
    void InitItems() override;

private:
    void notifyChanged();

    ControllerTransitions m_transitions;
    QString m_key;
    int m_baseIndex = 0;
};

} // namespace mrv
