/*
 * Builds the facade orientation window: one row holding the caption, text box and up-down bound to
 * the page's pair. Its controls stay disabled until the page enables them. registerSwitchPages
 * registers this window and then the sensor, contact-set and time pages.
 */
#include "formfacadedir.h"

#include "datapoints/localenumbers.h"
#include "datapoints/updown.h"
#include "pages/pageregistration.h"
#include "pages/switch/facadedir.h"
#include "pages/switch/switchsensorpages.h"
#include "pages/switch/formcontactset.h"
#include "pages/switch/formtime.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace mrv {

namespace {

constexpr int kTextStepsCaption = FacadeDirPage::kStepsCaption;

} // namespace

formFacadeDir::formFacadeDir(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    m_page = &keepPage<FacadeDirPage>(QStringLiteral("formFacadeDir"), [](PageHost &host) { return std::make_unique<FacadeDirPage>(host); });

    auto *row = new QGridLayout;
    // This picks the longer of the invalid text and "359.98", the widest value the page can show
    // (17999 / 50). When both are the same length, std::max keeps the invalid text.
    const QString widest = std::max(invalidText(), QStringLiteral("359.98"), [](const QString &a, const QString &b) {
        return a.size() < b.size();
    });
    const PairRow steps = addPairRow(row, 0, m_page->steps(),
                                     {.captionName = QStringLiteral("lblSteps"),
                                      .boxName = QStringLiteral("txtSteps"),
                                      .upDownName = QStringLiteral("spinSteps"),
                                      .captionText = kTextStepsCaption,
                                      .widestValue = widest});
    m_lblSteps = steps.caption;
    m_txtSteps = steps.box;
    m_spinSteps = steps.upDown;
    // Stretching column 3 keeps the pair packed to the left.
    row->setColumnStretch(3, 1);
    contentLayout()->addLayout(row);

    translate();
    m_lblSteps->setToolTip(m_page->stepsToolTip());
    enableWriteControls(false);
}

void formFacadeDir::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int)
{
    // The controller position is not passed on; the page takes only the object and its flags.
    m_page->ShowForm(object, bWrite, bRead);
}

void formFacadeDir::enableWriteControls(bool enabled)
{
    m_txtSteps->setEnabled(enabled);
    m_spinSteps->setEnabled(enabled);
}

void formFacadeDir::focusRefusedEntry()
{
    // When the page reports a refused entry, focus goes to the text box so the user can correct
    // it.
    m_txtSteps->setFocus();
}

void registerSwitchPages()
{
    registerPage<formFacadeDir>(QStringLiteral("formFacadeDir"), [](formFacadeDir &page, const PageCall &call) {
        // The call's first argument is read as the controller position.
        page.ShowForm(call.object, call.bWrite, call.bRead, pageArgument<int>(call, 0));
    });
    registerSwitchSensorPages();
    registerContactSetPage();
    registerTimePage();
}

} // namespace mrv
