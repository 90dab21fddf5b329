#include "session/csv_trace.h"

#include <cstdint>
#include <cstring>

#include "engine/number_text.h"

namespace veldor {

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string field = "\"";
  for (char c : text) {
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
  std::uint64_t significand;
  std::uint16_t top;
  std::memcpy(&significand, &v, 8);
  std::memcpy(&top, reinterpret_cast<const char*>(&v) + 8, 2);
  const bool zero = (significand | top) == 0;
  const bool one = significand == 0x8000000000000000ull && top == 0x3FFF;
  return zero ? '0' : (one ? '1' : '\0');
}

}  // namespace

// Most values of a run are the pulses 0 and 1; they skip the general form.
void WriteTraceRow(int counter, const std::vector<extended>& values, std::string* row) {
  row->assign(std::to_string(counter));
  row->reserve(row->size() + values.size() * 2);
  for (const extended v : values) {
    const char pair[2] = {',', PulseDigit(v)};
    if (pair[1] != '\0') {
      row->append(pair, 2);
    } else {
      *row += ',';
      *row += GeneralForm(v, '.');
    }
  }
}

std::string TraceRow(int counter, const std::vector<extended>& values) {
  std::string row;
  WriteTraceRow(counter, values, &row);
  return row;
}

CsvTraceWriter::CsvTraceWriter(std::ostream& out, const std::vector<std::string>& names)
    : out_(out) {
  out_ << TraceHeader(names) << '\n';
}

void CsvTraceWriter::Iteration(int iteration, const std::vector<extended>& values) {
  WriteTraceRow(iteration, values, &row_);
  row_ += '\n';
  out_.write(row_.data(), static_cast<std::streamsize>(row_.size()));
}

}  // namespace veldor
