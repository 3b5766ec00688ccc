/*
 * Puts the controller's transitions on a configuration-property page frame. ShowForm keeps the
 * description key and base index, and InitItems passes them to ControllerTransitions. Read and
 * incoming values go to the transitions, and the changed callback fires after each read and each
 * new diagram layout.
 */
#include "transitstatepage.h"

#include "texts/textservice.h"

namespace mrv {

namespace {

constexpr int kTextTitle = 1327;

} // namespace

TransitStatePage::TransitStatePage(PageHost &host, ControllerTransitions::SystemRecords systemRecords)
    : ControllerPageFrame(host, PageKind::ConfigProperties)
    , m_transitions(this, std::move(systemRecords))
{
    // A layout finished outside a read also makes the window repaint.
    m_transitions.diagramBuilt = [this] { notifyChanged(); };
}

void TransitStatePage::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead,
                                const QString &descriptionKey, int baseIndex)
{
    // InitItems hands these two on to the transitions.
    m_key = descriptionKey;
    m_baseIndex = baseIndex;
    ControllerPageFrame::ShowForm(object, bWrite, bRead);
}

QString TransitStatePage::titleText() const
{
    return GetText(kTextTitle);
}

void TransitStatePage::InitItems()
{
    m_transitions.ShowForm(currentObject(), m_key, m_baseIndex);
}

// The read of a configuration-property page, over the transitions' items.
void TransitStatePage::Read()
{
    readWithButtonsOff([this] {
        // A failed read is swallowed here, and the window is still told to repaint below.
        try {
            m_transitions.Read();
        } catch (const std::exception &) {
            // The collection reported what failed; the last diagram stays.
        }
    });
    notifyChanged();
}

void TransitStatePage::showValue(const QString &strValue, int iItem, int iElement)
{
    m_transitions.DisplayValue(strValue, iItem, iElement);
}

void TransitStatePage::notifyChanged()
{
    // The callback is empty once the window is gone.
    if (changed)
        changed();
}

} // namespace mrv
