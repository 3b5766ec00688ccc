#pragma once

#include <QPalette>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace mrv {

class IConvert;
class UpDown;

// The numeric edit control of the feature pages: an edit box, an up-down
// beside it and a caption. It holds an integer position inside a range; the
// page that hosts it decides through IConvert which text stands for a
// position and which position a text means. One position may stand for an
// invalid value and show the invalid-value text instead. Lengths and
// positions are in twips.
//
// A keystroke never rewrites what the user types: the position follows the
// entry, and the edit shows the client's text for it once the entry is
// committed (Return, or the focus leaving the edit). An entry the control
// cannot use, or an emptied edit, stays shown white on red until it is
// corrected. SpinChanged follows every change of the position and every Up
// or Down key; TextChanged follows every new text.
class SpinEdit : public QWidget
{
    Q_OBJECT

public:
    // Sizes of the constituent controls before a page sets them, in twips.
    static constexpr int kDesignEditWidth = 1320;
    static constexpr int kDesignEditHeight = 300;
    static constexpr int kUpDownWidth = 255;
    static constexpr int kLabelHeight = 255;
    // The range of the up-down before a page sets one.
    static constexpr qint32 kDesignMinimum = 0;
    static constexpr qint32 kDesignMaximum = 10;

    explicit SpinEdit(QWidget *parent = nullptr);
    ~SpinEdit() override;

    // The control does not own the client; a page attaches itself and
    // outlives its controls.
    void SetClientReference(IConvert *oConvertInterface);
    // Puts the text into the edit as if it had been typed.
    void SetText(const QString &strValue);
    QString GetTextValue() const;
    // Takes what the user typed as the entry: the edit shows the client's
    // text for the position it gives, or stays red when it gives none.
    void commitEntry();
    qint32 GetSpinValue() const;
    // 0 puts the label left of the edit, 1 above it; the control takes the
    // size of its parts. A caption wider than iLabelWidth widens the label.
    void AlignLabel(qint16 iAlignment, qint16 iLabelWidth = 2200);
    // The character after the first "&" becomes the access key of the edit.
    void SetLabel(const QString &strLabel);
    void SetLabelTooltipText(const QString &strTooltipText);
    // Also makes lMin the invalid position, shown as its own number, until
    // SetInvalid names another.
    void SetSpinRange(qint32 lMin, qint32 lMax, qint16 iIncr = 1);
    void SetMaxTextLen(qint16 iMaxLen);
    // Widens the up-down's range to reach lInvalid where it lies outside;
    // the range that counts as valid stays.
    void SetInvalid(qint32 lInvalid = -1);
    // Whether SetSpinRange(lMin, lMax), SetInvalid(lInvalid) and SetWrap
    // would leave the control as it is.
    bool hasSpinRange(qint32 lMin, qint32 lMax, qint32 lInvalid) const;
    // Without it the invalid position shows the client's text like any other.
    void HasInvalid(bool bHasInvalid = true);
    // Lets the buttons go on at the other end of the range; the arrow keys
    // always do.
    void SetWrap(bool bWrap = true);
    void SetEditWidth(qint16 iWidth);
    void SetEditHeight(qint16 iHeight);
    void Enable(bool bEnable = true);

    // The number the client's conversions switch on. It lives in the dynamic
    // property "Tag"; one that is not a 16-bit number counts as -1.
    void setTag(int tag);
    qint16 tag() const;

    // Whether the edit shows, red, a text the user typed that it cannot use.
    // A text the page put in (a device value beyond the range) is no entry
    // of the user's, red or not; nor is the last text an emptied edit gets
    // back when the focus leaves it.
    bool holdsRefusedEntry() const { return m_shownRefused && m_userEntry; }

    QLineEdit *textBox() const { return m_text1; }
    UpDown *upDown() const { return m_upDown1; }
    QLabel *label() const { return m_label1; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void SpinChanged();
    void TextChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpDown1_Change();
    void Text1_Change();
    void Text1_Validate();
    void Text1_KeyDown(int key);
    // before: the size the control had until the host resized it.
    void UserControl_Resize(const QSize &before);

    void stepByKey(bool up);
    void cutLastCharacter();
    void putTextInternally(const QString &text);
    void putText(const QString &text);
    void showValidity(bool valid);
    void applyLayout();
    int shownLabelWidth() const;
    int shownEditWidth() const;
    void takeSize(int widthTwips, int heightTwips);

    QString textForPosition(qint32 position, qint16 tag) const;
    std::optional<qint32> valueOfText(const QString &text, qint16 tag) const;
    bool inUpDownRange(qint32 value) const;
    bool isAcceptable(std::optional<qint32> value) const;

    QLineEdit *m_text1 = nullptr;
    UpDown *m_upDown1 = nullptr;
    QLabel *m_label1 = nullptr;

    IConvert *m_client = nullptr;
    qint32 m_validMin = kDesignMinimum;
    qint32 m_validMax = kDesignMaximum;
    qint32 m_invalidValue = -1;
    QString m_invalidText;
    bool m_hasInvalid = true;
    qint16 m_maxTextLen = 0;
    QString m_lastText;
    bool m_internalUpdate = false;
    bool m_typing = false;
    bool m_shownRefused = false;
    bool m_userEntry = false;
    // Set while the control or its page puts a text in: no keystroke.
    bool m_putting = false;
    // Set while a keystroke moves the position: the edit keeps its text.
    bool m_keepTypedText = false;
    // A typed text not yet committed.
    bool m_entryPending = false;
    QColor m_normalBackground;
    QColor m_normalForeground;

    // Layout, in twips; the label stands at the top left corner.
    int m_labelWidth = 0;
    qint16 m_alignment = -1; // none until AlignLabel sets 0 or 1
    int m_editLeft = 0;
    int m_editTop = 0;
    int m_editWidth = kDesignEditWidth;
    int m_editHeight = kDesignEditHeight;
    int m_upDownLeft = kDesignEditWidth;
    int m_upDownTop = 0;
    int m_upDownHeight = kDesignEditHeight;
    // The size the control last gave itself, so that only a host's resize
    // counts as one.
    QSize m_ownSize;
};

} // namespace mrv
