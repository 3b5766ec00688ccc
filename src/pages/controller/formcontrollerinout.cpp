/*
 * Builds the input/output window of blind and light controllers, whose logic lives in a
 * `ControllerInOutPage`. The window creates every widget and serves as the page's operation view.
 * The page pushes values back through setters such as `setSpinText`, `showSetpoint`,
 * `showControllerState` and `clearDisplayedValues`, and reads entries through `spinText`,
 * `spinValue` and `sceneText`. Each subclass adds its own controls and then calls `finishSetup`,
 * which translates, disables writing and starts the state timer. `registerControllerInOutPages`
 * registers both windows with a show call whose first argument decides whether the input rows are
 * visible.
 */
#include "formcontrollerinout.h"

#include "datapoints/refusedcolour.h"
#include "datapoints/localenumbers.h"
#include "datapoints/lnsrecords.h"
#include "datapoints/nvtable.h"
#include "datapoints/spinedit.h"
#include "datapoints/twips.h"
#include "datapoints/updown.h"
#include "datapoints/valuecodecs.h"
#include "datapoints/wincolor.h"
#include "naming/mmain.h"
#include "pages/pageregistration.h"
#include "pages/userbuttons.h"
#include "naming/connectionstate.h"
#include "texts/textservice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace mrv {

namespace {

constexpr int kTextAllAutoPoll = 1124;
constexpr int kTextEnableSetOff = 1123;
constexpr int kTextEnableSetOffTip = 1148;
constexpr int kTextUpTip = 1128;
constexpr int kTextStopTip = 1127;
constexpr int kTextDownTip = 1126;
constexpr int kTextStateCaption = 170;
constexpr int kTextConvertError = 931;

// Design width of a numeric edit in twips; `editWidthFor` never returns less.
constexpr qint16 kSpinEditWidth = 1320;
constexpr qint16 kSpinLabelWidth = 1445;
// Scene numbers step from 0 to this value and wrap around.
constexpr int kSceneMaximum = 255;
// QLineEdit keeps this margin beside its text inside the frame.
constexpr int kLineEditTextMargin = 2;

// The caption elements and the names they show.
constexpr int kManualSwitchCaption = 0;
constexpr int kScene1Caption = 1;
constexpr int kLuxAstro0Caption = 2;
constexpr int kLuxAstro1Caption = 3;
constexpr int kScene0Caption = 10;
constexpr int kFeedbackCaption = 15;
constexpr int kSetpointCaption = 16;

// Windows colour values of the labels.
constexpr qint32 kButtonFace = 0xF0F0F0;
constexpr qint32 kSetpointWarning = 0x8080FF;
constexpr qint32 kSetpointNormal = 0xC0C0C0;

// Both `Base` and `Window` are set so the colours apply to line edits and to labels alike.
// `autoFillBackground` makes a label paint its `Window` colour.
void setColours(QWidget &widget, const QColor &background, const QColor &text)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    widget.setAutoFillBackground(true);
    widget.setPalette(palette);
}

// The widest text any edit of the page shows: names of the enumerations,
// the longest numbers and the invalid-value text.
int widestValueText(const QFontMetrics &metrics)
{
    // Fixed texts plus every setting function name (codes 0 to 5) and occupancy name (codes 0 to
    // 3). The widest of them sets the width shared by all edits.
    QStringList texts = {invalidText(), GetText(85), GetText(86), QStringLiteral("-32768"), QStringLiteral("-179.99"),
                         QStringLiteral("131.068")};
    for (int code = 0; code <= 5; ++code)
        texts.append(SettingFunctionName(code));
    for (int code = 0; code <= 3; ++code)
        texts.append(OccupancyName(code));
    int widest = 0;
    for (const QString &text : std::as_const(texts))
        widest = qMax(widest, metrics.horizontalAdvance(text));
    return widest;
}

// Every edit of the page is as wide as the widest value any of them shows,
// and never narrower than its design width.
qint16 editWidthFor(const SpinEdit &spin)
{
    const QLineEdit &box = *spin.textBox();
    QStyleOptionFrame option;
    option.initFrom(&box);
    // The text margin counts on both sides of the text; the style adds the frame around these
    // contents.
    const QSize contents(widestValueText(box.fontMetrics()) + 2 * kLineEditTextMargin, box.fontMetrics().height());
    const int pixels = box.style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, &box).width();
    // Pixels become twips and the edit keeps at least `kSpinEditWidth`. A font whose widest value
    // needs fewer twips than 1320 still gets 1320.
    return static_cast<qint16>(qMax<int>(kSpinEditWidth, pixelsToTwips(pixels) + 1));
}

// A scroll area that asks for the whole height of its rows, so that the page
// gives it every line it has before it scrolls. The rows change their size
// after the page has laid itself out (the values arrive, the inputs show or
// hide), and the page asks again each time.
class RowsArea final : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A layout request from the rows widget makes the area's own size hint stale, so the
        // parent layout is told to ask again.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

    QSize sizeHint() const override
    {
        // With no rows widget only the frame and scroll bar are counted.
        const QSize rows = widget() ? widget()->sizeHint() : QSize();
        const int frame = 2 * frameWidth();
        // The width always reserves the vertical scroll bar, so a bar that appears later does not
        // cover the value columns; the height adds the frame only.
        return rows + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
    }
};

ExtensionList shownSystemRecords()
{
    // Read anew on every call, so the page sees the records of the system connected at that time.
    return systemRecords(connectionState().gSystem);
}

} // namespace

ControllerInOutWindow::ControllerInOutWindow(fMain &main, ControllerKind kind, const QString &name, QWidget *parent)
    : PageWindow(main, parent)
    , m_sceneTextColor(palette().color(QPalette::Text))
{
    // The page is built with the window's controller kind and a function that fetches the current
    // system records.
    m_page = &keepPage<ControllerInOutPage>(
        name, [kind](PageHost &host) { return std::make_unique<ControllerInOutPage>(host, kind, shownSystemRecords); });
    m_page->setOperationView(this);
    m_page->setMouseButtons(GetMouseButtons);

    // The rows need more height than the page has; they scroll rather than
    // squeeze their values and captions.
    auto *scroll = new RowsArea(this);
    scroll->setObjectName(QStringLiteral("scrControllerInOut"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget(scroll);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    // Never smaller than the rows need: a numeric edit that a layout squeezes
    // takes the squeezed size as its new design.
    m_body->setSizeConstraint(QLayout::SetMinimumSize);
    auto *controller = new QGroupBox(body);
    m_controllerGrid = new QGridLayout(controller);
    // Creates every spin of the kind, including those of the input rows. `buildInputRows` only
    // looks them up in `m_spins` and must come after this.
    buildControllerRows(*m_controllerGrid);
    m_body->addWidget(controller);
    // Adds its rows to `m_body` here, so the state row sits between the controller group and the
    // inputs group.
    buildStateRow();
    auto *inputs = new QGroupBox(body);
    auto *inputGrid = new QGridLayout(inputs);
    buildInputRows(*inputGrid);
    m_body->addWidget(inputs);
    // The stretch keeps the groups at the top when the area is taller than the rows.
    m_body->addStretch(1);
    scroll->setWidget(body);
    contentLayout()->addWidget(scroll, 1);

    QCheckBox *allAutoPoll = addAutoPollBox(QStringLiteral("chkAllAutoPoll"), kTextAllAutoPoll);
    // After the frame's handling: a tick whose polling could not go on has
    // been taken back, and the state request keeps going.
    connect(allAutoPoll, &QCheckBox::clicked, this, [this, allAutoPoll](bool ticked) {
        // Together with `pollStateToggled` this keeps at most one of the two polling boxes ticked.
        if (ticked && allAutoPoll->isChecked())
            m_chkPollState->setChecked(false);
    });

    m_tmrGetState = new QTimer(this);
    m_tmrGetState->setObjectName(QStringLiteral("tmrGetState"));
    m_tmrGetState->setInterval(kStateInterval);
    // The timer runs for the window's whole life; on each tick the page is told whether state
    // polling is ticked.
    connect(m_tmrGetState, &QTimer::timeout, this, [this] { m_page->onStateTimer(m_chkPollState->isChecked()); });
}

void ControllerInOutWindow::finishSetup()
{
    translate();
    // The setpoint shows the invalid text until a first value arrives.
    m_lblSetpointPos->setText(invalidText());
    // Runs after the subclass has made its drive buttons, because `enableDriveControls` touches
    // them.
    enableWriteControls(false);
    m_tmrGetState->start();
}

SpinEdit *ControllerInOutWindow::addSpin(const SpinSetup &setup)
{
    auto *spin = new SpinEdit(this);
    spin->SetSpinRange(setup.minimum, setup.maximum);
    spin->SetInvalid(setup.invalid);
    // The width depends only on the text box's font and style, not on the range set above.
    spin->SetEditWidth(editWidthFor(*spin));
    spin->SetMaxTextLen(setup.maxTextLength);
    spin->SetLabel(setup.label);
    spin->SetText(QStringLiteral("0"));
    // The label stands above the edit, so that three values fit beside a
    // row's caption in both languages.
    spin->AlignLabel(1, kSpinLabelWidth);
    spin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    spin->SetClientReference(m_page);
    spin->setTag(setup.tag);
    spin->setAccessibleName(m_page->fieldName(setup.control));
    const OperationControl control = setup.control;
    // The control is captured by value, so each spin reports its own control to the page.
    connect(spin, &SpinEdit::SpinChanged, this, [this, control] { m_page->onSpinChanged(control); });
    // Each control maps to one spin; the lookups in `spinEdit` and the input rows go through this
    // map.
    m_spins.insert(control, spin);
    return spin;
}

QLabel *ControllerInOutWindow::addCaption(int element, const QString &text)
{
    auto *label = new QLabel(text, this);
    // Object names carry the element number, e.g. the setpoint caption becomes
    // "lblControllerInOut_16".
    label->setObjectName(QStringLiteral("lblControllerInOut_%1").arg(element));
    m_captions.insert(element, label);
    return label;
}

void ControllerInOutWindow::buildControllerRows(QGridLayout &grid)
{
    const bool light = m_page->controllerKind() == ControllerKind::Light;
    QMap<OperationControl, SpinEdit *> spins;
    for (const SpinSetup &setup : spinSetups(m_page->controllerKind()))
        spins.insert(setup.control, addSpin(setup));

    using C = OperationControl;
    // Light controllers show percent and on/off, blind controllers function, setting and rotation.
    // Feedback follows the same pattern in row 2.
    const QList<C> manual = light ? QList<C>{C::SettingPercent, C::SettingOnOff}
                                  : QList<C>{C::Function, C::Setting, C::Rotation};
    const QList<C> feedback = light ? QList<C>{C::FBPercent, C::FBOnOff}
                                    : QList<C>{C::FunctionFB, C::SettingFB, C::RotationFB};
    grid.addWidget(addCaption(kManualSwitchCaption, GetNvName(100, light)), 0, 0);
    for (qsizetype i = 0; i < manual.size(); ++i)
        grid.addWidget(spins.value(manual[i]), 0, static_cast<int>(i + 1));
    grid.addWidget(addCaption(kSetpointCaption, GetNvName(101, light)), 1, 0);
    m_lblSetpointPos = new QLabel(this);
    m_lblSetpointPos->setObjectName(QStringLiteral("lblSetpointPos"));
    m_lblSetpointPos->setFrameShape(QFrame::Panel);
    m_lblSetpointPos->setFrameShadow(QFrame::Sunken);
    // The setpoint label spans the three value columns of row 1.
    grid.addWidget(m_lblSetpointPos, 1, 1, 1, 3);
    grid.addWidget(addCaption(kFeedbackCaption, GetNvName(102, light)), 2, 0);
    for (qsizetype i = 0; i < feedback.size(); ++i)
        grid.addWidget(spins.value(feedback[i]), 2, static_cast<int>(i + 1));
    // Only the column right of the values stretches, so fixed-width edits stay packed beside their
    // captions.
    grid.setColumnStretch(4, 1);
}

void ControllerInOutWindow::buildStateRow()
{
    auto *rows = new QGridLayout;
    auto *caption = new QLabel(this);
    // The caption gets no text here; it carries its text number in the Tag property.
    caption->setProperty("Tag", kTextStateCaption);
    m_lblTransitState2 = new QLabel(this);
    m_lblTransitState2->setObjectName(QStringLiteral("lblTransitState2"));
    m_lblTransitState2->setFrameShape(QFrame::Panel);
    m_lblTransitState2->setFrameShadow(QFrame::Sunken);
    // Sixteen 'M' widths keep state captions of different lengths from resizing the row.
    m_lblTransitState2->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    auto *timerCaption = new QLabel(QStringLiteral("Auto Timer"), this);
    m_lblTimer = new QLabel(this);
    m_lblTimer->setObjectName(QStringLiteral("lblTimer"));
    m_lblTimer->setFrameShape(QFrame::Panel);
    m_lblTimer->setFrameShadow(QFrame::Sunken);
    m_lblTimer->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    m_chkPollState = new QCheckBox(QStringLiteral("Automatisch aktualisieren"), this);
    m_chkPollState->setObjectName(QStringLiteral("chkPollState"));
    // `toggled` also fires when the auto-poll lambda unticks this box; `pollStateToggled` returns
    // at once for an untick.
    connect(m_chkPollState, &QCheckBox::toggled, this, &ControllerInOutWindow::pollStateToggled);
    auto *timerRow = new QHBoxLayout;
    timerRow->addWidget(m_lblTimer);
    timerRow->addSpacing(12);
    timerRow->addWidget(m_chkPollState);
    timerRow->addStretch(1);
    rows->addWidget(caption, 0, 0);
    rows->addWidget(m_lblTransitState2, 0, 1);
    rows->addWidget(timerCaption, 1, 0);
    rows->addLayout(timerRow, 1, 1);
    rows->setColumnStretch(1, 1);
    m_body->addLayout(rows);
}

void ControllerInOutWindow::addSceneRow(QGridLayout &grid, int row, int scene)
{
    // Scene 0 uses caption element 10 and name 36, scene 1 element 1 and name 37.
    const int element = scene == 0 ? kScene0Caption : kScene1Caption;
    QLabel *caption = addCaption(element, GetNvName(scene == 0 ? 36 : 37, false));
    auto *box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("txtScene%1").arg(scene));
    // Wide enough for "SC_RECALL 255 " plus 8 pixels.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("SC_RECALL 255 ")) + 8);
    auto *upDown = new UpDown(this);
    upDown->setObjectName(QStringLiteral("spinScene%1").arg(scene));
    upDown->setRange(0, kSceneMaximum);
    upDown->setWrap(true);
    caption->setBuddy(box);
    // `at` throws for any scene other than 0 or 1.
    m_txtScene.at(static_cast<std::size_t>(scene)) = box;
    m_spinScene.at(static_cast<std::size_t>(scene)) = upDown;
    // The page sees each edit first; the box is then coloured by whether its text is a valid
    // scene.
    connect(box, &QLineEdit::textChanged, this, [this, scene](const QString &text) {
        m_page->onSceneTextChanged(scene, text);
        validateScene(scene);
    });
    connect(box, &QLineEdit::returnPressed, this, [this] { m_page->ReturnPressed(); });
    connect(upDown, &UpDown::valueChanged, this, [this, scene] { stepScene(scene); });
    auto *pair = new QHBoxLayout;
    pair->setSpacing(0);
    pair->addWidget(box);
    pair->addWidget(upDown);
    pair->addStretch(1);
    grid.addWidget(caption, row, 0);
    grid.addLayout(pair, row, 1, 1, 3);
    // Caption, box and up-down are hidden and shown together by `setInputsVisible`.
    m_inputControls << caption << box << upDown;
}

void ControllerInOutWindow::buildInputRows(QGridLayout &grid)
{
    using C = OperationControl;
    grid.addWidget(addCaption(kLuxAstro0Caption, GetNvName(32, false)), 0, 0);
    grid.addWidget(m_spins.value(C::Lux0), 0, 1);
    grid.addWidget(m_spins.value(C::Elev0), 0, 2);
    grid.addWidget(m_spins.value(C::Azi0), 0, 3);
    grid.addWidget(addCaption(kLuxAstro1Caption, GetNvName(33, false)), 1, 0);
    grid.addWidget(m_spins.value(C::Lux1), 1, 1);
    grid.addWidget(m_spins.value(C::Elev1), 1, 2);
    grid.addWidget(m_spins.value(C::Azi1), 1, 3);
    // Only the two captions of the lux/astro rows are listed here, not their spins.
    m_inputControls << m_captions.value(kLuxAstro0Caption) << m_captions.value(kLuxAstro1Caption);
    addSceneRow(grid, 2, 0);
    addSceneRow(grid, 3, 1);
    // Wind, occupancy and terminal load in columns, their first and second
    // input in rows.
    const QList<std::pair<C, C>> pairs = {{C::Wind0, C::Wind1}, {C::Occ0, C::Occ1}, {C::TermLoad0, C::TermLoad1}};
    int column = 1;
    for (const auto &[first, second] : pairs) {
        grid.addWidget(m_spins.value(first), 4, column);
        grid.addWidget(m_spins.value(second), 5, column);
        m_inputControls << m_spins.value(first) << m_spins.value(second);
        ++column;
    }
    grid.setColumnStretch(4, 1);
}

void ControllerInOutWindow::ShowControllerInOut(const lns::LonMarkObject &object, bool bWrite, bool bRead,
                                                bool showInputs)
{
    // Visibility is set before `ShowForm` so the page fills rows that already have their final
    // layout.
    setInputsVisible(showInputs);
    m_page->ShowForm(object, bWrite, bRead);
}

void ControllerInOutWindow::setWindowShown(bool shown)
{
    if (shown)
        settleRows();
    PageWindow::setWindowShown(shown);
}

// The rows take the sizes their edits ask for now, before they are shown: an
// edit first shown at a size that an older layout gave it would keep that
// size as its design.
void ControllerInOutWindow::settleRows()
{
    // Only the group boxes directly inside the rows widget are settled, then the body layout above
    // them.
    for (QGroupBox *group : m_body->parentWidget()->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly)) {
        group->layout()->activate();
        group->updateGeometry();
    }
    m_body->activate();
}

void ControllerInOutWindow::setInputsVisible(bool visible)
{
    for (QWidget *control : std::as_const(m_inputControls))
        control->setVisible(visible);
    // The feedback caption sits in the controller group but is shown and hidden with the inputs.
    if (QLabel *feedback = m_captions.value(kFeedbackCaption))
        feedback->setVisible(visible);
}

void ControllerInOutWindow::enableWriteControls(bool enabled)
{
    // Writing needs both this switch and the page's write button setting; Reset follows the switch
    // alone.
    btnWrite()->setEnabled(enabled && page().buttons().write);
    btnReset()->setEnabled(enabled);
    for (int scene = 0; scene < 2; ++scene) {
        txtScene(scene)->setEnabled(enabled);
        spinScene(scene)->setEnabled(enabled);
    }
    // Each window kind enables its own drive controls here.
    enableDriveControls(enabled);
}

void ControllerInOutWindow::validateScene(int scene)
{
    QLineEdit *box = txtScene(scene);
    if (IsValidSceneText(box->text())) {
        setColours(*box, Qt::white, m_sceneTextColor);
        return;
    }
    // A refused scene text posts the conversion error with the type name and turns the box to the
    // refused background with white text.
    m_page->DisplayStatusText(GetText(kTextConvertError) + QStringLiteral(" SNVT_scene"));
    setColours(*box, kRefusedBackground, Qt::white);
}

void ControllerInOutWindow::stepScene(int scene)
{
    QLineEdit *box = txtScene(scene);
    UpDown *upDown = spinScene(scene);
    // The page computes the new text and selection from the text, caret and up-down state; no step
    // leaves the box as it is.
    const std::optional<SceneStep> step = m_page->onSceneUpDown(scene, box->text(), box->cursorPosition(),
                                                                upDown->value(), upDown->minimum(),
                                                                upDown->maximum());
    if (!step)
        return;
    m_page->operation().setBusy(true);
    // `setText` fires `textChanged`, and so `onSceneTextChanged` and `validateScene`, while the
    // operation reports busy.
    box->setText(step->text);
    // The caret stays at the start of the selection, so that the next step
    // works on the same part.
    box->setSelection(step->selectionStart + step->selectionLength, -step->selectionLength);
    m_page->operation().setBusy(false);
}

void ControllerInOutWindow::pollStateToggled(bool ticked)
{
    QCheckBox *allAutoPoll = autoPollBox();
    // Only a tick while the all-auto-poll box is ticked does anything.
    if (!ticked || !allAutoPoll || !allAutoPoll->isChecked())
        return;
    allAutoPoll->setChecked(false);
    m_page->AutoPoll(false, true);
}

void ControllerInOutWindow::setSpinText(OperationControl control, const QString &text)
{
    // A control without a spin is ignored; the getters below give "" or 0 for it.
    if (SpinEdit *spin = spinEdit(control))
        spin->SetText(text);
}

QString ControllerInOutWindow::spinText(OperationControl control) const
{
    const SpinEdit *spin = spinEdit(control);
    return spin ? spin->GetTextValue() : QString();
}

bool ControllerInOutWindow::holdsRefusedEntry(OperationControl control) const
{
    const SpinEdit *spin = spinEdit(control);
    return spin && spin->holdsRefusedEntry();
}

qint32 ControllerInOutWindow::spinValue(OperationControl control) const
{
    const SpinEdit *spin = spinEdit(control);
    return spin ? spin->GetSpinValue() : 0;
}

void ControllerInOutWindow::setSpinRange(OperationControl control, qint32 minimum, qint32 maximum, qint32 invalid)
{
    SpinEdit *spin = spinEdit(control);
    // Setting the range again would move the position out of the invalid
    // one and back, and the box would lose the user's selection.
    if (spin && !spin->hasSpinRange(minimum, maximum, invalid)) {
        spin->SetSpinRange(minimum, maximum);
        spin->SetInvalid(invalid);
        // Wrapping is switched on only when the range is set here.
        spin->SetWrap(true);
    }
}

QColor ControllerInOutWindow::normalTextColor() const
{
    // The colour of the usable page: the busy lock of a Read has the page
    // disabled while the values arrive.
    return palette().color(QPalette::Active, QPalette::WindowText);
}

void ControllerInOutWindow::showSetpoint(const QString &text, bool outOfRange)
{
    m_lblSetpointPos->setText(text);
    // The setpoint background shows whether the value is out of range; the text keeps the active
    // colour.
    setColours(*m_lblSetpointPos, colorFromWindows(outOfRange ? kSetpointWarning : kSetpointNormal),
               normalTextColor());
}

void ControllerInOutWindow::showSceneText(int scene, const QString &text)
{
    txtScene(scene)->setText(text);
}

QString ControllerInOutWindow::sceneText(int scene) const
{
    return txtScene(scene)->text();
}

void ControllerInOutWindow::setSceneNumber(int scene, int number)
{
    spinScene(scene)->setValue(number);
    QLineEdit *box = txtScene(scene);
    // After the number is set the caret goes to the end of the box's text.
    box->setCursorPosition(static_cast<int>(box->text().size()));
}

void ControllerInOutWindow::showControllerState(const ControllerStateDisplay &display)
{
    // Both state labels are made visible on each display.
    m_lblTransitState2->setVisible(true);
    m_lblTimer->setVisible(true);
    m_lblTransitState2->setText(display.caption);
    m_lblTransitState2->setToolTip(display.caption);
    setColours(*m_lblTransitState2, colorFromWindows(display.backColor), colorFromWindows(display.textColor));
    m_lblTimer->setText(display.timer);
}

void ControllerInOutWindow::clearDisplayedValues()
{
    for (SpinEdit *spin : std::as_const(m_spins))
        spin->SetText(QString());
    // Scene, setpoint, state and timer labels get a single space; the spins get empty text.
    const QString blank = QStringLiteral(" ");
    for (int scene = 0; scene < 2; ++scene)
        txtScene(scene)->setText(blank);
    m_lblSetpointPos->setText(blank);
    m_lblTransitState2->setText(blank);
    // The state label's colours go back to button face with the normal text colour.
    setColours(*m_lblTransitState2, colorFromWindows(kButtonFace), normalTextColor());
    m_lblTimer->setText(blank);
}

formControllerInOut::formControllerInOut(fMain &main, QWidget *parent)
    : ControllerInOutWindow(main, ControllerKind::Blind, QStringLiteral("formControllerInOut"), parent)
{
    auto *row = new QHBoxLayout;
    m_cmdUp = addDriveButton(QStringLiteral("cmdUp"), DriveButton::Up, kTextUpTip);
    m_cmdStop = addDriveButton(QStringLiteral("cmdStop"), DriveButton::Stop, kTextStopTip);
    m_cmdDown = addDriveButton(QStringLiteral("cmdDown"), DriveButton::Down, kTextDownTip);
    // The three drive buttons show up triangle, square and down triangle glyphs.
    m_cmdUp->setText(QStringLiteral("\u25B2"));
    m_cmdStop->setText(QStringLiteral("\u25A0"));
    m_cmdDown->setText(QStringLiteral("\u25BC"));
    m_chkEnableSetOff = new QCheckBox(this);
    m_chkEnableSetOff->setObjectName(QStringLiteral("chkEnableSetOff"));
    m_chkEnableSetOff->setProperty("Tag", kTextEnableSetOff);
    row->addWidget(m_cmdUp);
    row->addWidget(m_cmdStop);
    row->addWidget(m_cmdDown);
    row->addStretch(1);
    // The drive buttons span the three value columns of row `kDriveRow`, and the enable box sits
    // in the row below.
    controllerGrid().addLayout(row, kDriveRow, 1, 1, 3);
    controllerGrid().addWidget(m_chkEnableSetOff, kDriveRow + 1, 1, 1, 3, Qt::AlignLeft);
    // Called only after the drive buttons exist, since it disables them through
    // `enableDriveControls`.
    finishSetup();
    m_chkEnableSetOff->setToolTip(GetText(kTextEnableSetOffTip));
}

QPushButton *formControllerInOut::addDriveButton(const QString &name, DriveButton button, int toolTip)
{
    auto *drive = new QPushButton(this);
    drive->setObjectName(name);
    drive->setToolTip(GetText(toolTip));
    drive->setAutoDefault(false);
    // Width of three text lines keeps the glyph buttons square-ish whatever the font.
    drive->setFixedWidth(drive->fontMetrics().height() * 3);
    // Press and release each pass the enable box's state as it is at that moment.
    new UserPress(drive, [this, button] { page().pressDrive(button, m_chkEnableSetOff->isChecked()); });
    new UserRelease(drive, [this, button] { page().releaseDrive(button, m_chkEnableSetOff->isChecked()); });
    return drive;
}

void formControllerInOut::enableDriveControls(bool enabled)
{
    for (QPushButton *drive : {m_cmdUp, m_cmdDown, m_cmdStop})
        drive->setEnabled(enabled);
}

formLControllerInOut::formLControllerInOut(fMain &main, QWidget *parent)
    : ControllerInOutWindow(main, ControllerKind::Light, QStringLiteral("formLControllerInOut"), parent)
{
    // Light controllers show scene text in black rather than the palette colour; set before
    // `finishSetup` so validation uses it.
    setSceneTextColor(Qt::black);
    finishSetup();
}

void registerControllerInOutPages()
{
    // The first page argument is read as the `showInputs` flag.
    const auto show = [](ControllerInOutWindow &page, const PageCall &call) {
        page.ShowControllerInOut(call.object, call.bWrite, call.bRead, pageArgument<bool>(call, 0));
    };
    registerPage<formControllerInOut>(QStringLiteral("formControllerInOut"), show);
    registerPage<formLControllerInOut>(QStringLiteral("formLControllerInOut"), show);
}

} // namespace mrv
