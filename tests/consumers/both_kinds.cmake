# SPDX-License-Identifier: MIT
# The static and the shared library installed into one prefix, from the
# build trees that install_tree.cmake made, in either order:
#   cmake -DSTATIC_BIN= -DSHARED_BIN= -DPREFIX= -P both_kinds.cmake
# Both orders must give the same tree, both libraries in it, and the shared
# library's pkg-config file; PREFIX is the tree installed shared first,
# then static, where the consumers check that the CMake package gives the
# shared library too.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)

set(other ${PREFIX}-static-first)
file(REMOVE_RECURSE "${PREFIX}" "${other}")
foreach(bin ${SHARED_BIN} ${STATIC_BIN})
  run(${CMAKE_COMMAND} --install ${bin} --config Release --prefix ${PREFIX})
endforeach()
foreach(bin ${STATIC_BIN} ${SHARED_BIN})
  run(${CMAKE_COMMAND} --install ${bin} --config Release --prefix ${other})
endforeach()

file(GLOB_RECURSE tree RELATIVE ${PREFIX} ${PREFIX}/*)
file(GLOB_RECURSE tree_other RELATIVE ${other} ${other}/*)
if(NOT tree STREQUAL tree_other)
  message(FATAL_ERROR "the order of the installs matters:\n${tree}\nagainst\n${tree_other}")
endif()
foreach(f IN LISTS tree)
  file(SHA256 ${PREFIX}/${f} a)
  file(SHA256 ${other}/${f} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${f} depends on the order of the installs")
  endif()
endforeach()

foreach(kind static shared)
  if(NOT tree MATCHES "tavoTargets-${kind}\\.cmake")
    message(FATAL_ERROR "the ${kind} library's CMake export is missing: ${tree}")
  endif()
endforeach()
if(NOT tree MATCHES "libtavo_ldfrexp\\.a" OR NOT tree MATCHES "libtavo_ldfrexp\\.(so|dll)")
  message(FATAL_ERROR "expected both libraries: ${tree}")
endif()
file(GLOB pc "${PREFIX}/lib*/pkgconfig/tavo-ldfrexp.pc" "${PREFIX}/lib*/*/pkgconfig/tavo-ldfrexp.pc")
file(STRINGS "${pc}" cflags REGEX "^Cflags:")
if(NOT cflags MATCHES "-DTAVO_LDFREXP_SHARED")
  message(FATAL_ERROR "${pc} is not the shared library's: '${cflags}'")
endif()
message(STATUS "both kinds installed side by side in ${PREFIX}")
