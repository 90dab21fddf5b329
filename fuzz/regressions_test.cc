// Replays every kept fuzz input through both fuzz targets' code: the faults
// fuzzing found (fuzz/regressions/, one file each) and the seed corpora
// (fuzz/corpus/<target>/). None may crash, trip a sanitizer in a sanitized
// build, or take long. Each file is a test of its own, found when the tests
// run, so a new file needs no rebuild and a crash names its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"

namespace veldor::fuzz {
namespace {

namespace fs = std::filesystem;

// The fuzzers' -timeout; a sanitized build is about as slow as they are.
constexpr std::chrono::seconds kTooLong{5};

const fs::path kFuzzDir = VELDOR_FUZZ_DIR;

std::vector<fs::path> FilesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A test name from the path below fuzz/: letters, digits and '_' only.
std::string TestName(const testing::TestParamInfo<fs::path>& info) {
  std::string name = info.param.lexically_relative(kFuzzDir).string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name + "_" + std::to_string(info.index);
}

std::chrono::steady_clock::duration TimeOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::steady_clock::now() - start;
}

class KeptInputTest : public testing::TestWithParam<fs::path> {};

TEST_P(KeptInputTest, CompilesAndRunsQuickly) {
  const std::string input = ReadFile(GetParam());
  EXPECT_LT(TimeOf([&] { CompileInput(input); }), kTooLong) << "compile";
  EXPECT_LT(TimeOf([&] { RunInput(input); }), kTooLong) << "run";
}

INSTANTIATE_TEST_SUITE_P(Regressions, KeptInputTest,
                         testing::ValuesIn(FilesUnder(kFuzzDir / "regressions")),
                         TestName);
INSTANTIATE_TEST_SUITE_P(Corpus, KeptInputTest,
                         testing::ValuesIn(FilesUnder(kFuzzDir / "corpus")),
                         TestName);

}  // namespace
}  // namespace veldor::fuzz
