#include "session/csv_trace.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/number_text.h"

namespace veldor {
namespace {

TEST(CsvTraceTest, TraceLines) {
  EXPECT_EQ(TraceHeader({}), "iter");
  EXPECT_EQ(TraceHeader({"Mn0In", "VARIMn0:x", "odd,name", "say \"hi\""}),
            "iter,Mn0In,VARIMn0:x,\"odd,name\",\"say \"\"hi\"\"\"");
  EXPECT_EQ(TraceRow(12, {}), "12");
  EXPECT_EQ(TraceRow(3, {1.0L, 0.0L, 0.5000000000007L, -255.0L}),
            "3,1,0,0.5000000000007,-255");
  // Only +0 and 1 take the short form; a -0 or a value next to 1 does not.
  EXPECT_EQ(TraceRow(4, {-0.0L, 1.0000000000001L, 0.9999999999999L}),
            "4," + GeneralForm(-0.0L, '.') + ",1.0000000000001,0.9999999999999");
}

// A row that is longer than the one before must not keep the tail of the
// longer one, nor a shorter one the buffer's old text.
TEST(CsvTraceTest, TheWriterPutsTheHeaderAndOneLinePerIteration) {
  std::ostringstream out;
  CsvTraceWriter writer(out, {"A", "B,C"});
  writer.Iteration(1, {0.0L, 1.0L});
  writer.Iteration(2, {0.25L, -255.0L});
  writer.Iteration(10, {1.0L, 0.0L});
  EXPECT_EQ(out.str(), "iter,A,\"B,C\"\n1,0,1\n2,0.25,-255\n10,1,0\n");
}

}  // namespace
}  // namespace veldor
