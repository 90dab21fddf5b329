// Where the compiler's messages go. The compiler never prints or exits: it
// hands every finished message line to the sink its caller supplies. The
// workbench shows a modal box, the command line prints to stderr, tests
// collect the lines.
#ifndef VELDOR_FRONTEND_DIAGNOSTICS_H_
#define VELDOR_FRONTEND_DIAGNOSTICS_H_

#include <string>
#include <vector>

namespace veldor {

class DiagnosticSink {
 public:
  virtual ~DiagnosticSink() = default;

  // A compiler message, already formatted as one line
  // ("Error at line 3: syntax error at or before `;'.").
  virtual void Report(const std::string& line) = 0;

  // A scanner diagnostic such as "unexpected EOF inside comment at line 7".
  // It is not a compiler message and does not stop the compile by itself.
  virtual void Note(const std::string& line) = 0;
};

// Keeps every line, for tests and for callers that show them later.
class CollectingSink : public DiagnosticSink {
 public:
  void Report(const std::string& line) override { reports.push_back(line); }
  void Note(const std::string& line) override { notes.push_back(line); }

  std::vector<std::string> reports;
  std::vector<std::string> notes;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_DIAGNOSTICS_H_
