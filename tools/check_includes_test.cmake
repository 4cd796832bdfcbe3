# Shows that tools/check_includes.cmake finds what goes against the include
# rules: it builds a small tree with a README table and files that keep and
# break it, runs the check on it and compares what the check names.
#
#   cmake -DWORK=<empty folder> -P tools/check_includes_test.cmake
cmake_minimum_required(VERSION 3.20)

if(NOT WORK)
  message(FATAL_ERROR "check_includes_test: WORK must name a folder to build the tree in")
endif()
file(REMOVE_RECURSE "${WORK}")

function(put path)
  list(JOIN ARGN "\n" text)
  file(WRITE "${WORK}/${path}" "${text}\n")
endfunction()

put(README.md
  "# A tree"
  ""
  "| files | may include | why |"
  "|---|---|---|"
  "| `base/` | `base/` | |"
  "| `base/*_stream.cpp` | `object/` | stream forms |"
  "| `object/` | `base/`, `object/` | |"
  "| `object/special.cpp` | `com/` | one file |"
  "| `object/gone.cpp` | `base/` | a file that is no more |"
  "| `system/log/` | `base/` | |"
  "| `com/` | `base/`, `object/`, `com/` | |"
  ""
  "Text after the table.")
put(base/a.h
  "#include \"base/b.h\""
  "#include <windows.h>"
  "#include \"gtest/gtest.h\""
  "#include \"object/o.h\"")
put(base/a_stream.cpp
  "#include \"base/a.h\""
  "#include \"object/o.h\"")
put(base/b.h
  "// Members in other files: b_extra.cpp.")
put(base/b_extra.cpp
  "#include \"base/b.h\""
  "#include \"object/o.h\"")
put(com/c.h
  "#include \"object/o.h\""
  "#include \"com/sub/d.h\"")
put(object/o.h
  "#include \"tests/support/t.h\"")
put(object/special.cpp
  "#include \"com/c.h\"")
put(object/x.cpp
  "  #  include \"com/c.h\"")
put(system/sync/s.h
  "#include \"base/a.h\"")

execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
string(REGEX REPLACE "CMake Error.*" "" named "${output}")
string(STRIP "${named}" named)

set(expected
  "README.md: the include table names object/gone.cpp, which does not exist"
  "base/a.h:4: includes object/o.h, but it may include only base/"
  "base/a_stream.cpp: holds members of base/a.h, which does not name it"
  "base/b_extra.cpp:2: includes object/o.h, but it may include only base/"
  "object/o.h:1: includes tests/support/t.h, but it may include only object/, base/"
  "object/x.cpp:1: includes com/c.h, but it may include only object/, base/"
  "system/sync/s.h: no row of the include table names this file")
list(JOIN expected "\n" expected)

if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks the rules:\n${output}")
endif()
if(NOT named STREQUAL expected)
  message(FATAL_ERROR "the check named\n${named}\ninstead of\n${expected}")
endif()
message(STATUS "The check names every place that breaks the rules, and only those")
