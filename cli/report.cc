/*
 * Turns the numbers, names and outcome of a run into the lines veldorc prints, and adds origin
 * remarks to equations. Numbers go through ValueText, except that WriteTraceRow writes +0 and 1
 * directly after recognising their bit patterns. The functions share no state and leave ending the
 * line to the caller.
 */
#include "cli/report.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/number_text.h"

namespace veldor {

std::string ValueText(extended v) { return GeneralForm(v, '.'); }

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string field = "\"";
  for (char c : text) {
    // An inner quote is written twice, so a"b becomes "a""b".
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string TraceHeader(const std::vector<std::string>& names) {
  std::string header = "iter";
  for (const std::string& name : names) header += "," + CsvField(name);
  return header;
}

namespace {

// '0' for +0, '1' for 1, else 0. Compared by their bits as integers: a
// row mixes the two in patterns a branch predictor would guess wrong.
inline char PulseDigit(extended v) {
  // This relies on the x87 80-bit layout in little-endian order: 8 bytes of significand, then 2
  // bytes with the sign and the 15-bit exponent. Bytes after the tenth are padding with no defined
  // value, so comparing the whole object would be wrong.
  std::uint64_t significand;
  std::uint16_t top;
  std::memcpy(&significand, &v, 8);
  std::memcpy(&top, reinterpret_cast<const char*>(&v) + 8, 2);
  // For -0 the sign bit makes top 0x8000, so it is not taken for zero and goes through the general
  // form.
  const bool zero = (significand | top) == 0;
  // The format stores the leading 1 of the significand explicitly as bit 63, and exponent 0 is
  // stored as 16383, or 0x3FFF. For -1 top is 0xBFFF, so it does not match.
  const bool one = significand == 0x8000000000000000ull && top == 0x3FFF;
  return zero ? '0' : (one ? '1' : '\0');
}

}  // namespace

// Most values of a run are the pulses 0 and 1; they skip the general form.
void WriteTraceRow(int counter, const std::vector<extended>& values, std::string* row) {
  row->assign(std::to_string(counter));
  // A pulse takes two characters, a comma and a digit: counter 3 with four pulses needs 1 + 8 = 9.
  // Longer values make the string grow as usual.
  row->reserve(row->size() + values.size() * 2);
  for (const extended v : values) {
    const char pair[2] = {',', PulseDigit(v)};
    if (pair[1] != '\0') {
      row->append(pair, 2);
    } else {
      *row += ',';
      *row += ValueText(v);
    }
  }
}

std::string TraceRow(int counter, const std::vector<extended>& values) {
  std::string row;
  WriteTraceRow(counter, values, &row);
  return row;
}

std::string ValueLine(std::string_view name, extended value) {
  return std::string(name) + " = " + ValueText(value);
}

std::string EndLine(RunResult result, int counter, std::string_view break_neuron,
                    extended stop_value) {
  std::string line = "end: iteration " + std::to_string(counter) + ", ";
  switch (result) {
    case RunResult::kEndNeuronFired: return line + "end neuron fired";
    case RunResult::kBreak:
      return line + "stopped by " + ValueLine(break_neuron, stop_value);
    case RunResult::kInterrupted: return line + "interrupted";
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
