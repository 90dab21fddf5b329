// veldorc, the command-line shell over Session: compiles a program and
// prints its equations, or runs it and reports values and the end.
//
// The tool's whole behaviour sits behind RunVeldorc so that tests call it
// with argument lists and string streams; main() only passes argv, the
// real compiler and the standard streams.
#ifndef VELDOR_CLI_VELDORC_H_
#define VELDOR_CLI_VELDORC_H_

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "session/session.h"

namespace veldor {

// What the tool needs from the compiler.
struct CliEnvironment {
  CompileFunction compile;
  // Cuts a file's text into program lines (SplitLines).
  std::function<std::vector<std::string>(const std::string& text)> split_lines;
};

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitCompileFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs the tool on |args| (argv without the program name): results to
// |out|, messages to |err|. Returns the exit status: 0 success, 1 the
// program did not compile, 2 a usage or file error (one line naming it on
// |err|).
int RunVeldorc(const std::vector<std::string>& args, const CliEnvironment& env,
               std::ostream& out, std::ostream& err);

// Reads the whole file at |path| into |text|. On failure returns false and
// sets |error| to "cannot read '<path>': <reason>".
bool ReadWholeFile(const std::string& path, std::string* text, std::string* error);

}  // namespace veldor

#endif  // VELDOR_CLI_VELDORC_H_
