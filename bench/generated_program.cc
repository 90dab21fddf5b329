#include "bench/generated_program.h"

namespace veldor {

std::vector<std::string> ParOfSeqsProgram(long statements) {
  std::vector<std::string> lines = {"VELDOR big(2,1) IS", "VAR a : ARRAY [50] OF INTEGER;",
                                    "PAR"};
  long made = 0;
  while (made < statements) {
    lines.push_back("  SEQ");
    lines.push_back("    VAR x, y : INTEGER; r : REAL;");
    for (int i = 0; i < 48 && made < statements; ++i, ++made) {
      if (i % 4 == 3) {
        lines.push_back("    PAR SKIP; SEQ SKIP; SKIP; ENDSEQ; ENDPAR;");
        made += 4;
      } else {
        lines.push_back("    SKIP;");
      }
    }
    lines.push_back("  ENDSEQ;");
    ++made;
  }
  lines.push_back("ENDPAR;");
  lines.push_back("ENDDEF.");
  return lines;
}

}  // namespace veldor
