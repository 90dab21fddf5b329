// What the generated parser works with during one parse: the scanner it reads
// tokens from, the translator whose actions it runs and the message routine
// that reports. Only parse.cc and the grammar use this header; translation
// code sees the translator and the message routine alone.
#ifndef VELDOR_FRONTEND_PARSER_CONTEXT_H_
#define VELDOR_FRONTEND_PARSER_CONTEXT_H_

#include "frontend/messages.h"
#include "frontend/parse_value.h"
#include "frontend/scanner.h"
#include "frontend/translator.h"

namespace veldor {

struct ParserContext {
  Scanner& scanner;
  Translator& translator;
  MessageRoutine& messages;
  // Set once a scanner limit has been reported: no further action runs.
  bool scanner_failed = false;
  // The type of the innermost typed value that error recovery has given up
  // since the last lost expression took it; kOther when none.
  ValueType discarded_type = ValueType::kOther;

  // Error recovery gives up |value|; the first one with a type, the
  // innermost, is the one the parser was reading.
  void Discard(const ParseValue& value) {
    if (discarded_type == ValueType::kOther) discarded_type = value.type;
  }
  ValueType TakeDiscardedType() {
    const ValueType type = discarded_type;
    discarded_type = ValueType::kOther;
    return type;
  }
};

// Runs the generated parser over |context|. Returns 0 when the program was
// accepted, otherwise nonzero (aborted, or the parser stack overflowed).
int RunGeneratedParser(ParserContext& context);

}  // namespace veldor

#endif  // VELDOR_FRONTEND_PARSER_CONTEXT_H_
