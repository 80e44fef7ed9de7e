# SPDX-License-Identifier: MIT
# Raises the shared library's ABI number by one, in a source tree:
#   cmake [-DSRC=<tree>] -P cmake/bump_abi.cmake
# (SRC is the tree this file is in by default).  It writes everything that
# follows from TAVO_ABI_VERSION but the ABI baseline, which is written from
# a build afterwards (CONTRIBUTING.md):
# - TAVO_ABI_VERSION in CMakeLists.txt;
# - the runtime package's name, libtavo-ldfrexp<number>: its files
#   debian/libtavo-ldfrexp<number>.* (.install, .symbols and any other) are
#   renamed, and debian/control's Package and the -dev package's Depends
#   and those files name the new package and SONAME;
# - the SONAME, libtavo_ldfrexp.so.<number>, and the package's name where
#   README.md and docs/install.md give them.
# debian/changelog keeps its history: the entry of the release that brings
# the bump says so.
cmake_minimum_required(VERSION 3.25)
if(NOT SRC)
  get_filename_component(SRC "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(lists ${SRC}/CMakeLists.txt)
file(READ ${lists} text)
if(NOT text MATCHES "\nset\\(TAVO_ABI_VERSION ([0-9]+)\\)\n")
  message(FATAL_ERROR "${lists} has no line set(TAVO_ABI_VERSION <number>)")
endif()
set(old ${CMAKE_MATCH_1})
math(EXPR new "${old} + 1")
string(REPLACE "\nset(TAVO_ABI_VERSION ${old})\n" "\nset(TAVO_ABI_VERSION ${new})\n" text "${text}")
file(WRITE ${lists} "${text}")

# The runtime package's own files take its new name.
file(GLOB own RELATIVE ${SRC}/debian ${SRC}/debian/libtavo-ldfrexp${old}.*)
if(NOT own)
  message(FATAL_ERROR "debian/ has no file libtavo-ldfrexp${old}.*: is ${old} the ABI number it packages?")
endif()
foreach(name IN LISTS own)
  string(REPLACE "libtavo-ldfrexp${old}." "libtavo-ldfrexp${new}." renamed "${name}")
  file(RENAME ${SRC}/debian/${name} ${SRC}/debian/${renamed})
endforeach()

# The package's name and the SONAME, wherever they are written (not where
# they are followed by another digit, nor in debian/changelog).
file(GLOB_RECURSE texts ${SRC}/debian/*)
list(FILTER texts EXCLUDE REGEX "/debian/changelog$")
list(APPEND texts ${SRC}/README.md ${SRC}/docs/install.md)
foreach(path IN LISTS texts)
  if(NOT EXISTS ${path})
    continue()
  endif()
  file(READ ${path} content)
  set(mended "${content}")
  foreach(name "libtavo-ldfrexp" "libtavo_ldfrexp\\.so\\.")
    string(REPLACE "\\." "." plain "${name}")
    string(REGEX REPLACE "${name}${old}([^0-9]|$)" "${plain}${new}\\1" mended "${mended}")
  endforeach()
  # README's "`.so.0`" beside the other suffixes of the library's files.
  string(REGEX REPLACE "`\\.so\\.${old}`" "`.so.${new}`" mended "${mended}")
  if(NOT mended STREQUAL content)
    file(WRITE ${path} "${mended}")
  endif()
endforeach()

message(STATUS "ABI ${old} -> ${new}: libtavo_ldfrexp.so.${new}, package libtavo-ldfrexp${new}. "
  "Write abi/libtavo_ldfrexp.so.${new}.abi and remove abi/libtavo_ldfrexp.so.${old}.abi (CONTRIBUTING.md).")
