# Makes the Wine prefix of the end-to-end tests under Wine, or says in one line
# what is missing: cmake -DMAKE_PREFIX=tools/make-wine-prefix -DPREFIX=... -P
find_program(WINE_COMMAND wine)
if(NOT WINE_COMMAND)
  message(FATAL_ERROR "wine not found on PATH: install it with tools/ensure-packages wine")
endif()
execute_process(COMMAND ${MAKE_PREFIX} ${PREFIX} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${MAKE_PREFIX} ${PREFIX} failed: ${result}")
endif()
