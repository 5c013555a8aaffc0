# The unit tests of the Windows build, run under Wine: every unit test but the
# renderer's, which reads its frames back through libvterm.
list(FILTER PORTABLE_UNIT_TEST_SOURCES EXCLUDE REGEX "/platform/terminal/renderer_test\\.cpp$")
add_executable(unit_tests ${PORTABLE_UNIT_TEST_SOURCES})
target_link_libraries(unit_tests PRIVATE tasvenko_test_support tasvenko_windows gtest_main)
target_link_options(unit_tests PRIVATE -static)

find_program(WINE_COMMAND wine)
if(NOT WINE_COMMAND)
  message(FATAL_ERROR "wine not found: run tools/ensure-packages wine (it installs or names the package)")
endif()
set(TASVENKO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
add_test(NAME wine_prefix
         COMMAND ${CMAKE_SOURCE_DIR}/tools/make-wine-prefix ${TASVENKO_WINE_PREFIX})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine)
add_test(NAME unit_tests_under_wine
         COMMAND ${CMAKE_SOURCE_DIR}/tools/run-under-wine ${TASVENKO_WINE_PREFIX}
                 $<TARGET_FILE:unit_tests>)
set_tests_properties(unit_tests_under_wine PROPERTIES FIXTURES_REQUIRED wine)
