#include "cli/report.h"

#include "engine/number_text.h"

namespace veldor {

std::string ValueText(extended v) { return GeneralForm(v, '.'); }

std::string ValueLine(std::string_view name, extended value) {
  return std::string(name) + " = " + ValueText(value);
}

std::string EndLine(RunResult result, int counter, std::string_view break_neuron,
                    extended stop_value, int breakpoint_line) {
  std::string line = "end: iteration " + std::to_string(counter) + ", ";
  switch (result) {
    case RunResult::kEndNeuronFired: return line + "end neuron fired";
    case RunResult::kBreak:
      return line + "stopped by " + ValueLine(break_neuron, stop_value);
    case RunResult::kInterrupted: return line + "interrupted";
    case RunResult::kBreakpoint:
      return line + "breakpoint at line " + std::to_string(breakpoint_line);
    default: return line + "limit reached";
  }
}

std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string printable;
  printable.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, pass the test below 0x20
    // and index kHex out of range.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      printable += "\\x";
      printable += kHex[byte >> 4];
      printable += kHex[byte & 0xF];
    } else {
      printable += c;
    }
  }
  return printable;
}

std::string WithOrigin(const std::string& line, int origin_line, const std::string& block,
                       const std::string& kind) {
  std::string origin = origin_line > 0 ? "line " + std::to_string(origin_line) : "";
  // The comma is added only after a line part, and an empty |kind| drops |block| as well.
  if (!kind.empty()) origin += (origin.empty() ? "" : ", ") + block + " " + kind;
  return origin.empty() ? line : line + "  // " + origin;
}

std::string WithOriginLine(const std::string& line, int origin_line) {
  if (origin_line <= 0) return line;
  return line + "  // line " + std::to_string(origin_line);
}

}  // namespace veldor
