/*
 * Builds the window of the blind parameters page and binds its controls to the ActrBlindConfigPage
 * kept under "formActrBlindConfig". The left column holds the max and min angle boxes, the
 * preferred angle spin edit and the three times; the right column holds the four corrections. Each
 * box comes paired with an up-down and starts with its pair's text. A refused angle turns red and
 * gets the focus back, and the preferred angle edit reports its changes to the page, which writes
 * text back through setPreferredAngleText. Write controls start disabled.
 */
#include "formactrblindconfig.h"

#include "datapoints/refusedcolour.h"
#include "datapoints/spinedit.h"
#include "datapoints/updown.h"
#include "pages/pageregistration.h"
#include "texts/textservice.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace mrv {

namespace {

// Text numbers: the two angle captions carry theirs as the label's Tag, and the preferred angle
// caption is fetched through GetText.
constexpr int kTextMaxAngle = 1115;
constexpr int kTextMinAngle = 1116;
constexpr int kTextPreferredAngle = 1299;
constexpr int kPreferredEditWidthTwips = 1000;
constexpr int kPreferredTextLength = 11;

} // namespace

formActrBlindConfig::formActrBlindConfig(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    // The window keeps only a pointer; keepPage supplies the page for this name through the
    // factory.
    m_page = &keepPage<ActrBlindConfigPage>(QStringLiteral("formActrBlindConfig"), [](PageHost &host) { return std::make_unique<ActrBlindConfigPage>(host); });

    auto *left = new QGridLayout;
    m_txtMaxAngle = addPair(left, 0, QStringLiteral("MaxAngle"), m_page->maxAngle(), m_spinMaxAngle);
    m_txtMinAngle = addPair(left, 1, QStringLiteral("MinAngle"), m_page->minAngle(), m_spinMinAngle);
    // Column 0 of each row holds the caption that addPairRow made, so the Tag lands on the angle
    // captions.
    left->itemAtPosition(0, 0)->widget()->setProperty("Tag", kTextMaxAngle);
    left->itemAtPosition(1, 0)->widget()->setProperty("Tag", kTextMinAngle);
    bindAngle(m_page->maxAngle(), m_txtMaxAngle);
    bindAngle(m_page->minAngle(), m_txtMinAngle);
    // These colours are taken before any refusal and restored when a refusal ends.
    m_normal = m_txtMinAngle->palette();

    m_prefAngle = new SpinEdit(this);
    m_prefAngle->setObjectName(QStringLiteral("SpinEditPrefAngle"));
    // The spin runs from -128 to 126, and kPreferredNotSet marks the position shown as invalid.
    m_prefAngle->SetSpinRange(-128, 126);
    m_prefAngle->SetInvalid(kPreferredNotSet);
    m_prefAngle->SetEditWidth(kPreferredEditWidthTwips);
    m_prefAngle->SetMaxTextLen(kPreferredTextLength);
    m_prefAngle->SetLabel(GetText(kTextPreferredAngle));
    m_prefAngle->SetLabelTooltipText(QString());
    m_prefAngle->SetText(QStringLiteral("0"));
    m_prefAngle->SetClientReference(m_page);
    m_prefAngle->setTag(ActrBlindConfigPage::kPreferredAngleTag);
    m_prefAngle->AlignLabel(1);
    // Text edits pass the edit's current text value, while spin steps only tell the page that
    // something changed.
    connect(m_prefAngle, &SpinEdit::TextChanged, this,
            [this] { m_page->preferredAngleTextChanged(m_prefAngle->GetTextValue()); });
    connect(m_prefAngle, &SpinEdit::SpinChanged, this, [this] { m_page->preferredAngleChanged(); });
    // Lets the page push the preferred angle's text back into the edit.
    m_page->setPreferredAngleView(this);
    left->addWidget(m_prefAngle, 2, 0, 1, 3);

    for (int i = 0; i < 3; ++i) {
        m_txtLen[i] = addPair(left, 3 + i, QStringLiteral("Len%1").arg(i + 1), m_page->time(i), m_spinLen[i]);
        // The caption addPairRow made is replaced by the page's caption for this time.
        static_cast<QLabel *>(left->itemAtPosition(3 + i, 0)->widget())->setText(ActrBlindConfigPage::timeCaption(i));
    }
    auto *right = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        // Corrections are numbered from 1 in their names and captioned by the page.
        m_txtKorr[i] = addPair(right, i, QStringLiteral("Korr%1").arg(i + 1), m_page->correction(i), m_spinKorr[i]);
        auto *label = static_cast<QLabel *>(right->itemAtPosition(i, 0)->widget());
        label->setObjectName(QStringLiteral("lblKorr%1").arg(i + 1));
        label->setText(ActrBlindConfigPage::correctionCaption(i));
    }
    // The stretch rows below the last used row keep both columns packed at the top.
    right->setRowStretch(4, 1);
    left->setRowStretch(6, 1);

    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(fontMetrics().averageCharWidth() * 3);
    columns->addLayout(right);
    columns->addStretch(1);
    contentLayout()->addLayout(columns);

    translate();
    enableWriteControls(false);
}

QLineEdit *formActrBlindConfig::addPair(QGridLayout *grid, int row, const QString &name, EditPair &pair,
                                        UpDown *&upDown)
{
    // "0000.0" sizes every box and names each control after the pair: lblParam, txt and spin.
    const PairRow made = addPairRow(grid, row, pair,
                                    {.captionName = QStringLiteral("lblParam%1").arg(name),
                                     .boxName = QStringLiteral("txt") + name,
                                     .upDownName = QStringLiteral("spin") + name,
                                     .widestValue = QStringLiteral("0000.0")});
    upDown = made.upDown;
    made.box->setText(pair.text());
    return made.box;
}

// A refused angle shows white on red and keeps the focus.
void formActrBlindConfig::bindAngle(AnglePair &pair, QLineEdit *box)
{
    // A refused angle shows white text on kRefusedBackground; lifting the refusal restores
    // m_normal.
    connect(&pair, &AnglePair::refusedChanged, box, [this, box](bool refused) {
        QPalette palette = m_normal;
        if (refused) {
            palette.setColor(QPalette::Base, kRefusedBackground);
            palette.setColor(QPalette::Text, QColor(255, 255, 255));
        }
        box->setPalette(palette);
    });
    box->installEventFilter(this);
    keepFocusWhileRefused(box, [&pair] { return pair.refused(); });
}

bool formActrBlindConfig::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_txtMaxAngle || watched == m_txtMinAngle)) {
        AnglePair &pair = watched == m_txtMaxAngle ? m_page->maxAngle() : m_page->minAngle();
        // Leaving an angle box runs the pair's check. When the check fails, the focus is given
        // back by a zero-delay timer, once the focus change in progress has finished.
        if (!pair.check()) {
            auto *box = static_cast<QLineEdit *>(watched);
            QTimer::singleShot(0, box, [box] { box->setFocus(); });
        }
    }
    // The event always continues to PageWindow, so the focus change itself still takes place.
    return PageWindow::eventFilter(watched, event);
}

void formActrBlindConfig::setPreferredAngleText(const QString &text)
{
    m_prefAngle->SetText(text);
}

void formActrBlindConfig::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead)
{
    m_page->ShowForm(object, bWrite, bRead);
}

void formActrBlindConfig::enableWriteControls(bool enabled)
{
    for (QLineEdit *box : {m_txtMaxAngle, m_txtMinAngle})
        box->setEnabled(enabled);
    for (UpDown *upDown : {m_spinMaxAngle, m_spinMinAngle})
        upDown->setEnabled(enabled);
    for (int i = 0; i < 3; ++i) {
        m_txtLen[i]->setEnabled(enabled);
        m_spinLen[i]->setEnabled(enabled);
    }
    for (int i = 0; i < 4; ++i) {
        m_txtKorr[i]->setEnabled(enabled);
        m_spinKorr[i]->setEnabled(enabled);
    }
    // The preferred angle edit goes through its own Enable, not setEnabled.
    m_prefAngle->Enable(enabled);
}

void registerBlindConfigPage()
{
    registerPage<formActrBlindConfig>(QStringLiteral("formActrBlindConfig"),
                                      [](formActrBlindConfig &page, const PageCall &call) {
                                          page.ShowForm(call.object, call.bWrite, call.bRead);
                                      });
}

} // namespace mrv
