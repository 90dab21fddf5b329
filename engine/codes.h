// The codings that carry a program's values as neuron activations, and the
// small number routines that the compiler and the workbench share.
//
// An integer n is carried as n / 10^13 + 0.5 and a real r as
// (r + 10^7) / (2 * 10^7); a boolean is 1 or 0. With the step's rounding to
// 13 decimal places a sigma neuron therefore holds integers from -5 * 10^12
// to 5 * 10^12 exactly and reals from -10^7 to 10^7 to a multiple of
// 2 * 10^-6. The code of 0 is 0.5 in both codings, so an idle neuron (0)
// decodes to the lowest value, never to 0. Both codings are increasing, so
// comparing codes compares values.
//
// The generated circuits rely on the results to the last bit: every coding
// computes in extended, in the order its comment gives.
#ifndef VELDOR_ENGINE_CODES_H_
#define VELDOR_ENGINE_CODES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/extended.h"

namespace veldor {

// Returns the activation of the integer |n|: n converted to extended, divided
// by 10^13, then 0.5 added.
extended CodeInt(int64_t n);

// Returns the integer carried by the activation |x|: (x - 0.5) * 10^13 in
// extended, rounded to the nearest integer with ties to even. Returns
// std::nullopt when x is NaN or the rounded value lies outside int64_t
// (|x - 0.5| beyond about 922337.2).
std::optional<int64_t> DecodeInt(extended x);

// Returns the activation of the real |r|: 10^7 added, then divided by
// 2 * 10^7.
extended CodeReal(extended r);

// Returns the real carried by the activation |x|: x multiplied by 2 * 10^7,
// then 10^7 subtracted.
extended DecodeReal(extended x);

// Returns the decimal text of |n|: "0" for 0, otherwise the digits of |n|
// without leading zeros, with a leading "-" when n is negative.
std::string Int64ToText(int64_t n);

// Reads |text| as a decimal integer. A leading "-" makes the result negative.
// Every other character is taken as a digit worth its byte value (0 to 255)
// minus the code of '0', unchecked, so "1a" reads as 59; literals have been
// checked by the scanner already. Values beyond 64 bits wrap around silently.
// The empty text and "-" give 0.
int64_t TextToInt64(std::string_view text);

// True when the decimal |text| (digits with an optional leading "-") reads
// as a 64-bit integer without wrapping: where a literal is a count, a value
// that wrapped must be reported, not used.
bool TextFitsInt64(std::string_view text);

// Reads the text of a real literal (an optional "-", digits, optionally "."
// and digits, optionally "E" or "e" with an optional sign and digits) digit
// by digit in extended: the integer part as v * 10 + digit, each fraction
// digit added as digit * f with f starting at 0.1 and divided by 10 after
// each digit, then v multiplied (or divided) by 10 once per unit of the
// exponent. The result may differ in its last bits from a correctly rounded
// conversion; this procedure is what literals mean. Digits are unchecked as
// in TextToInt64; the exponent is read as a 32-bit integer that wraps
// around, and a non-positive count scales nothing.
extended TextToReal(std::string_view text);

// Returns bit |n| (counted from 1, the lowest) of |a| for a >= 0: a halved
// n - 1 times with truncation toward zero, then the remainder modulo 2 with
// the sign of the dividend. For negative a the result is 0 or -1.
int BitOf(int n, int32_t a);

// Returns whether |a| and |b| are equal for display purposes:
// |b - a| + |a - b| < 10^-12.
bool NearlyEqual(extended a, extended b);

}  // namespace veldor

#endif  // VELDOR_ENGINE_CODES_H_
