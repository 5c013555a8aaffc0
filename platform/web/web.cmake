# The browser page, built with Emscripten: the program as tasvenko.js and its
# WebAssembly as tasvenko.wasm.js beside the page's own files, a folder any
# static host can serve and that also runs opened from disk (file://).
#
# The program waits for keys inside line entry; Asyncify lets that wait
# return to the browser and resume with the key.

tasvenko_layer(tasvenko_web platform/web tasvenko_shell)

add_executable(tasvenko platform/web/main.cpp)
target_link_libraries(tasvenko PRIVATE tasvenko_web)
target_link_options(tasvenko PRIVATE
  -sASYNCIFY
  # The saved call stack of the program's wait for a key: main, the run, the
  # main loop, a screen, line entry and the key source, with room to spare.
  -sASYNCIFY_STACK_SIZE=16384
  -sENVIRONMENT=web
  # Memory stays fixed; malloc then fails rather than aborts, so running out
  # is the program's "Out of memory" stop.
  -sINITIAL_MEMORY=1MB
  -sTOTAL_STACK=256KB
  -sABORTING_MALLOC=0
  # What the page's script calls (page_exports.cpp), which also pulls that
  # file out of the library.
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_keyOfPageEvent,_keysOfPageText,_glyphOfCode,_rgbOfColour
  # and the program's memory, which later Emscripten releases no longer hand
  # out unasked.
  -sEXPORTED_RUNTIME_METHODS=HEAPU8)
# The module keeps its whole default list of settings the page may pass in:
# narrowed to onRuntimeInitialized, Emscripten 3.1.69 also drops noExitRuntime,
# and the runtime then ends the first time main waits for a key.

# The grid's glyphs, drawn at build time from a bitmap font for the characters
# of the program's code page table, and the font's licence beside the page.
find_file(TASVENKO_GLYPH_FONT ter-u16n_unicode.pcf.gz
  PATHS /usr/share/fonts/X11/misc /usr/share/fonts/misc /usr/share/fonts/terminus
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(TASVENKO_GLYPH_FONT_COPYRIGHT copyright PATHS /usr/share/doc/xfonts-terminus
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TASVENKO_GLYPH_FONT OR NOT TASVENKO_GLYPH_FONT_COPYRIGHT)
  message(FATAL_ERROR "The page's glyphs need Terminus Font's 8x16 PCF and its copyright file: "
    "tools/ensure-packages terminus-font (or set TASVENKO_GLYPH_FONT and TASVENKO_GLYPH_FONT_COPYRIGHT)")
endif()
# The font is read through Pillow, so the interpreter is the first python3 on
# the PATH that has it: one of a user's own, earlier on the PATH, may lack the
# system's modules.
function(tasvenko_python_with_pillow result candidate)
  execute_process(COMMAND ${candidate} -c "import PIL.PcfFontFile"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()
find_program(Python3_EXECUTABLE python3 VALIDATOR tasvenko_python_with_pillow NO_CMAKE_FIND_ROOT_PATH)
if(NOT Python3_EXECUTABLE)
  tasvenko_missing("Python 3 with Pillow" pillow)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_executable(cp437_characters tools/cp437_characters.cpp)
target_link_libraries(cp437_characters PRIVATE tasvenko_text)
# Run under node during the build, in one file as the unit tests are.
target_link_options(cp437_characters PRIVATE -sSINGLE_FILE -sENVIRONMENT=node)
# The font's notices are made in a folder of their own, to become a part of
# the page's NOTICES.txt (below).
set(glyph_font_dir ${CMAKE_BINARY_DIR}/glyph-font)
set(glyph_table ${glyph_font_dir}/glyphs.js)
add_custom_command(OUTPUT ${glyph_table} ${glyph_font_dir}/NOTICES.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${glyph_font_dir}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/gen-glyph-table.py
    ${TASVENKO_GLYPH_FONT} ${TASVENKO_GLYPH_FONT_COPYRIGHT} ${glyph_font_dir}
    -- ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:cp437_characters>
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen-glyph-table.py ${CMAKE_SOURCE_DIR}/tools/pcf_font.py
    ${TASVENKO_GLYPH_FONT} ${TASVENKO_GLYPH_FONT_COPYRIGHT} cp437_characters)
list(APPEND TASVENKO_NOTICE_PARTS ${glyph_font_dir}/NOTICES.txt)

# The program's WebAssembly goes to the page as base64 in a script
# (tools/wasm-as-script), compiled as the program's script asks for it.
set(TASVENKO_WASM $<TARGET_FILE_DIR:tasvenko>/tasvenko.wasm)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/tasvenko.wasm.js
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/wasm-as-script ${TASVENKO_WASM}
    ${CMAKE_BINARY_DIR}/tasvenko.wasm.js
  DEPENDS tasvenko ${CMAKE_SOURCE_DIR}/tools/wasm-as-script)
list(APPEND TASVENKO_PAGE_OUTPUTS ${CMAKE_BINARY_DIR}/tasvenko.wasm.js)

# index.html with the page's style and scripts put in and the program's two
# scripts asked for by their versions (inline_page.cmake), made again whenever
# one of them changes.
set(page_parts ${CMAKE_SOURCE_DIR}/platform/web/page.css ${glyph_table}
  ${CMAKE_SOURCE_DIR}/platform/web/shrink.js ${CMAKE_SOURCE_DIR}/platform/web/grid.js
  ${CMAKE_SOURCE_DIR}/platform/web/viewport.js ${CMAKE_SOURCE_DIR}/platform/web/touch_keys.js
  ${CMAKE_SOURCE_DIR}/platform/web/page.js)
list(APPEND page_parts ${CMAKE_SOURCE_DIR}/platform/web/key_queue.js
  ${CMAKE_SOURCE_DIR}/platform/web/composition.js ${CMAKE_SOURCE_DIR}/platform/web/selection.js)
string(REPLACE ";" "|" page_parts_list "${page_parts}")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_SOURCE_DIR}/platform/web/index.html
          -DOUTPUT=${CMAKE_BINARY_DIR}/index.html -DPARTS=${page_parts_list}
          -DVERSIONED=${CMAKE_BINARY_DIR}/tasvenko.wasm.js|$<TARGET_FILE:tasvenko>
          -P ${CMAKE_SOURCE_DIR}/platform/web/inline_page.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/index.html ${page_parts}
          ${CMAKE_SOURCE_DIR}/platform/web/inline_page.cmake tasvenko ${CMAKE_BINARY_DIR}/tasvenko.wasm.js
  VERBATIM)
list(APPEND TASVENKO_PAGE_OUTPUTS ${CMAKE_BINARY_DIR}/index.html)
add_custom_target(tasvenko_page_files ALL DEPENDS ${TASVENKO_PAGE_OUTPUTS})

# The glyph table against its font, with the program's own code page.
if(TASVENKO_TESTS)
  add_test(NAME glyph_table
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/glyph_table_test.py
      ${glyph_table} ${TASVENKO_GLYPH_FONT}
      -- ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:cp437_characters>)
endif()

# The files that make the page an installable app: its icons (drawn by
# tools/make-icon), the manifest, the notices and the service worker.
foreach(size 32 192 512)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon-${size}.png
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make-icon ${size} ${CMAKE_BINARY_DIR}/icon-${size}.png
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/make-icon)
  list(APPEND TASVENKO_PAGE_OUTPUTS ${CMAKE_BINARY_DIR}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/platform/web/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/manifest.webmanifest)
list(APPEND TASVENKO_PAGE_OUTPUTS ${CMAKE_BINARY_DIR}/manifest.webmanifest)

# NOTICES.txt: the licence texts of everything the page is made of, each part
# in this list in turn, the program's own last. The lists go to the scripts
# with | between their items, as a command line would split them at ;.
list(APPEND TASVENKO_NOTICE_PARTS ${CMAKE_SOURCE_DIR}/LICENSE)
string(REPLACE ";" "|" notice_parts "${TASVENKO_NOTICE_PARTS}")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/NOTICES.txt
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${CMAKE_BINARY_DIR}/NOTICES.txt -DPARTS=${notice_parts}
          -P ${CMAKE_SOURCE_DIR}/platform/web/notices.cmake
  DEPENDS ${TASVENKO_NOTICE_PARTS} ${CMAKE_SOURCE_DIR}/platform/web/notices.cmake
  VERBATIM)
list(APPEND TASVENKO_PAGE_OUTPUTS ${CMAKE_BINARY_DIR}/NOTICES.txt)

# Keep this block last: the service worker keeps every file above and the
# program for offline use, under a cache named after their contents: the same
# sources give the same bytes, and any change gives a new worker that replaces
# the old cache.
set(TASVENKO_OFFLINE_FILES ${TASVENKO_PAGE_OUTPUTS} $<TARGET_FILE:tasvenko>)
string(REPLACE ";" "|" offline_files "${TASVENKO_OFFLINE_FILES}")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${CMAKE_BINARY_DIR} -DFILES=${offline_files}
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/platform/web/service-worker.js.in
          -P ${CMAKE_SOURCE_DIR}/platform/web/service_worker.cmake
  DEPENDS tasvenko ${TASVENKO_OFFLINE_FILES} ${CMAKE_SOURCE_DIR}/platform/web/service-worker.js.in
          ${CMAKE_SOURCE_DIR}/platform/web/service_worker.cmake
  VERBATIM)
add_custom_target(tasvenko_page_app ALL DEPENDS ${TASVENKO_PAGE_OUTPUTS} ${CMAKE_BINARY_DIR}/service-worker.js)
# The files both targets name are made by the first, never by both at once.
add_dependencies(tasvenko_page_app tasvenko_page_files tasvenko)
