# The install rules put exactly the program and its manual page in place, and the
# manual page made from its template is whole and renders without warnings.
add_test(NAME Packaging.InstallHasExactlyTheExpectedFiles
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                 -P ${CMAKE_SOURCE_DIR}/tests/scripts/check_install.cmake)
find_program(GROFF groff)
if(GROFF)
  add_test(NAME Packaging.ManualPageRendersWithoutWarnings
           COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGE=${CMAKE_BINARY_DIR}/tasvenko.1
                   -DVERSION=${PROJECT_VERSION}
                   -P ${CMAKE_SOURCE_DIR}/tests/scripts/check_manual.cmake)
endif()
