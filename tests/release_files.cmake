# SPDX-License-Identifier: MIT
# Checks of what a release is made of, in an installed tree:
#   cmake -DCHECK=install -DBIN=<build tree> -DCONFIG=<config> -DPREFIX=<dir> -P release_files.cmake
#   cmake -DCHECK=versions -DSRC=<source tree> -DPREFIX=<dir> -DLIBDIR=<libdir>
#         -DPROJECT_VERSION=<version> -DABI=<ABI number> -P release_files.cmake
#   cmake -DCHECK=package_version -DPREFIX=<dir> -DLIBDIR=<libdir> -P release_files.cmake
#   cmake -DCHECK=man_pages -DSRC=<source tree> -DPREFIX=<dir> -DMANDIR=<mandir>
#         [-DMAN=<man>] -P release_files.cmake
# install puts the build tree into PREFIX, afresh; the others read it there.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/consumers/run.cmake)

function(fail)
  string(CONCAT text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# read_line(<out> <file> <regex>): the first line of file that matches.
function(read_line out file regex)
  if(NOT EXISTS "${file}")
    fail("${file} is missing")
  endif()
  file(STRINGS "${file}" lines REGEX "${regex}" LIMIT_COUNT 1)
  if(NOT lines)
    fail("${file} has no line matching ${regex}")
  endif()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "install")
  file(REMOVE_RECURSE "${PREFIX}")
  run(${CMAKE_COMMAND} --install ${BIN} --config ${CONFIG} --prefix ${PREFIX})

elseif(CHECK STREQUAL "versions")
  # One version: the header's macros, which the CMake project, the
  # installed package and pkg-config file, the man pages and the Debian
  # package's top changelog entry all repeat.
  set(header_version "")
  foreach(part MAJOR MINOR PATCH)
    read_line(line "${SRC}/sys/ldfrexp.h" "^#define TAVO_LDFREXP_VERSION_${part} ")
    string(REGEX REPLACE "^#define TAVO_LDFREXP_VERSION_${part} +([0-9]+) *$" "\\1" n "${line}")
    list(APPEND header_version "${n}")
  endforeach()
  list(JOIN header_version "." header_version)

  read_line(pc "${PREFIX}/${LIBDIR}/pkgconfig/tavo-ldfrexp.pc" "^Version:")
  string(REGEX REPLACE "^Version: *" "" pc_version "${pc}")

  include("${PREFIX}/${LIBDIR}/cmake/tavo/tavoConfigVersion.cmake")
  set(package_version "${PACKAGE_VERSION}")

  # "tavo-ldfrexp (0.1.0-1) unstable; urgency=medium": the upstream part,
  # without an epoch or the Debian revision.
  read_line(entry "${SRC}/debian/changelog" "^[a-z0-9]")
  if(NOT entry MATCHES "^tavo-ldfrexp \\(([0-9]+:)?([^)]+)-[^)-]+\\) ")
    fail("debian/changelog's top entry is not a tavo-ldfrexp version: '${entry}'")
  endif()
  set(debian_version "${CMAKE_MATCH_2}")

  # CHANGELOG.md: its newest dated entry, "## 0.1.0 - 2026-12-25", below
  # "## Unreleased".
  read_line(released "${SRC}/CHANGELOG.md" "^## [0-9]")
  if(NOT released MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    fail("CHANGELOG.md's newest release is not '## X.Y.Z - YYYY-MM-DD': '${released}'")
  endif()
  set(changelog_version "${CMAKE_MATCH_1}")

  set(sources "the header" "the CMake project" "the installed tavo-ldfrexp.pc"
    "the installed tavoConfigVersion.cmake" "debian/changelog" "CHANGELOG.md")
  set(versions "${header_version}" "${PROJECT_VERSION}" "${pc_version}" "${package_version}"
    "${debian_version}" "${changelog_version}")
  foreach(page tavo_ldexp tavo_frexp)
    read_line(os "${SRC}/man/${page}.3" "^\\.Os ")
    string(REGEX REPLACE "^\\.Os \"tavo ldfrexp\" " "" os "${os}")
    list(APPEND sources "man/${page}.3")
    list(APPEND versions "${os}")
  endforeach()
  set(report "")
  set(differ OFF)
  foreach(source version IN ZIP_LISTS sources versions)
    string(APPEND report "\n  ${source}: ${version}")
    if(NOT version STREQUAL header_version)
      set(differ ON)
    endif()
  endforeach()
  if(differ)
    fail("the versions differ:${report}")
  endif()

  # One ABI number, the SONAME's: the baseline's file and SONAME, and the
  # Debian runtime package's name, its symbols file and the -dev package's
  # dependency on it.
  set(lib libtavo-ldfrexp${ABI})
  set(soname libtavo_ldfrexp.so.${ABI})
  read_line(line "${SRC}/abi/${soname}.abi" "^<abi-corpus ")
  if(NOT line MATCHES " soname='${soname}'")
    fail("abi/${soname}.abi is not the ABI of ${soname}: ${line}")
  endif()
  read_line(line "${SRC}/debian/control" "^Package: libtavo-ldfrexp[0-9]")
  if(NOT line STREQUAL "Package: ${lib}")
    fail("debian/control names '${line}', not ${lib}, the package of ${soname}")
  endif()
  read_line(line "${SRC}/debian/control" "^Depends: ${lib} \\(= \\$\\{binary:Version\\}\\)")
  read_line(line "${SRC}/debian/${lib}.symbols" "^[a-z]")
  if(NOT line MATCHES "^${soname} ${lib} ")
    fail("debian/${lib}.symbols opens with '${line}', not ${soname} ${lib}")
  endif()
  read_line(line "${SRC}/debian/${lib}.install" "${soname}")
  message(STATUS "one version, ${header_version}, and one ABI number, ${ABI}:${report}")

elseif(CHECK STREQUAL "package_version")
  # While the major version is 0, a minor release may break the API: the
  # package accepts a request for its own major and minor version alone,
  # and none for a later patch release than itself.
  set(version_file "${PREFIX}/${LIBDIR}/cmake/tavo/tavoConfigVersion.cmake")
  include("${version_file}")
  set(installed "${PACKAGE_VERSION}")
  if(NOT installed MATCHES "^0\\.([0-9]+)\\.([0-9]+)$")
    fail("the package's version is ${installed}: this table is for a 0.x version")
  endif()
  set(minor ${CMAKE_MATCH_1})
  set(patch ${CMAKE_MATCH_2})
  math(EXPR next_minor "${minor} + 1")
  math(EXPR next_patch "${patch} + 1")
  set(cases
    "0.${minor}|TRUE" "${installed}|TRUE" "0.${minor}.${next_patch}|FALSE"
    "0.${next_minor}|FALSE" "1.${minor}|FALSE")
  if(minor GREATER 0)
    math(EXPR previous_minor "${minor} - 1")
    list(APPEND cases "0.${previous_minor}|FALSE")
  endif()
  set(wrong "")
  set(accepted "")
  set(refused "")
  foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 wanted)
    list(GET case 1 expected)
    string(REPLACE "." ";" parts "${wanted}")
    list(LENGTH parts count)
    list(APPEND parts 0 0)
    list(GET parts 0 PACKAGE_FIND_VERSION_MAJOR)
    list(GET parts 1 PACKAGE_FIND_VERSION_MINOR)
    list(GET parts 2 PACKAGE_FIND_VERSION_PATCH)
    set(PACKAGE_FIND_VERSION "${wanted}")
    set(PACKAGE_FIND_VERSION_COUNT ${count})
    set(PACKAGE_FIND_VERSION_RANGE "")
    unset(PACKAGE_VERSION_COMPATIBLE)
    include("${version_file}")
    if(NOT "${PACKAGE_VERSION_COMPATIBLE}" STREQUAL expected)
      string(APPEND wrong "\n  find_package(tavo ${wanted}): compatible is '${PACKAGE_VERSION_COMPATIBLE}', want ${expected}")
    elseif(expected)
      list(APPEND accepted ${wanted})
    else()
      list(APPEND refused ${wanted})
    endif()
  endforeach()
  if(wrong)
    fail("${version_file} (version ${installed}):${wrong}")
  endif()
  list(JOIN accepted ", " accepted)
  list(JOIN refused ", " refused)
  message(STATUS "find_package(tavo <version>) takes ${installed} for ${accepted}, not for ${refused}")

elseif(CHECK STREQUAL "man_pages")
  # The man pages, as written, in <mandir>/man3, where man finds them.
  foreach(page tavo_ldexp tavo_frexp)
    set(installed "${PREFIX}/${MANDIR}/man3/${page}.3")
    if(NOT EXISTS "${installed}")
      fail("${page}(3) is not installed as ${installed}")
    endif()
    file(SHA256 "${installed}" a)
    file(SHA256 "${SRC}/man/${page}.3" b)
    if(NOT a STREQUAL b)
      fail("${installed} is not man/${page}.3")
    endif()
    if(MAN)
      execute_process(COMMAND ${MAN} -M ${PREFIX}/${MANDIR} -w ${page}
        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc ERROR_VARIABLE err)
      if(NOT rc EQUAL 0 OR NOT found STREQUAL installed)
        fail("man -M ${PREFIX}/${MANDIR} -w ${page} gives '${found}' (status ${rc}: ${err}), not ${installed}")
      endif()
      # Rendered as a user reads it, with the name and the synopsis.
      execute_process(COMMAND ${CMAKE_COMMAND} -E env MANPAGER=cat PAGER=cat MANWIDTH=80
          ${MAN} -M ${PREFIX}/${MANDIR} ${page}
        OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
      if(NOT rc EQUAL 0 OR NOT text MATCHES "#include <tavo/sys/ldfrexp.h>" OR NOT text MATCHES "${page}\\(")
        fail("man -M ${PREFIX}/${MANDIR} ${page} (status ${rc}: ${err}) shows:\n${text}")
      endif()
    endif()
  endforeach()
  message(STATUS "both pages are installed in ${PREFIX}/${MANDIR}/man3")

else()
  message(FATAL_ERROR "CHECK must be install, versions, package_version or man_pages, not '${CHECK}'")
endif()
