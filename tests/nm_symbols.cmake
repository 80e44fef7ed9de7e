# SPDX-License-Identifier: MIT
# tavo_nm_symbols(OUT NM FILE [nm options...]): the symbol names that nm
# lists for FILE with those options, each without its symbol version
# (pow@GLIBC_2.29 is pow); stops if nm fails.
function(tavo_nm_symbols out nm file)
  execute_process(COMMAND ${nm} ${ARGN} ${file}
    OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${nm} ${ARGN} ${file} failed: ${err}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${text}")
  set(names "")
  foreach(line IN LISTS lines)
    # The last field is the name.  A line ending in a colon names a member
    # of an archive, not a symbol.
    string(REGEX REPLACE ".*[ \t]" "" name "${line}")
    string(REGEX REPLACE "@.*" "" name "${name}")
    if(name AND NOT name MATCHES ":$")
      list(APPEND names "${name}")
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()
