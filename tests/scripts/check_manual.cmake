execute_process(COMMAND ${GROFF} -ww -man -t -z ${PAGE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${err}${out}" STREQUAL "")
  message(FATAL_ERROR "groff reported (${rc}):\n${out}${err}")
endif()
