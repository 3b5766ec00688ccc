#include "datetimeentryfixture.h"

#include <QClipboard>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>

#include <set>

namespace {

using namespace datetimetest;

// The sections of a field's text, between its one-character separators;
// none when the text has not three of them (a cut or a paste took the
// separators).
std::optional<QStringList> sectionsOf(const QString &text)
{
    static const QRegularExpression separator(QStringLiteral("[^\\p{L}\\p{N}]"));
    const QStringList sections = text.split(separator);
    return sections.size() == 3 ? std::optional(sections) : std::nullopt;
}

// The sections the box shows chosen: those the selection touches, or the
// one the cursor stands in or right behind.
std::set<int> chosenSections(const QLineEdit *text)
{
    const std::optional<QStringList> sections = sectionsOf(text->text());
    std::set<int> chosen;
    if (!sections)
        return chosen;
    const int from = text->hasSelectedText() ? text->selectionStart() : text->cursorPosition();
    const int to = text->hasSelectedText() ? from + int(text->selectedText().size()) : from;
    int start = 0;
    for (int i = 0; i < 3; ++i) {
        const int end = start + int(sections->at(i).size());
        const bool touched = text->hasSelectedText() ? from < end && to > start : start <= from && from <= end;
        if (touched || (text->hasSelectedText() && start == end && from <= start && start <= to))
            chosen.insert(i);
        start = end + 1;
    }
    return chosen;
}

// The sections whose text differs between two texts of three sections.
std::set<int> changedSections(const QString &before, const QString &after)
{
    const std::optional<QStringList> first = sectionsOf(before);
    const std::optional<QStringList> second = sectionsOf(after);
    std::set<int> changed;
    for (int i = 0; first && second && i < 3; ++i) {
        if (first->at(i) != second->at(i))
            changed.insert(i);
    }
    return changed;
}

// Random keys, clicks and turns of the wheel, cuts and pastes, from fixed
// seeds so that a failure repeats, then Return: no key changes a section
// that the box did not show chosen (Backspace may take back what the key
// before typed); after every commit the box shows what the device holds,
// or keeps a refused text while the device keeps what it had; the status
// says the data went out only when the device got it.
TEST_F(DateTimeEntry, RandomKeysLeaveTheBoxShowingWhatTheDeviceHolds)
{
    const auto restoreLocale = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    const QStringList namedKeys = {QStringLiteral("Tab"),  QStringLiteral("Shift+Tab"), QStringLiteral("Backspace"),
                                   QStringLiteral("Delete"), QStringLiteral("Left"),    QStringLiteral("Right"),
                                   QStringLiteral("Home"), QStringLiteral("End")};
    constexpr int kRounds = 6;
    constexpr int kActions = 10;
    for (const quint32 seed : {1u, 2u}) {
        for (const Picker picker : kPickers) {
            QRandomGenerator random(seed * 100 + quint32(picker));
            const bool german = (seed + quint32(picker)) % 2 == 1;
            SCOPED_TRACE(std::string(pickerName(picker)) + ", seed " + std::to_string(seed)
                         + (german ? ", German" : ", English"));
            QLocale::setDefault(german ? kGerman : QLocale::c());
            keyboardLayout = german ? testsupport::KeyboardLayout::German : testsupport::KeyboardLayout::Us;
            startStopped(german ? 1 : 0);
            mrv::DateTimeField *field = openField(picker);
            ASSERT_NE(field, nullptr);
            const QString characters = QStringLiteral("0123456789012345678901234567890123") + separator(picker)
                                       + (picker == Picker::ClockDate ? QStringLiteral("MaiJun") : QString());
            QStringList done;
            for (int round = 0; round < kRounds; ++round) {
                QGuiApplication::clipboard()->setText(random.bounded(2) ? textOf(field)->text()
                                                                        : QStringLiteral("hello"));
                clickAnywhere(field, random.bounded(3));
                std::set<int> typedInto;
                for (int action = 0; action < kActions; ++action) {
                    const QString textBefore = textOf(field)->text();
                    const QString shownBefore = QStringLiteral("cursor %1, selection %2+%3")
                                                    .arg(textOf(field)->cursorPosition())
                                                    .arg(textOf(field)->selectionStart())
                                                    .arg(textOf(field)->selectedText().size());
                    std::set<int> allowed = chosenSections(textOf(field));
                    const bool typedBefore = done.size() > 0 && done.back().size() == 1;
                    const int pick = random.bounded(26);
                    if (pick < 10) {
                        const QChar c = characters.at(random.bounded(characters.size()));
                        done.append(QString(c));
                        testsupport::typeKeys(QString(c), keyboardLayout);
                    } else if (pick < 16) {
                        const QString named = namedKeys.at(random.bounded(namedKeys.size()));
                        done.append(named);
                        testsupport::pressKey(named, keyboardLayout);
                    } else if (pick < 18) {
                        const bool up = pick == 16;
                        done.append(up ? QStringLiteral("Up") : QStringLiteral("Down"));
                        QTest::keyClick(QApplication::focusWidget(), up ? Qt::Key_Up : Qt::Key_Down);
                    } else if (pick == 18) {
                        done.append(QStringLiteral("Ctrl+A"));
                        keyWithModifier(Qt::Key_A, Qt::ControlModifier);
                    } else if (pick == 19) {
                        const int section = random.bounded(3);
                        done.append(QStringLiteral("click %1").arg(section));
                        clickAnywhere(field, section);
                    } else if (pick < 24) {
                        static const char *const kEditingKeys[] = {"Ctrl+Left", "Ctrl+Right", "Ctrl+X", "Ctrl+V"};
                        const QString named = QString::fromLatin1(kEditingKeys[pick - 20]);
                        done.append(named);
                        pressKey(named, keyboardLayout);
                    } else {
                        const int section = random.bounded(3);
                        const bool up = pick == 24;
                        done.append(QStringLiteral("wheel %1 %2").arg(section).arg(up ? "up" : "down"));
                        if (sectionPoint(field, section))
                            turnWheel(field, section, up ? 1 : -1);
                    }
                    // Backspace takes back what the key before typed, in
                    // whichever section that went.
                    if (done.back() == QLatin1String("Backspace") && typedBefore)
                        allowed.insert(typedInto.begin(), typedInto.end());
                    const std::set<int> changed = changedSections(textBefore, textOf(field)->text());
                    typedInto = changed;
                    // A commit (Tab out of the field) shows the value read, in every section.
                    if (field->hasFocus()) {
                        for (const int section : changed) {
                            EXPECT_TRUE(allowed.count(section))
                                << "section " << section << " changed from " << textBefore.toStdString() << " to "
                                << textOf(field)->text().toStdString() << " (" << shownBefore.toStdString()
                                << ") after " << done.join(' ').toStdString();
                        }
                    }
                    // Tab past either end leaves the field; the user clicks back.
                    if (!field->hasFocus()) {
                        done.append(QStringLiteral("click 0"));
                        clickAnywhere(field, 0);
                    }
                }
                // What the user sees before the commit is what the commit reads.
                const QString before = sentBy(picker);
                const QString seen = textOf(field)->text();
                const std::optional<QString> meant = readingOf(picker, seen, german);
                window->SetStatusBarText(QString());
                done.append(QStringLiteral("Return"));
                testsupport::pressKey(QStringLiteral("Return"), keyboardLayout);
                const QString keys = done.join(QLatin1Char(' '));
                const QString text = textOf(field)->text();
                const bool sent = statusText().contains(mrv::GetText(kTextSent));
                EXPECT_EQ(field->holdsRefusedEntry(), !meant) << seen.toStdString() << " after " << keys.toStdString();
                if (field->holdsRefusedEntry()) {
                    EXPECT_EQ(sentBy(picker), before) << "refused " << text.toStdString() << " after " << keys.toStdString();
                    EXPECT_FALSE(sent) << keys.toStdString();
                    EXPECT_TRUE(sameSections(text, seen)) << "the refused " << seen.toStdString() << " became "
                                                          << text.toStdString();
                    continue;
                }
                if (meant) {
                    EXPECT_EQ(text, *meant) << seen.toStdString() << " after " << keys.toStdString();
                }
                EXPECT_EQ(text, shownOf(picker, sentBy(picker))) << "after " << keys.toStdString();
                if (sentBy(picker) != before) {
                    EXPECT_TRUE(sent) << keys.toStdString();
                }
            }
        }
    }
}

} // namespace
