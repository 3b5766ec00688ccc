/*
 * Builds the key function window: three rows, one per key action, each with a function list, a
 * setting box with its up-down and a rotation box with its up-down, laid out in a grid. The
 * KeyFunctionPage holds the values. Setting and rotation are tied to it through a PairBinding per
 * box pair, and function choices go to selectFunction. The page calls functionShown back to show a
 * row's function. Write controls start disabled and are switched through enableWriteControls, and
 * focusRefusedEntry moves focus to the first box whose value the page refused.
 */
#include "formsensortastenfunktion.h"

#include "datapoints/localenumbers.h"
#include "datapoints/updown.h"
#include "pages/pairbinding.h"
#include "pages/switch/sensortastenfunktion.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace mrv {

namespace {

// Row labels in row order (up pressed, released, down pressed).
constexpr std::array<int, KeyFunctionPage::kRows> kRowTexts = KeyFunctionPage::kRowTexts;
constexpr int kTextFunctionCaption = KeyFunctionPage::kFunctionCaption;
constexpr int kTextSettingCaption = KeyFunctionPage::kSettingCaption;
constexpr int kTextRotationCaption = KeyFunctionPage::kRotationCaption;

// Appends the index to a name, for example "cboSensorFunction" and 2 give "cboSensorFunction_2".
QString indexed(const QString &name, int index)
{
    return QStringLiteral("%1_%2").arg(name).arg(index);
}

} // namespace

formSensorTastenfunktion::formSensorTastenfunktion(fMain &main, QWidget *parent)
    : PageWindow(main, parent)
{
    m_page = &keepPage<KeyFunctionPage>(QStringLiteral("formSensorTastenfunktion"), [](PageHost &host) { return std::make_unique<KeyFunctionPage>(host); });

    auto *grid = new QGridLayout;
    // Picks the longer of the invalid text and "-128" by length; with equal lengths std::max
    // returns the first, the invalid text.
    const QString widest = std::max(invalidText(), QStringLiteral("-128"), [](const QString &a, const QString &b) {
        return a.size() < b.size();
    });
    // Each key row: its caption, then the three column captions above the
    // function list, the setting and the rotation, so that the row keeps to
    // the page's width in every language.
    for (int row = 0; row < kRows; ++row) {
        const int line = row * 3;
        QLabel *rowLabel = addLabel(kRowTexts[row], row);
        QFont bold = rowLabel->font();
        bold.setBold(true);
        rowLabel->setFont(bold);
        grid->addWidget(rowLabel, line, 0, 1, 5);

        auto *function = new QComboBox(this);
        function->setObjectName(indexed(QStringLiteral("cboSensorFunction"), row));
        function->addItems(KeyFunctionNames());
        function->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // No function is selected until the page shows one through functionShown.
        function->setCurrentIndex(-1);
        passReturnToPage(function);
        // The row is captured by value, so each list reports its own row together with the picked
        // index.
        connect(function, &QComboBox::activated, this, [this, row](int index) { m_page->selectFunction(row, index); });
        m_functions[row] = function;

        m_settings[row] = addBox(QStringLiteral("txtSetting"), row);
        m_settingUpDowns[row] = addUpDown(QStringLiteral("spinSetting"), row);
        m_rotations[row] = addBox(QStringLiteral("txtRotation"), row);
        m_rotationUpDowns[row] = addUpDown(QStringLiteral("spinRotation"), row);
        for (QLineEdit *box : {m_settings[row], m_rotations[row]})
            box->setFixedWidth(box->fontMetrics().horizontalAdvance(widest + QStringLiteral("00")) + 8);

        // Caption label indices are offset (function 3..5, setting 6..8, rotation 12..14) so that
        // no lblSensorFunction_N name repeats the row titles 0..2; row 1 gets 1, 4, 7 and 13.
        QLabel *functionCaption = addLabel(kTextFunctionCaption, 3 + row);
        QLabel *settingCaption = addLabel(kTextSettingCaption, 6 + row);
        QLabel *rotationCaption = addLabel(kTextRotationCaption, 12 + row);
        functionCaption->setBuddy(function);
        settingCaption->setBuddy(m_settings[row]);
        rotationCaption->setBuddy(m_rotations[row]);
        grid->addWidget(functionCaption, line + 1, 0);
        grid->addWidget(settingCaption, line + 1, 1, 1, 2);
        grid->addWidget(rotationCaption, line + 1, 3, 1, 2);
        grid->addWidget(function, line + 2, 0);
        grid->addWidget(m_settings[row], line + 2, 1);
        grid->addWidget(m_settingUpDowns[row], line + 2, 2);
        grid->addWidget(m_rotations[row], line + 2, 3);
        grid->addWidget(m_rotationUpDowns[row], line + 2, 4);

        // Each binding ties one page value to its text box and up-down pair.
        new PairBinding(m_page->setting(row), *m_page, m_settings[row], m_settingUpDowns[row]);
        new PairBinding(m_page->rotation(row), *m_page, m_rotations[row], m_rotationUpDowns[row]);
        // The predicate asks the page whether this row's value is currently refused.
        keepFocusWhileRefused(m_settings[row], [this, row] { return m_page->setting(row).refused(); });
        keepFocusWhileRefused(m_rotations[row], [this, row] { return m_page->rotation(row).refused(); });
    }
    grid->setColumnStretch(5, 1);
    contentLayout()->addLayout(grid);

    m_page->functionShown = [this](int row) { showFunction(row); };
    translate();
    // Nothing can be edited until enableWriteControls(true) is called.
    enableWriteControls(false);
}

void formSensorTastenfunktion::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead)
{
    m_page->ShowForm(object, bWrite, bRead);
}

QLabel *formSensorTastenfunktion::addLabel(int tag, int index)
{
    auto *label = new QLabel(this);
    label->setObjectName(indexed(QStringLiteral("lblSensorFunction"), index));
    label->setProperty("Tag", tag);
    return label;
}

QLineEdit *formSensorTastenfunktion::addBox(const QString &name, int row)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(indexed(name, row));
    return box;
}

UpDown *formSensorTastenfunktion::addUpDown(const QString &name, int row)
{
    auto *upDown = new UpDown(this);
    upDown->setObjectName(indexed(name, row));
    return upDown;
}

void formSensorTastenfunktion::showFunction(int row)
{
    // The page's function index for the row is shown as the list's current entry.
    m_functions[row]->setCurrentIndex(m_page->function(row));
}

void formSensorTastenfunktion::enableWriteControls(bool enabled)
{
    // All five write controls of every row are switched together.
    for (int row = 0; row < kRows; ++row) {
        for (QWidget *control : std::initializer_list<QWidget *>{m_functions[row], m_settings[row], m_settingUpDowns[row],
                                                                 m_rotations[row], m_rotationUpDowns[row]})
            control->setEnabled(enabled);
    }
}

void formSensorTastenfunktion::focusRefusedEntry()
{
    // Rows are checked in order, the setting before the rotation, and only the first refused box
    // gets focus; if none is refused, focus stays where it is.
    for (int row = 0; row < kRows; ++row) {
        if (m_page->setting(row).refused()) {
            m_settings[row]->setFocus();
            return;
        }
        if (m_page->rotation(row).refused()) {
            m_rotations[row]->setFocus();
            return;
        }
    }
}

} // namespace mrv
