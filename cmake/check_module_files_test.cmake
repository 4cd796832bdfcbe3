# Shows that cmake/check_module_files.cmake names what makes a DLL unfit to
# hand to a user: it makes faulty copies of a good DLL (one that passes the
# check), runs the check on each and looks for what it must name.
#
#   cmake -DWORK=<empty folder> -DDLL=<good dll> -DOBJCOPY=<objcopy> -DOBJDUMP=<objdump>
#         -P cmake/check_module_files_test.cmake
cmake_minimum_required(VERSION 3.20)

foreach(variable WORK DLL OBJCOPY OBJDUMP)
  if(NOT ${variable})
    message(FATAL_ERROR "check_module_files_test: ${variable} must be given")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
get_filename_component(dll_name "${DLL}" NAME)
get_filename_component(dll_folder "${DLL}" DIRECTORY)
set(debug_file "${dll_folder}/${dll_name}.debug")
set(failures)

function(objcopy)
  execute_process(COMMAND ${OBJCOPY} ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "check_module_files_test: ${OBJCOPY} ${ARGN} failed: ${errors}")
  endif()
endfunction()

# Runs the check on the DLL of a case, which must fail naming each of the
# expected texts.
function(expect_problems case)
  set(dll "${WORK}/${case}/${dll_name}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DDLL=${dll} -DOBJDUMP=${OBJDUMP}
            -P ${CMAKE_CURRENT_LIST_DIR}/check_module_files.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # The check's message is wrapped at blanks: compare words, not lines.
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  if(result EQUAL 0)
    list(APPEND failures "${case}: the check passed")
  endif()
  foreach(text IN LISTS ARGN)
    string(FIND "${output}" "${text}" at)
    if(at EQUAL -1)
      list(APPEND failures "${case}: the check did not say \"${text}\" but: ${output}")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# The DLL without its debug file beside it.
file(MAKE_DIRECTORY "${WORK}/alone")
file(COPY "${DLL}" DESTINATION "${WORK}/alone")
expect_problems(alone "links to ${WORK}/alone/${dll_name}.debug, which is missing")

# Without the debug link.
file(MAKE_DIRECTORY "${WORK}/unlinked")
objcopy(--remove-section=.gnu_debuglink "${DLL}" "${WORK}/unlinked/${dll_name}")
expect_problems(unlinked "has no debug link")

# With a symbol table.
file(MAKE_DIRECTORY "${WORK}/symbols")
objcopy(--add-symbol probe=.text:0 "${DLL}" "${WORK}/symbols/${dll_name}")
expect_problems(symbols "carries a symbol table")

# With the debug sections, as the linker leaves it (the debug file is the
# debug information with the section table of the whole DLL).
file(MAKE_DIRECTORY "${WORK}/unstripped")
objcopy(--add-gnu-debuglink=${debug_file} "${debug_file}" "${WORK}/unstripped/${dll_name}")
expect_problems(unstripped "carries debug sections: .debug_" "carries a symbol table")

file(REMOVE_RECURSE "${WORK}")
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
