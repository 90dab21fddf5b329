# What the Python module needs, looked for before any target is made: the
# module links the core's static libraries into a shared object, so when it
# is built they are compiled as position-independent code. Debian's
# /usr/bin/python3 is preferred to whatever python3 comes first on PATH, so
# that the module fits the interpreter that has NumPy.
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The Python the module is built for")
endif()
set(VELDOR_PYTHON_MODULE OFF)
# A sanitized module would need the sanitizer's runtime preloaded into
# Python; those builds leave it out.
if(VELDOR_SANITIZE OR VELDOR_FUZZ)
  return()
endif()
find_package(Python3 COMPONENTS Interpreter Development.Module QUIET)
if(Python3_FOUND)
  set(PYBIND11_FINDPYTHON ON)
  find_package(pybind11 CONFIG QUIET)
endif()
if(Python3_FOUND AND pybind11_FOUND)
  set(VELDOR_PYTHON_MODULE ON)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # Position-independent code would otherwise keep GCC from inlining the
  # libraries' own functions into each other.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fno-semantic-interposition)
  endif()
else()
  message(STATUS "Python module skipped: needs Python 3 with its headers and pybind11 (pybind11-dev)")
endif()
