# Makes Bison's parser keep its state after discarding a token during error
# recovery. When a token is discarded because no token has been shifted
# since the last syntax error, the next token is tried in the state the
# parser is in; Bison's own driver would instead pop back to the nearest
# state that shifts "error" and shift it again, which, after an assignment
# or a REPEAT condition has been reduced, leaves the expression and aborts.
#
# Usage: cmake -DINPUT=<bison output> -DOUTPUT=<patched file> -P patch_parser.cmake
file(READ "${INPUT}" text)
set(discard "(\"Error: discarding\"[^;]*;[ \n]*yychar = [A-Za-z_]*YYEMPTY;)")
string(FIND "${text}" "Error: discarding" first)
string(FIND "${text}" "Error: discarding" last REVERSE)
string(REGEX REPLACE "${discard}" "\\1\n          goto yybackup;" patched "${text}")
if(first EQUAL -1 OR NOT first EQUAL last OR patched STREQUAL text)
  message(FATAL_ERROR "patch_parser: no single token discard found in ${INPUT}")
endif()
set(text "${patched}")
file(WRITE "${OUTPUT}" "${text}")
