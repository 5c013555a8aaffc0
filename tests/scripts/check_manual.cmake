# The manual page made from its template: every placeholder filled in, the
# header naming the version and a month and year, the licence named, and groff
# rendering it without a warning.
file(READ ${PAGE} page)
if(page MATCHES "@[A-Z_]+@")
  message(FATAL_ERROR "${PAGE} keeps the placeholder ${CMAKE_MATCH_0}")
endif()
string(REGEX MATCH "^\\.TH TASVENKO 1 \"([A-Z][a-z]+ [0-9][0-9][0-9][0-9])\" \"tasvenko ([^\"]*)\"" header "${page}")
if(NOT header OR NOT CMAKE_MATCH_2 STREQUAL VERSION)
  message(FATAL_ERROR "${PAGE} begins with no .TH line of a month, a year and version ${VERSION}")
endif()
if(NOT page MATCHES "MIT licence")
  message(FATAL_ERROR "${PAGE} does not name the MIT licence")
endif()
execute_process(COMMAND ${GROFF} -ww -man -t -z ${PAGE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${err}${out}" STREQUAL "")
  message(FATAL_ERROR "groff reported (${rc}):\n${out}${err}")
endif()
