// A run's trace as a Value Change Dump (IEEE 1364, section 18): every traced
// neuron a 64-bit real variable, one time step per iteration.
#ifndef VELDOR_SESSION_VCD_WRITER_H_
#define VELDOR_SESSION_VCD_WRITER_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/extended.h"

namespace veldor {

// The identifier code of the |index|th variable (from 0): one or more
// characters from '!' to '~', "!" for 0, "~" for 93, "!!" for 94,
// "\"!" for 95, ...
std::string VcdIdentifier(std::size_t index);

// |name| as a VCD reference: letters, digits and '_' stay, every other byte
// becomes '$' and two upper-case hex digits (VARIMn0:a[2] becomes
// VARIMn0$3Aa$5B2$5D). Distinct names stay distinct.
std::string VcdName(std::string_view name);

class VcdWriter {
 public:
  // Writes the header to |out|: $date (|date|), $version, $timescale 1 ns,
  // one $var per name in the module |scope|, then $dumpvars with
  // |initial| at time 0. REQUIRES: |initial| has one value per name.
  VcdWriter(std::ostream& out, std::string_view date, std::string_view scope,
            const std::vector<std::string>& names, const std::vector<extended>& initial);

  // The values at |iteration|: "#iteration" and one line per value that
  // differs from the last one written, nothing when none does.
  // REQUIRES: iterations ascend; one value per name.
  void Iteration(int iteration, const std::vector<extended>& values);
  // The same when only some values can have changed: the variables
  // |candidates| (ascending indexes) hold |values| (one per candidate); the
  // others are as last written.
  void IterationOf(int iteration, const std::vector<std::size_t>& candidates,
                   const std::vector<extended>& values);

  // Writes "#iteration" unless that time was the last written, so that the
  // dump shows how long the run went on. REQUIRES: |iteration| is not below
  // the last.
  void End(int iteration);

 private:
  // Writes variable |index|'s value if it changed, the time stamp first
  // when |*stamped| is still false.
  void Write(int iteration, std::size_t index, extended value, bool* stamped);
  // Writes what the iteration has put together, at once.
  void Flush();

  std::ostream& out_;
  std::string text_;  // the lines of one iteration, kept from one to the next
  std::vector<extended> last_;
  int last_time_ = 0;
};

}  // namespace veldor

#endif  // VELDOR_SESSION_VCD_WRITER_H_
