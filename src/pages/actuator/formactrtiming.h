#pragma once

#include "pages/actuator/actrtiming.h"
#include "pages/pagewindow.h"

class QLineEdit;

namespace mrv {

class SpinEdit;
class TimingBarsView;

// The window of the manual operation timing page: a table of the three
// phases with the four SpinEdits and the echo boxes, the bar diagram below
// it and the factory presets button.
class formActrTiming final : public PageWindow, public TimingView
{
    Q_OBJECT

public:
    explicit formActrTiming(fMain &main, QWidget *parent = nullptr);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead);

    ActrTimingPage &page() const { return *m_page; }
    SpinEdit *edit(TimingField field) const;
    QLineEdit *txtImpulseEnd() const { return m_txtImpulseEnd; }
    QLineEdit *txtBeginSelbst() const { return m_txtBeginSelbst; }
    QWidget *diagram() const;

    void setFieldText(TimingField field, const QString &text) override;
    QString fieldText(TimingField field) const override;
    qint32 fieldValue(TimingField field) const override;
    void showEchoes(const QString &t1Text, const QString &t2Text) override;
    void showBars(const TimingBars &bars) override;

protected:
    void enableWriteControls(bool enabled) override;

private:
    SpinEdit *createEdit(const char *name, TimingField field);
    void setUpEdits();

    ActrTimingPage *m_page = nullptr;
    SpinEdit *m_edits[4] = {};
    QLineEdit *m_txtImpulseEnd = nullptr;
    QLineEdit *m_txtBeginSelbst = nullptr;
    TimingBarsView *m_bars = nullptr;
};

// Registers formActrTiming for the "Timing" row of a blind actuator.
void registerActrTimingPage();

} // namespace mrv
