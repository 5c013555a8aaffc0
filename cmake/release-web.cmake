# The page as a download, tasvenko-VERSION-web.zip (target web_zip): the files
# the page serves, which are those its service worker keeps for offline use and
# the worker itself, and the licence, in a zip whose bytes depend only on those
# files (tools/reproducible-zip).
include(${CMAKE_SOURCE_DIR}/cmake/source-date.cmake)
if(NOT TASVENKO_OFFLINE_FILES)
  message(FATAL_ERROR "platform/web/web.cmake names no TASVENKO_OFFLINE_FILES, the files the page serves")
endif()
set(TASVENKO_SERVED_FILES ${TASVENKO_OFFLINE_FILES} ${CMAKE_BINARY_DIR}/service-worker.js)
set(web_zip ${CMAKE_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-web.zip)
set(web_stage ${CMAKE_BINARY_DIR}/web-zip-contents)
add_custom_command(
  OUTPUT ${web_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${web_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${TASVENKO_SERVED_FILES} ${CMAKE_SOURCE_DIR}/LICENSE ${web_stage}
  COMMAND ${CMAKE_SOURCE_DIR}/tools/reproducible-zip ${web_zip} ${TASVENKO_SOURCE_DATE_EPOCH} ${web_stage}
  DEPENDS tasvenko tasvenko_page_app ${TASVENKO_SERVED_FILES} ${CMAKE_SOURCE_DIR}/LICENSE
          ${TASVENKO_SOURCE_DATE_FILE}
          ${CMAKE_SOURCE_DIR}/tools/reproducible-zip
  COMMENT "Packing ${web_zip}")
add_custom_target(web_zip DEPENDS ${web_zip})
unset(web_zip)
unset(web_stage)
