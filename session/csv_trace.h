// A run's trace as CSV: a header line "iter,NAME1,NAME2,..." and one row
// per iteration, "C,V1,V2,...". Values are written in the general form with
// up to 15 significant digits and '.', whatever the decimal separator of the
// program's settings, so traces read the same everywhere. veldorc --trace
// and the workbench's Export Trace both write this.
#ifndef VELDOR_SESSION_CSV_TRACE_H_
#define VELDOR_SESSION_CSV_TRACE_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/extended.h"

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

class CsvTraceWriter {
 public:
  // Writes the header line for |names| to |out|.
  CsvTraceWriter(std::ostream& out, const std::vector<std::string>& names);

  // Writes the row of |iteration|. REQUIRES: one value per name.
  void Iteration(int iteration, const std::vector<extended>& values);

 private:
  std::ostream& out_;
  // Kept from row to row, so that a long run allocates once.
  std::string row_;
};

}  // namespace veldor

#endif  // VELDOR_SESSION_CSV_TRACE_H_
