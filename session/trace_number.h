// The numbers of traces and dumps: GeneralForm (engine/number_text.h) with
// '.', written straight into a buffer. The values a run is made of, 0, 1
// and the codes of 13 decimals every step rounds to, are written from their
// digits at once; any other value goes through GeneralForm, so that the
// text is always GeneralForm's, byte for byte.
#ifndef VELDOR_SESSION_TRACE_NUMBER_H_
#define VELDOR_SESSION_TRACE_NUMBER_H_

#include <cstddef>

#include "engine/extended.h"

namespace veldor {

// The longest text WriteTraceNumber writes ("-1.23456789012345E-4951").
inline constexpr std::size_t kMaxTraceNumber = 32;

// Writes GeneralForm(x, '.') at |out|, which has room for kMaxTraceNumber
// characters, and returns the end of what it wrote.
char* WriteTraceNumber(extended x, char* out);

}  // namespace veldor

#endif  // VELDOR_SESSION_TRACE_NUMBER_H_
