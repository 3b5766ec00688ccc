#include "controllerinstatepage.h"

#include "datapoints/recordreaders.h"
#include "naming/connectionstate.h"
#include "datapoints/descriptionrecords.h"
#include "platform/seams.h"
#include "texts/producttitle.h"

namespace mrv {

namespace {

// The system's description records, which name the input states and their
// types; none while no network is open.
ExtensionList descriptionRecords()
{
    const lns::System &system = connectionState().gSystem;
    if (system.isNull())
        return {};
    return readExtensionList(system.Extensions());
}

} // namespace

ControllerInStatePage::ControllerInStatePage(PageHost &host, qint16 *autoTimerUnit)
    : ControllerPageFrame(host, PageKind::ConfigProperties)
    , m_state(autoTimerUnit)
{
}

void ControllerInStatePage::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int stateIndex,
                                     const QString &descriptionKey)
{
    m_stateIndex = stateIndex;
    m_descriptionKey = descriptionKey;
    ControllerPageFrame::ShowForm(object, bWrite, bRead);
}

void ControllerInStatePage::setWindowHandlers(std::function<void()> showElement, std::function<void()> collectValues)
{
    m_showElement = std::move(showElement);
    m_collectValues = std::move(collectValues);
}

void ControllerInStatePage::prepareShow()
{
    m_state.Describe(currentObject(), m_stateIndex, m_descriptionKey, descriptionRecords());
}

void ControllerInStatePage::showValue(const QString &strValue, int iItem, int iElement)
{
    if (m_state.DisplayValue(strValue, iItem, iElement) && m_showElement)
        m_showElement();
}

QString ControllerInStatePage::valueAsHex(int iItem, int iElement)
{
    return m_state.GetDisplayedValueAsHex(iItem, iElement);
}

QString ControllerInStatePage::SpinValueToText(qint32 lSpinValue, qint16 iTag)
{
    return m_state.SpinValueToText(lSpinValue, iTag);
}

qint32 ControllerInStatePage::TextToSpinValue(const QString &strText, qint16 iTag)
{
    return m_state.TextToSpinValue(strText, iTag);
}

void ControllerInStatePage::Write()
{
    if (m_collectValues)
        m_collectValues();
    if (const std::optional<QString> refusal = m_state.WriteRefusal()) {
        platform::prompts().messageBox(platform::MsgIcon::Critical, ProductTitle(), *refusal,
                                       platform::MsgButtons::Ok);
        return;
    }
    ControllerPageFrame::Write();
}

} // namespace mrv
