/*
 * Builds the manual-operation timing window: four SpinEdits for t1, t2, pulse and pause in a phase
 * table with two read-only echo boxes, a painted bar diagram and a factory-presets button. The
 * window is ActrTimingPage's TimingView. Each edit reports spin and text changes to the page
 * through onFieldChanged, and the page writes field texts, echo texts and bar geometry back
 * through setFieldText, showEchoes and showBars. TimingBarsView only stores the last TimingBars
 * and repaints them; every bar position arrives from the page in twips. ShowForm reapplies the
 * edit setup before handing the object to the page.
 */
#include "formactrtiming.h"

#include "datapoints/spinedit.h"
#include "pages/actuator/actuatorpages.h"
#include "pages/pageregistration.h"
#include "texts/textservice.h"

#include <QEvent>
#include <QGridLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>

namespace mrv {

namespace {

constexpr int kEditWidthTwips = 900;
constexpr qint16 kMaxTextLength = 10;
constexpr int kTextPulse = 1011;
constexpr int kTextPause = 1013;
constexpr int kTextHeadTime = 102;
constexpr int kTextHeadAction = 103;
constexpr int kTextFrom = 54;
constexpr int kTextFromOn = 101;
constexpr int kTextDeadMan = 99;
constexpr int kTextSelfHold = 100;
constexpr int kTextDiagram = 1130;
constexpr int kTextPresets = 1131;
// The self-hold bar keeps its designed width; the diagram is as wide as the
// longest t2 and that bar together.
constexpr int kSelfHoldWidthTwips = 900;
constexpr int kLongestT2Twips = 4500 / 2;
// pixels() scales twips by the logical DPI over this value; at 96 dpi the 900-twip self-hold bar
// is 900 * 96 / 1440 = 60 pixels.
constexpr int kTwipsPerInch = 1440;

// A field whose enum value is 1 maps to slot 0, so the four fields' values must run from 1 to 4 to
// stay inside the four-slot m_edits.
int fieldIndex(TimingField field)
{
    return static_cast<int>(field) - 1;
}

} // namespace

// The bar diagram: the impulse, dead-man and self-hold bars over a time
// axis whose origin "0" lies at the left edge of the impulse bar.
class TimingBarsView final : public QWidget
{
public:
    explicit TimingBarsView(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("imgTiming"));
        // The width fits the longest t2 plus the self-hold bar, with a margin on each side. Four
        // text lines of height leave room for the bar row, the axis and its labels.
        setMinimumSize(pixels(kLongestT2Twips + kSelfHoldWidthTwips) + 2 * kMargin, 4 * fontMetrics().height());
    }
    void setBars(const TimingBars &bars)
    {
        m_bars = bars;
        // Only schedules a repaint; paintEvent recomputes the bar rectangles from m_bars each
        // time, so nothing else needs resetting.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        const int barTop = kMargin;
        const int barHeight = metrics.height();
        // The axis lies one margin below the bar row. The vertical tick at x = kMargin marks time
        // zero, which is the same x that barsOnScreen uses for a twip offset of 0.
        const int axisY = barTop + barHeight + kMargin;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawLine(kMargin, axisY, width() - kMargin, axisY);
        painter.drawLine(kMargin, barTop, kMargin, axisY + kMargin / 2);
        // The "0" is shifted left by half its advance so it is centred under the tick.
        painter.drawText(kMargin - metrics.horizontalAdvance(QLatin1Char('0')) / 2, axisY + kMargin / 2 + metrics.ascent(),
                         QStringLiteral("0"));
        const QString axis = QStringLiteral("t  --->");
        painter.drawText(width() - kMargin - metrics.horizontalAdvance(axis), axisY + kMargin / 2 + metrics.ascent(), axis);
        for (const Bar &bar : barsOnScreen()) {
            painter.fillRect(bar.rect, bar.color);
            // Shrinking by one pixel keeps the outline inside the filled area instead of spilling
            // one pixel right and below it.
            painter.drawRect(bar.rect.adjusted(0, 0, -1, -1));
        }
    }
    bool event(QEvent *e) override
    {
        // Over a bar its name is shown; elsewhere any visible tip is hidden. Both cases return
        // true, so the base widget never shows a tool tip of its own.
        if (e->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(e);
            // Bars are tested in list order (impulse, dead-man, self-hold), so where rectangles
            // overlap the earlier bar's tip wins.
            for (const Bar &bar : barsOnScreen()) {
                if (bar.rect.contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), bar.toolTip, this);
                    return true;
                }
            }
            QToolTip::hideText();
            return true;
        }
        return QWidget::event(e);
    }

private:
    static constexpr int kMargin = 8;
    struct Bar
    {
        QRect rect;
        QColor color;
        QString toolTip;
    };
    // Multiplies before dividing so small twip counts keep their precision; the integer result
    // truncates, e.g. 100 twips at 96 dpi gives 6 pixels.
    int pixels(int twips) const { return twips * logicalDpiX() / kTwipsPerInch; }
    QList<Bar> barsOnScreen() const
    {
        const int top = kMargin;
        const int height = fontMetrics().height();
        // Each bar starts kMargin plus its converted twip offset from the left edge. The self-hold
        // bar always takes the fixed kSelfHoldWidthTwips width, while the impulse and dead-man
        // widths come from m_bars.
        const auto rect = [&](int left, int width) { return QRect(kMargin + pixels(left), top, pixels(width), height); };
        return {
            {rect(0, m_bars.impulseWidth), QColor(90, 160, 220), QStringLiteral("Impulsbetrieb")},
            {rect(m_bars.deadManLeft, m_bars.deadManWidth), QColor(240, 190, 70), QStringLiteral("Totmannbetrieb")},
            {rect(m_bars.selfHoldLeft, kSelfHoldWidthTwips), QColor(110, 190, 110), QStringLiteral("Selbsthaltung")},
        };
    }
    TimingBars m_bars;
};

formActrTiming::formActrTiming(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    // m_page is set before any edit exists; the edits' change handlers dereference it each time a
    // signal arrives.
    m_page = &keepPage<ActrTimingPage>(QStringLiteral("formActrTiming"), [](PageHost &host) { return std::make_unique<ActrTimingPage>(host); });

    // A nonzero tag is stored as the "Tag" property; tag 0 leaves it unset for labels whose fixed
    // text is passed in.
    const auto label = [this](const QString &name, int tag, const QString &text = {}) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        if (tag)
            l->setProperty("Tag", tag);
        return l;
    };
    const auto echo = [this](const QString &name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        // Wide enough for "0000.000" plus a fixed 12 pixels, so echoed times do not resize the
        // column.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000.000")) + 12);
        return box;
    };
    m_edits[fieldIndex(TimingField::T1)] = createEdit("SpinEditTImpulse", TimingField::T1);
    m_edits[fieldIndex(TimingField::T2)] = createEdit("SpinEditTTot", TimingField::T2);
    m_edits[fieldIndex(TimingField::Pulse)] = createEdit("SpinEditImpulseTime", TimingField::Pulse);
    m_edits[fieldIndex(TimingField::Pause)] = createEdit("SpinEditPauseTime", TimingField::Pause);
    m_txtImpulseEnd = echo(QStringLiteral("txtImpulseEnd"));
    m_txtBeginSelbst = echo(QStringLiteral("txtBeginSelbst"));
    // The first phase always starts at time 0, so this box keeps its fixed text.
    auto *text1 = echo(QStringLiteral("Text1"));
    text1->setText(QStringLiteral("0"));

    QLabel *from0 = label(QStringLiteral("Label2"), kTextFrom);
    QLabel *from1 = label(QStringLiteral("Label4"), kTextFrom);
    QLabel *from2 = label(QStringLiteral("Label6"), kTextFromOn);

    // Rows 1 to 3 each read "from start s - end s" with the action in column 7; row 4 holds the
    // pause edit below self-hold. Column 6 is an empty gap and column 8 takes the slack.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    QLabel *head = label(QStringLiteral("Label1"), kTextHeadTime);
    head->setStyleSheet(QStringLiteral("font-weight: bold"));
    grid->addWidget(head, 0, 0, 1, 6);
    QLabel *action = label(QStringLiteral("Label8"), kTextHeadAction);
    action->setStyleSheet(QStringLiteral("font-weight: bold"));
    grid->addWidget(action, 0, 7);
    grid->addWidget(from0, 1, 0);
    grid->addWidget(text1, 1, 1);
    grid->addWidget(label(QStringLiteral("lblUnti5"), 0, QStringLiteral("s  - t1")), 1, 2);
    grid->addWidget(edit(TimingField::T1), 1, 3);
    grid->addWidget(label(QStringLiteral("lblUnti0"), 0, QStringLiteral("s")), 1, 4);
    auto *pulse = new QHBoxLayout;
    pulse->addWidget(edit(TimingField::Pulse));
    pulse->addWidget(label(QStringLiteral("lblUnti2"), 0, QStringLiteral("s")));
    pulse->addStretch(1);
    grid->addLayout(pulse, 1, 7);
    grid->addWidget(from1, 2, 0);
    // The impulse phase's end, t1, is echoed here as the start of the dead-man phase; showEchoes
    // fills it.
    grid->addWidget(m_txtImpulseEnd, 2, 1);
    grid->addWidget(label(QStringLiteral("lblUnti6"), 0, QStringLiteral("s  - t2")), 2, 2);
    grid->addWidget(edit(TimingField::T2), 2, 3);
    grid->addWidget(label(QStringLiteral("lblUnti1"), 0, QStringLiteral("s")), 2, 4);
    grid->addWidget(label(QStringLiteral("Label7"), kTextDeadMan), 2, 7);
    grid->addWidget(from2, 3, 0);
    grid->addWidget(m_txtBeginSelbst, 3, 1);
    grid->addWidget(label(QStringLiteral("lblUnti4"), 0, QStringLiteral("s ")), 3, 2);
    grid->addWidget(label(QStringLiteral("Label9"), kTextSelfHold), 3, 7);
    auto *pause = new QHBoxLayout;
    pause->addWidget(edit(TimingField::Pause));
    pause->addWidget(label(QStringLiteral("lblUnti3"), 0, QStringLiteral("s")));
    pause->addStretch(1);
    grid->addLayout(pause, 4, 7);
    grid->setColumnMinimumWidth(6, 24);
    grid->setColumnStretch(8, 1);
    contentLayout()->addLayout(grid);

    contentLayout()->addSpacing(12);
    contentLayout()->addWidget(label(QStringLiteral("lblTiming"), kTextDiagram));
    m_bars = new TimingBarsView(this);
    contentLayout()->addWidget(m_bars, 0, Qt::AlignLeft);

    auto *presets = new QPushButton(this);
    presets->setObjectName(QStringLiteral("btnFactoryPresets"));
    presets->setProperty("Tag", kTextPresets);
    connect(presets, &QPushButton::clicked, this, [this] { m_page->LoadFactoryPresets(); });
    auto *presetRow = new QHBoxLayout;
    presetRow->addWidget(presets);
    presetRow->addStretch(1);
    contentLayout()->addLayout(presetRow);
    contentLayout()->addStretch(1);

    // The "from" labels were created empty, so the suffixes are appended only after translate() so
    // they follow the translated word.
    translate();
    from0->setText(from0->text() + QStringLiteral(" t0"));
    from1->setText(from1->text() + QStringLiteral(" t1"));
    from2->setText(from2->text() + QStringLiteral(" t2"));
    m_page->setTimingView(this);
    // Runs after setTimingView, so the edits are set up once the page has its view.
    setUpEdits();
    enableWriteControls(false);
}

SpinEdit *formActrTiming::createEdit(const char *name, TimingField field)
{
    auto *spinEdit = new SpinEdit(this);
    spinEdit->setObjectName(QLatin1String(name));
    // Spin steps and typed text both call onFieldChanged with the same field captured by value.
    const auto changed = [this, field] { m_page->onFieldChanged(field); };
    connect(spinEdit, &SpinEdit::SpinChanged, this, changed);
    connect(spinEdit, &SpinEdit::TextChanged, this, changed);
    return spinEdit;
}

// Range, invalid position, width, text length, caption, text, caption to
// the left, client and tag, in this order: the text goes through the
// conversions of the tag set before.
void formActrTiming::setUpEdits()
{
    // Runs at construction and again on every ShowForm, so each showing starts from the text "0"
    // and the ranges given by rangeOf.
    for (const TimingField field : {TimingField::T1, TimingField::T2, TimingField::Pulse, TimingField::Pause}) {
        SpinEdit *spinEdit = edit(field);
        const ActrTimingPage::FieldRange range = ActrTimingPage::rangeOf(field);
        spinEdit->SetSpinRange(range.minimum, range.maximum);
        spinEdit->SetInvalid(range.invalid);
        spinEdit->SetEditWidth(kEditWidthTwips);
        spinEdit->SetMaxTextLen(kMaxTextLength);
        // Only pulse and pause carry a caption inside the edit. t1 and t2 rely on the grid's "s -
        // t" labels, so they get an empty caption and a label width of 0.
        const int caption = field == TimingField::Pulse ? kTextPulse : field == TimingField::Pause ? kTextPause : 0;
        spinEdit->SetLabel(caption ? GetText(caption) : QString());
        spinEdit->SetText(QStringLiteral("0"));
        spinEdit->AlignLabel(0, caption ? 900 : 0);
        spinEdit->SetClientReference(m_page);
        // The tag is the field's enum value, the same number fieldIndex subtracts one from.
        spinEdit->setTag(static_cast<int>(field));
        spinEdit->setAccessibleName(ActrTimingPage::fieldName(field));
    }
}

void formActrTiming::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead)
{
    // The edits are reset first, so the values the page then shows are not overwritten by the
    // defaults.
    setUpEdits();
    m_page->ShowForm(object, bWrite, bRead);
}

SpinEdit *formActrTiming::edit(TimingField field) const
{
    return m_edits[fieldIndex(field)];
}

QWidget *formActrTiming::diagram() const
{
    return m_bars;
}

void formActrTiming::setFieldText(TimingField field, const QString &text)
{
    edit(field)->SetText(text);
}

QString formActrTiming::fieldText(TimingField field) const
{
    return edit(field)->GetTextValue();
}

qint32 formActrTiming::fieldValue(TimingField field) const
{
    return edit(field)->GetSpinValue();
}

void formActrTiming::showEchoes(const QString &t1Text, const QString &t2Text)
{
    m_txtImpulseEnd->setText(t1Text);
    m_txtBeginSelbst->setText(t2Text);
}

void formActrTiming::showBars(const TimingBars &bars)
{
    m_bars->setBars(bars);
}

void formActrTiming::enableWriteControls(bool enabled)
{
    // Only the four edits are switched; the echo boxes and the diagram are read-only displays.
    for (SpinEdit *spinEdit : m_edits)
        spinEdit->Enable(enabled);
}

void registerActrTimingPage()
{
    // Registered under the same name the constructor passes to keepPage.
    registerPage<formActrTiming>(QStringLiteral("formActrTiming"), [](formActrTiming &page, const PageCall &call) {
        page.ShowForm(call.object, call.bWrite, call.bRead);
    });
}

} // namespace mrv
