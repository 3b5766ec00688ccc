#pragma once

#include "lns/objectserver.h"

#include <QString>

namespace mrv {

class DisplayedCpItems;

// The contract between the data-point collections and whatever shows data
// points: every feature page, the matrix view, the configuration exporter and
// the description loader. The collections never touch a control; they hand
// values to DisplayValue, ask for values with GetDisplayedValueAsHex and
// report progress through the status members.
class INvForm
{
public:
    virtual ~INvForm() = default;

    // A monitored network variable delivered a value. Never lets a failure out.
    virtual void OnNvUpdateOccurs(qint32 lMonitorTag, const QString &varValue, const lns::MonitorInfo &oUpdateInfo) = 0;
    // The raw value text of item iItem (element iElement) as the page shows it;
    // "" when the shown value cannot be converted.
    virtual QString GetDisplayedValueAsHex(int iItem, int iElement) = 0;
    virtual void DisplayValue(const QString &strValue, int iItem, int iElement) = 0;
    virtual void DisplayStatusText(const QString &strStatus) = 0;
    virtual void SetStatusProgressRange(int iMin, int iMax) = 0;
    virtual void DisplayStatusProgress(int iProgress) = 0;
    virtual void ShowStatusError(bool bActive) = 0;
    // Asks about unsent changes with the message-box button set iButtons
    // (3 Yes/No/Cancel, 4 Yes/No); false: the caller abandons its action.
    virtual bool CustomQueryUnload(int iButtons = 3) = 0;
    // The page's configuration properties, or nullptr when it offers none.
    virtual DisplayedCpItems *GetDisplayedCpItems() = 0;
    virtual void SyncDbToCurrentView() = 0;
};

} // namespace mrv
