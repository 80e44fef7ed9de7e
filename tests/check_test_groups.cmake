# SPDX-License-Identifier: MIT
# The configure summary of the optional test groups tells what is installed:
#   cmake -DSRC=<repository> -DWORK=<dir> -DGENERATOR=<generator>
#         -DBUILD_FOR=<cache options> -P check_test_groups.cmake
# The tree is configured once with every group's tool pointed at a path
# that names no file: each group must be listed, off, with the package that
# turns it on.  Then once with mandoc's pointed at a file that exists: its
# group must be on.
cmake_minimum_required(VERSION 3.25)

# Each group: the start of its line, the package its line must name, and
# the cache variables of its tools.
set(groups
  "man pages: mandoc's lint|mandoc|TAVO_MANDOC"
  "man pages: installed|man-db|TAVO_MAN"
  "the ABI against its baseline|abigail-tools|TAVO_ABIDW,TAVO_ABIDIFF"
  "clang++ builds of the module|clang|TAVO_clang++_PATH"
  "g++-11 builds of the module|g++-11|TAVO_g++-11_PATH"
  "clang++-15 builds of the module|clang-15|TAVO_clang++-15_PATH"
  "clang++-16 builds of the module|clang-16|TAVO_clang++-16_PATH"
  "the copy of sys/ for i686|g++-i686-linux-gnu|TAVO_I686_CXX"
  "pkg-config consumers|pkgconf|TAVO_PKG_CONFIG"
  "Meson consumers|meson|TAVO_MESON"
  "FetchContent from a clone|git|TAVO_GIT"
  "the estimate's bound, proved by gappa|gappa|TAVO_GAPPA"
  "CI's apt source, from the machine's apt sources|apt|TAVO_APT_GET")

# configure(OUT OPTIONS...): the summary's lines of one configuration.
function(configure out)
  file(REMOVE_RECURSE ${WORK})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SRC} -B ${WORK} -G ${GENERATOR} ${BUILD_FOR}
                          -DTAVO_BUILD_BENCH=OFF -DTAVO_BUILD_EXAMPLES=OFF ${ARGN}
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring failed (${rc}):\n${output}${errors}")
  endif()
  string(FIND "${output}" "tavo's optional test groups" at)
  if(at LESS 0)
    message(FATAL_ERROR "no summary of the optional test groups:\n${output}")
  endif()
  string(SUBSTRING "${output}" ${at} -1 summary)
  string(REGEX MATCHALL "--   [^\n]*" lines "${summary}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

set(missing ${WORK}-missing-tool)
set(options "")
foreach(group IN LISTS groups)
  string(REPLACE "|" ";" group "${group}")
  list(GET group 2 vars)
  string(REPLACE "," ";" vars "${vars}")
  foreach(var IN LISTS vars)
    list(APPEND options "-D${var}=${missing}")
  endforeach()
endforeach()
configure(lines ${options})

set(failures "")
foreach(group IN LISTS groups)
  string(REPLACE "|" ";" group "${group}")
  list(GET group 0 name)
  list(GET group 1 package)
  set(line "")
  foreach(candidate IN LISTS lines)
    string(FIND "${candidate}" "--   ${name}" at)
    if(at EQUAL 0)
      set(line "${candidate}")
    endif()
  endforeach()
  if(line STREQUAL "")
    string(APPEND failures "\n  not listed: ${name}")
  elseif(line MATCHES ": off \\(apt-get install ([^)]*)\\)$")
    string(FIND " ${CMAKE_MATCH_1} " " ${package} " at)
    if(at LESS 0)
      string(APPEND failures "\n  with ${package} missing: ${line}")
    endif()
  elseif(NOT (package STREQUAL "abigail-tools" AND line MATCHES ": off \\(a native x86-64"))
    string(APPEND failures "\n  with ${package} missing: ${line}")
  endif()
endforeach()
foreach(line IN LISTS lines)
  if(line MATCHES ": on$")
    string(APPEND failures "\n  on with every tool missing: ${line}")
  endif()
endforeach()

configure(lines -DTAVO_MANDOC=${CMAKE_COMMAND})
if(NOT lines MATCHES "--   man pages: mandoc's lint[^;]*: on(;|$)")
  string(APPEND failures "\n  with TAVO_MANDOC=${CMAKE_COMMAND}, not on:\n    ${lines}")
endif()
file(REMOVE_RECURSE ${WORK})

if(failures)
  message(FATAL_ERROR "the summary of the optional test groups is wrong:${failures}")
endif()
message(STATUS "every group listed, off with its package when its tool is missing")
