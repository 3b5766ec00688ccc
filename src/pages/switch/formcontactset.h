#pragma once

#include "pages/pagewindow.h"
#include "pages/switch/contactset.h"

class QCheckBox;
class QComboBox;

namespace mrv {

// The window of the contact-set page: one list per contact set, and the box
// that turns contact sets 5 and 6 over to the four light actuators.
class formContactSet final : public PageWindow, private ContactSetView
{
    Q_OBJECT

public:
    explicit formContactSet(fMain &main, QWidget *parent = nullptr);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead);

    ContactSetPage &page() const { return *m_page; }
    QComboBox *cboContactSet(int i) const { return m_lists[i]; }
    QCheckBox *chkUseLight() const { return m_useLight; }
    QLabel *lblLightActName(int i) const { return m_lightNames[i]; }

protected:
    void enableWriteControls(bool enabled) override;
    void showTitle(const lns::LonMarkObject &object, const QString &title) override;

private:
    void showContactSetEntry(int element, int entry) override;
    void showLightLayout(bool light) override;

    ContactSetPage *m_page = nullptr;
    QComboBox *m_lists[ContactSetPage::kContactSets] = {};
    QLabel *m_blindCaptions[2] = {};
    QLabel *m_lightCaptions[4] = {};
    QLabel *m_lightNames[4] = {};
    QCheckBox *m_useLight = nullptr;
    bool m_showing = false;
};

// Registers the contact-set page with the page dispatcher.
void registerContactSetPage();

} // namespace mrv
