# Emscripten's own toolchain file, wherever the installed Emscripten keeps it
# (Debian's in /usr/share/emscripten, emsdk's in its upstream folder), so the
# browser builds' presets name one fixed file. em-config asks the em++ on the
# PATH, as emcmake does.
find_program(TASVENKO_EM_CONFIG em-config)
if(NOT TASVENKO_EM_CONFIG)
  message(FATAL_ERROR "Emscripten not found: run tools/ensure-packages emscripten (it installs or names the package)")
endif()
execute_process(COMMAND ${TASVENKO_EM_CONFIG} EMSCRIPTEN_ROOT
                OUTPUT_VARIABLE TASVENKO_EMSCRIPTEN_ROOT OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE TASVENKO_EM_CONFIG_STATUS)
if(NOT TASVENKO_EM_CONFIG_STATUS EQUAL 0
   OR NOT EXISTS ${TASVENKO_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
  message(FATAL_ERROR "em-config EMSCRIPTEN_ROOT gave no Emscripten toolchain: '${TASVENKO_EMSCRIPTEN_ROOT}'")
endif()
include(${TASVENKO_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
