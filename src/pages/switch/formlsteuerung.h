/*
 * Declares the control sequence window: accessors hand out the page and each widget, and the
 * private part keeps the page pointer, the widgets the constructor creates and the m_showing flag
 * that mutes the click handlers while values are shown.
 */
#pragma once

#include "pages/pagewindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

namespace mrv {

class LightSwitchSequencePage;

// The window of the light switch control sequence page: the contact type
// pair, the behaviour pair in fraSwitchtype with the combination list
// cboSteuerung, and chkSendAfterReset.
class formLSteuerung final : public PageWindow
{
    Q_OBJECT

public:
    explicit formLSteuerung(fMain &main, QWidget *parent = nullptr);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead);

    // m_page is set in the constructor, so this is valid on any constructed window.
    LightSwitchSequencePage &page() const { return *m_page; }
    QRadioButton *optNormOpen() const { return m_optNormOpen; }
    QRadioButton *optNormClosed() const { return m_optNormClosed; }
    QRadioButton *optSwitch() const { return m_optSwitch; }
    QRadioButton *optPushButton() const { return m_optPushButton; }
    QComboBox *cboSteuerung() const { return m_cboSteuerung; }
    // Index 0 gives the behaviour label lblSteuerung_0, and any other index gives the contact
    // label lblSteuerung_1.
    QLabel *lblSteuerung(int index) const { return index == 0 ? m_lblBehaviour : m_lblContact; }
    QCheckBox *chkSendAfterReset() const { return m_chkSendAfterReset; }

private:
    QRadioButton *addOption(const QString &name, int tag, QWidget *parent);
    void showValues();
    // Static because it only touches the two buttons it is given.
    static void select(QRadioButton *on, QRadioButton *off, bool any);

    LightSwitchSequencePage *m_page = nullptr;
    QRadioButton *m_optNormOpen = nullptr;
    QRadioButton *m_optNormClosed = nullptr;
    QGroupBox *m_fraSwitchtype = nullptr;
    QRadioButton *m_optSwitch = nullptr;
    QRadioButton *m_optPushButton = nullptr;
    QComboBox *m_cboSteuerung = nullptr;
    QLabel *m_lblBehaviour = nullptr;
    QLabel *m_lblContact = nullptr;
    QCheckBox *m_chkSendAfterReset = nullptr;
    // True only while showValues writes the widgets.
    bool m_showing = false;
};

} // namespace mrv
