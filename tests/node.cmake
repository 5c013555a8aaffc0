# The unit tests that need no terminal, built with Emscripten and run under
# node, so the number, formula and screen code is checked on the browser's
# target as well: every unit test but the POSIX platform's and the renderer's,
# which reads its frames back through libvterm.
set(NODE_TEST_SOURCES ${PORTABLE_UNIT_TEST_SOURCES} ${WEB_UNIT_TEST_SOURCES})
list(FILTER NODE_TEST_SOURCES EXCLUDE REGEX "/platform/terminal/renderer_test\\.cpp$")
add_executable(unit_tests ${NODE_TEST_SOURCES})
target_link_libraries(unit_tests PRIVATE tasvenko_test_support tasvenko_windows_keys tasvenko_web
                      GTest::gtest_main)
# One file that any node runs as it is: the module embedded, nothing fetched.
target_link_options(unit_tests PRIVATE -sSINGLE_FILE -sALLOW_MEMORY_GROWTH -sENVIRONMENT=node)
# The toolchain's own emulator line passes node flags that newer releases
# refuse; plain node needs none.
find_program(NODE_PROGRAM node REQUIRED)
add_test(NAME UnitTestsUnderNode COMMAND ${NODE_PROGRAM} $<TARGET_FILE:unit_tests>)
