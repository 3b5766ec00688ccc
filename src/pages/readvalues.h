#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

namespace mrv {

// Where one field of a page's value lies: the item, the element (0 for a
// value of one element), its first byte and number of bytes and, for a
// field that shares a byte with others, the bits it holds in each of them.
struct ValueField
{
    int item = 1;
    int element = 0;
    int offset = 0;
    int length = 1;
    quint8 bits = 0xFF;
    // The box that shows the field, as the user knows it; empty when no box
    // of the page shows it.
    QString boxName;
};

// The values a page read, kept as the bytes the device gave, and the fields
// the user edited since. A value goes back to the device as it was read with
// only the edited fields encoded over it, so that a field the user did not
// touch keeps its bytes even where the page cannot show them (beyond the
// box's range, finer than its rounding). A field that was never read nor
// edited has no value to send.
class ReadValues
{
public:
    // Declares a field under the page's key for it.
    void declare(int key, const ValueField &field);
    bool declares(int key) const { return m_fields.contains(key); }
    // Whether a field of the item lies in an element other than 0.
    bool hasElements(int item) const;
    const ValueField &field(int key) const { return m_fields.find(key).value(); }
    // Whether a field of the page's lies in the item.
    bool hasFields(int item) const;

    // A read begins: no value is held any more.
    void forget();
    // A value arrived from the device: its bytes are kept and its fields
    // count as untouched.
    void keep(int item, int element, const QString &hex);
    // A value arrived from the device for an item the user is editing: its
    // bytes are kept for the fields the user has not touched, and the fields
    // the user edited stay edited. A value that is no raw value text leaves
    // the bytes kept before.
    void renew(int item, int element, const QString &hex);
    bool holds(int item, int element) const { return m_read.contains({item, element}); }
    // The value of the target a write is sending to, read just before: the
    // bytes no field covers go as the target has them. Empty: none.
    void setTargetValue(int item, int element, const QString &hex);
    void clearTargetValues() { m_target.clear(); }

    void markEdited(int key);
    bool edited(int key) const { return m_edited.contains(key); }
    // An item without declared fields is one field covering its whole
    // value. markWholeEdited: the user set all of it; markPartEdited: the
    // user changed a part, and the rest stays as read.
    void markWholeEdited(int item);
    void markPartEdited(int item, const QString &boxName);

    // The value to send for what the page shows (its encoding, shownHex):
    // the read bytes with the edited fields' bits taken from shownHex. ""
    // when the page gives no value or a field has none (unreadField).
    QString merged(int item, int element, const QString &shownHex) const;
    // The first field of the item (by key) that was neither read nor edited;
    // for an item without fields, the whole value when only a part of it
    // was changed.
    std::optional<ValueField> unreadField(int item) const;

private:
    using Slot = std::pair<int, int>;
    QList<int> keysOf(int item, int element) const;

    bool holdsAny(int item) const;

    QMap<int, ValueField> m_fields;
    QHash<Slot, QByteArray> m_read;
    QHash<Slot, QByteArray> m_target;
    QSet<int> m_edited;
    // Items without fields: set whole, and changed in part (with the name
    // of the box that shows them).
    QSet<int> m_wholeEdited;
    QHash<int, QString> m_partEdited;
};

} // namespace mrv
