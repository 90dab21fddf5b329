# Writes the veldorc(1) man page from veldorc's own help, so that the page
# and `veldorc help` never tell two stories:
#
#   cmake -DVELDORC=path/to/veldorc -DOUTPUT=veldorc.1 -P veldorc_man_page.cmake
#
# `veldorc help` gives the name, synopsis and description and lists the
# commands; `veldorc help COMMAND` gives each command's section. The help
# has one shape throughout: a "Usage: veldorc ..." line, description lines
# up to a blank line, then sections ("Options:") of entries (two blanks, the
# option, the text in a column of its own, continued by deeper indented
# lines), then closing lines.

cmake_minimum_required(VERSION 3.22)
if(NOT VELDORC OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DVELDORC=veldorc -DOUTPUT=veldorc.1 -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

# The help text as roff text. Brackets and semicolons would be taken apart
# by CMake's lists: they travel as placeholders until the page is written.
function(help_of command out_var)
  execute_process(COMMAND ${VELDORC} help ${command}
                  OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "'${VELDORC} help ${command}' failed: ${status}")
  endif()
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REPLACE ";" "@semicolon@" text "${text}")
  string(REPLACE "[" "@open@" text "${text}")
  string(REPLACE "]" "@close@" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# A line of text that roff must not take for a request.
function(roff_line line out_var)
  if(line MATCHES "^[.']")
    set(line "\\&${line}")
  endif()
  set(${out_var} "${line}" PARENT_SCOPE)
endfunction()

# Parses one help text into: <prefix>_usage (after "Usage: veldorc "),
# <prefix>_description and <prefix>_body (roff lines, with newlines), and
# <prefix>_terms (the entries of the "Commands:" section, if any).
function(parse_help text prefix)
  string(REPLACE "\n" ";" lines "${text}")
  set(state usage)
  set(description "")
  set(body "")
  set(terms "")
  set(section "")
  foreach(line IN LISTS lines)
    if(state STREQUAL "usage")
      if(NOT line MATCHES "^Usage: veldorc ?(.*)$")
        message(FATAL_ERROR "help text without a usage line: ${line}")
      endif()
      set(usage "${CMAKE_MATCH_1}")
      set(state description)
    elseif(state STREQUAL "description")
      if(line STREQUAL "")
        set(state sections)
      else()
        # The first line sums the command up: a paragraph of its own.
        if(description STREQUAL "")
          roff_line("${line}" line)
          set(description "${line}\n.PP\n")
        else()
          roff_line("${line}" line)
          string(APPEND description "${line}\n")
        endif()
      endif()
    elseif(line STREQUAL "")
      set(section "")
    elseif(line MATCHES "^([A-Z][A-Za-z ]*):$")
      set(section "${CMAKE_MATCH_1}")
      string(APPEND body ".PP\n.B \"${CMAKE_MATCH_1}:\"\n")
    elseif(section AND line MATCHES "^  ([^ ].*[^ ]|[^ ])  +([^ ].*)$")
      string(APPEND body ".TP\n\\fB${CMAKE_MATCH_1}\\fR\n")
      roff_line("${CMAKE_MATCH_2}" entry_text)
      string(APPEND body "${entry_text}\n")
      if(section STREQUAL "Commands")
        list(APPEND terms "${CMAKE_MATCH_1}")
      endif()
    elseif(section AND line MATCHES "^  ([^ ].*)$")
      # An option too long for its column: the text follows on the next line.
      string(APPEND body ".TP\n\\fB${CMAKE_MATCH_1}\\fR\n")
    elseif(section AND line MATCHES "^   +([^ ].*)$")
      roff_line("${CMAKE_MATCH_1}" continued)
      string(APPEND body "${continued}\n")
    else()
      roff_line("${line}" line)
      string(APPEND body ".PP\n${line}\n")
    endif()
  endforeach()
  set(${prefix}_usage "${usage}" PARENT_SCOPE)
  set(${prefix}_description "${description}" PARENT_SCOPE)
  set(${prefix}_body "${body}" PARENT_SCOPE)
  set(${prefix}_terms "${terms}" PARENT_SCOPE)
endfunction()

help_of("" tool_text)
parse_help("${tool_text}" tool)
if(NOT tool_terms)
  message(FATAL_ERROR "'${VELDORC} help' lists no commands")
endif()
string(REGEX REPLACE "\n.*" "" summary "${tool_description}")
string(REGEX REPLACE "\\.$" "" summary "${summary}")

set(page ".TH VELDORC 1 \"\" \"Veldor\" \"User Commands\"\n")
string(APPEND page ".SH NAME\nveldorc \\- ${summary}\n")
string(APPEND page ".SH SYNOPSIS\n.B veldorc\n${tool_usage}\n")
string(APPEND page ".SH DESCRIPTION\n${tool_description}${tool_body}")
string(APPEND page ".SH COMMANDS\n")
foreach(command IN LISTS tool_terms)
  string(REPLACE "\\-" "-" command_name "${command}")
  help_of("${command_name}" command_text)
  parse_help("${command_text}" command)
  string(APPEND page ".SS \"veldorc ${command_usage}\"\n.PP\n"
                     "${command_description}${command_body}")
endforeach()

string(REPLACE "@semicolon@" ";" page "${page}")
string(REPLACE "@open@" "[" page "${page}")
string(REPLACE "@close@" "]" page "${page}")
file(WRITE "${OUTPUT}.tmp" "${page}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
