/*
 * Declares the key function window with kRows rows of controls, accessors by row index for the
 * page and each control, and the overrides that enable the write controls and focus a refused
 * entry.
 */
#pragma once

#include "pages/pagewindow.h"

#include <array>

class QComboBox;
class QLineEdit;

namespace mrv {

class KeyFunctionPage;
class UpDown;

// The window of the key function page: per key action a row with the
// function list cboSensorFunction, the setting txtSetting/spinSetting and
// the rotation txtRotation/spinRotation.
class formSensorTastenfunktion final : public PageWindow
{
    Q_OBJECT

public:
    // Sets the number of key rows, the size of every control array and the bound of every row
    // loop.
    static constexpr int kRows = 3;

    explicit formSensorTastenfunktion(fMain &main, QWidget *parent = nullptr);

    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead);

    KeyFunctionPage &page() const { return *m_page; }
    // Row accessors index the arrays without a check, so row must lie in 0 to kRows - 1.
    QComboBox *cboSensorFunction(int row) const { return m_functions[row]; }
    QLineEdit *txtSetting(int row) const { return m_settings[row]; }
    UpDown *spinSetting(int row) const { return m_settingUpDowns[row]; }
    QLineEdit *txtRotation(int row) const { return m_rotations[row]; }
    UpDown *spinRotation(int row) const { return m_rotationUpDowns[row]; }

protected:
    void enableWriteControls(bool enabled) override;
    void focusRefusedEntry() override;

private:
    QLabel *addLabel(int tag, int index);
    QLineEdit *addBox(const QString &name, int row);
    UpDown *addUpDown(const QString &name, int row);
    void showFunction(int row);

    KeyFunctionPage *m_page = nullptr;
    // The arrays start as null pointers and are filled by the constructor.
    std::array<QComboBox *, kRows> m_functions{};
    std::array<QLineEdit *, kRows> m_settings{};
    std::array<UpDown *, kRows> m_settingUpDowns{};
    std::array<QLineEdit *, kRows> m_rotations{};
    std::array<UpDown *, kRows> m_rotationUpDowns{};
};

} // namespace mrv
