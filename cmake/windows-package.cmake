# The Windows download: tasvenko-<version>-win64.zip with the program and the
# README at its top level (and the licence text, once the repository has one).
set(TASVENKO_ZIP ${CMAKE_BINARY_DIR}/tasvenko-${PROJECT_VERSION}-win64.zip)
set(TASVENKO_ZIP_STAGE ${CMAKE_BINARY_DIR}/zip-contents)
set(TASVENKO_ZIP_DOCUMENTS ${CMAKE_SOURCE_DIR}/README.md)
if(EXISTS ${CMAKE_SOURCE_DIR}/LICENSE)
  list(APPEND TASVENKO_ZIP_DOCUMENTS ${CMAKE_SOURCE_DIR}/LICENSE)
endif()
add_custom_command(
  OUTPUT ${TASVENKO_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TASVENKO_ZIP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TASVENKO_ZIP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tasvenko> ${TASVENKO_ZIP_DOCUMENTS}
          ${TASVENKO_ZIP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${TASVENKO_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${TASVENKO_ZIP_STAGE} ${CMAKE_COMMAND} -E tar cf
          ${TASVENKO_ZIP} --format=zip .
  DEPENDS tasvenko ${TASVENKO_ZIP_DOCUMENTS}
  COMMENT "Packing ${TASVENKO_ZIP}")
add_custom_target(windows_zip ALL DEPENDS ${TASVENKO_ZIP})
