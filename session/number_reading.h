// Reading the numbers that users type into the workbench's fields and the
// texts of the input schedule. Numbers are written in the user's regional
// format, so the decimal separator is an argument; the process's C locale is
// never consulted.
#ifndef VELDOR_SESSION_NUMBER_READING_H_
#define VELDOR_SESSION_NUMBER_READING_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/extended.h"

namespace veldor {

// Reads a whole number: blanks around it are allowed, then an optional "+"
// or "-" and one or more decimal digits. Returns nullopt for anything else
// and for values outside the 32-bit range.
std::optional<std::int32_t> ReadInteger(std::string_view text);

// Reads a number: blanks around it are allowed, then an optional sign,
// digits with at most one |decimal_separator| (at least one digit in all),
// and optionally "E" or "e", an optional sign and one or more digits. The
// result is the value correctly rounded to extended. Returns nullopt for
// anything else ("1.5" when the separator is ',', "inf", "1,000.5") and
// for values beyond the extended range.
std::optional<extended> ReadReal(std::string_view text, char decimal_separator);

// As ReadReal, rounded once, directly to double.
std::optional<double> ReadDouble(std::string_view text, char decimal_separator);

// Whether |text| has the form ReadInteger reads, whatever its value: so a
// nullopt from ReadInteger for such a text means the value is out of range.
bool IsIntegerText(std::string_view text);

// Whether |text| has the form ReadReal reads, whatever its value.
bool IsRealText(std::string_view text, char decimal_separator);

}  // namespace veldor

#endif  // VELDOR_SESSION_NUMBER_READING_H_
