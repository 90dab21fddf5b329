#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cli/scratch_dir_test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ScratchDirTest {};

TEST_F(OutputFileTest, TheOldFileStaysUntilCommit) {
  const std::string path = Path("trace.csv");
  Write(path, "old\n");
  {
    // The inner block ends the object's life before Names() is read, so the listing reflects both
    // the commit and the destructor.
    OutputFile file(path);
    std::string error;
    ASSERT_TRUE(file.Open(&error)) << error;
    file.stream() << std::string(100000, 'x');  // more than one buffer's worth
    // The stream has taken 100000 bytes by now; had Open truncated the target itself, this would
    // read back something other than the old text.
    EXPECT_EQ(Slurp(path), "old\n");
    ASSERT_TRUE(file.Commit(&error)) << error;
    EXPECT_EQ(Slurp(path), std::string(100000, 'x'));
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"trace.csv"});
}

TEST_F(OutputFileTest, WithoutCommitNothingChanges) {
  const std::string old_path = Path("old.csv");
  Write(old_path, "old\n");
  // One path has a file and the other has none. Each object dies at the end of its pass without
  // Commit, so old.csv must keep its text and new.csv must not appear.
  for (const std::string& path : {old_path, Path("new.csv")}) {
    OutputFile file(path);
    std::string error;
    ASSERT_TRUE(file.Open(&error)) << error;
    file.stream() << "half a trace";
  }
  EXPECT_EQ(Slurp(old_path), "old\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"old.csv"});
}

TEST_F(OutputFileTest, PermissionsOfNewAndReplacedFiles) {
  // A fixed umask makes the expected mode of a new file independent of the user's own: 0666
  // without the bits of 022 is 0644. The old file's 0640 differs from that, so a replacement that
  // took the default mode would be noticed.
  const mode_t mask = ::umask(022);
  const std::string old_path = Path("old.csv");
  Write(old_path, "old\n");
  ASSERT_EQ(::chmod(old_path.c_str(), 0640), 0);
  struct Case {
    std::string path;
    mode_t mode;
  } cases[] = {{old_path, 0640}, {Path("new.csv"), 0644}};
  for (const Case& c : cases) {
    OutputFile file(c.path);
    std::string error;
    ASSERT_TRUE(file.Open(&error) && file.Commit(&error)) << error;
    struct stat st;
    ASSERT_EQ(::stat(c.path.c_str(), &st), 0);
    // st_mode also carries the file type; the mask 07777 keeps only the permission, set-id and
    // sticky bits.
    EXPECT_EQ(st.st_mode & 07777, c.mode) << c.path;
  }
  ::umask(mask);
}

TEST_F(OutputFileTest, ALinkKeepsPointingAtTheReplacedFile) {
  const std::string target = Path("target.csv");
  const std::string link = Path("link.csv");
  Write(target, "old\n");
  fs::create_symlink(target, link);
  OutputFile file(link);
  std::string error;
  ASSERT_TRUE(file.Open(&error)) << error;
  file.stream() << "new\n";
  ASSERT_TRUE(file.Commit(&error)) << error;
  // Renaming onto the link's own name would leave a regular file there, and the target would still
  // hold the old text; the two checks rule out both.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Slurp(target), "new\n");
}

// A pipe cannot be replaced by a file; it is written as it is.
TEST_F(OutputFileTest, APipeIsWrittenDirectly) {
  const std::string path = Path("pipe");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // The reader comes first because opening a pipe for writing waits for one, or fails if it may
  // not wait. O_NONBLOCK lets this open return although there is no writer yet.
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  OutputFile file(path);
  std::string error;
  ASSERT_TRUE(file.Open(&error)) << error;
  file.stream() << "iter,A\n";
  ASSERT_TRUE(file.Commit(&error)) << error;
  char text[16] = {};
  // "iter,A" and the line break make 7 bytes. They wait in the pipe after the writer has closed it
  // because the reader is still open, and the zeroed array ends the text for the comparison below.
  EXPECT_EQ(::read(reader, text, sizeof text), 7);
  EXPECT_STREQ(text, "iter,A\n");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(path));
}

TEST_F(OutputFileTest, OpenErrorsNameThePath) {
  struct Case {
    std::string path;
    std::string error;
  } cases[] = {
      {Path("missing/t.csv"),
       "cannot write '" + Path("missing/t.csv") + "': No such file or directory"},
      {dir_.string(), "cannot write '" + dir_.string() + "': Is a directory"},
  };
  for (const Case& c : cases) {
    OutputFile file(c.path);
    std::string error;
    EXPECT_FALSE(file.Open(&error));
    EXPECT_EQ(error, c.error);
  }
  // A failed Open leaves no temporary behind and does not create the missing directory either.
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

// A link to a file that does not exist yet is followed: the file is made
// and the link stays.
TEST_F(OutputFileTest, ADanglingLinkGetsItsFile) {
  fs::create_symlink("made.csv", Path("link.csv"));
  OutputFile file(Path("link.csv"));
  std::string error;
  ASSERT_TRUE(file.Open(&error)) << error;
  file.stream() << "new\n";
  ASSERT_TRUE(file.Commit(&error)) << error;
  EXPECT_TRUE(fs::is_symlink(Path("link.csv")));
  EXPECT_EQ(Slurp(Path("made.csv")), "new\n");
}

TEST_F(OutputFileTest, IdentitiesSeeThroughLinksAndSpellings) {
  Write(Path("a.csv"), "a\n");
  Write(Path("b.csv"), "b\n");
  fs::create_symlink(Path("a.csv"), Path("to_a"));
  fs::create_symlink("new.csv", Path("to_new"));
  fs::create_directories(dir_ / "sub");
  const struct {
    std::string left, right;
    bool same;
  } cases[] = {
      {Path("a.csv"), Path("to_a"), true},
      {Path("a.csv"), (dir_ / "sub" / ".." / "a.csv").string(), true},
      {Path("a.csv"), Path("b.csv"), false},
      {Path("new.csv"), (dir_ / "sub" / ".." / "new.csv").string(), true},
      {Path("new.csv"), Path("to_new"), true},
      {Path("new.csv"), Path("other.csv"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IdentityOf(c.left) == IdentityOf(c.right), c.same) << c.left << " " << c.right;
  }
}

class OutputSetTest : public OutputFileTest {};

TEST_F(OutputSetTest, CommitsAllOutputsTogether) {
  Write(Path("a.csv"), "old a\n");
  OutputSet outputs;
  std::string error;
  std::ostream* a = outputs.Add("--trace", Path("a.csv"), &error);
  std::ostream* b = outputs.Add("--vcd", Path("b.vcd"), &error);
  ASSERT_TRUE(a && b) << error;
  *a << "new a\n";
  *b << "new b\n";
  EXPECT_EQ(Slurp(Path("a.csv")), "old a\n");
  ASSERT_TRUE(outputs.CommitAll(&error)) << error;
  EXPECT_EQ(Slurp(Path("a.csv")), "new a\n");
  EXPECT_EQ(Slurp(Path("b.vcd")), "new b\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.csv", "b.vcd"}));
}

TEST_F(OutputSetTest, AFailedOutputKeepsEveryOtherFromReplacingItsFile) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Write(Path("a.csv"), "old a\n");
  {
    OutputSet outputs;
    std::string error;
    std::ostream* a = outputs.Add("--trace", Path("a.csv"), &error);
    std::ostream* full = outputs.Add("--vcd", "/dev/full", &error);
    ASSERT_TRUE(a && full) << error;
    *a << "new a\n";
    *full << "x";
    EXPECT_FALSE(outputs.CommitAll(&error));
    EXPECT_EQ(error, "cannot write '/dev/full': No space left on device");
  }
  EXPECT_EQ(Slurp(Path("a.csv")), "old a\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"a.csv"});
}

TEST_F(OutputSetTest, RefusesAnInputOrAnEarlierOutput) {
  Write(Path("p.net"), "program\n");
  fs::create_symlink(Path("p.net"), Path("link.net"));
  OutputSet outputs;
  outputs.AddInput("the program file", Path("p.net"));
  std::string error;
  EXPECT_EQ(outputs.Add("--trace", Path("link.net"), &error), nullptr);
  EXPECT_EQ(error, "--trace '" + Path("link.net") + "' would overwrite the program file '" +
                       Path("p.net") + "'");
  ASSERT_NE(outputs.Add("--trace", Path("t.csv"), &error), nullptr) << error;
  EXPECT_EQ(outputs.Add("--vcd", Path("t.csv"), &error), nullptr);
  EXPECT_EQ(error, "--vcd '" + Path("t.csv") + "' would overwrite the --trace output '" +
                       Path("t.csv") + "'");
  ASSERT_TRUE(outputs.CommitAll(&error)) << error;
  EXPECT_EQ(Slurp(Path("p.net")), "program\n");
}

TEST_F(OutputSetTest, KeepingLeavesTheOldFilesAndNamesTheTemporaries) {
  Write(Path("a.csv"), "old a\n");
  OutputSet outputs;
  std::string error;
  std::ostream* a = outputs.Add("--trace", Path("a.csv"), &error);
  ASSERT_NE(a, nullptr) << error;
  *a << "partial\n";
  const std::vector<KeptOutput> kept = outputs.KeepAll();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].label, "--trace");
  EXPECT_EQ(kept[0].path, Path("a.csv"));
  EXPECT_EQ(kept[0].temporary.rfind(Path("a.csv") + ".", 0), 0u);
  EXPECT_EQ(Slurp(Path("a.csv")), "old a\n");
  EXPECT_EQ(Slurp(kept[0].temporary), "partial\n");
}

}  // namespace
}  // namespace veldor
