# SPDX-License-Identifier: MIT
# What a release is made of: the man pages, one version and one ABI number
# everywhere, and the shared library's ABI against its baseline.

# The man pages pass mandoc's checks without a warning.
tavo_find_tool(TAVO_MANDOC mandoc)
tavo_test_group("man pages: mandoc's lint, the Markdown renderings current" "${TAVO_MANDOC}" mandoc)
if(TAVO_MANDOC)
  add_test(NAME man_pages_lint
    COMMAND ${TAVO_MANDOC} -Tlint -W warning
            ${PROJECT_SOURCE_DIR}/man/tavo_ldexp.3 ${PROJECT_SOURCE_DIR}/man/tavo_frexp.3)
  set_tests_properties(man_pages_lint PROPERTIES FAIL_REGULAR_EXPRESSION ".")
  # Their Markdown renderings in docs/ are up to date.
  add_test(NAME man_pages_markdown_current
    COMMAND ${CMAKE_COMMAND} -DMANDOC=${TAVO_MANDOC} -DSRC=${PROJECT_SOURCE_DIR}
            "-DPAGES=tavo_ldexp.3|tavo_frexp.3" -P ${CMAKE_CURRENT_SOURCE_DIR}/check_markdown_pages.cmake)
  add_test(NAME man_pages_markdown_hint
    COMMAND ${CMAKE_COMMAND} -DMANDOC=${TAVO_MANDOC} -DSRC=${PROJECT_SOURCE_DIR}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/markdown_hint -P ${CMAKE_CURRENT_SOURCE_DIR}/check_markdown_hint.cmake)
endif()

# This build, installed: its version everywhere, the package's version
# rule, and the man pages where man finds them.
if(TAVO_INSTALL)
  set(release_prefix ${CMAKE_CURRENT_BINARY_DIR}/release/installed)
  set(release_script ${CMAKE_CURRENT_SOURCE_DIR}/release_files.cmake)
  add_test(NAME release_install
    COMMAND ${CMAKE_COMMAND} -DCHECK=install -DBIN=${PROJECT_BINARY_DIR} -DCONFIG=$<CONFIG>
            -DPREFIX=${release_prefix} -P ${release_script})
  set_tests_properties(release_install PROPERTIES FIXTURES_SETUP release_tree)
  add_test(NAME release_versions_agree
    COMMAND ${CMAKE_COMMAND} -DCHECK=versions -DSRC=${PROJECT_SOURCE_DIR} -DPREFIX=${release_prefix}
            -DLIBDIR=${CMAKE_INSTALL_LIBDIR} -DPROJECT_VERSION=${PROJECT_VERSION}
            -DABI=${TAVO_ABI_VERSION} -P ${release_script})
  add_test(NAME package_version_accepts_same_minor
    COMMAND ${CMAKE_COMMAND} -DCHECK=package_version -DPREFIX=${release_prefix}
            -DLIBDIR=${CMAKE_INSTALL_LIBDIR} -P ${release_script})
  tavo_find_tool(TAVO_MAN man)
  tavo_test_group("man pages: installed, as man finds them" "${TAVO_MAN}" man-db)
  set(man_option "")
  if(TAVO_MAN)
    set(man_option -DMAN=${TAVO_MAN})
  endif()
  add_test(NAME man_pages_installed
    COMMAND ${CMAKE_COMMAND} -DCHECK=man_pages -DSRC=${PROJECT_SOURCE_DIR} -DPREFIX=${release_prefix}
            -DMANDIR=${CMAKE_INSTALL_MANDIR} ${man_option} -P ${release_script})
  set_tests_properties(release_versions_agree package_version_accepts_same_minor man_pages_installed
    PROPERTIES FIXTURES_REQUIRED release_tree)
else()
  tavo_test_group_off("man pages: installed, as man finds them" "TAVO_INSTALL is OFF")
endif()

# The shared library's ABI against abi/libtavo_ldfrexp.so.<ABI number>.abi,
# where the baseline was made: natively on x86-64 Linux, with abigail-tools.
# The library checked is this build's where it is shared and has debug
# information; otherwise the check builds one so.
tavo_find_tool(TAVO_ABIDW abidw)
tavo_find_tool(TAVO_ABIDIFF abidiff)
get_property(tavo_shared_ok GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS)
set(abi_platform OFF)
if(tavo_shared_ok AND NOT CMAKE_CROSSCOMPILING
   AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$"
   AND CMAKE_SIZEOF_VOID_P EQUAL 8 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(abi_platform ON)
  set(found OFF)
  if(TAVO_ABIDW AND TAVO_ABIDIFF)
    set(found ON)
  endif()
  tavo_test_group("the ABI against its baseline" ${found} abigail-tools)
else()
  tavo_test_group_off("the ABI against its baseline" "a native x86-64 Linux build only")
endif()
if(TAVO_ABIDW AND TAVO_ABIDIFF AND abi_platform)
  set(abi_tool_options -DABIDW=${TAVO_ABIDW} -DABIDIFF=${TAVO_ABIDIFF})
  set(abi_baseline ${PROJECT_SOURCE_DIR}/abi/libtavo_ldfrexp.so.${TAVO_ABI_VERSION}.abi)
  set(abi_script ${CMAKE_CURRENT_SOURCE_DIR}/abi_check.cmake)

  get_target_property(lib_type tavo_ldfrexp TYPE)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(flags " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}} ")
  if(lib_type STREQUAL "SHARED_LIBRARY" AND NOT CMAKE_CONFIGURATION_TYPES
     AND flags MATCHES " -g[0-9]? | -ggdb")
    set(abi_library -DLIB=$<TARGET_FILE:tavo_ldfrexp> -DHEADERS=${tavo_include_dir})
    set(abi_build_for -DBUILD_FOR=)
  else()
    if(CMAKE_TOOLCHAIN_FILE)
      set(build_with -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
    else()
      set(build_with -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER})
    endif()
    set(abi_library -DSRC=${PROJECT_SOURCE_DIR} -DGENERATOR=${CMAKE_GENERATOR})
    set(abi_build_for "-DBUILD_FOR=${build_with}")
  endif()
  add_test(NAME abi_baseline
    COMMAND ${CMAKE_COMMAND} ${abi_tool_options} -DBASELINE=${abi_baseline}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/abi/check ${abi_library} "${abi_build_for}" -P ${abi_script})

  # The check itself must reject a library with a routine removed or its
  # type changed, or one without debug information, where a changed type
  # would go unseen; and accept one that adds a routine: libraries with
  # tavo's SONAME built from abi_variants.c.
  foreach(variant removed=1|-g changed=2|-g no_debug_information=0|-g0 added=3|-g)
    string(REGEX REPLACE "[=|]" ";" variant "${variant}")
    list(GET variant 0 name)
    list(GET variant 1 number)
    list(GET variant 2 debug)
    add_library(abi_${name} SHARED abi_variants.c)
    target_compile_definitions(abi_${name} PRIVATE VARIANT=${number})
    target_compile_options(abi_${name} PRIVATE ${debug})
    set_target_properties(abi_${name} PROPERTIES OUTPUT_NAME tavo_ldfrexp
      SOVERSION ${TAVO_ABI_VERSION} LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/abi/${name})
    if(name STREQUAL "added")
      set(test_name abi_check_accepts_added)
    else()
      set(test_name abi_check_rejects_${name})
    endif()
    add_test(NAME ${test_name}
      COMMAND ${CMAKE_COMMAND} ${abi_tool_options} -DBASELINE=${abi_baseline}
              -DWORK=${CMAKE_CURRENT_BINARY_DIR}/abi/check_${name} -DLIB=$<TARGET_FILE:abi_${name}>
              -P ${abi_script})
  endforeach()
  set_tests_properties(abi_check_rejects_removed PROPERTIES
    PASS_REGULAR_EXPRESSION "status[ \t\r\n]+12\\).*1 Removed function.*tavo_frexp")
  set_tests_properties(abi_check_rejects_changed PROPERTIES
    PASS_REGULAR_EXPRESSION "status[ \t\r\n]+4\\).*'const int' changed to 'const long int'")
  set_tests_properties(abi_check_rejects_no_debug_information PROPERTIES
    PASS_REGULAR_EXPRESSION "has[ \t\r\n]+no[ \t\r\n]+debug[ \t\r\n]+information")
endif()

# The file names after an ABI bump, on an ELF platform with shared
# libraries, natively.
if(tavo_shared_ok AND NOT CMAKE_CROSSCOMPILING AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF"
   AND CMAKE_OBJDUMP)
  add_test(NAME abi_bump_file_names
    COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/abi_bump
            -DGENERATOR=${CMAKE_GENERATOR} -DOBJDUMP=${CMAKE_OBJDUMP}
            "-DBUILD_FOR=-DCMAKE_C_COMPILER=${CMAKE_C_COMPILER};-DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/abi_bump.cmake)
endif()
