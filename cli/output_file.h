// A file that veldorc writes a result into (the --trace CSV), written so
// that nobody finds half a result under its name.
//
// A regular file, or one that does not exist yet, is written under a
// temporary name beside it and renamed onto its name by Commit, in one
// step: until then an old file stays as it was, and a failed compile, run
// or write leaves it so. A symbolic link is followed, so the file it names
// is replaced and the link stays. Anything else that can be opened for
// writing (a terminal, a pipe, /dev/null) cannot be replaced and is written
// directly.
#ifndef VELDOR_CLI_OUTPUT_FILE_H_
#define VELDOR_CLI_OUTPUT_FILE_H_

#include <memory>
#include <ostream>
#include <string>

namespace veldor {

class FdBuffer;

class OutputFile {
 public:
  explicit OutputFile(std::string path);
  // Removes the temporary file unless Commit succeeded.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the temporary file (or opens the file itself, see above); a
  // new file gets the permissions the umask leaves, a replaced one keeps
  // its own. On failure returns false and sets |error| to "cannot write
  // '<path>': <reason>".
  bool Open(std::string* error);

  // Where the content goes. REQUIRES: Open() succeeded.
  std::ostream& stream() { return stream_; }

  // Writes out what the stream holds, closes the file and moves a
  // temporary onto the path. On failure (of any write since Open, too)
  // returns false, sets |error| as Open does and leaves an old file as it
  // was. REQUIRES: Open() succeeded; called at most once.
  bool Commit(std::string* error);

 private:
  bool Fail(int error_number, std::string* error) const;

  std::string path_;       // as given, for messages
  std::string target_;     // where the content ends up: |path_|, links followed
  std::string temporary_;  // "" when the target is written directly
  int fd_ = -1;
  bool committed_ = false;
  std::unique_ptr<FdBuffer> buffer_;
  std::ostream stream_;
};

}  // namespace veldor

#endif  // VELDOR_CLI_OUTPUT_FILE_H_
