#pragma once

#include "pages/pageframe.h"

namespace mrv {

// How a feature page sends what the user changed.
enum class WriteForm {
    // Network variables, to every ticked object at once.
    NvSend,
    // Configuration properties, to every ticked object in one pass.
    CpOnePass,
    // Configuration properties, one ticked object after the other.
    CpPerTarget,
    // The same, each target's properties read first, so that the bytes the
    // page does not show keep the target's own values.
    CpPerTargetWithPreRead,
};

// The frame of the actuator, switch, device and table pages: the show
// operation (hidden while filled, items registered, variables suppressed,
// read, buttons by permission, shown) and Write in one of its forms, to the
// ticked objects or to the central objects of their devices.
//
// A write to several targets is a failure when any target failed; every
// target is still attempted, the items that did not reach a target stay
// marked and Write stays enabled, so the user can repeat it. With no row
// ticked nothing is sent and the edits stay as they are.
class FeaturePageFrame : public PageFrame
{
public:
    FeaturePageFrame(PageHost &host, PageKind kind, WriteForm form);

    // The page's public show operation.
    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead);

    WriteForm writeForm() const { return m_form; }
    // The object a per-target write is sending to; empty outside such a write.
    const lns::LonMarkObject &targetBeingWritten() const { return m_target; }
    // The object's number among the objects of its kind (see instanceNumber).
    int instanceNumber() const;

protected:
    void writeValues() override;
    // Pages whose data live on the device's central object send to the
    // central objects of the ticked objects' devices.
    virtual bool writesToCentralObject() const { return false; }
    // Reads the target's properties into the items' raw values, apart from
    // the values the page read and shows.
    void preReadTarget(const lns::LonMarkObject &target);

private:
    bool sendToTargets(const QList<lns::LonMarkObject> &targets);
    bool sendPerTarget(const QList<lns::LonMarkObject> &targets);
    void addFailedItems(QList<bool> &failed, const QList<bool> &written) const;

    const WriteForm m_form;
    lns::LonMarkObject m_target;
};

} // namespace mrv
