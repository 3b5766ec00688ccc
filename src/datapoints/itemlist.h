#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mrv {

// The list behind the item collections: items in the order of adding,
// numbered from 1, and findable by the key given when adding, if any. An
// item keeps its address until it is removed.
template <class T>
class ItemList
{
public:
    // Throws std::invalid_argument when sKey is taken already.
    T &append(std::unique_ptr<T> item, const QString &sKey)
    {
        if (!sKey.isEmpty() && m_keyed.contains(sKey))
            throw std::invalid_argument("an item with the key \"" + sKey.toStdString() + "\" exists already");
        T &added = *item;
        m_items.push_back(std::move(item));
        if (!sKey.isEmpty())
            m_keyed.insert(sKey, &added);
        return added;
    }

    // Both throw std::out_of_range when there is no such item.
    T &at(int position) const
    {
        if (position < 1 || position > count())
            throw std::out_of_range("no item at position " + std::to_string(position));
        return *m_items[static_cast<std::size_t>(position - 1)];
    }
    T &keyed(const QString &sKey) const
    {
        T *item = m_keyed.value(sKey);
        if (!item)
            throw std::out_of_range("no item with the key \"" + sKey.toStdString() + "\"");
        return *item;
    }

    int count() const { return static_cast<int>(m_items.size()); }

    void remove(int position)
    {
        at(position);
        removeAt(static_cast<std::size_t>(position - 1));
    }
    void remove(const QString &sKey)
    {
        const T *item = &keyed(sKey);
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].get() == item) {
                removeAt(i);
                return;
            }
        }
    }
    void clear()
    {
        m_items.clear();
        m_keyed.clear();
    }

    QList<T *> items() const
    {
        QList<T *> list;
        for (const auto &item : m_items)
            list.append(item.get());
        return list;
    }

private:
    void removeAt(std::size_t index)
    {
        const T *item = m_items[index].get();
        for (auto it = m_keyed.begin(); it != m_keyed.end();)
            it = it.value() == item ? m_keyed.erase(it) : std::next(it);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    }

    std::vector<std::unique_ptr<T>> m_items;
    QHash<QString, T *> m_keyed;
};

} // namespace mrv
