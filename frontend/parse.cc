#include "frontend/parse.h"

#include "frontend/messages.h"
#include "frontend/parser_context.h"

namespace veldor {

int Parse(Scanner& scanner, Translator& translator, DiagnosticSink& sink) {
  MessageRoutine messages(scanner, sink);
  ParserContext context{scanner, translator, messages};
  translator.messages.Attach(&messages);
  const int result = RunGeneratedParser(context);
  translator.messages.Attach(nullptr);
  return result == 0 && !context.scanner_failed ? kParseAccepted
                                                : kParseAborted;
}

}  // namespace veldor
