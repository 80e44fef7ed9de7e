# SPDX-License-Identifier: MIT
# Compares the ABI of a shared tavo library with the stored baseline, or
# writes the baseline.
#   cmake -DABIDW=<abidw> -DABIDIFF=<abidiff> -DBASELINE=<abi file> -DWORK=<dir>
#         (-DLIB=<shared library> [-DHEADERS=<include dir>]
#          | -DSRC=<source tree> [-DGENERATOR=] [-DBUILD_FOR=])
#         -P abi_check.cmake
#   cmake -DABIDW=<abidw> -DBASELINE=<abi file> -DWORK=<dir> -DSRC=<source tree>
#         -DWRITE=ON -P abi_check.cmake
# LIB must hold debug information.  With SRC instead, the library is built
# here, shared and with -g, by the compilers that BUILD_FOR names; the
# baseline is always written from such a build.  Source paths are mapped to
# "." and abidw drops paths, locations and everything the two exported
# routines do not reach, so that the baseline is the same from any checkout.
#
# The check fails on any change but an addition: abidiff runs with
# --no-added-syms, which leaves added functions out of its exit status, and
# any status but 0 fails.  Its bit 8 is a change that breaks callers (a
# function removed or renamed, the SONAME changed); bit 4 is any other
# change, such as a parameter's type, which breaks callers just the same.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/consumers/run.cmake)
build_jobs(jobs)

if(NOT ABIDW OR NOT BASELINE OR NOT WORK OR (NOT LIB AND NOT SRC) OR (NOT WRITE AND NOT ABIDIFF))
  message(FATAL_ERROR "usage: see the head of abi_check.cmake")
endif()

if(NOT WRITE AND NOT EXISTS "${BASELINE}")
  message(FATAL_ERROR "${BASELINE} is missing: a new ABI number needs its baseline, written with -DWRITE=ON")
endif()

set(abidw_options --no-corpus-path --no-comp-dir-path --no-show-locs --type-id-style hash
  --exported-interfaces-only --drop-undefined-syms --drop-private-types)

# The baseline's SONAME, from its file name (libtavo_ldfrexp.so.0.abi).
get_filename_component(soname "${BASELINE}" NAME)
string(REGEX REPLACE "\\.abi$" "" soname "${soname}")

file(MAKE_DIRECTORY "${WORK}")
if(WRITE OR NOT LIB)
  if(NOT GENERATOR)
    set(GENERATOR "Unix Makefiles")
  endif()
  set(bin ${WORK}/build)
  file(REMOVE_RECURSE "${bin}")
  run(${CMAKE_COMMAND} -S ${SRC} -B ${bin} -G ${GENERATOR} ${BUILD_FOR}
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF
      -DTAVO_BUILD_EXAMPLES=OFF -DTAVO_BUILD_BENCH=OFF -DTAVO_INSTALL=OFF
      "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=${SRC}=.")
  run(${CMAKE_COMMAND} --build ${bin} --config RelWithDebInfo ${jobs})
  file(GLOB_RECURSE LIB "${bin}/${soname}")
  list(LENGTH LIB n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "the build in ${bin} made [${LIB}], not one ${soname}: is the ABI number in CMakeLists.txt the baseline's?")
  endif()
  set(HEADERS ${bin}/include)
endif()

# With the public headers, abidw leaves out the types they do not define.
set(headers_option "")
if(HEADERS)
  set(headers_option --headers-dir ${HEADERS})
endif()
set(current ${WORK}/current.abi)
run(${ABIDW} ${abidw_options} ${headers_option} --out-file ${current} ${LIB})

# Without debug information abidw sees the exported names alone, and no
# change of a type could be found.  (The names are tavo's own: musl's
# start-up files give a library without a version script _init and _fini.)
file(READ "${current}" abi)
string(REGEX MATCHALL "<elf-symbol name='tavo_[^']+' type='func-type'" exported "${abi}")
if(NOT exported)
  message(FATAL_ERROR "${LIB} exports no tavo_ routine")
endif()
foreach(symbol IN LISTS exported)
  string(REGEX REPLACE "^<elf-symbol name='([^']+)'.*" "\\1" routine "${symbol}")
  if(NOT abi MATCHES "<function-decl name='${routine}'")
    message(FATAL_ERROR "${LIB} has no debug information for ${routine}: build it with -g")
  endif()
endforeach()

# abidiff reads a file that opens with <abi-corpus> only, so the licence
# line comes second; it is the one line that abidw did not write.
set(licence "  <!-- SPDX-License-Identifier: MIT -->\n")
if(WRITE)
  string(FIND "${abi}" "\n" first_end)
  math(EXPR rest_at "${first_end} + 1")
  string(SUBSTRING "${abi}" 0 ${rest_at} first_line)
  string(SUBSTRING "${abi}" ${rest_at} -1 rest)
  file(WRITE "${BASELINE}" "${first_line}${licence}${rest}")
  message(STATUS "wrote ${BASELINE} from ${LIB}")
  return()
endif()

# The baseline is abidw's output with the licence line alone added: abidw
# writes no comment, so any other comment, or a second licence line, was
# put there by something else.
file(READ "${BASELINE}" kept)
string(REGEX MATCHALL "<!--[^\n]*" comments "${kept}")
list(LENGTH comments n)
string(FIND "${kept}" "\n${licence}" licence_at)
string(FIND "${kept}" "\n" first_end)
if(NOT n EQUAL 1 OR NOT licence_at EQUAL first_end)
  message(FATAL_ERROR "${BASELINE} holds ${n} comments; abidw writes none, and the baseline "
    "holds its output with one licence line second. Rewrite it with -DWRITE=ON (CONTRIBUTING.md).")
endif()

execute_process(COMMAND ${ABIDIFF} --no-added-syms ${BASELINE} ${current}
  RESULT_VARIABLE rc OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the ABI of ${LIB} differs from ${BASELINE} (abidiff status ${rc}):\n${report}"
    "A change that is not an addition needs a new ABI number in CMakeLists.txt and a new baseline.")
endif()
message(STATUS "the ABI of ${LIB} is ${BASELINE}'s, or adds to it")
