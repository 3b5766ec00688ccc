/*
 * Builds the contact-set window as a grid. It holds one list per contact set, each offering the
 * invalid text and BlindsActuator[0] to [3]. The first four lists always show. Lists 4 and 5 show
 * with their blind captions, or are swapped for four light actuator rows, depending on the light
 * box. The page drives the window through the ContactSetView calls showContactSetEntry and
 * showLightLayout. User choices go back through chooseEntry and setUseLight.
 */
#include "formcontactset.h"

#include "datapoints/lnsobjects.h"
#include "datapoints/localenumbers.h"
#include "pages/pageregistration.h"
#include "texts/textservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace mrv {

namespace {

constexpr int kTextContactSet = 1301;
constexpr int kTextActorObject = 1302;
constexpr int kTextLight = 98;
constexpr int kTextUseLight = 1305;
constexpr int kBlindRows = 4;

QLabel *newLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

formContactSet::formContactSet(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    m_page = &keepPage<ContactSetPage>(QStringLiteral("formContactSet"), [](PageHost &host) { return std::make_unique<ContactSetPage>(host); });
    m_page->setContactSetView(this);

    auto *grid = new QGridLayout;
    grid->addWidget(newLabel(this, QStringLiteral("lblContactAssign0"), GetText(kTextContactSet)), 0, 0);
    grid->addWidget(newLabel(this, QStringLiteral("lblContactAssign7"), GetText(kTextActorObject)), 0, 1);
    const QStringList entries = {invalidText(), QStringLiteral("BlindsActuator[0]"), QStringLiteral("BlindsActuator[1]"),
                                 QStringLiteral("BlindsActuator[2]"), QStringLiteral("BlindsActuator[3]")};
    for (int i = 0; i < ContactSetPage::kContactSets; ++i) {
        m_lists[i] = new QComboBox(this);
        m_lists[i]->setObjectName(QStringLiteral("cboContactSet%1").arg(i));
        m_lists[i]->addItems(entries);
        // No entry is selected until the page shows a value.
        m_lists[i]->setCurrentIndex(-1);
        passReturnToPage(m_lists[i]);
        connect(m_lists[i], &QComboBox::activated, this, [this, i](int entry) {
            // A list's index is the entry: 0 is the invalid text and 1 to 4 are actuators 0 to 3.
            if (!m_showing)
                m_page->chooseEntry(i, entry);
        });
    }
    // Lists 0 to 3 sit on grid rows 1 to 4, below the header row.
    for (int i = 0; i < kBlindRows; ++i) {
        grid->addWidget(newLabel(this, QStringLiteral("lblContactAssign%1").arg(i + 3), ContactSetCaption(i)),
                        i + 1, 0);
        grid->addWidget(m_lists[i], i + 1, 1);
    }
    // Lists 4 and 5 take rows 5 and 6, the rows that the light layout hides.
    for (int i = 0; i < 2; ++i) {
        m_blindCaptions[i] = newLabel(this, QStringLiteral("lblContactAssign%1").arg(i + 1),
                                      ContactSetCaption(kBlindRows + i));
        grid->addWidget(m_blindCaptions[i], kBlindRows + 1 + i, 0);
        grid->addWidget(m_lists[kBlindRows + i], kBlindRows + 1 + i, 1);
    }
    // The light rows take rows 7 to 10. Their captions read, for example, "<light text> 1 (A1.1)".
    for (int i = 0; i < 4; ++i) {
        m_lightCaptions[i] = newLabel(this, QStringLiteral("lblContactLight%1").arg(i),
                                      GetText(kTextLight) + QStringLiteral(" %1 (A1.%1)").arg(i + 1));
        m_lightNames[i] = newLabel(this, QStringLiteral("lblLightActName%1").arg(i), QStringLiteral("LightActuator[%1]").arg(i));
        grid->addWidget(m_lightCaptions[i], kBlindRows + 3 + i, 0);
        grid->addWidget(m_lightNames[i], kBlindRows + 3 + i, 1);
    }
    m_useLight = new QCheckBox(GetText(kTextUseLight), this);
    m_useLight->setObjectName(QStringLiteral("chkUseLight"));
    // The light box spans both columns on row 11, the last row.
    grid->addWidget(m_useLight, kBlindRows + 7, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    contentLayout()->addLayout(grid);
    connect(m_useLight, &QCheckBox::clicked, this, [this](bool ticked) { m_page->setUseLight(ticked); });

    translate();
    // The window opens in the blind layout with its write controls disabled, and stays that way
    // until the page says otherwise.
    showLightLayout(false);
    enableWriteControls(false);
}

void formContactSet::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead)
{
    m_page->ShowForm(object, bWrite, bRead);
}

void formContactSet::enableWriteControls(bool enabled)
{
    for (QComboBox *list : m_lists)
        list->setEnabled(enabled);
    m_useLight->setEnabled(enabled);
}

// The page belongs to the device, not to the object that holds its data.
void formContactSet::showTitle(const lns::LonMarkObject &object, const QString &title)
{
    // The title is the device's name, a backslash, then the page title, for example "Dev1\Contact
    // sets".
    const QString text = deviceOf(object).Name() + QLatin1Char('\\') + title;
    lblAll()->setText(text);
    lblAll()->setToolTip(text);
    QFont font = lblAll()->font();
    font.setBold(true);
    lblAll()->setFont(font);
}

void formContactSet::showContactSetEntry(int element, int entry)
{
    // The flag is raised while the page's value is shown, so the list's handler does not pass it
    // back as a user choice.
    m_showing = true;
    m_lists[element]->setCurrentIndex(entry);
    m_showing = false;
}

void formContactSet::showLightLayout(bool light)
{
    // setChecked does not emit clicked, so showing the layout never calls setUseLight back.
    m_useLight->setChecked(light);
    for (int i = 0; i < 2; ++i) {
        m_blindCaptions[i]->setVisible(!light);
        m_lists[kBlindRows + i]->setVisible(!light);
    }
    for (int i = 0; i < 4; ++i) {
        m_lightCaptions[i]->setVisible(light);
        m_lightNames[i]->setVisible(light);
    }
}

void registerContactSetPage()
{
    // The dispatcher opens the page by this name and passes the call's object and its write and
    // read flags.
    registerPage<formContactSet>(QStringLiteral("formContactSet"), [](formContactSet &page, const PageCall &call) {
        page.ShowForm(call.object, call.bWrite, call.bRead);
    });
}

} // namespace mrv
