// Number texts of the equation listing and the workbench fields.
//
// Every form takes the decimal separator as an argument ("." or the user's
// regional one) and never consults the process's C locale, so a listing
// reads the same whatever locale the program runs under. NaN and the
// infinities, which no compiled weight should carry but a run can produce,
// are written "NAN", "INF" and "-INF" by every form.
#ifndef VELDOR_ENGINE_NUMBER_TEXT_H_
#define VELDOR_ENGINE_NUMBER_TEXT_H_

#include <string>

#include "engine/extended.h"

namespace veldor {

// Returns whether |x| is at most 10 and a whole number of tenths: 10x less
// its integer part is below 10^-14, in extended. Meant for magnitudes; the
// listing writes such weights and biases in the one-decimal form.
bool OneDecimal(extended x);

// Returns x cut (toward zero) to tenths, written as its integer digits (at
// least "0"), |decimal_separator| and exactly one digit: 1 -> "1.0",
// 0.5 -> "0.5", 10 -> "10.0", 0 -> "0.0". Meant for x where OneDecimal holds.
std::string OneDecimalForm(extended x, char decimal_separator);

// Returns x rounded to 15 significant digits, trailing fraction zeros
// dropped, the separator only when a fraction remains. With x written as
// 0.d1d2... * 10^E the text is positional for -3 <= E <= 15 (0.0001,
// 250000.5, 30000000000000) and scientific otherwise: d1, the separator and
// the further digits if any, "E" and the exponent E - 1 with "-" when
// negative and no leading zeros (2E-5, 1.5E20). Negative numbers get a
// leading "-"; zero (also -0) is "0".
std::string GeneralForm(extended x, char decimal_separator);

// Returns x in fixed notation with |decimals| digits after the separator (no
// separator when decimals <= 0), rounding the exact binary value half to
// even. A result whose digits are all zero carries no "-".
std::string FixedForm(extended x, int decimals, char decimal_separator);

}  // namespace veldor

#endif  // VELDOR_ENGINE_NUMBER_TEXT_H_
