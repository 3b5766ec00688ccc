/*
 * Builds the receive-heartbeat window and binds it to a RecHeartbeatPage kept under the page name.
 * Each of the kRecHeartbeatElements rows holds a time-out SpinEdit, a "min" label, a caption and a
 * combo box of next states. The page drives the window through two callbacks: shown fills one
 * element's row, and namesLoaded refills the choices of every combo box. User edits go back
 * through setTimeout and setNextState only while m_filling is false, so values the window writes
 * itself never return to the page as edits. Write controls start disabled and are switched by
 * enableWriteControls.
 */
#include "formcontrollerrechb.h"

#include "datapoints/nvtable.h"
#include "datapoints/spinedit.h"
#include "naming/connectionstate.h"
#include "datapoints/lnsrecords.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QLabel>
#include <QVBoxLayout>

namespace mrv {

namespace {

constexpr int kTextNextState = 93;
constexpr qint16 kEditWidth = 800;
constexpr qint16 kMaxTextLength = 3;
constexpr qint32 kTimeoutInvalid = 256;
const std::array<const char *, kRecHeartbeatElements> kTimeoutNames{"SpinEditWind0", "SpinEditWind1",
                                                                    "SpinEditScene0", "SpinEditScene1"};
const std::array<const char *, kRecHeartbeatElements> kNextStateNames{"cboWind0", "cboWind1", "cboScene0",
                                                                      "cboScene1"};

} // namespace

formControllerRecHb::formControllerRecHb(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    // The lambda handed to the page fetches the description records from the connection state's
    // gSystem whenever the page calls it, not once here.
    m_page = &keepPage<RecHeartbeatPage>(QStringLiteral("formControllerRecHb"), [](PageHost &host) { return std::make_unique<RecHeartbeatPage>(host, [] { return systemRecords(connectionState().gSystem); }); });
    m_page->shown = [this](int element, const RecHeartbeatShown &shown) { showElement(element, shown); };
    m_page->namesLoaded = [this] { fillNextStateChoices(); };

    auto *grid = new QGridLayout;
    for (int e = 0; e < kRecHeartbeatElements; ++e) {
        auto *edit = new SpinEdit(this);
        edit->setObjectName(QLatin1String(kTimeoutNames[e]));
        // Until an element is shown the edit holds its "0" in the range 0..0,
        // so that a read that fails leaves no red box.
        edit->SetMaxTextLen(kMaxTextLength);
        edit->SetSpinRange(0, 0);
        edit->SetWrap(true);
        edit->SetEditWidth(kEditWidth);
        edit->SetLabel(GetNvName(recHeartbeatSource(e), false));
        // The "0" goes in before the page converts the texts: a time-out of
        // 0 minutes is none the page would take.
        edit->SetText(QStringLiteral("0"));
        edit->AlignLabel(0);
        edit->SetClientReference(m_page);
        // Tags run from 1, so element e carries tag e + 1; the page is set as the edit's client
        // reference.
        edit->setTag(e + 1);
        m_timeouts[e] = edit;
        // Element e is captured by value, so each edit reports to its own slot in the page.
        connect(edit, &SpinEdit::TextChanged, this, [this, e] {
            if (!m_filling)
                m_page->setTimeout(e, RecHeartbeatTextToSpinValue(m_timeouts[e]->GetTextValue()));
        });

        auto *unit = new QLabel(QStringLiteral("min"), this);
        auto *caption = new QLabel(this);
        caption->setProperty("Tag", kTextNextState);
        auto *box = new QComboBox(this);
        box->setObjectName(QLatin1String(kNextStateNames[e]));
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        passReturnToPage(box);
        caption->setBuddy(box);
        m_nextStates[e] = box;
        connect(box, &QComboBox::currentIndexChanged, this, [this, e] {
            if (!m_filling)
                m_page->setNextState(e, m_nextStates[e]->currentText());
        });

        grid->addWidget(edit, e, 0);
        grid->addWidget(unit, e, 1);
        grid->addWidget(caption, e, 2);
        grid->addWidget(box, e, 3);
    }
    grid->setColumnStretch(4, 1);
    contentLayout()->addLayout(grid);
    contentLayout()->addStretch(1);
    translate();
    enableWriteControls(false);
}

void formControllerRecHb::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead,
                                   const QString &descriptionKey)
{
    m_page->ShowForm(object, bWrite, bRead, descriptionKey);
}

void formControllerRecHb::fillNextStateChoices()
{
    m_filling = true;
    const QStringList choices = nextStateChoices();
    for (QComboBox *box : m_nextStates) {
        box->clear();
        box->addItems(choices);
        // Index -1 leaves every box without a choice until showElement selects the read listIndex.
        box->setCurrentIndex(-1);
    }
    m_filling = false;
}

void formControllerRecHb::showElement(int element, const RecHeartbeatShown &shown)
{
    // Set around the writes below so that any change signals they raise are ignored rather than
    // passed to the page.
    m_filling = true;
    // The working range; the invalid position widens the text length to its text.
    m_timeouts[element]->SetSpinRange(1, 255);
    m_timeouts[element]->SetInvalid(kTimeoutInvalid);
    m_timeouts[element]->SetText(shown.timeoutText);
    m_nextStates[element]->setCurrentIndex(shown.listIndex);
    m_filling = false;
}

void formControllerRecHb::enableWriteControls(bool enabled)
{
    for (SpinEdit *edit : m_timeouts)
        edit->Enable(enabled);
    for (QComboBox *box : m_nextStates)
        box->setEnabled(enabled);
}

void formControllerRecHb::focusRefusedEntry()
{
    // A negative element means no entry was refused, and focus stays where it is.
    if (const int element = m_page->refusedElement(); element >= 0)
        m_timeouts[element]->textBox()->setFocus();
}

} // namespace mrv
