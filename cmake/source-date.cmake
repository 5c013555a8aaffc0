# TASVENKO_SOURCE_DATE_EPOCH: the one time, in seconds since 1970, given to every
# file of a package, so that a package's bytes depend on its sources alone.
# SOURCE_DATE_EPOCH when it is set (the reproducible-builds convention), else
# the time of the last commit, else a fixed time (a tree outside git, such as an
# unpacked source archive). Read once when the build configures.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(TASVENKO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE TASVENKO_SOURCE_DATE_EPOCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_status)
  if(NOT git_status EQUAL 0 OR NOT TASVENKO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    set(TASVENKO_SOURCE_DATE_EPOCH 1767225600)  # 2026-01-01 00:00:00 UTC
  endif()
  unset(git_status)
endif()
if(NOT TASVENKO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: ${TASVENKO_SOURCE_DATE_EPOCH}")
endif()
# The packing commands depend on TASVENKO_SOURCE_DATE_FILE, which holds the time
# and is written only when it changes: a new time alone packs the files again,
# and an unchanged one packs nothing.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(TASVENKO_SOURCE_DATE_FILE ${CMAKE_BINARY_DIR}/source-date-epoch)
  file(CONFIGURE OUTPUT ${TASVENKO_SOURCE_DATE_FILE} CONTENT "${TASVENKO_SOURCE_DATE_EPOCH}\n")
endif()
# Run as a script, it prints the time (tools/release):
# cmake -DCMAKE_SOURCE_DIR=TREE -P cmake/source-date.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  message(NOTICE "${TASVENKO_SOURCE_DATE_EPOCH}")
endif()
