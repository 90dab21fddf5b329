// The files that veldorc writes results into (a --trace CSV, a --vcd dump,
// an export), written so that nobody finds half a result under a name.
//
// OutputFile: one such file. A regular file, or one that does not exist
// yet, is written under a temporary name beside it and renamed onto its
// name at the end, in one step: until then an old file stays as it was, and
// a failed compile, run or write leaves it so. A symbolic link is followed,
// so the file it names is replaced and the link stays; a link that leads
// round in a loop is refused. A file that nobody may write (no write
// permission bit) is refused, as the workbench refuses it, even to a user
// whom the system would let replace it. Anything else that can be opened
// for writing (a terminal, a pipe, /dev/null) cannot be replaced and is
// written directly.
//
// OutputSet: the outputs of one command, checked against each other and
// against the files the command reads, and committed together: all of them
// or none.
#ifndef VELDOR_CLI_OUTPUT_FILE_H_
#define VELDOR_CLI_OUTPUT_FILE_H_

#include <sys/types.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace veldor {

class FdBuffer;

class OutputFile {
 public:
  explicit OutputFile(std::string path);
  // Removes the temporary file unless Commit (or Replace, or Keep) took it.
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

  // Finish, then Replace.
  bool Commit(std::string* error);

  // Writes out what the stream holds and closes the file. On failure (of
  // any write since Open, too) returns false and sets |error| as Open does.
  // REQUIRES: Open() succeeded; called at most once.
  bool Finish(std::string* error);

  // Moves the temporary onto the path (nothing to do for a file written
  // directly). On failure returns false, sets |error| and leaves an old
  // file as it was. REQUIRES: Finish() succeeded.
  bool Replace(std::string* error);

  // Closes the file and keeps the temporary under its own name, leaving
  // the path as it was; returns the temporary's name, "" for a file
  // written directly. REQUIRES: Open() succeeded, Finish() not called.
  std::string Keep();

  const std::string& path() const { return path_; }

 private:
  bool Fail(int error_number, std::string* error) const;
  bool Fail(const std::string& reason, std::string* error) const;

  std::string path_;       // as given, for messages
  std::string target_;     // where the content ends up: |path_|, links followed
  std::string temporary_;  // "" when the target is written directly
  int fd_ = -1;
  bool taken_ = false;     // the temporary was renamed or kept
  std::unique_ptr<FdBuffer> buffer_;
  std::ostream stream_;
};

// Which file a path names, to tell whether two paths name the same one:
// the device and inode of a file that exists (links followed), else the
// canonical form of the path, links followed as far as they lead.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string canonical;  // only when !exists

  bool operator==(const FileIdentity& other) const;
};

FileIdentity IdentityOf(const std::string& path);

// An output that an interrupted command kept under its temporary name.
struct KeptOutput {
  std::string label;      // "--trace"
  std::string path;       // as given: left as it was
  std::string temporary;  // what was written
};

class OutputSet {
 public:
  // |path| is read by the command and must not be written; |what| names it
  // in messages ("the program file").
  void AddInput(const std::string& what, const std::string& path);

  // Opens the output |path|, given with the option |label| ("--trace"),
  // after checking that it names no input and no output added before. On
  // failure returns null and sets |error| to "--vcd 'b' would overwrite the
  // --trace output 'a'", "--trace 'p.net' would overwrite the program file
  // 'p.net'" or OutputFile::Open's message.
  std::ostream* Add(const std::string& label, const std::string& path, std::string* error);

  // Finishes every output and, only when all of them were written
  // completely, moves each onto its path. On failure returns false with
  // the first failure's message in |error|; a failed Finish replaces no
  // file, and the temporaries are removed.
  bool CommitAll(std::string* error);

  // For a command that was interrupted: replaces nothing and keeps each
  // temporary under its own name. Returns those that exist.
  std::vector<KeptOutput> KeepAll();

 private:
  struct Input {
    std::string what;
    std::string path;
    FileIdentity identity;
  };
  struct Output {
    std::string label;
    FileIdentity identity;
    std::unique_ptr<OutputFile> file;
  };

  std::vector<Input> inputs_;
  std::vector<Output> outputs_;
};

}  // namespace veldor

#endif  // VELDOR_CLI_OUTPUT_FILE_H_
