#pragma once

#include "pages/pagewindow.h"

#include <array>

class QLineEdit;
class QMouseEvent;
class QPushButton;
class QTableWidget;

namespace mrv {

class LnfPage;
class UpDown;

// The window of the slat-tracking table page: the grid flgSun with its two
// header rows, the cell editor of each column (a text box and an up-down
// laid over the current cell) and the import button, which has no action.
class formLNF1 final : public PageWindow
{
    Q_OBJECT

public:
    explicit formLNF1(fMain &main, QWidget *parent = nullptr);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int table);

    LnfPage &page() const { return *m_page; }
    QTableWidget *flgSun() const { return m_grid; }
    QLineEdit *editorText(int column) const { return m_texts[column]; }
    UpDown *editorUpDown(int column) const { return m_spins[column]; }
    QPushButton *cmdLNFEinlesen() const { return m_import; }

    // The grid's data rows start below the two header rows.
    static constexpr int kHeaderRows = 2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enableWriteControls(bool enabled) override;
    // The title names the device and the table, not the object shown.
    void showTitle(const lns::LonMarkObject &object, const QString &title) override;

private:
    void sync();
    void placeEditor();
    int dataRowAt(int y) const;
    bool gridPress(QMouseEvent *event);
    bool gridDrag(QMouseEvent *event);
    bool gridKey(QKeyEvent *event);
    bool gridTab(bool forward);
    QWidget *controlBeyondGrid(bool forward) const;
    bool editorKey(QKeyEvent *event);

    LnfPage *m_page = nullptr;
    QTableWidget *m_grid = nullptr;
    std::array<QLineEdit *, 4> m_texts{};
    std::array<UpDown *, 4> m_spins{};
    QPushButton *m_import = nullptr;
    bool m_syncing = false;
    bool m_dragging = false;
    // A refused text lost the focus to a click, which is not to take effect.
    bool m_refusedBoxClickedAway = false;
};

} // namespace mrv
