#pragma once

#include <QString>

#include <optional>

namespace mrv {

// Number texts as the user reads and types them: decimal notation with the
// decimal separator of platform::decimalSeparator(), no digit grouping.

// The value of a numeric text (blanks around it allowed, an optional sign and
// exponent), or nullopt when the text is not numeric in the user's notation.
std::optional<double> readNumber(const QString &text);

// The nearest integer; a half goes to the even neighbour.
double roundHalfEven(double value);

// A single-precision result: up to seven significant digits, no trailing
// zeros, no exponent (2.468, -0.02, 100).
QString singleToText(float value);

// At least one integer digit and exactly `decimals` decimals ("###0.00").
QString fixedToText(double value, int decimals);

// The text of an invalid value, set at start-up.
const QString &invalidText();

} // namespace mrv
