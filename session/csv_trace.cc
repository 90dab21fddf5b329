#include "session/csv_trace.h"

#include <charconv>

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

// Room for "C" and |count| values, and the line break.
std::size_t RowRoom(std::size_t count) { return 16 + count * (kMaxTraceNumber + 1); }

char* WriteCounter(int counter, char* out) {
  return std::to_chars(out, out + 16, counter).ptr;
}

}  // namespace

void WriteTraceRow(int counter, const std::vector<extended>& values, std::string* row) {
  row->resize(RowRoom(values.size()));
  char* out = WriteCounter(counter, row->data());
  for (const extended v : values) out = WriteTraceValue(v, out);
  row->resize(static_cast<std::size_t>(out - row->data()));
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
  Iteration(iteration, values.size(), [&values](std::size_t i) { return values[i]; });
}

char* CsvTraceWriter::BeginRow(int iteration, std::size_t count) {
  // Grown, never shrunk: a resize that shrinks and grows again would fill
  // the whole row with zeros every time.
  if (row_.size() < RowRoom(count)) row_.resize(RowRoom(count));
  return WriteCounter(iteration, row_.data());
}

void CsvTraceWriter::EndRow(char* end) {
  *end++ = '\n';
  out_.write(row_.data(), static_cast<std::streamsize>(end - row_.data()));
}

}  // namespace veldor
