#pragma once

#include <QLatin1String>
#include <QStringList>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

class QTreeWidget;

namespace programwindow {

// One row for every page of every kind of object: the rows of the first
// instance of each object, and the device's own rows.
QStringList pageRows(const QTreeWidget *tree);

// A walk over every page is cut into slices of the tree by the start of the
// rows' keys, so that each slice is a test of its own and a short one.
struct Slice
{
    const char *name;
    std::vector<QLatin1String> keyStarts;
};

const std::vector<Slice> &slices();

// A row belongs to the first slice one of whose key starts it begins with;
// the last slice takes every row that no other slice claims, so no row is
// ever left out.
std::size_t sliceOf(const QString &row);

// One slice of the walk in one program language (0 English, 1 German): the
// parameter of a test that walks every page.
struct PagesCase
{
    int language;
    std::size_t slice;
};

// Every slice in both languages, and a case's name for the test ("en_"
// or "de_" and the slice's name).
std::vector<PagesCase> allPagesCases();
std::string pagesCaseName(const PagesCase &pages);

inline void PrintTo(const PagesCase &pages, std::ostream *os)
{
    *os << pagesCaseName(pages);
}

} // namespace programwindow
