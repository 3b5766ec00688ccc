#include "contactset.h"

#include "datapoints/cpcatalogue.h"
#include "datapoints/lnsobjects.h"
#include "texts/textservice.h"

namespace mrv {

namespace {

constexpr int kTextTitle = 1300;
constexpr int kBlindActuators = 4;
constexpr int kLightCode = 5;
constexpr int kFirstLightElement = 4;

lns::LonMarkObject contactSetHolderOf(const lns::LonMarkObject &object)
{
    return deviceOf(object).Interface().lonmarkObjects().Item(ContactSetPage::kHolderPosition);
}

} // namespace

int ContactSetEntryOf(const QString &elementHex)
{
    const int code = elementHex.left(2).toInt(nullptr, 16);
    return code >= 1 && code <= kBlindActuators ? code : 0;
}

QString ContactSetHex(int element, int entry, bool useLight)
{
    int code = entry >= 1 && entry <= kBlindActuators ? entry : 0xFF;
    if (useLight && element >= kFirstLightElement)
        code = kLightCode;
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

ContactSetPage::ContactSetPage(PageHost &host)
    : FeaturePageFrame(host, PageKind::ConfigProperties, WriteForm::CpPerTargetWithPreRead)
{
}

QString ContactSetPage::titleText() const
{
    return GetText(kTextTitle);
}

void ContactSetPage::InitItems()
{
    cpItems().Add(QStringLiteral("1"), cpIdentity(CpKind::ContactSetAssignment), QString(), QStringLiteral("00"));
}

void ContactSetPage::selectEntry(int element, int entry)
{
    m_entries[element] = entry;
    if (m_contactView)
        m_contactView->showContactSetEntry(element, entry);
}

// The light layout leaves contact sets 5 and 6 unselected.
void ContactSetPage::applyLayout(bool useLight)
{
    m_useLight = useLight;
    if (useLight) {
        for (int element = kFirstLightElement; element < kContactSets; ++element)
            selectEntry(element, -1);
    }
    if (m_contactView)
        m_contactView->showLightLayout(useLight);
}

void ContactSetPage::chooseEntry(int element, int entry)
{
    if (element < 0 || element >= kContactSets)
        return;
    m_entries[element] = entry;
    markEdited(1);
}

void ContactSetPage::setUseLight(bool useLight)
{
    applyLayout(useLight);
    markEdited(1);
}

void ContactSetPage::showValue(const QString &strValue, int iItem, int iElement)
{
    if (iItem != 1 || iElement < 0 || iElement >= kContactSets)
        return;
    if (writeInProgress()) {
        DisplayedCpItem &item = cpItems().Item(1);
        item.setRawValue(iElement > 0 ? item.RawValue() + strValue : strValue);
        return;
    }
    const int entry = ContactSetEntryOf(strValue);
    if (iElement >= kFirstLightElement)
        applyLayout(strValue.left(2).toInt(nullptr, 16) == kLightCode);
    selectEntry(iElement, entry);
    if (m_useLight && iElement >= kFirstLightElement)
        selectEntry(iElement, -1);
    cpItems().Item(1).setChanged(false);
}

QString ContactSetPage::valueAsHex(int iItem, int iElement)
{
    if (iItem != 1 || iElement < 0 || iElement >= kContactSets)
        return QString();
    return ContactSetHex(iElement, m_entries[iElement], m_useLight);
}

// Each ticked object stands for its device: the device's holder of the
// assignment is read, then gets the page's six bytes.
void ContactSetPage::Write()
{
    if (refuseWriteWithoutTargets(targets()))
        return;
    PageButtons buttons = this->buttons();
    buttons.write = buttons.read = buttons.reset = false;
    setButtons(buttons);

    const QList<bool> marks = changedMarks();
    setWriteInProgress(true);
    bool allSent = true;
    for (const lns::LonMarkObject &ticked : targets()) {
        if (!ticked.isNull())
            allSent = writeTarget(ticked) && allSent;
    }
    setWriteInProgress(false);
    if (!allSent)
        restoreChangedMarks(marks);

    buttons = this->buttons();
    buttons.write = !allSent && writeAllowed();
    buttons.read = readAllowed();
    buttons.reset = writeAllowed();
    setButtons(buttons);
}

bool ContactSetPage::writeTarget(const lns::LonMarkObject &ticked)
{
    try {
        const lns::LonMarkObject holder = contactSetHolderOf(ticked);
        cpItems().ReadCpItems(*this, holder);
        cpItems().Item(1).setChanged(true);
        return cpItems().SendChangedCpItems(*this, currentObject(), {holder}, -1);
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace mrv
