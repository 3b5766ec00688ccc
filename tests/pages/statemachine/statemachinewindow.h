#pragma once

#include "programwindow.h"

#include "pages/statemachine/fcontrollermatrixview.h"
#include "pages/statemachine/statediagramwidget.h"
#include "pages/statemachine/transitionmatrix.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace statemachinetest {

constexpr int kBlindController0 = 19;
constexpr int kLightController0 = 23;
inline const QString kFirstBlindController = QStringLiteral("BCo00000");
inline const QString kFirstLightController = QStringLiteral("LCo00000");

// The state machine pages of the demo device's controllers, opened from
// their tree rows in the whole program and driven through their controls.
class StateMachineWindows : public programwindow::ProgramWindowTest
{
protected:
    void TearDown() override
    {
        mrv::matrixView().close();
        ProgramWindowTest::TearDown();
    }

    // The first row below the controller's node whose key starts so and,
    // where given, ends so; empty when there is none.
    QString findRow(const QString &prefix, const QString &ending = {},
                    const QString &controller = kFirstBlindController) const
    {
        for (QTreeWidgetItemIterator it(tree->trvObjects()); *it; ++it) {
            const QString key = mrv::ftree::keyOf(*it);
            if (!key.startsWith(prefix) || !key.endsWith(ending))
                continue;
            for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent()) {
                if (mrv::ftree::keyOf(up) == controller)
                    return key;
            }
        }
        return {};
    }
    // As findRow, and a failure when there is no such row.
    QString rowKey(const QString &prefix, const QString &ending = {},
                   const QString &controller = kFirstBlindController) const
    {
        const QString key = findRow(prefix, ending, controller);
        if (key.isEmpty())
            ADD_FAILURE() << "no row " << prefix.toStdString() << "…" << ending.toStdString() << " below "
                          << controller.toStdString();
        return key;
    }
    static QString kindOf(const QString &controller) { return controller.left(3); }
    // The row of input or output state `state` of the controller's type:
    // the kind's key, the type's and the state's three digits, the
    // controller's instance and index.
    QString stateRow(const QString &kind, int state, const QString &controller) const
    {
        const QString prefix = kindOf(controller) + kind;
        const QString digits = QStringLiteral("%1").arg(state, 3, 10, QChar('0'));
        for (QTreeWidgetItemIterator it(tree->trvObjects()); *it; ++it) {
            const QString key = mrv::ftree::keyOf(*it);
            if (key.startsWith(prefix) && key.size() == prefix.size() + 11 && key.mid(prefix.size() + 3, 3) == digits
                && key.endsWith(controller.right(5)))
                return key;
        }
        ADD_FAILURE() << "no row " << prefix.toStdString() << " " << state << " below " << controller.toStdString();
        return {};
    }
    QString inputRow(int input, const QString &controller = kFirstBlindController) const
    {
        return stateRow(QStringLiteral("TypeInput"), input, controller);
    }
    QString outputRow(int state, const QString &controller = kFirstBlindController) const
    {
        return stateRow(QStringLiteral("TypeOutput"), state, controller);
    }

    // The elements of a property of a controller on the device.
    QStringList elements(const char *property, int byteLength, int position = kBlindController0) const
    {
        const QString all = propertyOnDevice(position, property);
        QStringList split;
        for (qsizetype at = 0; at + 2 * byteLength <= all.size(); at += 2 * byteLength)
            split.append(all.mid(at, 2 * byteLength));
        return split;
    }
    // Clicks an option or a check box on its mark, where a user clicks it
    // whatever room the layout gives its caption.
    void clickMark(QAbstractButton *button)
    {
        QStyleOptionButton option;
        option.initFrom(button);
        const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
        const QRect mark = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
        clickAt(button, mark.center());
    }
    void onlyFirstTargetTicked()
    {
        for (int row = 1; row <= targetRows(); ++row)
            tickTarget(row, row == 1);
    }
    void firstTargetsTicked(int count)
    {
        for (int row = 1; row <= targetRows(); ++row)
            tickTarget(row, row <= count);
    }
    // The transitions whose shown rows the matrix view highlights.
    static QList<int> highlightedRows(const mrv::fControllerMatrixView &view)
    {
        QList<int> rows;
        const QColor highlight = mrv::fromWindowsColor(mrv::kHighlightColor);
        for (int row = 0; row < view.grid()->rowCount(); ++row) {
            const QTableWidgetItem *cell = view.grid()->item(row, 1);
            if (cell && !view.grid()->isRowHidden(row) && cell->background().color() == highlight)
                rows.append(row);
        }
        return rows;
    }
};

} // namespace statemachinetest
