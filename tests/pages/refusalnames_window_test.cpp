// Every page of the demo device, in English and in German: each refusal the
// page gives while the user edits its boxes names the box as the user sees
// it. No refusal names a box by an internal name or by a bare number, and no
// two boxes of a page are refused under one name.
#include "pagerows.h"
#include "programwindow.h"

#include "datapoints/spinedit.h"
#include "mainwindow/ftree.h"
#include "pages/pageframe.h"
#include "pages/pagewindow.h"
#include "texts/textservice.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using programwindow::ProgramWindowTest;

namespace {

using programwindow::pageRows;
using programwindow::sliceOf;
using programwindow::slices;

// The refusals that name a box, by their text numbers: an entry that cannot
// be sent, a box without a value read (to enter or to read again), a value
// without a box that was not read.
constexpr int kRefusalTexts[] = {1375, 1376, 1378, 1385};

// The boxes a user types into: shown, enabled and not read-only; the line
// edits inside date fields and lists have rules of their own.
QList<QLineEdit *> typedBoxes(const QWidget *page)
{
    QList<QLineEdit *> boxes;
    for (QLineEdit *box : page->findChildren<QLineEdit *>()) {
        const QWidget *parent = box->parentWidget();
        if (!box->isVisibleTo(page) || !box->isEnabled() || box->isReadOnly() || box->focusPolicy() == Qt::NoFocus
            || qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent))
            continue;
        boxes.append(box);
    }
    return boxes;
}

// The keys a keyboard sends for the text: a character that needs Shift comes
// after a Shift press of its own and before its release (QTest sends them
// for the Shift modifier).
void typeAsKeyboard(QWidget *box, const QString &text)
{
    for (const QChar c : text) {
        const bool shift = c.isUpper() || QStringLiteral(":?!\"%&/()=_>*").contains(c);
        const char16_t code = c.toUpper().unicode();
        QTest::sendKeyEvent(QTest::Click, box, static_cast<Qt::Key>(code < 0x100 ? code : 0), QString(c),
                            shift ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

// A box by its object name, or that of the numeric edit it belongs to.
QString controlName(const QLineEdit *box)
{
    const auto *edit = qobject_cast<const mrv::SpinEdit *>(box->parentWidget());
    return edit ? edit->objectName() : box->objectName();
}

class RefusalNames : public ProgramWindowTest, public ::testing::WithParamInterface<programwindow::PagesCase>
{
protected:
    // The box a refusal in the status bar names, or nothing when the status
    // bar shows no refusal.
    std::optional<QString> refusedName() const
    {
        const QString text = statusText();
        for (const int number : kRefusalTexts) {
            const QString tail = mrv::GetText(number).mid(2); // after "%1"
            if (text.endsWith(tail))
                return text.left(text.size() - tail.size());
        }
        return std::nullopt;
    }

    // Puts the keys into the box as the user types them after selecting its
    // text, and leaves the box with Tab; then Write as Return does. Gives the
    // box this Write's refusal names.
    std::optional<QString> enterAndWrite(mrv::PageWindow *page, QLineEdit *box, const QString &text)
    {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            typeAsKeyboard(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        // A Write with nothing to send says nothing: what the status bar
        // shows then is an earlier box's.
        window->SetStatusBarText(QString());
        page->frame().Write();
        QApplication::processEvents();
        return refusedName();
    }

    // The refusal's name is a caption or row the user reads: no object name
    // of the page, no bare number.
    static QStringList faultsOf(const QString &name, const QSet<QString> &objectNames)
    {
        QStringList faults;
        static const QRegularExpression number(QStringLiteral("^[-+]?\\d+$"));
        if (name.trimmed().isEmpty())
            faults.append(QStringLiteral("names no box"));
        if (number.match(name.trimmed()).hasMatch())
            faults.append(QStringLiteral("names a bare number"));
        if (name.contains(QLatin1String("SpinEdit")))
            faults.append(QStringLiteral("names an edit by its object name"));
        for (const QString &objectName : objectNames) {
            const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(objectName)));
            if (word.match(name).hasMatch())
                faults.append(QStringLiteral("holds the object name ") + objectName);
        }
        return faults;
    }

    static QSet<QString> objectNamesOf(const QWidget *page)
    {
        QSet<QString> names;
        for (const QObject *child : page->findChildren<QObject *>()) {
            if (child->objectName().size() >= 4 && !child->objectName().startsWith(QLatin1String("qt_")))
                names.insert(child->objectName());
        }
        return names;
    }
};

// After a read again that failed, each box is given a value in turn and Write
// names what still has none; after a read, each box is emptied, given the
// invalid text and a number beyond every range, and Write names the box it
// refuses. Every name passes faultsOf, and the boxes of a page each have a
// name of their own.
TEST_P(RefusalNames, EveryRefusalNamesABoxAsTheUserSeesIt)
{
    const auto [language, slice] = GetParam();
    QStringList rows = pageRows(tree->trvObjects());
    rows.removeIf([slice](const QString &row) { return sliceOf(row) != slice; });
    EXPECT_FALSE(rows.isEmpty()) << "no tree row falls into this slice";
    const QString where = QString::fromLatin1(language == 0 ? "en " : "de ");
    QStringList faults;
    QStringList seen;
    const auto check = [&](const QString &row, const QWidget *page, const std::optional<QString> &name) {
        if (!name)
            return;
        seen.append(row + QStringLiteral(": ") + *name);
        for (const QString &fault : faultsOf(*name, objectNamesOf(page)))
            faults.append(where + row + QStringLiteral(": \"") + *name + QStringLiteral("\" ") + fault);
    };
    for (const QString &row : rows) {
        // A read again that failed: each value given in turn.
        startProgram(language);
        auto *page = dynamic_cast<mrv::PageWindow *>(openPage(row));
        if (!page)
            continue;
        device().setUnreachable(true);
        page->frame().Read();
        device().setUnreachable(false);
        for (QLineEdit *box : typedBoxes(page))
            check(row, page, enterAndWrite(page, box, box->text() == QLatin1String("1") ? QStringLiteral("2")
                                                                                          : QStringLiteral("1")));

        // Read: each box refused in turn, then given back its value.
        startProgram(language);
        page = dynamic_cast<mrv::PageWindow *>(openPage(row));
        if (!page)
            continue;
        // The clock page shows its summer time rule on a click.
        if (auto *summerTime = page->findChild<QPushButton *>(QStringLiteral("cmdSummerWinter")))
            click(summerTime);
        QMap<QString, const QLineEdit *> boxByName;
        for (QLineEdit *box : typedBoxes(page)) {
            const QString value = box->text();
            for (const QString &text : {QString(), mrv::GetText(992), QStringLiteral("99999999")}) {
                const std::optional<QString> name = enterAndWrite(page, box, text);
                check(row, page, name);
                if (!name)
                    continue;
                const QLineEdit *other = boxByName.value(*name);
                if (other && other != box)
                    faults.append(where + row + QStringLiteral(": \"") + *name + QStringLiteral("\" names both ")
                                  + controlName(other) + QStringLiteral(" and ") + controlName(box));
                boxByName.insert(*name, box);
            }
            enterAndWrite(page, box, value);
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\n\nAll refusals seen:\n"
                                  << seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(seen.isEmpty()) << "no refusal seen in this slice";
}

INSTANTIATE_TEST_SUITE_P(Pages, RefusalNames, ::testing::ValuesIn(programwindow::allPagesCases()),
                         [](const ::testing::TestParamInfo<programwindow::PagesCase> &info) {
                             return programwindow::pagesCaseName(info.param);
                         });

} // namespace
