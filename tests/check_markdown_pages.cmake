# SPDX-License-Identifier: MIT
# docs/<page>.md is what mandoc -T markdown makes of man/<page>, below one
# licence line; a page changed without its rendering fails here.
#   cmake -DMANDOC=<mandoc> -DSRC=<repository> "-DPAGES=<page>|<page>" [-DUPDATE=ON]
#         -P check_markdown_pages.cmake
# With -DUPDATE=ON it writes the renderings instead.
cmake_minimum_required(VERSION 3.25)
set(licence "<!-- SPDX-License-Identifier: MIT -->\n")
string(REPLACE "|" ";" pages "${PAGES}")
set(stale "")
foreach(page IN LISTS pages)
  execute_process(COMMAND ${MANDOC} -T markdown ${SRC}/man/${page}
    OUTPUT_VARIABLE rendered RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "mandoc -T markdown man/${page} failed (${rc})")
  endif()
  set(markdown ${SRC}/docs/${page}.md)
  if(UPDATE)
    file(WRITE ${markdown} "${licence}${rendered}")
    continue()
  endif()
  set(kept "")
  if(EXISTS ${markdown})
    file(READ ${markdown} kept)
  endif()
  if(NOT kept STREQUAL "${licence}${rendered}")
    string(APPEND stale " docs/${page}.md")
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "stale:${stale}; regenerate with\n  cmake -DMANDOC=${MANDOC} -DSRC=${SRC} "
    "\"-DPAGES=${PAGES}\" -DUPDATE=ON -P tests/check_markdown_pages.cmake")
endif()
