#include "configloadpage.h"

#include "texts/textservice.h"

namespace mrv {

namespace {

constexpr int kTextTitle = 1325;
constexpr int kTextSendError = 934;

} // namespace

ConfigLoadPage::ConfigLoadPage(PageHost &host, lns::System system)
    : ControllerPageFrame(host, PageKind::ConfigProperties)
    , m_loader(this, std::move(system))
{
}

// A failure of the Object Server ends the show where it happened.
void ConfigLoadPage::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int basePosition)
{
    view().setWindowShown(false);
    storeObject(object);
    storePermissions(bWrite, bRead);
    try {
        showTitle(titleText());
        m_loader.ShowForm(object, bWrite, bRead, basePosition);
        m_matrixInfo = m_loader.MatrixInfo();
    } catch (const std::exception &) {
        m_matrixInfo.clear();
    }
    setButtons(PageButtons{false, false, bWrite, false});
    notifyChanged();
    revealWindow();
}

QString ConfigLoadPage::titleText() const
{
    return GetText(kTextTitle);
}

void ConfigLoadPage::SelectFile()
{
    m_loader.SelectFile();
    updateWriteButton();
    notifyChanged();
}

void ConfigLoadPage::LoadDescriptionFile(const QString &path)
{
    m_loader.LoadDescriptionFile(path);
    updateWriteButton();
    notifyChanged();
}

void ConfigLoadPage::SetWriteChoice(int index, bool ticked)
{
    m_loader.SetWriteChoice(index, ticked);
    updateWriteButton();
}

// A refused file changes nothing, and neither does a write with no
// controller ticked; otherwise the tree is rebuilt, which replaces this page
// by the page of the tree's first node. A write that stopped short is told
// over the rebuilt tree and keeps its error in the status bar.
void ConfigLoadPage::writeValues()
{
    if (!m_loader.WriteEnabled() || refuseWriteWithoutTargets(targets()))
        return;
    const PageButtons before = buttons();
    setButtons(PageButtons{});
    const DescriptionWriteResult result = m_loader.Write(targets());
    if (result.status == DescriptionWriteResult::Status::Refused) {
        setButtons(before);
        return;
    }
    m_matrixInfo = m_loader.MatrixInfo();
    setButtons(PageButtons{false, m_loader.WriteEnabled(), writeAllowed(), false});
    notifyChanged();
    if (rebuildTree)
        rebuildTree();
    // The rebuilt tree says "Ready"; a write the database refused is not.
    if (!result.refusal.isEmpty()) {
        DisplayStatusText(GetText(kTextSendError));
        ShowStatusError(true);
        m_loader.ShowWriteRefusal(result);
    }
}

QString ConfigLoadPage::valueAsHex(int iItem, int iElement)
{
    return m_loader.GetDisplayedValueAsHex(iItem, iElement);
}

void ConfigLoadPage::updateWriteButton()
{
    setWriteButton(m_loader.WriteEnabled());
}

void ConfigLoadPage::notifyChanged()
{
    if (changed)
        changed();
}

} // namespace mrv
