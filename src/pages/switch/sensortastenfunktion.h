#pragma once

#include "pages/editpairs.h"
#include "pages/featureframe.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace mrv {

// One key command as the key function page shows it: the function name,
// the setting in whole percent and the rotation in whole degrees, each
// setting or rotation that is not set as the invalid text.
struct KeyCommandTexts
{
    QString function;
    QString setting;
    QString rotation;
    bool operator==(const KeyCommandTexts &) const = default;
};
// nullopt for a text that is not eight hex digits.
std::optional<KeyCommandTexts> KeyCommandToTexts(const QString &hex);
// The eight hex digits of a shown command: a setting that is no number of
// at most 100 (rounded) and a rotation that is no number of -128 to 126 are
// written as not set (FF, 7FFF); a setting below 0 as 0. An unknown function
// is SET_NUL.
QString KeyCommandToHex(const KeyCommandTexts &texts);
// The function names of the list, SET_NUL last.
QStringList KeyFunctionNames();

// The key function page of a blind switch: what it sends when the up key
// is pressed, when a key is released and when the down key is pressed, the
// three elements of the property KeyCommands of the switch's output. Each
// row has a function list and two pairs: the setting (bottom, -1, not set)
// and the rotation (top, 127, not set). All three rows are written together.
class KeyFunctionPage final : public FeaturePageFrame
{
public:
    static constexpr int kRows = 3;
    static constexpr int kFirstObjectPosition = 6;
    static constexpr int kFirstNvIndex = 12;
    // The captions of the rows (up pressed, released, down pressed) and of
    // the three columns.
    static constexpr std::array<int, kRows> kRowTexts{1169, 1171, 1170};
    static constexpr int kFunctionCaption = 87;
    static constexpr int kSettingCaption = 88;
    static constexpr int kRotationCaption = 89;

    explicit KeyFunctionPage(PageHost &host);

    // The device NV index of the output that holds the commands.
    int holderNvIndex() const;
    // The function of a row: its index in KeyFunctionNames(), -1 for none.
    int function(int row) const { return m_functions[row]; }
    // The user chose a function.
    void selectFunction(int row, int index);
    InvalidPositionPair &setting(int row) { return *m_settings[row]; }
    InvalidPositionPair &rotation(int row) { return *m_rotations[row]; }
    KeyCommandTexts rowTexts(int row) const;

    // Called when the page put a function into a row's list.
    std::function<void(int row)> functionShown;

    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;
    std::optional<QString> refusedEntry() const override;

protected:
    void windowGone() override { functionShown = nullptr; }
    QString titleText() const override;
    void InitItems() override;

private:
    // The fields of a row's command: its function, setting and rotation.
    enum Column { Function, Setting, Rotation };
    static int fieldKey(int row, Column column) { return row * 3 + column; }
    static QString boxName(int row, int captionText);

    std::array<int, kRows> m_functions{-1, -1, -1};
    std::array<std::unique_ptr<InvalidPositionPair>, kRows> m_settings;
    std::array<std::unique_ptr<InvalidPositionPair>, kRows> m_rotations;
};

} // namespace mrv
