# SPDX-License-Identifier: MIT
# run(COMMAND...): runs a command from a -P script and stops the script,
# naming the command, if it fails.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    message(FATAL_ERROR "failed (${rc}): ${cmd}")
  endif()
endfunction()

# build_jobs(OUT): the options of a build that a test makes: none where
# CMAKE_BUILD_PARALLEL_LEVEL is in the environment, which cmake --build
# reads itself (a package build sets it from its parallel= option), and
# four jobs otherwise.
function(build_jobs out)
  if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
    set(${out} "" PARENT_SCOPE)
  else()
    set(${out} -j 4 PARENT_SCOPE)
  endif()
endfunction()

# section_from(OUT FILE HEADING): the text of FILE from the line HEADING
# (a Markdown heading, such as "## Copying sys/") to its end; stops the
# script, naming both, where FILE has no such line.
function(section_from out file heading)
  file(READ ${file} text)
  string(FIND "${text}" "\n${heading}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file} has no section \"${heading}\"")
  endif()
  string(SUBSTRING "${text}" ${at} -1 section)
  set(${out} "${section}" PARENT_SCOPE)
endfunction()
