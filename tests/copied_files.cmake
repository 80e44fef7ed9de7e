# SPDX-License-Identifier: MIT
# The module as a user who copies the directory sys/ into a project of
# their own would build it: ldfrexp.cpp, beside its public and private
# headers, compiled with the given options alone (none of the library's).
# The object must
# call pow and log, and nothing but them, ceil and the floating-point
# environment's routines.  Three programs built without those options are
# then linked to it and run, each in every rounding direction in effect:
# the C API test, the C sweep over every binade, and, where a C++ compiler
# is given for it, the fuzz target's checks over its stored corpus (zeros
# of both signs, NaNs and infinities, bit for bit).  For another target,
# RUNNER runs the programs, and PRECISIONS lists the x87 precisions (24, 53,
# 64) at which the C sweep runs once more each.  With -DCALLS_ONLY=ON the
# copy is compiled and its calls checked, nothing run (a cross target's).
#
# The programs are compiled once, into PROGRAMS, by a first run with
# -DPREPARE=ON; each run after that compiles the module and links to them:
#   cmake -DSRC=<repository> -DPROGRAMS=<directory> -DCC=<C compiler>
#         [-DREPLAY_CXX=<C++ compiler>] -DPREPARE=ON -P copied_files.cmake
#   cmake -DSRC=<repository> -DPROGRAMS=<directory> -DWORK=<directory>
#         -DCXX=<C++ compiler> -DCC=<C compiler> [-DREPLAY_CXX=<C++ compiler>]
#         "-DOPTIONS=<options>" [-DLIBM=ON] [-DNM=<nm>] ["-DRUNNER=<runner>"]
#         [-DPRECISIONS=24|53|64] -P copied_files.cmake
cmake_minimum_required(VERSION 3.25)

set(needed SRC PROGRAMS CC)
if(NOT PREPARE)
  list(APPEND needed WORK CXX OPTIONS)
endif()
foreach(var IN LISTS needed)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: see the head of copied_files.cmake (${var} is missing)")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/consumers/run.cmake)
set(libm "")
if(LIBM)
  set(libm -lm)
endif()

if(PREPARE)
  # The programs include <tavo/sys/ldfrexp.h>, the copied header.
  file(REMOVE_RECURSE ${PROGRAMS})
  file(COPY ${SRC}/sys/ldfrexp.h DESTINATION ${PROGRAMS}/include/tavo/sys)
  set(includes -I${PROGRAMS}/include -I${SRC}/tests)
  foreach(program c_api c_sweep)
    run(${CC} -std=c99 -O2 ${includes} -c ${SRC}/tests/${program}_test.c
        -o ${PROGRAMS}/${program}_test.o)
  endforeach()
  if(REPLAY_CXX)
    run(${CMAKE_COMMAND} -DCORPUS=${SRC}/fuzz/corpus -DOUTPUT=${PROGRAMS}/fuzz_corpus.cpp
        -P ${SRC}/fuzz/embed_corpus.cmake)
    foreach(source ${SRC}/fuzz/ldfrexp_fuzz.cpp ${SRC}/fuzz/replay_main.cpp
                   ${PROGRAMS}/fuzz_corpus.cpp)
      get_filename_component(name ${source} NAME_WE)
      run(${REPLAY_CXX} -std=c++17 -O2 ${includes} -c ${source} -o ${PROGRAMS}/${name}.o)
    endforeach()
  endif()
  return()
endif()

file(REMOVE_RECURSE ${WORK})
file(COPY ${SRC}/sys/ DESTINATION ${WORK}/tavo/sys)
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
set(module ${WORK}/ldfrexp.o)
# A cross target's copy must also compile without a warning.
set(warnings "")
if(CALLS_ONLY)
  set(warnings -Wall -Wextra -Wpedantic -Werror)
endif()
run(${CXX} ${options} ${warnings} -c ${WORK}/tavo/sys/ldfrexp.cpp -o ${module})

# What the object calls: a compiler may have turned pow(2, n) into exp2,
# or log into log2.
if(NM)
  include(${CMAKE_CURRENT_LIST_DIR}/nm_symbols.cmake)
  tavo_nm_symbols(calls ${NM} ${module} --undefined-only)
  message(STATUS "${CXX} ${OPTIONS}: the module calls ${calls}")
  foreach(needed pow log)
    if(NOT needed IN_LIST calls)
      message(FATAL_ERROR "${CXX} ${OPTIONS}: the module does not call ${needed} (it calls ${calls})")
    endif()
  endforeach()
  # Besides them: the symbols of a target's calling convention (the GOT and
  # TOC bases; Arm's run-time helpers in libgcc, its unwinding personalities
  # and, with soft floating point, the arithmetic itself).
  foreach(name IN LISTS calls)
    if(NOT name MATCHES "^(pow|log|ceil|fe[a-z]+|_GLOBAL_OFFSET_TABLE_|\\.TOC\\.|__aeabi_[a-z0-9_]+)$")
      message(FATAL_ERROR "${CXX} ${OPTIONS}: the module calls ${name}")
    endif()
  endforeach()
endif()
# A cross target's copy is only compiled and its calls read.
if(CALLS_ONLY)
  return()
endif()

string(REPLACE "|" ";" runner "${RUNNER}")
foreach(program c_api c_sweep)
  run(${CC} ${PROGRAMS}/${program}_test.o ${module} ${libm} -o ${WORK}/${program}_test)
  run(${runner} ${WORK}/${program}_test)
endforeach()
string(REPLACE "|" ";" precisions "${PRECISIONS}")
foreach(bits IN LISTS precisions)
  run(${runner} ${WORK}/c_sweep_test ${bits})
endforeach()
if(REPLAY_CXX)
  run(${REPLAY_CXX} ${PROGRAMS}/ldfrexp_fuzz.o ${PROGRAMS}/replay_main.o
      ${PROGRAMS}/fuzz_corpus.o ${module} ${libm} -o ${WORK}/fuzz_corpus_replay)
  run(${runner} ${WORK}/fuzz_corpus_replay)
endif()
