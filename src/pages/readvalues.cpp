/*
 * Keeps, per item and element, the bytes read from the device and the bytes of a write's target,
 * alongside declared fields (by key) and marks of what the user edited. A read calls forget, then
 * keep for each value; edits set marks; a write may set target values, then asks merged for each
 * value to send and unreadField for any value that has none. merged builds the outgoing bytes from
 * the shown encoding, the target or read bytes, and the field masks. Items without declared fields
 * are tracked only through the whole and part marks.
 */
#include "readvalues.h"

#include "conversions/mutils.h"

#include <algorithm>

namespace mrv {

namespace {

// The bytes of a raw value text (tabbed or continuous hex); none when it is
// empty, odd or holds what is not hex.
std::optional<QByteArray> bytesOf(const QString &hex)
{
    // Tabbed text is normalised first, other text only trimmed; an odd length such as "A1B" gives
    // no bytes.
    const QString text = hex.contains(QLatin1Char('\t')) ? NormalizeHexString(hex) : hex.trimmed();
    if (text.isEmpty() || text.size() % 2 != 0)
        return std::nullopt;
    try {
        return HexToBytes(text);
    } catch (const ConversionError &) {
        // A failed conversion counts as no value, just like odd or empty text.
        return std::nullopt;
    }
}

quint8 byteAt(const QByteArray &bytes, int i)
{
    // Cast to quint8 so that masking works on the unsigned byte value.
    return static_cast<quint8>(bytes.at(i));
}

} // namespace

void ReadValues::declare(int key, const ValueField &field)
{
    // A second declaration under the same key replaces the first.
    m_fields.insert(key, field);
}

bool ReadValues::hasElements(int item) const
{
    return std::any_of(m_fields.cbegin(), m_fields.cend(),
                       [item](const ValueField &f) { return f.item == item && f.element != 0; });
}

void ReadValues::forget()
{
    m_read.clear();
    m_edited.clear();
    m_wholeEdited.clear();
    m_partEdited.clear();
}

void ReadValues::keep(int item, int element, const QString &hex)
{
    const Slot slot{item, element};
    // Text that is not raw hex drops the slot, so the value counts as unread.
    if (const std::optional<QByteArray> bytes = bytesOf(hex))
        m_read.insert(slot, *bytes);
    else
        m_read.remove(slot);
    // A fresh read clears every edit mark of that slot and the item's whole and part marks.
    for (const int key : keysOf(item, element))
        m_edited.remove(key);
    m_wholeEdited.remove(item);
    m_partEdited.remove(item);
}

void ReadValues::renew(int item, int element, const QString &hex)
{
    // Unlike keep, this leaves all edit marks as they were.
    if (const std::optional<QByteArray> bytes = bytesOf(hex))
        m_read.insert({item, element}, *bytes);
}

void ReadValues::setTargetValue(int item, int element, const QString &hex)
{
    if (const std::optional<QByteArray> bytes = bytesOf(hex))
        m_target.insert({item, element}, *bytes);
    else
        m_target.remove({item, element});
}

void ReadValues::markEdited(int key)
{
    if (m_fields.contains(key))
        m_edited.insert(key);
}

void ReadValues::markWholeEdited(int item)
{
    // Whole and part marks apply only to items with no declared fields.
    if (hasFields(item))
        return;
    m_wholeEdited.insert(item);
    // A whole edit overrides a part edit, and markPartEdited adds nothing once the item is marked
    // whole.
    m_partEdited.remove(item);
}

void ReadValues::markPartEdited(int item, const QString &boxName)
{
    if (!hasFields(item) && !m_wholeEdited.contains(item))
        m_partEdited.insert(item, boxName);
}

bool ReadValues::hasFields(int item) const
{
    return std::any_of(m_fields.cbegin(), m_fields.cend(), [item](const ValueField &f) { return f.item == item; });
}

bool ReadValues::holdsAny(int item) const
{
    return std::any_of(m_read.keyBegin(), m_read.keyEnd(), [item](const Slot &slot) { return slot.first == item; });
}

QList<int> ReadValues::keysOf(int item, int element) const
{
    QList<int> keys;
    for (auto at = m_fields.cbegin(); at != m_fields.cend(); ++at) {
        if (at->item == item && at->element == element)
            keys.append(at.key());
    }
    return keys;
}

QString ReadValues::merged(int item, int element, const QString &shownHex) const
{
    const QList<int> keys = keysOf(item, element);
    // A slot with no declared fields passes the shown text through unchanged.
    if (keys.isEmpty())
        return shownHex;
    const std::optional<QByteArray> shown = bytesOf(shownHex);
    if (!shown)
        return {};
    const Slot slot{item, element};
    const std::optional<QByteArray> read
        = m_read.contains(slot) ? std::optional<QByteArray>(m_read.value(slot)) : std::nullopt;
    QByteArray out = *shown;
    const auto size = out.size();

    // The bits no field covers: as the target of the write has them, else as
    // read, else as the page encoded them. Where fields overlap (two forms of
    // one date), an edited field's bits stand.
    QByteArray covered(size, '\0');
    QByteArray edited(size, '\0');
    for (const int key : keys) {
        const ValueField &f = m_fields[key];
        for (int i = f.offset; i < f.offset + f.length && i < size; ++i) {
            covered[i] = static_cast<char>(byteAt(covered, i) | f.bits);
            if (m_edited.contains(key))
                edited[i] = static_cast<char>(byteAt(edited, i) | f.bits);
        }
    }
    const QByteArray target = m_target.value(slot);
    for (int i = 0; i < size; ++i) {
        // The target supplies the bytes it covers, the read bytes supply the rest; where neither
        // reaches, the shown byte stays.
        const QByteArray &base = i < target.size() ? target : read.value_or(QByteArray());
        if (i >= base.size())
            continue;
        const quint8 mask = byteAt(covered, i);
        out[i] = static_cast<char>((byteAt(base, i) & ~mask) | (byteAt(out, i) & mask));
    }

    // Example: a field with bits 0xF0 at byte 0, read 0x3C, shown 0xA5, no target. The loop above
    // gives (0x3C&0x0F)|(0xA5&0xF0)=0xAC. If the field is unedited, this loop restores 0x3C; if it
    // is edited, 0xAC is sent.
    for (const int key : keys) {
        const ValueField &f = m_fields[key];
        if (m_edited.contains(key))
            continue; // the page's encoding stands
        // Without enough read bytes, a field's bits must all lie in edited fields, or the result
        // is "".
        if (!read || read->size() < std::min<qsizetype>(f.offset + f.length, size)) {
            for (int i = f.offset; i < f.offset + f.length && i < size; ++i) {
                if ((f.bits & ~byteAt(edited, i)) != 0)
                    return {}; // a field without a value
            }
            continue;
        }
        for (int i = f.offset; i < f.offset + f.length && i < size; ++i) {
            // Bits that an overlapping edited field holds keep the shown encoding.
            const quint8 bits = f.bits & ~byteAt(edited, i);
            out[i] = static_cast<char>((byteAt(out, i) & ~bits) | (byteAt(*read, i) & bits));
        }
    }
    // Uppercase hex with no separators.
    return QString::fromLatin1(out.toHex().toUpper());
}

// A field whose bits edited fields cover (the other form of a date the user
// entered) needs no value of its own.
std::optional<ValueField> ReadValues::unreadField(int item) const
{
    // The returned whole value carries only the item and the box name; the other members keep
    // their defaults.
    if (m_partEdited.contains(item) && !holdsAny(item)) {
        ValueField whole;
        whole.item = item;
        whole.boxName = m_partEdited.value(item);
        return whole;
    }
    for (auto at = m_fields.cbegin(); at != m_fields.cend(); ++at) {
        if (at->item != item || m_edited.contains(at.key()) || m_read.contains({at->item, at->element}))
            continue;
        const ValueField &f = *at;
        const auto coveredByEdits = [&](int byte) {
            quint8 bits = 0;
            for (const int key : keysOf(f.item, f.element)) {
                const ValueField &other = m_fields[key];
                if (m_edited.contains(key) && byte >= other.offset && byte < other.offset + other.length)
                    bits |= other.bits;
            }
            // A byte counts as covered when each of the field's bits in it lies within an edited
            // field of the same slot.
            return (f.bits & ~bits) == 0;
        };
        bool covered = true;
        for (int byte = f.offset; byte < f.offset + f.length && covered; ++byte)
            covered = coveredByEdits(byte);
        if (!covered)
            return f;
    }
    return std::nullopt;
}

} // namespace mrv
