// The texts veldorc writes about a run: the final values and the end line
// (its CSV trace is session/csv_trace.h). Numbers are written as the trace
// writes them: in the general form with up to 15 significant digits and
// '.', whatever the decimal separator of the program's settings.
#ifndef VELDOR_CLI_REPORT_H_
#define VELDOR_CLI_REPORT_H_

#include <string>
#include <string_view>

#include "engine/extended.h"
#include "session/session.h"

namespace veldor {

// |v| as the trace and the value lines write it: 0.5, 1, 2E-6, -255.
std::string ValueText(extended v);

// "NAME = VALUE".
std::string ValueLine(std::string_view name, extended value);

// The last line of a run: "end: iteration C, end neuron fired", "end:
// iteration C, limit reached", "end: iteration C, stopped by NAME =
// VALUE" (|break_neuron| and |stop_value| are read for kBreak only) or
// "end: iteration C, interrupted" (Ctrl+C) or "end: iteration C,
// breakpoint at line N" (|breakpoint_line|, read for kBreakpoint only).
std::string EndLine(RunResult result, int counter, std::string_view break_neuron,
                    extended stop_value, int breakpoint_line = 0);

// |text| fit for a terminal: every control byte (0x00 to 0x1F and 0x7F) as
// "\xNN" with two upper-case hex digits, all else as it is, bytes from 0x80
// (UTF-8) included. For messages that quote what the user wrote.
std::string Printable(std::string_view text);

// |line| followed by "  // line N" when |origin_line| is above 0.
std::string WithOriginLine(const std::string& line, int origin_line);

// |line| followed by "  // line N, BLOCK kind" (or "  // BLOCK kind"
// without a line): the statement and the construct that made the neuron.
std::string WithOrigin(const std::string& line, int origin_line, const std::string& block,
                       const std::string& kind);

}  // namespace veldor

#endif  // VELDOR_CLI_REPORT_H_
