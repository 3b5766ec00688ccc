#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace mrv {

// The device's network variables by device NV index (0 to 61), and the
// further input sources of a controller input state: 62, 63 to 65 and, as
// the device stores them, 100 to 102, whose texts depend on whether the
// controller is a light controller. Anything else is the invalid-value text.
QString GetNvName(int selector, bool lightController);

// The item number (1 to count) of the first network variable of a LonMark
// object whose LonMarkMemberIndex is `member`, none without a match.
// memberIndexOf(item) reads that index from the object's NetworkVariables;
// what it throws passes on: a variable that cannot be read is no answer that
// the object has none.
std::optional<int> GetNvByLonmarkMemberIndex(int count, const std::function<int(int item)> &memberIndexOf,
                                             int member);

// Tree node keys are object kind (3 characters), feature name, instance
// (2 digits) and device or object index (3 digits), as "BCoInOut01019".

// Kind, instance and index: the node's object without its feature ("BCo01019").
// Throws ConversionError for a key of fewer than five characters.
QString GetKeyHeadTail(const QString &key);
// The instance. Throws ConversionError when it is not two digits.
qint16 GetKeyIndexDigits(const QString &key);

} // namespace mrv
