// Every program in examples/ compiles, and those that can end do end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/compile_fixture.h"

namespace veldor {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ExamplesTest, EveryExampleCompilesAndRuns) {
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VELDOR_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".net") continue;
    ++seen;
    Net net;
    const Compiled c = CompileText(ReadFile(entry.path()), net);
    EXPECT_TRUE(c.outcome.accepted) << entry.path() << ": "
                                    << (c.messages.empty() ? "" : c.messages[0]);
    const bool ends = entry.path().filename() != "never_ends.net";
    auto times = FiringTimes(net, c.outcome.main_block_name + "In", 200);
    EXPECT_EQ(times[c.outcome.main_block_name + "Out"].empty(), !ends) << entry.path();
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace veldor
