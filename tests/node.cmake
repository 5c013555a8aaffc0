# The unit tests that need no terminal, built with Emscripten and run under
# node, so the number, formula and screen code is checked on the browser's
# target as well. GoogleTest is built here from Debian's sources.
set(GOOGLETEST_SOURCE /usr/src/googletest/googletest)
add_library(gtest_node STATIC ${GOOGLETEST_SOURCE}/src/gtest-all.cc ${GOOGLETEST_SOURCE}/src/gtest_main.cc)
target_include_directories(gtest_node SYSTEM PUBLIC ${GOOGLETEST_SOURCE}/include
                                           PRIVATE ${GOOGLETEST_SOURCE})
target_compile_definitions(gtest_node PUBLIC GTEST_HAS_PTHREAD=0)
target_compile_options(gtest_node PRIVATE -w)

# Test support without the pseudo-terminal and libvterm parts.
file(GLOB NODE_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
list(FILTER NODE_SUPPORT_SOURCES EXCLUDE REGEX "(pty|vterm|terminal)[^/]*\\.cpp$")
add_library(tasvenko_test_support_node STATIC ${NODE_SUPPORT_SOURCES})
target_include_directories(tasvenko_test_support_node PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tasvenko_test_support_node PUBLIC tasvenko_shell tasvenko_web gtest_node)

file(GLOB_RECURSE NODE_TEST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/console/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/shell/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/calc/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/*.cpp)
# The renderer's tests read its output back through libvterm.
list(FILTER NODE_TEST_SOURCES EXCLUDE REGEX "/console/ansi/")
add_executable(unit_tests ${NODE_TEST_SOURCES})
target_link_libraries(unit_tests PRIVATE tasvenko_test_support_node)
# One file that any node runs as it is: the module embedded, nothing fetched.
target_link_options(unit_tests PRIVATE -sSINGLE_FILE -sALLOW_MEMORY_GROWTH -sENVIRONMENT=node)
# The toolchain's own emulator line passes node flags that newer releases
# refuse; plain node needs none.
find_program(NODE_PROGRAM node REQUIRED)
add_test(NAME UnitTestsUnderNode COMMAND ${NODE_PROGRAM} $<TARGET_FILE:unit_tests>)
