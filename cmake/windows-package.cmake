# The Windows program's resources and its download, tasvenko-<version>-win64.zip
# (target windows_zip): the program, a README for Windows users and the licence,
# with CRLF line ends. The zip's bytes depend only on the sources and
# TASVENKO_SOURCE_DATE_EPOCH.
include(${CMAKE_SOURCE_DIR}/cmake/source-date.cmake)
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  tasvenko_missing(python3 python3)
endif()
find_program(TASVENKO_ZIP_PROGRAM zip)
if(NOT TASVENKO_ZIP_PROGRAM)
  tasvenko_missing(zip zip)
endif()

set(TASVENKO_RESOURCES ${CMAKE_SOURCE_DIR}/platform/windows/resources)
set(TASVENKO_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(TASVENKO_README_TEMPLATE ${CMAKE_SOURCE_DIR}/platform/windows/README.txt.in)
set(TASVENKO_KEY_TABLE_SOURCES ${CMAKE_SOURCE_DIR}/doc/keys.tsv
    ${CMAKE_SOURCE_DIR}/tools/key-table.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TASVENKO_KEY_TABLE_SOURCES})

# The copyright line of the licence, and its holders for the company field.
file(STRINGS ${TASVENKO_LICENSE} TASVENKO_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\([cC]\\) [0-9, -]+ " "" TASVENKO_AUTHORS "${TASVENKO_COPYRIGHT}")
if(NOT TASVENKO_COPYRIGHT OR TASVENKO_AUTHORS STREQUAL TASVENKO_COPYRIGHT)
  message(FATAL_ERROR "${TASVENKO_LICENSE} has no line \"Copyright (c) YEAR HOLDERS\"")
endif()

# Resources: the version information, the manifest and the icon, drawn by
# tools/make-icon (the repository holds no binary picture).
enable_language(RC)
set(TASVENKO_ICON ${CMAKE_BINARY_DIR}/tasvenko.ico)
set(TASVENKO_MANIFEST ${TASVENKO_RESOURCES}/tasvenko.manifest)
add_custom_command(
  OUTPUT ${TASVENKO_ICON}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make-icon --ico ${TASVENKO_ICON}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make-icon
  COMMENT "Drawing ${TASVENKO_ICON}")
configure_file(${TASVENKO_RESOURCES}/tasvenko.rc.in ${CMAKE_BINARY_DIR}/tasvenko.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/tasvenko.rc PROPERTIES
                            OBJECT_DEPENDS "${TASVENKO_ICON};${TASVENKO_MANIFEST}")
target_sources(tasvenko PRIVATE ${CMAKE_BINARY_DIR}/tasvenko.rc ${TASVENKO_ICON})
# Without symbols, two thirds of the file being the static C++ library's debug
# sections. The program the end-to-end tests run is the one shipped; the unit
# tests keep their symbols, for the names in a backtrace under Wine.
target_link_options(tasvenko PRIVATE -s)

# The README: the template with the version and the key table of doc/keys.tsv,
# made when the build configures (again whenever the table or its tool changes).
execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/key-table.py --text
                OUTPUT_VARIABLE TASVENKO_KEY_TABLE RESULT_VARIABLE key_table_status)
if(NOT key_table_status EQUAL 0)
  message(FATAL_ERROR "tools/key-table.py --text failed: ${key_table_status}")
endif()
# configure_file gives the template's lines CRLF, not the lines of a value.
string(REGEX REPLACE "\n+$" "" TASVENKO_KEY_TABLE "${TASVENKO_KEY_TABLE}")
string(REPLACE "\n" "\r\n" TASVENKO_KEY_TABLE "${TASVENKO_KEY_TABLE}")
configure_file(${TASVENKO_README_TEMPLATE} ${CMAKE_BINARY_DIR}/README.txt @ONLY
               NEWLINE_STYLE CRLF)
configure_file(${TASVENKO_LICENSE} ${CMAKE_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)

set(TASVENKO_ZIP ${CMAKE_BINARY_DIR}/tasvenko-${PROJECT_VERSION}-win64.zip)
set(TASVENKO_ZIP_STAGE ${CMAKE_BINARY_DIR}/zip-contents)
add_custom_command(
  OUTPUT ${TASVENKO_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TASVENKO_ZIP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TASVENKO_ZIP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tasvenko> ${CMAKE_BINARY_DIR}/README.txt
          ${CMAKE_BINARY_DIR}/LICENSE.txt ${TASVENKO_ZIP_STAGE}
  COMMAND ${CMAKE_SOURCE_DIR}/tools/reproducible-zip ${TASVENKO_ZIP}
          ${TASVENKO_SOURCE_DATE_EPOCH} ${TASVENKO_ZIP_STAGE}
  DEPENDS tasvenko ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt
          ${CMAKE_SOURCE_DIR}/tools/reproducible-zip ${TASVENKO_SOURCE_DATE_FILE}
  COMMENT "Packing ${TASVENKO_ZIP}")
add_custom_target(windows_zip ALL DEPENDS ${TASVENKO_ZIP})

if(TASVENKO_TESTS)
  add_test(NAME windows_resources
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/scripts/check_windows_resources.py
                   $<TARGET_FILE:tasvenko> ${PROJECT_VERSION} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  add_test(NAME windows_zip
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/scripts/check_windows_zip.py
                   ${TASVENKO_ZIP} ${PROJECT_VERSION} ${TASVENKO_SOURCE_DATE_EPOCH}
                   ${CMAKE_SOURCE_DIR}/tools/reproducible-zip)
endif()
