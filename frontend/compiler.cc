#include "frontend/compiler.h"

#include "frontend/net_translator.h"
#include "frontend/parse.h"
#include "frontend/scanner.h"

namespace veldor {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  // Editors may begin a UTF-8 file with a byte-order mark; it is no text.
  const std::size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      // A moved-from string has unspecified content, so it is cleared before the next line is
      // collected.
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

CompileOutcome CompileProgram(const std::vector<std::string>& lines,
                              const CompileOptions& options, Net& net,
                              DiagnosticSink& sink) {
  CompileOutcome outcome;
  net.ClearNet();
  Scanner scanner(&lines, &sink);
  if (options.on_line_read) scanner.SetLineReadCallback(options.on_line_read);
  NetTranslator translator(net, options, outcome);
  outcome.accepted = Parse(scanner, translator.translator(), sink) == 0 && !outcome.expression_lost;
  net.SetOriginLine(0);
  return outcome;
}

}  // namespace veldor
