#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace lns::detail {

class Context;

// Where an object lives: its row and the scope that must be open to use it.
struct Ref
{
    std::shared_ptr<Context> ctx;
    qint64 id = 0;
    qint64 networkId = 0; // when set (and systemId not), this network must be open
    qint64 systemId = 0;  // when set, this system must be open
};

// Base of every LNS object: a cheap handle on a row of the network database.
// A default-constructed object is null; every call on it throws lns::Error.
class Node
{
public:
    bool isNull() const { return !m_ref.ctx; }
    // For the stand-in's own code: where another object lives.
    friend const Ref &refOf(const Node &node) { return node.m_ref; }

protected:
    Node() = default;
    explicit Node(Ref ref)
        : m_ref(std::move(ref))
    {
    }

    // The context after checking that the object is usable: not null, the
    // server open and the object's network or system open.
    Context &context() const;
    const Ref &ref() const { return m_ref; }
    Ref refTo(qint64 id) const;

    // One column of the object's own row; throws when the row is gone.
    QVariant field(const char *table, const char *column) const;
    void setField(const char *table, const char *column, const QVariant &value) const;
    bool sameRow(const Node &other) const;

    Ref m_ref;
};

// The rows a collection holds: a filter on one table, in collection order.
struct CollectionRows
{
    QString table;
    QString where; // with positional placeholders
    QVariantList args;
    QString order = QStringLiteral("position, id");
    QString noun;   // one item, for messages: "LonMark object"
    QString plural; // the collection, for messages: "LonMark objects of MRV 1"
};

int countItems(const Context &ctx, const CollectionRows &rows);
qint64 itemIdAt(const Context &ctx, const CollectionRows &rows, int position);
qint64 itemIdNamed(const Context &ctx, const CollectionRows &rows, const QString &name);
bool hasItemNamed(const Context &ctx, const CollectionRows &rows, const QString &name);
int nextPosition(const Context &ctx, const CollectionRows &rows);

// A 1-based LNS collection. Item takes a position (1 to Count) or a name,
// compared exactly; both throw lns::Error when there is no such item.
template <class T>
class Collection : public Node
{
public:
    T Item(int position) const { return T(refTo(itemIdAt(context(), rowFilter(), position))); }
    T Item(const QString &name) const { return T(refTo(itemIdNamed(context(), rowFilter(), name))); }
    T IndexedItem(int position) const { return Item(position); }
    int Count() const { return countItems(context(), rowFilter()); }

protected:
    Collection() = default;
    Collection(Ref ref, CollectionRows rows)
        : Node(std::move(ref))
        , m_rows(std::make_shared<const CollectionRows>(std::move(rows)))
    {
    }
    const CollectionRows &rowFilter() const { return *m_rows; }
    bool contains(const QString &name) const { return hasItemNamed(context(), rowFilter(), name); }

private:
    std::shared_ptr<const CollectionRows> m_rows;
};

} // namespace lns::detail
