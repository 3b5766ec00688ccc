#include "featureframe.h"

#include "datapoints/databasefault.h"
#include "texts/textservice.h"
#include "pages/pageservices.h"

namespace mrv {

namespace {

// Takes a target's values in place of the page during the pre-read of a
// per-target write: they become the items' raw values, the controls stay.
class RawValueSink final : public INvForm
{
public:
    RawValueSink(INvForm &page, DisplayedCpItems &items)
        : m_page(page)
        , m_items(items)
    {
    }
    void OnNvUpdateOccurs(qint32, const QString &, const lns::MonitorInfo &) override {}
    QString GetDisplayedValueAsHex(int iItem, int iElement) override
    {
        return m_page.GetDisplayedValueAsHex(iItem, iElement);
    }
    // A one-element property arrives whole as element 1; an array element
    // by element from 0, each after the ones before it.
    void DisplayValue(const QString &strValue, int iItem, int iElement) override
    {
        DisplayedCpItem &item = m_items.Item(iItem);
        const bool continuesArray = item.Dimension() > 1 && iElement > 0;
        item.setRawValue(continuesArray ? item.RawValue() + strValue : strValue);
    }
    void DisplayStatusText(const QString &strStatus) override { m_page.DisplayStatusText(strStatus); }
    void SetStatusProgressRange(int iMin, int iMax) override { m_page.SetStatusProgressRange(iMin, iMax); }
    void DisplayStatusProgress(int iProgress) override { m_page.DisplayStatusProgress(iProgress); }
    void ShowStatusError(bool bActive) override { m_page.ShowStatusError(bActive); }
    bool CustomQueryUnload(int) override { return true; }
    DisplayedCpItems *GetDisplayedCpItems() override { return &m_items; }
    void SyncDbToCurrentView() override {}

private:
    INvForm &m_page;
    DisplayedCpItems &m_items;
};

} // namespace

FeaturePageFrame::FeaturePageFrame(PageHost &host, PageKind kind, WriteForm form)
    : PageFrame(host, kind)
    , m_form(form)
{
}

int FeaturePageFrame::instanceNumber() const
{
    return mrv::instanceNumber(currentObject());
}

// A failure ends the show where it happened; the page stays as far as it
// got. A database another program holds is passed on to the dispatch.
void FeaturePageFrame::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead)
{
    try {
        view().setWindowShown(false);
        storeObject(object);
        showTitle(titleText());
        registerItems();
        suppressOwnVariables();
        storePermissions(bWrite, bRead);
        Read();
        setButtons(PageButtons{bRead, false, bWrite, bRead});
        enableWriteControls(bWrite);
        clearChangedMarks();
        revealWindow();
    } catch (const std::exception &error) {
        // A database another program holds is the window's to tell: the
        // user tries again.
        if (IsDatabaseFault(error))
            throw;
    }
}

void FeaturePageFrame::writeValues()
{
    QList<lns::LonMarkObject> targets = this->targets();
    if (refuseWriteWithoutTargets(targets))
        return;
    const bool configProperties = kind() == PageKind::ConfigProperties;
    PageButtons buttons = this->buttons();
    buttons.write = false;
    if (configProperties)
        buttons.read = buttons.reset = false;
    setButtons(buttons);

    bool sent = false;
    try {
        if (writesToCentralObject()) {
            for (lns::LonMarkObject &target : targets) {
                if (!target.isNull())
                    target = centralObjectOf(target);
            }
        }
        sent = sendToTargets(targets);
    } catch (const std::exception &) {
        tellTargetsNotFound(); // nothing was sent: the edits stay
    }

    buttons = this->buttons();
    if (!sent)
        buttons.write = configProperties ? writeAllowed() : true;
    if (configProperties) {
        buttons.read = readAllowed();
        buttons.reset = writeAllowed();
    }
    setButtons(buttons);
}

bool FeaturePageFrame::sendToTargets(const QList<lns::LonMarkObject> &targets)
{
    try {
        switch (m_form) {
        case WriteForm::NvSend: return nvItems().SendChangedNvItems(*this, targets);
        case WriteForm::CpOnePass: return cpItems().SendChangedCpItems(*this, currentObject(), targets, -1);
        case WriteForm::CpPerTarget:
        case WriteForm::CpPerTargetWithPreRead: return sendPerTarget(targets);
        }
    } catch (const std::exception &) {
    }
    return false;
}

// The send leaves marked what it could not send; a send that failed as a
// whole leaves no mark to go by, and then every item it had counts.
void FeaturePageFrame::addFailedItems(QList<bool> &failed, const QList<bool> &written) const
{
    const QList<bool> left = changedMarks();
    const bool anyLeft = left.contains(true);
    for (qsizetype i = 0; i < failed.size() && i < left.size(); ++i)
        failed[i] = failed[i] || (written[i] && (left[i] || !anyLeft));
}

// The bytes of the target's values that no field of the page covers go
// back as the target has them.
void FeaturePageFrame::preReadTarget(const lns::LonMarkObject &target)
{
    RawValueSink sink(*this, cpItems());
    cpItems().ReadCpItems(sink, target);
    readValues().clearTargetValues();
    for (int position = 1; position <= cpItems().Count(); ++position) {
        const DisplayedCpItem &item = cpItems().Item(position);
        if (item.Dimension() <= 1)
            readValues().setTargetValue(position, 0, item.RawValue());
    }
}

// Every target gets the items that were changed when the write began (with a
// pre-read: all items, over the target's own values). After a failure only
// the items that some target did not take stay marked.
bool FeaturePageFrame::sendPerTarget(const QList<lns::LonMarkObject> &targets)
{
    const QList<bool> written = m_form == WriteForm::CpPerTargetWithPreRead
        ? QList<bool>(changedMarks().size(), true)
        : changedMarks();
    QList<bool> failed(written.size(), false);
    setWriteInProgress(true);
    bool allSent = true;
    for (const lns::LonMarkObject &target : targets) {
        if (target.isNull())
            continue;
        m_target = target;
        if (m_form == WriteForm::CpPerTargetWithPreRead)
            preReadTarget(target);
        restoreChangedMarks(written);
        bool sent = false;
        try {
            sent = cpItems().SendChangedCpItems(*this, currentObject(), {target}, -1);
        } catch (const std::exception &) {
        }
        if (!sent)
            addFailedItems(failed, written);
        allSent = allSent && sent;
        if (cpItems().DatabaseFault())
            break; // the user was told; the next targets would fail the same way
    }
    m_target = lns::LonMarkObject();
    readValues().clearTargetValues();
    setWriteInProgress(false);
    if (allSent)
        clearChangedMarks();
    else
        restoreChangedMarks(failed);
    return allSent;
}

} // namespace mrv
