#pragma once

#include <QString>

#include <optional>

namespace mrv {

// The fixed layout of the device's LonMark objects: every kind of object sits
// at fixed positions of the interface's lonmarkObjects (1-based; Index is the
// position minus 1) and carries a fixed functional profile.
struct ObjectKind
{
    const char *code;  // the kind code that begins every tree key of the kind
    int firstPosition; // position of instance 0
    int profile;       // ProfileNumber
    int count;         // instances on the device
};

// The kinds in position order: "Nod", "LSe", "BSe", "BAc", "LAc", "Met",
// "BCo", "LCo".
const ObjectKind *objectKindByCode(const QString &code);
// The kind of a host object by its profile; the node object (profile 0) and
// unknown profiles have none.
const ObjectKind *objectKindByProfile(int profile);

// The first five characters of the key of an object's own node ("BSe02"),
// when they name an object of the layout: "Nod00", "LSe00" to "LSe03" ...
bool isObjectNodeHead(const QString &keyHead);

// A tree node key: kind code (3 characters), feature name, instance (2
// digits) and device or host object index (3 digits).
struct NodeKey
{
    explicit NodeKey(const QString &key)
        : text(key)
    {
    }
    QString kind() const { return text.left(3); }
    // Empty for an object's own node.
    QString feature() const { return text.mid(3, text.size() - 8); }
    QString instanceDigits() const { return text.size() < 5 ? QString() : text.mid(text.size() - 5, 2); }
    QString indexDigits() const { return text.right(3); }
    // The index as a number; nullopt when the last three characters are not digits.
    std::optional<int> index() const;
    // The key of the catalogue row the node was built from, without the
    // row's instance placeholder: the key without its last five characters.
    QString rowStem() const { return text.left(text.size() - 5); }

    QString text;
};

// Where the separator between the tree and the target list puts them, in
// twips of the tree window.
struct SeparatorLayout
{
    int separatorTop = 0;
    int treeHeight = 0;
    int listTop = 0;
    int listHeight = 0;

    bool operator==(const SeparatorLayout &) const = default;
};

// The layout after the separator was dropped at height y: nullopt when y is
// not strictly between 150 and 5895, where a drop changes nothing.
std::optional<SeparatorLayout> separatorDroppedAt(int y, const SeparatorLayout &current);

// A node's key: the expanded catalogue key followed by the index as three digits.
QString nodeKey(const QString &expandedRowKey, int index);

} // namespace mrv
