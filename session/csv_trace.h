// A run's trace as CSV: a header line "iter,NAME1,NAME2,..." and one row
// per iteration, "C,V1,V2,...". Values are written in the general form with
// up to 15 significant digits and '.', whatever the decimal separator of the
// program's settings, so traces read the same everywhere. veldorc --trace
// and the workbench's Export Trace both write this.
#ifndef VELDOR_SESSION_CSV_TRACE_H_
#define VELDOR_SESSION_CSV_TRACE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/extended.h"
#include "session/trace_number.h"

namespace veldor {

// |text| as one CSV field: as it is, or between double quotes (inner
// quotes doubled) when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);

// "iter,NAME1,NAME2,..." without a line break.
std::string TraceHeader(const std::vector<std::string>& names);

// "C,V1,V2,..." without a line break.
std::string TraceRow(int counter, const std::vector<extended>& values);
// The same row into |row|, whose buffer is kept from row to row.
void WriteTraceRow(int counter, const std::vector<extended>& values, std::string* row);

// Writes ",V" at |out|, which has room for kMaxTraceNumber + 1 characters,
// and returns its end. Most values of a run are the pulses 0 and 1, told
// apart by their bits at once; every other goes through WriteTraceNumber.
inline char* WriteTraceValue(extended v, char* out) {
  *out++ = ',';
  // Compared as integers: a row mixes 0 and 1 in patterns a branch
  // predictor would guess wrong.
  std::uint64_t significand;
  std::uint16_t top;
  std::memcpy(&significand, &v, 8);
  std::memcpy(&top, reinterpret_cast<const char*>(&v) + 8, 2);
  const bool zero = (significand | top) == 0;
  const bool one = significand == 0x8000000000000000ull && top == 0x3FFF;
  if (zero | one) {
    *out = one ? '1' : '0';
    return out + 1;
  }
  return WriteTraceNumber(v, out);
}

class CsvTraceWriter {
 public:
  // Writes the header line for |names| to |out|.
  CsvTraceWriter(std::ostream& out, const std::vector<std::string>& names);

  // Writes the row of |iteration|. REQUIRES: one value per name.
  void Iteration(int iteration, const std::vector<extended>& values);
  // The same with the values value_at(0), value_at(1), ... value_at(count
  // - 1): a net's values read in list order where they are, not copied.
  template <typename ValueAt>
  void Iteration(int iteration, std::size_t count, ValueAt value_at) {
    char* out = BeginRow(iteration, count);
    for (std::size_t i = 0; i < count; ++i) out = WriteTraceValue(value_at(i), out);
    EndRow(out);
  }

 private:
  // Room for the row of |count| values, its counter written.
  char* BeginRow(int iteration, std::size_t count);
  // Ends the row at |end| and writes it.
  void EndRow(char* end);

  std::ostream& out_;
  // Kept from row to row, so that a long run allocates once.
  std::vector<char> row_;
};

}  // namespace veldor

#endif  // VELDOR_SESSION_CSV_TRACE_H_
