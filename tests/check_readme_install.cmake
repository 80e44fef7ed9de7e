# SPDX-License-Identifier: MIT
# The README's install route, run as written, and the man pages' EXAMPLES
# compile line.  In a copy of the source tree, with HOME a directory of its
# own and none of PKG_CONFIG_PATH, LD_LIBRARY_PATH and MANPATH set:
# - the first sh block of "Install and use" installs to $HOME/.local (with
#   -DBUILD_SHARED_LIBS=ON added to its first line for KIND=shared, as the
#   README says);
# - its pkg-config lines build the README's example as app.c, run it and
#   show the man page; the program prints what the README shows;
# - its CMake project and lines build and run the same program;
# - each man page's EXAMPLES program, built by the page's compile line
#   with PKG_CONFIG_PATH set as the page says, prints what the page shows.
# For KIND=shared, each program must be linked to the shared library.
#   cmake -DSRC=<repository> -DWORK=<directory> -DKIND=static|shared
#         -DOBJDUMP=<objdump> -P check_readme_install.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/consumers/run.cmake)

# section(OUT FILE HEADING): FILE's text from HEADING to the next heading
# of the same level.
function(section out file heading)
  section_from(text ${file} "${heading}")
  string(LENGTH "${heading}\n" skip)
  math(EXPR skip "${skip} + 1")
  string(SUBSTRING "${text}" ${skip} -1 rest)
  string(REGEX MATCH "^## " level "${heading}")
  string(FIND "${rest}" "\n## " end)
  if(level AND NOT end EQUAL -1)
    string(SUBSTRING "${rest}" 0 ${end} rest)
  endif()
  set(${out} "${rest}" PARENT_SCOPE)
endfunction()

# blocks(OUT TEXT LANGUAGE): the fenced blocks of LANGUAGE in TEXT, each
# with "@NL@" for its line ends and "@SC@" for ";" (a list, as CMake
# lists cannot hold ";"): lines() gives a block's text.
function(blocks out text language)
  string(REPLACE ";" "@SC@" text "${text}")
  string(REGEX MATCHALL "```${language}\n[^`]*```" found "${text}")
  set(result "")
  foreach(block IN LISTS found)
    string(REGEX REPLACE "^```${language}\n(.*)```$" "\\1" block "${block}")
    string(REPLACE "\n" "@NL@" block "${block}")
    list(APPEND result "${block}")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(lines out block)
  string(REPLACE "@NL@" "\n" block "${block}")
  string(REPLACE "@SC@" ";" block "${block}")
  set(${out} "${block}" PARENT_SCOPE)
endfunction()

set(home ${WORK}/home)
set(clean_env ${CMAKE_COMMAND} -E env --unset=PKG_CONFIG_PATH --unset=LD_LIBRARY_PATH
    --unset=MANPATH --unset=CMAKE_PREFIX_PATH HOME=${home} MANPAGER=cat PAGER=cat)

# shell(DIR SCRIPT OUT): runs SCRIPT with sh -e in DIR, in the clean
# environment; OUT is what it printed.  Stops, with the script and its
# output, where it fails.
function(shell dir script out)
  file(WRITE ${dir}/lines.sh "${script}")
  execute_process(COMMAND ${clean_env} sh -e ${dir}/lines.sh WORKING_DIRECTORY ${dir}
    RESULT_VARIABLE rc OUTPUT_VARIABLE got ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "these lines fail (${rc}) in ${dir}:\n${script}\n${got}${err}")
  endif()
  set(${out} "${got}" PARENT_SCOPE)
endfunction()

# linked(PROGRAM): for KIND=shared, PROGRAM needs the shared library.
function(linked program)
  if(NOT KIND STREQUAL "shared")
    return()
  endif()
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE headers RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT headers MATCHES "NEEDED +libtavo_ldfrexp\\.so")
    message(FATAL_ERROR "${program} is not linked to the shared library:\n${headers}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${home})

# The source tree, without its version control and build trees.
file(GLOB entries LIST_DIRECTORIES true ${SRC}/*)
foreach(entry IN LISTS entries)
  get_filename_component(name ${entry} NAME)
  if(name STREQUAL ".git" OR EXISTS ${entry}/CMakeCache.txt)
    continue()
  endif()
  file(COPY ${entry} DESTINATION ${WORK}/src)
endforeach()

# The README's example and what it prints.
set(readme ${SRC}/README.md)
section(example ${readme} "## Example")
blocks(program "${example}" c)
blocks(printed "${example}" text)
list(LENGTH program n_program)
list(LENGTH printed n_printed)
if(NOT n_program EQUAL 1 OR NOT n_printed EQUAL 1)
  message(FATAL_ERROR "the README's Example must hold one C program and one block of its output")
endif()
lines(program "${program}")
lines(printed "${printed}")

section(route ${readme} "## Install and use")
blocks(sh "${route}" sh)
blocks(cmake "${route}" cmake)
list(LENGTH sh n_sh)
if(n_sh LESS 3)
  message(FATAL_ERROR "the README's \"Install and use\" needs its install, pkg-config and CMake lines")
endif()
list(GET sh 0 install)
list(GET sh 1 pkg_config)
list(GET sh 2 cmake_lines)
list(GET cmake 0 project)
lines(install "${install}")
lines(pkg_config "${pkg_config}")
lines(cmake_lines "${cmake_lines}")
lines(project "${project}")
if(NOT project MATCHES "add_executable\\(app app\\.c\\)")
  message(FATAL_ERROR "the README's first CMake block is not the project of app.c:\n${project}")
endif()
if(KIND STREQUAL "shared")
  string(FIND "${install}" "\n" end)
  string(SUBSTRING "${install}" 0 ${end} first)
  string(SUBSTRING "${install}" ${end} -1 rest)
  set(install "${first} -DBUILD_SHARED_LIBS=ON${rest}")
endif()

message(STATUS "the README's install lines:\n${install}")
shell(${WORK}/src "${install}" out)

# pkg-config: the program's output, then the man page.
file(MAKE_DIRECTORY ${WORK}/pkg_config)
file(WRITE ${WORK}/pkg_config/app.c "${program}")
message(STATUS "the README's pkg-config lines:\n${pkg_config}")
shell(${WORK}/pkg_config "${pkg_config}" out)
string(LENGTH "${printed}" length)
string(SUBSTRING "${out}" 0 ${length} head)
string(SUBSTRING "${out}" ${length} -1 page)
if(NOT head STREQUAL printed)
  message(FATAL_ERROR "./app prints\n${out}\nbut the README shows\n${printed}")
endif()
if(NOT page MATCHES "NAME.*tavo_frexp")
  message(FATAL_ERROR "man shows no page tavo_frexp:\n${page}")
endif()
linked(${WORK}/pkg_config/app)

# CMake: the project beside app.c.
file(MAKE_DIRECTORY ${WORK}/cmake)
file(WRITE ${WORK}/cmake/app.c "${program}")
file(WRITE ${WORK}/cmake/CMakeLists.txt "${project}")
message(STATUS "the README's CMake lines:\n${cmake_lines}")
shell(${WORK}/cmake "${cmake_lines}" out)
string(REGEX REPLACE "^.*\n(12 = )" "\\1" out "${out}")
if(NOT out STREQUAL printed)
  message(FATAL_ERROR "./build/app prints\n${out}\nbut the README shows\n${printed}")
endif()
linked(${WORK}/cmake/build/app)

# Each man page's EXAMPLES: its program, compile line and output.
foreach(page tavo_ldexp.3 tavo_frexp.3)
  file(READ ${SRC}/man/${page} text)
  string(FIND "${text}" "\n.Sh EXAMPLES\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "man/${page} has no EXAMPLES")
  endif()
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${text}" ${at} -1 text)
  string(REGEX REPLACE "\n\\.Sh [A-Z].*" "\n" text "${text}")
  string(REPLACE "\\e" "\\" text "${text}")
  string(REPLACE "\\-" "-" text "${text}")
  string(REPLACE "\\(dq" "\"" text "${text}")
  string(REPLACE ";" "@SC@" text "${text}")
  if(NOT text MATCHES "\n\\.Ql (cc [^\n]*) ,\n")
    message(FATAL_ERROR "man/${page}'s EXAMPLES has no compile line (.Ql cc ... ,)")
  endif()
  set(compile "${CMAKE_MATCH_1}")
  # The literal blocks, line by line.
  string(REPLACE "\n" ";" page_lines "${text}")
  set(parts "")
  set(inside FALSE)
  foreach(line IN LISTS page_lines)
    if(line MATCHES "^\\.Bd -literal")
      set(inside TRUE)
      set(block "")
    elseif(inside AND line STREQUAL ".Ed")
      set(inside FALSE)
      list(APPEND parts "${block}")
    elseif(inside)
      string(APPEND block "${line}@NL@")
    endif()
  endforeach()
  list(LENGTH parts n)
  if(NOT n EQUAL 2)
    message(FATAL_ERROR "man/${page}'s EXAMPLES must hold a program and its output: ${n} literal blocks")
  endif()
  list(GET parts 0 man_program)
  list(GET parts 1 man_printed)
  lines(man_program "${man_program}")
  lines(man_printed "${man_printed}")
  set(dir ${WORK}/man_${page})
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${dir}/app.c "${man_program}")
  message(STATUS "man/${page}'s compile line: ${compile}")
  shell(${dir} "export PKG_CONFIG_PATH=\"$HOME/.local/lib/pkgconfig\"\n${compile}\n./app\n" out)
  if(NOT out STREQUAL man_printed)
    message(FATAL_ERROR "man/${page}'s example prints\n${out}\nbut the page shows\n${man_printed}")
  endif()
  linked(${dir}/app)
endforeach()
message(STATUS "the README's route and the man pages' examples work as written (${KIND})")
