/*
 * Builds the window of the blind delta page: a length row and an angle row, each a captioned box
 * with its up-down bound to the ActrDeltaPage kept under "formActrDelta". ShowForm hands the
 * object and flags to the page, and the controls stay disabled until enableWriteControls(true).
 */
#include "formactrdelta.h"

#include "datapoints/localenumbers.h"
#include "datapoints/updown.h"
#include "pages/actuator/actrdelta.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace mrv {

namespace {

// Text numbers of the two captions, passed as captionText.
constexpr int kTextLengthCaption = 1119;
constexpr int kTextAngleCaption = 1120;

} // namespace

formActrDelta::formActrDelta(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    m_page = &keepPage<ActrDeltaPage>(QStringLiteral("formActrDelta"), [](PageHost &host) { return std::make_unique<ActrDeltaPage>(host); });

    auto *grid = new QGridLayout;
    // Builds one row through addPairRow. The caption is named after the row number, the box is
    // sized for the invalid text, and the box starts with the pair's text.
    const auto addRow = [this, grid](int row, int caption, PlainPair &pair, QLineEdit *&box, UpDown *&upDown,
                                     const QString &boxName, const QString &upDownName) {
        const PairRow made = addPairRow(grid, row, pair,
                                        {.captionName = QStringLiteral("lblParam%1").arg(row),
                                         .boxName = boxName,
                                         .upDownName = upDownName,
                                         .captionText = caption,
                                         .widestValue = invalidText()});
        box = made.box;
        upDown = made.upDown;
        box->setText(pair.text());
    };
    addRow(0, kTextLengthCaption, m_page->length(), m_txtDeltaPos, m_spinDeltaPos, QStringLiteral("txtDeltaPos"),
           QStringLiteral("spinDeltaPos"));
    addRow(1, kTextAngleCaption, m_page->angle(), m_txtDeltaAngle, m_spinDeltaAngle, QStringLiteral("txtDeltaAngle"),
           QStringLiteral("spinDeltaAngle"));
    // The stretching column to the right keeps the three used columns at their natural widths.
    grid->setColumnStretch(3, 1);
    contentLayout()->addLayout(grid);

    translate();
    enableWriteControls(false);
}

void formActrDelta::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead)
{
    m_page->ShowForm(object, bWrite, bRead);
}

void formActrDelta::enableWriteControls(bool enabled)
{
    // The casts let line edits and up-downs share one initializer list.
    for (QWidget *control : {static_cast<QWidget *>(m_txtDeltaPos), static_cast<QWidget *>(m_spinDeltaPos),
                             static_cast<QWidget *>(m_txtDeltaAngle), static_cast<QWidget *>(m_spinDeltaAngle)})
        control->setEnabled(enabled);
}

} // namespace mrv
