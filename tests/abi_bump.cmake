# SPDX-License-Identifier: MIT
# An ABI bump, from whatever the number is now to the next one: a copy of
# the tree is bumped by cmake/bump_abi.cmake, as a maintainer bumps it, and
# built and installed.  Its SONAME is libtavo_ldfrexp.so.<new>, the real
# file's name starts with it (libtavo_ldfrexp.so.<new>.<minor>.<patch>), the
# runtime package is named after it, with its files renamed and the old
# name left nowhere, and its .install glob takes both files.  With
# DPKG_BUILDPACKAGE and LINTIAN, the copy's Debian packages are built (no
# tests) and must be lintian-clean: a runtime package named after its
# SONAME, whose shlibs and symbols name it.
#   cmake -DSRC=<repository> -DWORK=<directory> -DGENERATOR=<generator>
#         "-DBUILD_FOR=<options>" -DOBJDUMP=<objdump>
#         [-DDPKG_BUILDPACKAGE=<dpkg-buildpackage> -DLINTIAN=<lintian>]
#         -P abi_bump.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/consumers/run.cmake)
build_jobs(jobs)
file(REMOVE_RECURSE ${WORK})
set(tree ${WORK}/src)
# The tree as a package is built from it: everything of the repository but
# .git and CI's scripts.
foreach(entry .clang-format .editorconfig .gitignore CHANGELOG.md CMakeLists.txt CONTRIBUTING.md LICENSE
              README.md abi bench cmake debian docs examples fuzz man sys tests)
  file(COPY ${SRC}/${entry} DESTINATION ${tree})
endforeach()

file(STRINGS ${SRC}/CMakeLists.txt old REGEX "^set\\(TAVO_ABI_VERSION [0-9]+\\)$")
string(REGEX REPLACE "[^0-9]" "" old "${old}")
if(old STREQUAL "")
  message(FATAL_ERROR "CMakeLists.txt has no line set(TAVO_ABI_VERSION <number>)")
endif()
math(EXPR new "${old} + 1")
run(${CMAKE_COMMAND} -DSRC=${tree} -P ${tree}/cmake/bump_abi.cmake)

set(failures "")
file(STRINGS ${tree}/CMakeLists.txt line REGEX "^set\\(TAVO_ABI_VERSION [0-9]+\\)$")
if(NOT line STREQUAL "set(TAVO_ABI_VERSION ${new})")
  string(APPEND failures "CMakeLists.txt has '${line}', want set(TAVO_ABI_VERSION ${new})\n")
endif()

# debian/: the runtime package's files renamed, control's stanza and the
# -dev package's Depends on the new name, and neither the old name nor the
# old SONAME anywhere but in the changelog's history (nor in the README and
# docs/install.md).
file(GLOB left RELATIVE ${tree}/debian ${tree}/debian/libtavo-ldfrexp${old}.*)
file(GLOB moved RELATIVE ${tree}/debian ${tree}/debian/libtavo-ldfrexp${new}.*)
file(GLOB was RELATIVE ${SRC}/debian ${SRC}/debian/libtavo-ldfrexp${old}.*)
string(REPLACE "libtavo-ldfrexp${old}." "libtavo-ldfrexp${new}." want_moved "${was}")
list(SORT moved)
list(SORT want_moved)
if(left OR NOT moved STREQUAL want_moved)
  string(APPEND failures "debian/ holds [${left}] of the old package and [${moved}] of the new, want [${want_moved}]\n")
endif()
file(READ ${tree}/debian/control control)
if(NOT control MATCHES "\nPackage: libtavo-ldfrexp${new}\n"
   OR NOT control MATCHES "\nDepends: libtavo-ldfrexp${new} \\(= \\$\\{binary:Version\\}\\)")
  string(APPEND failures "debian/control has no Package libtavo-ldfrexp${new} or no -dev Depends on it\n")
endif()
file(GLOB_RECURSE texts ${tree}/debian/*)
list(FILTER texts EXCLUDE REGEX "/debian/changelog$")
list(APPEND texts ${tree}/README.md ${tree}/docs/install.md ${tree}/CMakeLists.txt)
foreach(path IN LISTS texts)
  file(STRINGS ${path} stale REGEX "libtavo-ldfrexp${old}([^0-9]|$)|libtavo_ldfrexp\\.so\\.${old}([^0-9]|$)|`\\.so\\.${old}`")
  if(stale)
    file(RELATIVE_PATH name ${tree} ${path})
    string(APPEND failures "${name} still names ABI ${old}: ${stale}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "after cmake/bump_abi.cmake:\n${failures}")
endif()

run(${CMAKE_COMMAND} -S ${tree} -B ${WORK}/build -G ${GENERATOR} ${BUILD_FOR} -DBUILD_SHARED_LIBS=ON
    -DBUILD_TESTING=OFF -DTAVO_BUILD_EXAMPLES=OFF -DTAVO_BUILD_BENCH=OFF -DCMAKE_INSTALL_LIBDIR=lib
    -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK}/build --config Release ${jobs})
run(${CMAKE_COMMAND} --install ${WORK}/build --config Release --prefix ${WORK}/installed)

file(STRINGS ${SRC}/sys/ldfrexp.h minor REGEX "^#define TAVO_LDFREXP_VERSION_MINOR +[0-9]+$")
file(STRINGS ${SRC}/sys/ldfrexp.h patch REGEX "^#define TAVO_LDFREXP_VERSION_PATCH +[0-9]+$")
string(REGEX REPLACE ".* " "" minor "${minor}")
string(REGEX REPLACE ".* " "" patch "${patch}")
set(lib ${WORK}/installed/lib)
set(soname libtavo_ldfrexp.so.${new})
set(real ${soname}.${minor}.${patch})
if(NOT EXISTS ${lib}/${real} OR IS_SYMLINK ${lib}/${real})
  file(GLOB found RELATIVE ${lib} ${lib}/libtavo_ldfrexp.so*)
  message(FATAL_ERROR "no file ${real}: the build installed ${found}")
endif()
file(READ_SYMLINK ${lib}/${soname} target)
if(NOT target STREQUAL real)
  message(FATAL_ERROR "${soname} points to ${target}, want ${real}")
endif()
execute_process(COMMAND ${OBJDUMP} -p ${lib}/${real} OUTPUT_VARIABLE headers)
string(REPLACE "." "\\." soname_pattern "${soname}")
if(NOT headers MATCHES "SONAME +${soname_pattern}\n")
  message(FATAL_ERROR "${real} has not the SONAME ${soname}")
endif()

# The runtime package's .install, as the bump left it.
file(STRINGS ${tree}/debian/libtavo-ldfrexp${new}.install globs REGEX "^usr/")
string(REPLACE "usr/lib/\${DEB_HOST_MULTIARCH}/" "" globs "${globs}")
file(GLOB taken RELATIVE ${lib} ${lib}/${globs})
list(SORT taken)
if(NOT taken STREQUAL "${soname};${real}")
  message(FATAL_ERROR "the runtime package's glob ${globs} takes [${taken}]")
endif()
message(STATUS "after the bump: ${soname} -> ${real}, both in libtavo-ldfrexp${new}")

if(NOT DPKG_BUILDPACKAGE OR NOT LINTIAN)
  return()
endif()
# The packages, binary only and without the suite, which the bump does not
# change; then lintian, as CI runs it (tests/lintian.sh).
set(ENV{DEB_BUILD_OPTIONS} "nocheck $ENV{DEB_BUILD_OPTIONS}")
run(${CMAKE_COMMAND} -E chdir ${tree} ${DPKG_BUILDPACKAGE} -b -us -uc -Pnocheck)
file(GLOB changes ${WORK}/*.changes)
file(GLOB debs RELATIVE ${WORK} ${WORK}/*.deb)
if(NOT debs MATCHES "(^|;)libtavo-ldfrexp${new}_[^;]*\\.deb(;|$)")
  message(FATAL_ERROR "the packages built are [${debs}], none libtavo-ldfrexp${new}")
endif()
run(sh ${CMAKE_CURRENT_LIST_DIR}/lintian.sh ${LINTIAN} ${changes})
message(STATUS "libtavo-ldfrexp${new} built and lintian-clean")
