# SPDX-License-Identifier: MIT
# The files that docs/install.md's "Copying sys/" names are the files of
# sys/, no more and no fewer: what a user copies is what the copied-files
# tests build.
#   cmake -DSRC=<repository> -P check_copy_list.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/consumers/run.cmake)
section_from(section ${SRC}/docs/install.md "## Copying sys/")
string(FIND "${section}" "```" end)
string(SUBSTRING "${section}" 0 ${end} section)
string(REGEX MATCHALL "`ldfrexp[a-z0-9_]*\\.(h|cpp)`" named "${section}")
string(REPLACE "`" "" named "${named}")
list(SORT named)
file(GLOB present RELATIVE ${SRC}/sys ${SRC}/sys/*)
list(SORT present)
if(NOT named STREQUAL present)
  message(FATAL_ERROR "docs/install.md names [${named}]; sys/ holds [${present}]")
endif()
message(STATUS "docs/install.md names every file of sys/: ${present}")
