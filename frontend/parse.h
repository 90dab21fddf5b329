// Parse: runs the grammar over the scanner's tokens, calling the
// translator's actions at every reduction and action point.
#ifndef VELDOR_FRONTEND_PARSE_H_
#define VELDOR_FRONTEND_PARSE_H_

#include "frontend/diagnostics.h"
#include "frontend/scanner.h"
#include "frontend/translator.h"

namespace veldor {

inline constexpr int kParseAccepted = 0;
inline constexpr int kParseAborted = 1;

// Parses the program that |scanner| delivers (reset by the caller) and
// returns kParseAccepted when it was accepted, kParseAborted otherwise.
//
// Every message goes to |sink| as one line. A syntax error reports
// "syntax error"; inside an expression the parser recovers by taking the
// expression as erroneous and goes on (further syntax errors are reported
// only after three tokens have been shifted), anywhere else it aborts. A
// message from a translation action aborts right after that action. A
// scanner limit is reported as a message and aborts; so does a parser stack
// deeper than 1024 entries ("yyparse stack overflow").
int Parse(Scanner& scanner, Translator& translator, DiagnosticSink& sink);

}  // namespace veldor

#endif  // VELDOR_FRONTEND_PARSE_H_
