#pragma once

#include "pages/pagewindow.h"

class QPushButton;

namespace mrv {

class StateDiagramArea;
class TransitStatePage;
class fControllerMatrixView;

// The window of the transition page: the state diagram in its scrolling
// frame fraPaint and the button cmdMatrix, which opens the transition
// matrix view on the shown controller. Clicking a box or a transition
// picture opens the view with that state or that pair selected.
class formControllerTransitState final : public PageWindow
{
    Q_OBJECT

public:
    explicit formControllerTransitState(fMain &main, QWidget *parent = nullptr);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, const QString &descriptionKey,
                  int baseIndex);

    TransitStatePage &page() const { return *m_page; }
    StateDiagramArea *fraPaint() const { return m_fraPaint; }
    QPushButton *cmdMatrix() const { return m_cmdMatrix; }

    void cmdMatrix_Click();
    void lblState_Click(int k);
    void imTransit_Click(int k);

private:
    void showDiagram();
    fControllerMatrixView &openedMatrixView();

    TransitStatePage *m_page = nullptr;
    StateDiagramArea *m_fraPaint = nullptr;
    QPushButton *m_cmdMatrix = nullptr;
};

// Registers the transition page with the page dispatcher.
void registerTransitStatePage();

} // namespace mrv
