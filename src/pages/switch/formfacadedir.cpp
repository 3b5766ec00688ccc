#include "formfacadedir.h"

#include "datapoints/localenumbers.h"
#include "datapoints/updown.h"
#include "pages/pairbinding.h"
#include "pages/pageregistration.h"
#include "pages/switch/facadedir.h"
#include "pages/switch/switchsensorpages.h"
#include "pages/switch/formcontactset.h"
#include "pages/switch/formtime.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace mrv {

namespace {

constexpr int kTextStepsCaption = 1208;

} // namespace

formFacadeDir::formFacadeDir(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    setObjectName(QStringLiteral("formFacadeDir"));
    auto page = std::make_unique<FacadeDirPage>(host());
    m_page = page.get();
    setFrame(std::move(page));

    m_lblSteps = new QLabel(this);
    m_lblSteps->setObjectName(QStringLiteral("lblSteps"));
    m_lblSteps->setProperty("Tag", kTextStepsCaption);
    m_txtSteps = new QLineEdit(this);
    m_txtSteps->setObjectName(QStringLiteral("txtSteps"));
    const QString widest = std::max(invalidText(), QStringLiteral("359.98"), [](const QString &a, const QString &b) {
        return a.size() < b.size();
    });
    m_txtSteps->setFixedWidth(m_txtSteps->fontMetrics().horizontalAdvance(widest + QStringLiteral("00")) + 8);
    m_spinSteps = new UpDown(this);
    m_spinSteps->setObjectName(QStringLiteral("spinSteps"));
    m_lblSteps->setBuddy(m_txtSteps);

    auto *row = new QHBoxLayout;
    row->addWidget(m_lblSteps);
    row->addWidget(m_txtSteps);
    row->addWidget(m_spinSteps);
    row->addStretch(1);
    contentLayout()->addLayout(row);

    new PairBinding(m_page->steps(), *m_page, m_txtSteps, m_spinSteps);
    translate();
    m_lblSteps->setToolTip(m_page->stepsToolTip());
    enableWriteControls(false);
}

void formFacadeDir::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int)
{
    m_page->ShowForm(object, bWrite, bRead);
}

void formFacadeDir::enableWriteControls(bool enabled)
{
    m_txtSteps->setEnabled(enabled);
    m_spinSteps->setEnabled(enabled);
}

void formFacadeDir::focusRefusedEntry()
{
    m_txtSteps->setFocus();
}

void registerSwitchPages()
{
    registerPage<formFacadeDir>(QStringLiteral("formFacadeDir"), [](formFacadeDir &page, const PageCall &call) {
        page.ShowForm(call.object, call.bWrite, call.bRead, pageArgument<int>(call, 0));
    });
    registerSwitchSensorPages();
    registerContactSetPage();
    registerTimePage();
}

} // namespace mrv
