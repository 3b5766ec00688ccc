/*
 * Edits which blind actuator each of six contact sets drives, stored as one byte per set in a
 * property held by the device's object at position 10. Read values arrive through showValue, which
 * also picks the layout from sets 5 and 6. User choices come through chooseEntry and setUseLight,
 * which mark fields edited. On Write, each ticked object's device holder is pre-read, then sent
 * the page's bytes. Bytes are produced by valueAsHex from the entries and layout. The view
 * interface receives selections and layout changes and may be absent.
 */
#include "contactset.h"

#include "datapoints/cpcatalogue.h"
#include "datapoints/lnsobjects.h"
#include "texts/textservice.h"

namespace mrv {

namespace {

constexpr int kTextTitle = 1300;
constexpr int kTextMotor = 41;
constexpr int kTextMotorPair = 97;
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
    // The first two hex digits are read; anything unparsable gives 0, and so does any code outside
    // 1 to 4. For example, "03" gives 3, while "FF" gives 0.
    const int code = elementHex.left(2).toInt(nullptr, 16);
    return code >= 1 && code <= kBlindActuators ? code : 0;
}

QString ContactSetHex(int element, int entry, bool useLight)
{
    // Entries 0 and -1 write FF. With the light layout, elements 4 and 5 write 05 whatever the
    // entry. For example, element 5 with entry 2 gives "05".
    int code = entry >= 1 && entry <= kBlindActuators ? entry : 0xFF;
    if (useLight && element >= kFirstLightElement)
        code = kLightCode;
    // The result is always two upper-case digits, for example "04".
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

QString ContactSetCaption(int element)
{
    if (element < kFirstLightElement)
        return GetText(kTextMotor) + QLatin1Char(' ') + QString::number(element + 1);
    // Element 4 gives "5 (A1.1" and ", A1.2"; element 5 gives "6 (A1.3" and ", A1.4". The list
    // pairs each placeholder of text 97 with its replacement.
    const QString first = QString::number(element + 1) + QStringLiteral(" (A1.")
        + QString::number(2 * (element - kFirstLightElement) + 1);
    const QString second = QStringLiteral(", A1.") + QString::number(2 * (element - kFirstLightElement) + 2);
    return GetText(kTextMotorPair,
                   {QStringLiteral("%1"), first, QStringLiteral("%2"), second, QStringLiteral("%3"), QStringLiteral(")")});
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
    for (int element = 0; element < kContactSets; ++element)
        declareField(element, {1, element, 0, 1, 0xFF, boxCaption(ContactSetCaption(element))});
}

void ContactSetPage::selectEntry(int element, int entry)
{
    // This shows a value without marking it edited; chooseEntry does the reverse, since the view
    // already shows the user's pick. Neither checks the element's range, so callers must keep it
    // to 0 to 5.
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
    // Only this entry point range-checks the element.
    if (element < 0 || element >= kContactSets)
        return;
    m_entries[element] = entry;
    markFieldEdited(element);
}

// Contact sets 5 and 6 change over with the layout.
void ContactSetPage::setUseLight(bool useLight)
{
    applyLayout(useLight);
    // Both light elements are marked edited because their written byte changes with the layout,
    // even though their entries do not.
    for (int element = kFirstLightElement; element < kContactSets; ++element)
        markFieldEdited(element);
}

void ContactSetPage::showValue(const QString &strValue, int iItem, int iElement)
{
    if (iItem != 1 || iElement < 0 || iElement >= kContactSets)
        return;
    const int entry = ContactSetEntryOf(strValue);
    // Sets 5 and 6 each decide the layout from their own byte, so the later of the two to arrive
    // wins.
    if (iElement >= kFirstLightElement)
        applyLayout(strValue.left(2).toInt(nullptr, 16) == kLightCode);
    selectEntry(iElement, entry);
    // With the light layout, the list shows no entry, replacing the 0 that 05 decoded to.
    if (m_useLight && iElement >= kFirstLightElement)
        selectEntry(iElement, -1);
    // Values shown from a read must not count as unsent changes.
    cpItems().Item(1).setChanged(false);
}

QString ContactSetPage::valueAsHex(int iItem, int iElement)
{
    if (iItem != 1 || iElement < 0 || iElement >= kContactSets)
        return QString();
    return ContactSetHex(iElement, m_entries[iElement], m_useLight);
}

// Each ticked object stands for its device: the device's holder of the
// assignment is read (its values stay apart from the ones the page read),
// then gets the page's six bytes.
void ContactSetPage::writeValues()
{
    if (refuseWriteWithoutTargets(targets()))
        return;
    PageButtons buttons = this->buttons();
    // The buttons stay off while targets are written.
    buttons.write = buttons.read = buttons.reset = false;
    setButtons(buttons);

    // The edit marks are saved first so that a partly failed Write can put them back and be
    // repeated.
    const QList<bool> marks = changedMarks();
    setWriteInProgress(true);
    bool allSent = true;
    m_targetsFailed = false;
    for (const lns::LonMarkObject &ticked : targets()) {
        if (ticked.isNull())
            continue;
        // writeTarget is called before allSent is tested, so a failure does not skip the later
        // targets.
        allSent = writeTarget(ticked) && allSent;
        if (m_targetsFailed || cpItems().DatabaseFault())
            break; // the user was told; the next targets would fail the same way
    }
    setWriteInProgress(false);
    if (!allSent)
        restoreChangedMarks(marks);

    buttons = this->buttons();
    // Write stays available only if some target failed.
    buttons.write = !allSent && writeAllowed();
    buttons.read = readAllowed();
    buttons.reset = writeAllowed();
    setButtons(buttons);
}

bool ContactSetPage::writeTarget(const lns::LonMarkObject &ticked)
{
    try {
        const lns::LonMarkObject holder = contactSetHolderOf(ticked);
        // The pre-read fills the contact sets the user did not choose with the holder's own
        // values.
        preReadTarget(holder);
        // The item is forced to changed so that the send includes it after the pre-read.
        cpItems().Item(1).setChanged(true);
        return cpItems().SendChangedCpItems(*this, currentObject(), {holder}, -1);
    } catch (const std::exception &) {
        // The device's holder of the assignment could not be found: nothing
        // of it was written.
        m_targetsFailed = tellTargetsNotFound();
        return false;
    }
}

} // namespace mrv
