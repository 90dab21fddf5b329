// veldorc, the command-line shell over Session: compiles a program and
// prints its equations, or runs it and reports values and the end.
//
// The tool's whole behaviour sits behind RunVeldorc so that tests call it
// with argument lists and string streams; main() only passes argv, the
// real compiler and the standard streams.
#ifndef VELDOR_CLI_VELDORC_H_
#define VELDOR_CLI_VELDORC_H_

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "interpreter/interpret.h"
#include "session/session.h"

namespace veldor {

// What the tool needs from the compiler.
struct CliEnvironment {
  CompileFunction compile;
  // Cuts a file's text into program lines (SplitLines).
  std::function<std::vector<std::string>(const std::string& text)> split_lines;
  // Where calc reads the lines of "-" from (stdin); none when null.
  std::istream* input = nullptr;
  // The interpreter (interpreter/interpret.h); interpret refuses to work
  // without one.
  std::function<InterpretOutcome(const InterpretRequest&)> interpret = nullptr;
};

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitCompileFailed = 1;
inline constexpr int kExitUsage = 2;
// interpret: the program uses a construct the interpreter does not run.
inline constexpr int kExitRefused = 3;

// The largest program file veldorc reads. The compiler takes 255
// characters of a line, so bigger files are hardly programs; the limit
// keeps a device such as /dev/zero from filling the memory.
inline constexpr std::size_t kProgramSizeLimit = std::size_t{32} << 20;  // 32 MiB

// Runs the tool on |args| (argv without the program name): results to
// |out|, messages to |err|, each message line with its control bytes
// escaped (Printable). Returns the exit status: 0 success, 1 the program
// did not compile, 2 a usage or file error, or the memory ran out (one line
// naming it on |err|). calc reads the lines of "-" from |env.input|.
// A failed write to |out| (checked after a final flush) is a file error.
int RunVeldorc(const std::vector<std::string>& args, const CliEnvironment& env,
               std::ostream& out, std::ostream& err);

// Reads the whole file at |path| into |text|. On failure, or when the file
// holds more than |limit| bytes, returns false and sets |error| to "cannot
// read '<path>': <reason>".
bool ReadWholeFile(const std::string& path, std::size_t limit, std::string* text,
                   std::string* error);

}  // namespace veldor

#endif  // VELDOR_CLI_VELDORC_H_
