# SPDX-License-Identifier: MIT
# FetchContent from a local clone, by a library that installs and exports
# itself (the project in fetch/):
#   cmake -DSRC= -DWORK= -DGENERATOR= -DBUILD_FOR= -DGIT= [-DRUN=] -P fetch_install.cmake
# The clone holds SRC's working tree as it is (its tracked files and the new
# ones git does not ignore; in a tree without .git, its files but build
# trees), committed on a branch main.  The project is
# built and installed, and its program built and run from the build tree;
# then a second project finds the installed mylib, and with it tavo, and
# its program is built and run too.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
build_jobs(jobs)

# The program built in DIR, by a single- or a multi-config generator.
function(run_app dir)
  file(GLOB app ${dir}/app ${dir}/app.exe ${dir}/Release/app ${dir}/Release/app.exe)
  if(NOT app)
    message(FATAL_ERROR "no program was built in ${dir}")
  endif()
  run(${RUN} ${app})
endfunction()

set(clone ${WORK}/tavo.git)
set(prefix ${WORK}/installed)
file(REMOVE_RECURSE "${WORK}")
if(EXISTS ${SRC}/.git)
  execute_process(COMMAND ${GIT} -C ${SRC} ls-files --cached --others --exclude-standard
    OUTPUT_VARIABLE files COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\n$" "" files "${files}")
  string(REPLACE "\n" ";" files "${files}")
  foreach(f IN LISTS files)
    if(EXISTS "${SRC}/${f}" AND NOT IS_DIRECTORY "${SRC}/${f}")
      get_filename_component(dir "${f}" DIRECTORY)
      file(COPY "${SRC}/${f}" DESTINATION "${clone}/${dir}")
    endif()
  endforeach()
else()
  # A tree without .git (a release tarball, a Debian package build): its
  # entries but the build trees in it and the packaging.
  file(GLOB entries RELATIVE ${SRC} ${SRC}/* ${SRC}/.[a-z]*)
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^(debian|\\.pc|build.*|obj-.*)$" OR EXISTS ${SRC}/${entry}/CMakeCache.txt)
      continue()
    endif()
    file(COPY ${SRC}/${entry} DESTINATION ${clone})
  endforeach()
endif()
set(git ${GIT} -C ${clone} -c user.name=tavo -c user.email=tavo@invalid)
run(${git} init -q -b main)
run(${git} add -A)
run(${git} commit -q -m "the working tree")

set(project ${CMAKE_CURRENT_LIST_DIR}/fetch)
run(${CMAKE_COMMAND} -S ${project} -B ${WORK}/build -G ${GENERATOR} ${BUILD_FOR}
    -DCMAKE_BUILD_TYPE=Release -DTAVO_GIT_REPOSITORY=file://${clone})
run(${CMAKE_COMMAND} --build ${WORK}/build --config Release ${jobs})
run(${CMAKE_COMMAND} --install ${WORK}/build --config Release --prefix ${prefix})
if(NOT EXISTS "${prefix}/include/tavo/sys/ldfrexp.h")
  message(FATAL_ERROR "tavo was not installed with mylib")
endif()
run_app(${WORK}/build)

run(${CMAKE_COMMAND} -S ${project} -B ${WORK}/user -G ${GENERATOR} ${BUILD_FOR}
    -DCMAKE_BUILD_TYPE=Release -DMYLIB_INSTALLED=ON -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK}/user --config Release ${jobs})
run_app(${WORK}/user)
message(STATUS "mylib with tavo fetched, installed and used from ${prefix}")
