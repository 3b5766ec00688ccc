#include "keyboard.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Beyond the capitals, which need Shift everywhere.
const QString kShiftedUs = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
const QString kShiftedGerman = QStringLiteral("°!\"§$%&/()=?`*'>;:_");

QWidget *focused()
{
    QWidget *widget = QApplication::focusWidget();
    EXPECT_NE(widget, nullptr) << "no widget has the keyboard focus";
    return widget;
}

// The modifier a key that types nothing stands for, if any.
Qt::KeyboardModifier modifierOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    case Qt::Key_Meta: return Qt::MetaModifier;
    case Qt::Key_AltGr: return Qt::GroupSwitchModifier;
    default: return Qt::NoModifier;
    }
}

// X reports the modifiers held before the key: none on the press of
// Shift, Shift on its release. QKeyEvent turns that round for a modifier
// key's own events, as Qt does for X's.
void sendModifierKey(QWidget *widget, Qt::Key key, bool press)
{
    const Qt::KeyboardModifiers held = press ? Qt::NoModifier : Qt::KeyboardModifiers(modifierOf(key));
    QTest::simulateEvent(widget, press, key, held, QString(), false);
}

// One event each for the press and the release; QTest's own key functions
// would add presses of the modifiers.
void sendKey(QWidget *widget, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QTest::simulateEvent(widget, true, key, modifiers, text, false);
    QTest::simulateEvent(widget, false, key, modifiers, text, false);
}

void typeCharacter(QChar character, KeyboardLayout layout)
{
    QWidget *widget = focused();
    if (!widget)
        return;
    const bool shift = needsShift(character, layout);
    if (shift)
        sendModifierKey(widget, Qt::Key_Shift, true);
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    const auto code = character.unicode() < 0x80 ? QTest::asciiToKey(char(character.unicode()))
                                                 : Qt::Key(character.toUpper().unicode());
    // The key itself may move the focus; its release goes where the press went.
    sendKey(widget, code, QString(character), modifiers);
    if (shift)
        sendModifierKey(widget, Qt::Key_Shift, false);
}

struct NamedKey
{
    const char *name;
    Qt::Key key;
    bool shift;
    QString text; // as X gives it for the key
};

const NamedKey kNamedKeys[] = {
    {"Tab", Qt::Key_Tab, false, QStringLiteral("\t")},
    {"Shift+Tab", Qt::Key_Backtab, true, QStringLiteral("\t")},
    {"Return", Qt::Key_Return, false, QStringLiteral("\r")},
    {"Enter", Qt::Key_Return, false, QStringLiteral("\r")},
    {"Esc", Qt::Key_Escape, false, QStringLiteral("\x1b")},
    {"Left", Qt::Key_Left, false, {}},
    {"Right", Qt::Key_Right, false, {}},
    {"Up", Qt::Key_Up, false, {}},
    {"Down", Qt::Key_Down, false, {}},
    {"Home", Qt::Key_Home, false, {}},
    {"End", Qt::Key_End, false, {}},
    {"Delete", Qt::Key_Delete, false, QStringLiteral("\x7f")},
    {"Backspace", Qt::Key_Backspace, false, QStringLiteral("\b")},
};

} // namespace

bool needsShift(QChar character, KeyboardLayout layout)
{
    if (character.isLetter())
        return character.isUpper();
    return (layout == KeyboardLayout::Us ? kShiftedUs : kShiftedGerman).contains(character);
}

void typeKeys(const QString &text, KeyboardLayout layout)
{
    for (const QChar character : text)
        typeCharacter(character, layout);
}

void pressKey(const QString &name, KeyboardLayout layout)
{
    for (const NamedKey &named : kNamedKeys) {
        if (name != QLatin1String(named.name))
            continue;
        QWidget *widget = focused();
        if (!widget)
            return;
        if (named.shift)
            sendModifierKey(widget, Qt::Key_Shift, true);
        const Qt::KeyboardModifiers modifiers = named.shift ? Qt::ShiftModifier : Qt::NoModifier;
        sendKey(widget, named.key, named.text, modifiers);
        if (named.shift)
            sendModifierKey(widget, Qt::Key_Shift, false);
        return;
    }
    ASSERT_EQ(name.size(), 1) << "no key named " << name.toStdString();
    typeCharacter(name.front(), layout);
}

void pressAlone(Qt::Key key)
{
    if (QWidget *widget = focused()) {
        sendModifierKey(widget, key, true);
        sendModifierKey(widget, key, false);
    }
}

} // namespace testsupport
