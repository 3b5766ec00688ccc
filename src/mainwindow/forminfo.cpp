/*
 * Shows the page for a tree row: a bold label with the object's path and, for the enable variants,
 * a check box framed by two offset boxes that reads and writes the object's enable state on the
 * device. The Show entry points lead into showPath, ShowDevice or showEnableState;
 * registerInfoPage maps operation names onto them for the page dispatcher. A click on the check
 * box goes through requestEnableState, which reports progress and status through the main window.
 * m_busy starts set and is cleared only when a read or a request succeeds; while it is set, check
 * box clicks and key releases are ignored.
 */
#include "forminfo.h"

#include "datapoints/cmouser.h"
#include "datapoints/lnsobjects.h"
#include "datapoints/twips.h"
#include "mainwindow/fmain.h"
#include "mainwindow/objectstatus.h"
#include "mainwindow/pagedispatch.h"
#include "mainwindow/treepictures.h"
#include "naming/mmain.h"
#include "platform/seams.h"
#include "texts/textservice.h"

#include <QCheckBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>

#include <stdexcept>

namespace mrv {

namespace {

// Design, in twips.
constexpr int kLeft = 240;
constexpr int kTop = 200;
constexpr int kWidth = 7200;
constexpr int kLabelHeight = 300;
constexpr int kFrameTop = 800;
constexpr int kFrameHeight = 600;
// Shape2 sits this far right of and below Shape1.
constexpr int kFrameOffset = 70;
constexpr int kCheckInset = 180;

// Codes passed to setObjectRequest for enabling and disabling the object.
constexpr int kRequestEnable = 7;
constexpr int kRequestDisable = 1;
// Beyond the 0..2 range that requestEnableState sets, so SetProgressbarValue clamps it to 2, fills
// the bar and starts the status timer.
constexpr int kProgressDone = 1000;

// Each of the four design values is converted on its own.
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// The busy lock for as long as the page talks to the device.
class BusyLock
{
public:
    BusyLock() { m_mouser.SetBusy(); }

private:
    CMouser m_mouser;
};

// A box around the check box area, moved by offset both right and down; it stays hidden until
// showCheckBox shows it.
QFrame *makeShape(QWidget *parent, int offset)
{
    auto *shape = new QFrame(parent);
    shape->setFrameShape(QFrame::Box);
    shape->setGeometry(twipsRect(kLeft + offset, kFrameTop + offset, kWidth, kFrameHeight));
    shape->hide();
    return shape;
}

} // namespace

formInfo::formInfo(fMain &main, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
{
    setObjectName(QStringLiteral("formInfo"));
    setWindowIcon(treePicture(3));
    // Made before Shape1, so Shape1, the later sibling, is drawn above it.
    m_shape2 = makeShape(this, kFrameOffset);
    m_shape1 = makeShape(this, 0);
    m_lblAll = new QLabel(this);
    m_lblAll->setObjectName(QStringLiteral("lblAll"));
    QFont bold = m_lblAll->font();
    bold.setBold(true);
    m_lblAll->setFont(bold);
    m_lblAll->setGeometry(twipsRect(kLeft, kTop, kWidth, kLabelHeight));
    m_chkEnabled = new QCheckBox(this);
    m_chkEnabled->setObjectName(QStringLiteral("chkEnabled"));
    // Inset 180 twips on every side of the frame: 6840 by 240 twips.
    m_chkEnabled->setGeometry(twipsRect(kLeft + kCheckInset, kFrameTop + kCheckInset, kWidth - 2 * kCheckInset,
                                        kFrameHeight - 2 * kCheckInset));
    m_chkEnabled->hide();
    // clicked fires only on a user click, so the setCheckState calls that reset the box never
    // re-enter chkEnabled_Click.
    connect(m_chkEnabled, &QCheckBox::clicked, this, &formInfo::chkEnabled_Click);
}

void formInfo::showPath(const lns::LonMarkObject &object)
{
    // Kept so a later click on the check box acts on this object.
    m_object = object;
    SetLabelName(*m_lblAll, object, true, QString());
    show();
}

void formInfo::ShowNode(const lns::LonMarkObject &oLonmarkObj)
{
    showPath(oLonmarkObj);
}

void formInfo::ShowSensor(const lns::LonMarkObject &oLonmarkObj)
{
    showPath(oLonmarkObj);
}

void formInfo::ShowController(const lns::LonMarkObject &oLonmarkObj)
{
    showPath(oLonmarkObj);
}

void formInfo::ShowActor(const lns::LonMarkObject &oLonmarkObj)
{
    showPath(oLonmarkObj);
}

void formInfo::ShowSensorEnabled(const lns::LonMarkObject &oLonmarkObj, bool bWriteEnabled, bool bReadEnabled)
{
    showEnableState(oLonmarkObj, bWriteEnabled, bReadEnabled);
}

void formInfo::ShowControllerEnabled(const lns::LonMarkObject &oLonmarkObj, bool bWriteEnabled, bool bReadEnabled)
{
    showEnableState(oLonmarkObj, bWriteEnabled, bReadEnabled);
}

void formInfo::ShowActorEnabled(const lns::LonMarkObject &oLonmarkObj, bool bWriteEnabled, bool bReadEnabled)
{
    showEnableState(oLonmarkObj, bWriteEnabled, bReadEnabled);
}

void formInfo::ShowDevice(const lns::LonMarkObject &oLonmarkObj)
{
    m_object = oLonmarkObj;
    try {
        // If the name cannot be read, the label keeps its old text, but the page still shows and
        // m_object is replaced.
        m_lblAll->setText(deviceOf(oLonmarkObj).Name());
    } catch (const lns::Error &) {
    }
    show();
}

// The check box and both frames are always shown or hidden together.
void formInfo::showCheckBox(bool visible)
{
    m_chkEnabled->setVisible(visible);
    m_shape1->setVisible(visible);
    m_shape2->setVisible(visible);
}

// Any failure of the device or the Object Server leaves only the path shown
// and the check box inert. The rights are applied after the busy lock is
// released, since the release enables every control it found enabled.
void formInfo::showEnableState(const lns::LonMarkObject &object, bool bWriteEnabled, bool bReadEnabled)
{
    bool shown = false;
    m_chkEnabled->setEnabled(true); // as designed, also after a failed request
    {
        BusyLock lock;
        shown = readEnableState(object, bReadEnabled);
    }
    if (!shown)
        return;
    // Without write rights the state is shown but cannot be changed.
    if (!bWriteEnabled)
        m_chkEnabled->setEnabled(false);
    // Without read rights the unread state is never shown.
    if (!bReadEnabled)
        showCheckBox(false);
}

bool formInfo::readEnableState(const lns::LonMarkObject &object, bool bReadEnabled)
{
    showPath(object);
    try {
        const lns::LonMarkObject nodeObject = nodeObjectOf(object);
        const int index = object.Index();
        useObjectStatusFormats(nodeObject);
        m_busy = true;
        // Hidden while the texts and the state are filled in; on success it is shown at the end.
        showCheckBox(false);
        const QString path = QLatin1Char('"') + deviceOf(object).Name() + QLatin1Char('\\')
            + object.Name() + QLatin1Char('"');
        // The " &" makes the first letter of text 936 the access key of the check box.
        m_chkEnabled->setText(GetText(935) + QLatin1Char(' ') + path + QStringLiteral(" &") + GetText(936));
        m_chkEnabled->setToolTip(GetText(935) + QLatin1Char(' ') + path + QLatin1Char(' ') + GetText(936));
        // Partial marks the state as not yet read; setting it also makes the box tristate.
        m_chkEnabled->setCheckState(Qt::PartiallyChecked);
        if (bReadEnabled) {
            const bool enabled = readObjectEnabled(nodeObject, index);
            m_chkEnabled->setCheckState(enabled ? Qt::Checked : Qt::Unchecked);
            // Once the state is read, clicks toggle only between checked and unchecked.
            m_chkEnabled->setTristate(false);
        }
    } catch (const std::exception &) {
        showCheckBox(false);
        return false;
    }
    showCheckBox(true);
    // A failed read leaves m_busy set, so the box ignores clicks.
    m_busy = false;
    return true;
}

void formInfo::chkEnabled_Click()
{
    if (m_busy || m_object.isNull())
        return;
    // The state the user's click just gave the box.
    const bool wanted = m_chkEnabled->checkState() == Qt::Checked;
    bool sent = false;
    {
        BusyLock lock;
        sent = requestEnableState(wanted);
    }
    if (sent)
        return;
    // The device kept its state: show that again, and take no further
    // clicks until the page is shown anew.
    m_chkEnabled->setCheckState(wanted ? Qt::Unchecked : Qt::Checked);
    m_chkEnabled->setEnabled(false);
}

bool formInfo::requestEnableState(bool enable)
{
    // A range of 0 to 2 at value 1 shows the bar half full while the request runs.
    m_main.SetStatusBarText(GetText(932));
    m_main.SetProgressbarRange(0, 2);
    m_main.SetProgressbarValue(1);
    m_busy = true;
    try {
        m_object.setObjectRequest(enable ? kRequestEnable : kRequestDisable);
    } catch (const lns::Error &) {
        // On failure m_busy stays set, so later clicks return early in chkEnabled_Click.
        m_main.ShowStatusError(true);
        m_main.SetStatusBarText(GetText(934));
        return false;
    }
    m_busy = false;
    m_main.SetProgressbarValue(kProgressDone);
    m_main.SetStatusBarText(GetText(933));
    return true;
}

void formInfo::keyReleaseEvent(QKeyEvent *event)
{
    // Guards re-entry while the main window handles the key, and drops keys while a request runs.
    if (m_busy)
        return;
    // Set so the page drops key releases until MDIForm_KeyUp returns.
    m_busy = true;
    m_main.MDIForm_KeyUp(event->key(), fMain::shiftState(event->modifiers()));
    m_busy = false;
}

void registerInfoPage()
{
    using Show = void (formInfo::*)(const lns::LonMarkObject &);
    using ShowEnabled = void (formInfo::*)(const lns::LonMarkObject &, bool, bool);
    // Built once; an unknown name gives a null member pointer from value, so the lookup falls
    // through to the next table.
    static const QHash<QString, Show> shows = {
        {QStringLiteral("ShowNode"), &formInfo::ShowNode},
        {QStringLiteral("ShowSensor"), &formInfo::ShowSensor},
        {QStringLiteral("ShowController"), &formInfo::ShowController},
        {QStringLiteral("ShowActor"), &formInfo::ShowActor},
        {QStringLiteral("ShowDevice"), &formInfo::ShowDevice},
    };
    static const QHash<QString, ShowEnabled> enabledShows = {
        {QStringLiteral("ShowSensorEnabled"), &formInfo::ShowSensorEnabled},
        {QStringLiteral("ShowControllerEnabled"), &formInfo::ShowControllerEnabled},
        {QStringLiteral("ShowActorEnabled"), &formInfo::ShowActorEnabled},
    };
    pageRegistry().add(QStringLiteral("formInfo"), [](fMain &main, const PageCall &call) {
        // The page is loaded under this name before the named operation runs on it.
        formInfo &page = main.loadPage<formInfo>(QStringLiteral("formInfo"));
        // Names match exactly; one in neither table throws std::invalid_argument.
        if (const Show show = shows.value(call.operation))
            (page.*show)(call.object);
        else if (const ShowEnabled show = enabledShows.value(call.operation))
            (page.*show)(call.object, call.bWrite, call.bRead);
        else
            throw std::invalid_argument("the information page has no operation " + call.operation.toStdString());
    });
}

} // namespace mrv
