// A test fixture with a directory of each test's own, made empty before the
// test and removed after it, and the few ways the CLI's file tests look at
// what is in it.
#ifndef VELDOR_CLI_SCRATCH_DIR_TEST_SUPPORT_H_
#define VELDOR_CLI_SCRATCH_DIR_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace veldor {

class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // CTest runs tests side by side: the suite's and the test's name keep
    // their directories apart.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(::testing::TempDir()) /
           (std::string(test->test_suite_name()) + "." + test->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // A read-only file or a link loop must not keep the directory.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
  }

  static std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The names in the directory, sorted: no temporary may be left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
};

}  // namespace veldor

#endif  // VELDOR_CLI_SCRATCH_DIR_TEST_SUPPORT_H_
