#include "spinedit.h"

#include "refusedcolour.h"
#include "datapoints/iconvert.h"
#include "datapoints/twips.h"
#include "datapoints/updown.h"
#include "texts/textservice.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mrv {

namespace {

constexpr int kInvalidTextNumber = 992;
const QColor kInvalidForeground(255, 255, 255);

// A decimal number still being typed, such as "5." or ",5".
bool hasSeparatorAtEdge(const QString &text)
{
    const auto isSeparator = [](QChar c) { return c == u',' || c == u'.'; };
    return !text.isEmpty() && (isSeparator(text.front()) || isSeparator(text.back()));
}

std::optional<double> numberOfText(const QString &text)
{
    bool ok = false;
    const double number = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

bool isNumeric(const QString &text)
{
    return numberOfText(text).has_value();
}

// The nearest integer, halves to the even neighbour; none when the text is
// no number or the number does not fit.
std::optional<qint32> integerOfText(const QString &text)
{
    const auto number = numberOfText(text);
    if (!number)
        return std::nullopt;
    const double rounded = std::nearbyint(*number);
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(rounded);
}

// Switching to another window or opening the edit's context menu leaves
// the entry where it is; only a move to another control validates it.
bool movesWithinTheWindow(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

QRect twipsRect(int left, int top, int width, int height)
{
    const QPoint topLeft(twipsToPixels(left), twipsToPixels(top));
    const QPoint bottomRight(twipsToPixels(left + width), twipsToPixels(top + height));
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

} // namespace

SpinEdit::SpinEdit(QWidget *parent)
    : QWidget(parent)
    , m_text1(new QLineEdit(this))
    , m_upDown1(new UpDown(this))
    , m_label1(new QLabel(this))
{
    m_text1->setObjectName("Text1");
    m_upDown1->setObjectName("UpDown1");
    m_label1->setObjectName("Label1");
    m_label1->setBuddy(m_text1);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_upDown1->setRange(kDesignMinimum, kDesignMaximum);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_normalBackground = m_text1->palette().color(QPalette::Base);
    m_normalForeground = m_text1->palette().color(QPalette::Text);

    m_text1->installEventFilter(this);
    connect(m_text1, &QLineEdit::textChanged, this, &SpinEdit::Text1_Change);
    connect(m_upDown1, &UpDown::valueChanged, this, &SpinEdit::UpDown1_Change);

    takeSize(m_editWidth + kUpDownWidth, m_editHeight);
}

SpinEdit::~SpinEdit()
{
    // The edit outlives this part of the object while the base class
    // destroys its children: nothing it reports may reach the handlers.
    m_text1->removeEventFilter(this);
    disconnect(m_text1, nullptr, this, nullptr);
    disconnect(m_upDown1, nullptr, this, nullptr);
    m_client = nullptr;
}

void SpinEdit::SetClientReference(IConvert *oConvertInterface)
{
    m_client = oConvertInterface;
}

void SpinEdit::SetText(const QString &strValue)
{
    m_userEntry = false;
    m_entryPending = false;
    QScopedValueRollback<bool> putting(m_putting, true);
    if (m_text1->text() == strValue)
        Text1_Change(); // the edit reports no change for the same text
    else
        m_text1->setText(strValue);
}

void SpinEdit::commitEntry()
{
    if (!m_entryPending)
        return;
    const QString text = m_text1->text();
    if (text.isEmpty())
        return; // stays refused; leaving the edit brings the last text back
    if (m_hasInvalid && text == m_invalidText) {
        m_entryPending = false;
        return;
    }
    const std::optional<qint32> value = hasSeparatorAtEdge(text) ? std::nullopt : valueOfText(text, tag());
    if (!value || !isAcceptable(value) || !inUpDownRange(*value)) {
        showValidity(false);
        return;
    }
    m_entryPending = false;
    {
        QScopedValueRollback<bool> keep(m_keepTypedText, true);
        m_upDown1->setValue(*value);
    }
    // The edit now shows the entry as it goes out: the client's text for the
    // position it gave.
    const QString shown = textForPosition(m_upDown1->value(), tag());
    if (shown != text) {
        QScopedValueRollback<bool> putting(m_putting, true);
        m_text1->setText(shown);
    }
}

QString SpinEdit::GetTextValue() const
{
    return m_text1->text();
}

qint32 SpinEdit::GetSpinValue() const
{
    return m_upDown1->value();
}

void SpinEdit::AlignLabel(qint16 iAlignment, qint16 iLabelWidth)
{
    QScopedValueRollback<bool> internal(m_internalUpdate, true);
    m_labelWidth = iLabelWidth;
    const int labelWidth = shownLabelWidth();
    if (iAlignment == 0) {
        m_alignment = iAlignment;
        m_editLeft = labelWidth;
        m_editTop = 0;
        m_upDownTop = 0;
        m_upDownLeft = labelWidth + shownEditWidth();
        takeSize(labelWidth + shownEditWidth() + kUpDownWidth, m_editHeight);
    } else if (iAlignment == 1) {
        m_alignment = iAlignment;
        m_editLeft = 0;
        m_editTop = kLabelHeight;
        m_upDownLeft = shownEditWidth();
        m_upDownTop = m_editTop;
        takeSize(qMax(labelWidth, shownEditWidth() + kUpDownWidth), m_editHeight + kLabelHeight);
    }
    applyLayout();
}

void SpinEdit::SetLabel(const QString &strLabel)
{
    m_label1->setText(strLabel);
    if (m_alignment >= 0)
        AlignLabel(m_alignment, static_cast<qint16>(m_labelWidth));
}

// The edit holds at least the invalid-value text, whatever width the page
// gave it, so that the text is never cut.
int SpinEdit::shownEditWidth() const
{
    if (!m_hasInvalid || m_invalidText.isEmpty())
        return m_editWidth;
    QStyleOptionFrame option;
    option.initFrom(m_text1);
    const int frame = m_text1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_text1);
    // The edit keeps two pixels inside its frame on either side.
    const int needed = m_text1->fontMetrics().horizontalAdvance(m_invalidText) + 2 * frame + 4 + 2;
    return qMax(m_editWidth, pixelsToTwips(needed));
}

// A caption wider than the width the page gave it takes the room it needs,
// so that it is never cut.
int SpinEdit::shownLabelWidth() const
{
    if (m_label1->text().isEmpty())
        return m_labelWidth;
    return qMax(m_labelWidth, pixelsToTwips(m_label1->sizeHint().width()));
}

void SpinEdit::SetLabelTooltipText(const QString &strTooltipText)
{
    m_label1->setToolTip(strTooltipText);
}

void SpinEdit::SetSpinRange(qint32 lMin, qint32 lMax, qint16 iIncr)
{
    m_validMin = lMin;
    m_validMax = lMax;
    m_upDown1->setIncrement(iIncr);
    m_upDown1->setRange(lMin, lMax);
    const auto longest = qMax(QString::number(lMin).size(), QString::number(lMax).size());
    m_maxTextLen = static_cast<qint16>(qMax<qsizetype>(m_maxTextLen, longest));
    // Until SetInvalid names another, the lowest position is the invalid one
    // and shows its own number.
    m_invalidValue = lMin;
    m_invalidText = QString::number(lMin);
}

void SpinEdit::SetMaxTextLen(qint16 iMaxLen)
{
    m_maxTextLen = iMaxLen;
}

void SpinEdit::SetInvalid(qint32 lInvalid)
{
    if (lInvalid <= m_upDown1->minimum())
        m_upDown1->setRange(lInvalid, m_upDown1->maximum());
    else if (lInvalid >= m_upDown1->maximum())
        m_upDown1->setRange(m_upDown1->minimum(), lInvalid);
    m_invalidValue = lInvalid;
    m_invalidText = GetText(kInvalidTextNumber);
    m_maxTextLen = static_cast<qint16>(qMax<qsizetype>(m_maxTextLen, m_invalidText.size()));
    if (m_alignment >= 0)
        AlignLabel(m_alignment, static_cast<qint16>(m_labelWidth));
}

bool SpinEdit::hasSpinRange(qint32 lMin, qint32 lMax, qint32 lInvalid) const
{
    const qint32 lowest = qMin(lMin, lInvalid);
    const qint32 highest = qMax(lMax, lInvalid);
    return m_validMin == lMin && m_validMax == lMax && m_invalidValue == lInvalid
        && m_invalidText == GetText(kInvalidTextNumber) && m_upDown1->minimum() == lowest
        && m_upDown1->maximum() == highest && m_upDown1->increment() == 1 && m_upDown1->wrap();
}

void SpinEdit::HasInvalid(bool bHasInvalid)
{
    m_hasInvalid = bHasInvalid;
}

void SpinEdit::SetWrap(bool bWrap)
{
    m_upDown1->setWrap(bWrap);
}

void SpinEdit::SetEditWidth(qint16 iWidth)
{
    m_editWidth = iWidth;
    m_upDownLeft = m_editLeft + shownEditWidth();
    applyLayout();
}

void SpinEdit::SetEditHeight(qint16 iHeight)
{
    m_editHeight = iHeight;
    m_upDownTop = m_editTop;
    m_upDownHeight = m_editHeight;
    applyLayout();
}

void SpinEdit::Enable(bool bEnable)
{
    m_text1->setEnabled(bEnable);
    m_upDown1->setEnabled(bEnable);
    m_label1->setEnabled(bEnable);
}

void SpinEdit::setTag(int tag)
{
    setProperty("Tag", tag);
}

qint16 SpinEdit::tag() const
{
    bool isNumber = false;
    const int value = property("Tag").toString().trimmed().toInt(&isNumber);
    if (!isNumber || value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return -1;
    return static_cast<qint16>(value);
}

QSize SpinEdit::sizeHint() const
{
    return m_ownSize;
}

bool SpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text1) {
        if (event->type() == QEvent::KeyPress)
            Text1_KeyDown(static_cast<QKeyEvent *>(event)->key());
        else if (event->type() == QEvent::FocusOut && movesWithinTheWindow(static_cast<QFocusEvent *>(event))) {
            commitEntry();
            Text1_Validate();
        }
    }
    return QWidget::eventFilter(watched, event); // keys go on to the edit unchanged
}

void SpinEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_internalUpdate && event->size() != m_ownSize)
        UserControl_Resize(event->oldSize());
}

// Runs after every change of the position and once for each arrow key.
void SpinEdit::UpDown1_Change()
{
    if (m_keepTypedText) {
        // A keystroke moved the position: the edit keeps what the user typed
        // until the entry is committed.
        m_typing = false;
        QScopedValueRollback<bool> notKeeping(m_keepTypedText, false);
        Q_EMIT SpinChanged();
        return;
    }
    m_entryPending = false; // the edit shows the control's text from here
    m_internalUpdate = true;
    const qint16 tag = this->tag();
    const qint32 position = m_upDown1->value();
    QString newText;
    bool unusableText = false;
    if (m_client && !m_typing) {
        // The edit may still hold an entry the control refused: moving away
        // from it shows the invalid-value text instead.
        const auto typed = valueOfText(m_text1->text(), tag);
        unusableText = typed && !inUpDownRange(*typed) && *typed != m_invalidValue && m_hasInvalid;
        if (unusableText)
            newText = m_invalidText;
    }
    m_typing = false;
    if (!unusableText)
        newText = textForPosition(position, tag);
    m_internalUpdate = false;
    {
        QScopedValueRollback<bool> putting(m_putting, true);
        putText(newText);
    }
    Q_EMIT SpinChanged();
}

// Runs after every change of the edit's text.
void SpinEdit::Text1_Change()
{
    if (m_internalUpdate)
        return;
    const qint16 tag = this->tag();
    const bool typed = !m_putting;
    if (typed) {
        m_userEntry = true;
        m_entryPending = true;
    }
    m_typing = true;
    if (m_text1->text().size() > m_maxTextLen)
        cutLastCharacter();
    const QString text = m_text1->text();
    if (text.isEmpty()) {
        // Keeps the position; leaving the edit restores the last text. An
        // emptied edit holds no value to send.
        if (typed)
            showValidity(false);
        return;
    }

    bool textChangedDue = false;
    if (text == m_invalidText) {
        m_lastText = m_invalidText;
        QScopedValueRollback<bool> internal(m_internalUpdate, true);
        m_upDown1->setValue(m_invalidValue);
        textChangedDue = true;
    } else if (!hasSeparatorAtEdge(text) && text.size() <= m_maxTextLen) {
        const auto value = valueOfText(text, tag);
        if (value && inUpDownRange(*value)) {
            // A keystroke never rewrites the text: the client's form of the
            // entry is shown once it is committed.
            QScopedValueRollback<bool> keep(m_keepTypedText, m_keepTypedText || typed);
            m_upDown1->setValue(*value);
        }
    }
    // A move of the position has already put the client's form of the entry
    // into the edit; that is the text to keep.
    const QString shown = m_text1->text();
    if (shown != m_lastText) {
        m_lastText = shown;
        textChangedDue = true;
    }
    m_typing = false;
    Text1_Validate();
    if (textChangedDue)
        Q_EMIT TextChanged();
}

// Colours the edit by whether its text is a usable entry; the focus may
// always leave it.
void SpinEdit::Text1_Validate()
{
    const qint16 tag = this->tag();
    const QString text = m_text1->text();
    bool valid = false;
    if (text.isEmpty() || hasSeparatorAtEdge(text))
        valid = false; // an emptied edit holds no value
    else if (text.size() <= m_maxTextLen && isNumeric(text))
        valid = isAcceptable(valueOfText(text, tag));
    else
        valid = text == m_invalidText || isAcceptable(valueOfText(text, tag));
    // Only an emptied edit differs from the last accepted text here. It gets
    // that text back and with it holds nothing the user typed: it stays red
    // until the next value is put in, but no entry of the user's waits in it.
    if (text.isEmpty()) {
        m_userEntry = false;
        m_entryPending = false;
    }
    putTextInternally(m_lastText);
    showValidity(valid);
}

void SpinEdit::Text1_KeyDown(int key)
{
    switch (key) {
    case Qt::Key_Up:
        stepByKey(true);
        break;
    case Qt::Key_Down:
        stepByKey(false);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commitEntry();
        if (m_client) {
            try {
                m_client->ReturnPressed();
            } catch (...) {
                // A failing client ends this key's handling.
            }
        }
        break;
    default:
        break;
    }
}

// A resize by the host window gives the edit the room beside the up-down.
// Only the side the host changed counts: a layout that squeezes the control's
// height leaves the edit's width alone.
void SpinEdit::UserControl_Resize(const QSize &before)
{
    const int width = pixelsToTwips(this->width());
    const int height = pixelsToTwips(this->height());
    if (this->width() != before.width() && width > 600)
        m_editWidth = width - 600;
    m_upDownLeft = m_editLeft + shownEditWidth();
    if (this->height() != before.height() && height > 560) {
        m_editHeight = height - 300;
        m_upDownHeight = m_editHeight;
    }
    applyLayout();
}

// The arrow keys wrap at both ends whatever the buttons do.
void SpinEdit::stepByKey(bool up)
{
    const qint32 position = m_upDown1->value();
    const qint64 step = m_upDown1->increment();
    qint64 next = 0;
    if (up)
        next = position < m_upDown1->maximum() ? position + step : m_upDown1->minimum();
    else
        next = position > m_upDown1->minimum() ? position - step : m_upDown1->maximum();
    next = std::max<qint64>(m_upDown1->minimum(), std::min<qint64>(m_upDown1->maximum(), next));
    // Without a move the up-down reports nothing, yet the key still counts.
    if (!m_upDown1->setValue(static_cast<qint32>(next)))
        UpDown1_Change();
}

void SpinEdit::cutLastCharacter()
{
    QString text = m_text1->text();
    text.chop(1);
    putTextInternally(text);
    m_text1->setCursorPosition(text.size());
}

void SpinEdit::putTextInternally(const QString &text)
{
    QScopedValueRollback<bool> internal(m_internalUpdate, true);
    putText(text);
}

// Setting the same text again would only move the caret.
void SpinEdit::putText(const QString &text)
{
    if (m_text1->text() != text)
        m_text1->setText(text);
}

void SpinEdit::showValidity(bool valid)
{
    m_shownRefused = !valid;
    QPalette palette = m_text1->palette();
    palette.setColor(QPalette::Base, valid ? m_normalBackground : kRefusedBackground);
    palette.setColor(QPalette::Text, valid ? m_normalForeground : kInvalidForeground);
    m_text1->setPalette(palette);
}

void SpinEdit::applyLayout()
{
    m_label1->setGeometry(twipsRect(0, 0, shownLabelWidth(), kLabelHeight));
    m_text1->setGeometry(twipsRect(m_editLeft, m_editTop, shownEditWidth(), m_editHeight));
    m_upDown1->setGeometry(twipsRect(m_upDownLeft, m_upDownTop, kUpDownWidth, m_upDownHeight));
}

void SpinEdit::takeSize(int widthTwips, int heightTwips)
{
    m_ownSize = QSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    updateGeometry();
    QScopedValueRollback<bool> internal(m_internalUpdate, true);
    resize(m_ownSize);
}

QString SpinEdit::textForPosition(qint32 position, qint16 tag) const
{
    if (m_hasInvalid && position == m_invalidValue)
        return m_invalidText;
    if (m_client) {
        try {
            return m_client->SpinValueToText(position, tag);
        } catch (...) {
            // A client that fails leaves the plain number.
        }
    }
    return QString::number(position);
}

// The client's reading of a text, or without a client the nearest integer;
// none when the conversion fails.
std::optional<qint32> SpinEdit::valueOfText(const QString &text, qint16 tag) const
{
    if (!m_client)
        return integerOfText(text);
    try {
        return m_client->TextToSpinValue(text, tag);
    } catch (...) {
        return std::nullopt;
    }
}

bool SpinEdit::inUpDownRange(qint32 value) const
{
    return value >= m_upDown1->minimum() && value <= m_upDown1->maximum();
}

bool SpinEdit::isAcceptable(std::optional<qint32> value) const
{
    return value && ((*value >= m_validMin && *value <= m_validMax) || *value == m_invalidValue);
}

} // namespace mrv
