#include "lactrsteuerung.h"

#include "datapoints/cpcatalogue.h"
#include "pages/pageservices.h"
#include "texts/textservice.h"

namespace mrv {

namespace {

constexpr int kTextTitle = 986;
constexpr int kSendItem = 1;
constexpr int kDefaultItem = 2;
constexpr int kInvalidEntry = 2;

} // namespace

SendAfterReset SendAfterResetOf(const QString &elementHex)
{
    if (elementHex == QLatin1String("00"))
        return SendAfterReset::Unticked;
    if (elementHex == QLatin1String("01"))
        return SendAfterReset::Ticked;
    return SendAfterReset::Greyed;
}

QString SendAfterResetHex(SendAfterReset state)
{
    return state == SendAfterReset::Unticked ? QStringLiteral("00") : QStringLiteral("01");
}

int DefaultValueEntryOf(const QString &elementHex)
{
    const QString hex = elementHex.toUpper();
    if (hex == QLatin1String("0000"))
        return 0;
    if (hex == QLatin1String("C801"))
        return 1;
    return kInvalidEntry;
}

QString DefaultValueHex(int entry)
{
    switch (entry) {
    case 0: return QStringLiteral("0000");
    case 1: return QStringLiteral("C801");
    default: return QStringLiteral("FFFF");
    }
}

LActrSteuerungPage::LActrSteuerungPage(PageHost &host)
    : FeaturePageFrame(host, PageKind::ConfigProperties, WriteForm::CpPerTarget)
{
}

QString LActrSteuerungPage::titleText() const
{
    return GetText(kTextTitle);
}

// Both properties are named on the central object, which holds them.
void LActrSteuerungPage::InitItems()
{
    cpItems().Add(QStringLiteral("1"), cpIdentity(CpKind::LampSendAfterReset), QString(), QStringLiteral("00"));
    cpItems().Add(QStringLiteral("2"), cpIdentity(CpKind::LampDefaultValue), QString(), QStringLiteral("0000"));
    cpItems().AttachNames(centralObjectOf(currentObject()));
}

void LActrSteuerungPage::Read()
{
    PageButtons buttons = this->buttons();
    buttons.write = buttons.read = buttons.reset = false;
    setButtons(buttons);
    try {
        cpItems().ReadCpItems(*this, centralObjectOf(currentObject()));
    } catch (const std::exception &) {
        // The collection has reported the failure in the status bar.
    }
    buttons = this->buttons();
    buttons.read = readAllowed();
    buttons.reset = writeAllowed();
    setButtons(buttons);
}

void LActrSteuerungPage::showSendAfterReset(SendAfterReset state)
{
    const bool differs = state != m_sendAfterReset;
    m_sendAfterReset = state;
    if (m_parameterView)
        m_parameterView->showSendAfterReset(state);
    if (differs && !busy())
        markEdited(kSendItem);
}

void LActrSteuerungPage::showDefaultEntry(int entry)
{
    const bool differs = entry != m_defaultEntry;
    m_defaultEntry = entry;
    if (m_parameterView)
        m_parameterView->showDefaultEntry(entry);
    if (differs && !busy())
        markEdited(kDefaultItem);
}

void LActrSteuerungPage::editSendAfterReset(SendAfterReset state)
{
    m_sendAfterReset = state;
    if (!busy())
        markEdited(kSendItem);
}

void LActrSteuerungPage::editDefaultEntry(int entry)
{
    m_defaultEntry = entry;
    if (!busy())
        markEdited(kDefaultItem);
}

// Only the shown actuator's element is shown; showing a different value
// counts as a click on the control, whose mark the decoding then clears.
void LActrSteuerungPage::showValue(const QString &strValue, int iItem, int iElement)
{
    if (iItem != kSendItem && iItem != kDefaultItem)
        return;
    if (m_readingTarget) {
        if (iElement >= 0 && iElement < kElements)
            m_targetValues[iItem - 1][iElement] = strValue;
        return;
    }
    if (iElement != currentObject().Index() - kFirstLightActuatorIndex)
        return;
    if (iItem == kSendItem)
        showSendAfterReset(SendAfterResetOf(strValue));
    else
        showDefaultEntry(DefaultValueEntryOf(strValue));
    cpItems().Item(iItem).setChanged(false);
}

QString LActrSteuerungPage::valueAsHex(int iItem, int iElement)
{
    if (iItem != kSendItem && iItem != kDefaultItem)
        return QString();
    if (iElement == m_writtenActuator)
        return iItem == kSendItem ? SendAfterResetHex(m_sendAfterReset) : DefaultValueHex(m_defaultEntry);
    if (iElement < 0 || iElement >= kElements)
        return QString();
    return m_targetValues[iItem - 1][iElement];
}

// Every ticked object in turn: its device's central object is read, then the
// changed properties go back with only that object's element replaced. A
// target whose read fails is not written, so that no element of another
// device or an earlier target can reach it; the write then fails.
void LActrSteuerungPage::writeValues()
{
    if (refuseWriteWithoutTargets(targets()))
        return;
    PageButtons buttons = this->buttons();
    buttons.write = buttons.read = buttons.reset = false;
    setButtons(buttons);

    const QList<bool> marks = changedMarks();
    setWriteInProgress(true);
    bool allSent = true;
    m_targetsFailed = false;
    for (const lns::LonMarkObject &target : targets()) {
        if (target.isNull())
            continue;
        allSent = writeTarget(target, marks) && allSent;
        if (m_targetsFailed || cpItems().DatabaseFault())
            break; // the user was told; the next targets would fail the same way
    }
    m_writtenActuator = -1;
    setWriteInProgress(false);
    if (allSent)
        clearChangedMarks();
    else
        restoreChangedMarks(marks);

    buttons = this->buttons();
    buttons.write = !allSent && writeAllowed();
    buttons.read = readAllowed();
    buttons.reset = writeAllowed();
    setButtons(buttons);
}

bool LActrSteuerungPage::writeTarget(const lns::LonMarkObject &target, const QList<bool> &marks)
{
    try {
        m_writtenActuator = target.Index() - kFirstLightActuatorIndex;
        const lns::LonMarkObject central = centralObjectOf(target);
        m_targetValues = {};
        clearChangedMarks();
        m_readingTarget = true;
        const bool read = cpItems().ReadCpItems(*this, central);
        m_readingTarget = false;
        restoreChangedMarks(marks);
        if (!read)
            return false;
        return cpItems().SendChangedCpItems(*this, currentObject(), {central}, -1);
    } catch (const std::exception &) {
        // The target or its central object could not be found: nothing of
        // it was written.
        m_readingTarget = false;
        restoreChangedMarks(marks);
        m_targetsFailed = tellTargetsNotFound();
        return false;
    }
}

} // namespace mrv
