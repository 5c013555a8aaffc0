# GoogleTest for the tests: the system's, or, for the libc++ build and the
# cross-compiled builds (MinGW-w64, Emscripten), built here from its sources (a
# system GoogleTest is built for the system's own C++ library and compiler).
# Either way the targets are GTest::gtest and GTest::gtest_main.
if(CMAKE_CROSSCOMPILING AND NOT EXISTS ${TASVENKO_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources not found in ${TASVENKO_GTEST_SOURCE}: run "
                      "tools/ensure-packages gtest-source, or set TASVENKO_GTEST_SOURCE")
endif()
if((TASVENKO_LIBCXX OR CMAKE_CROSSCOMPILING) AND EXISTS ${TASVENKO_GTEST_SOURCE}/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # The tests run on one thread; Emscripten's threads would need shared memory.
  if(EMSCRIPTEN)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  endif()
  add_subdirectory(${TASVENKO_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Its code is not held to this project's warnings.
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)
  # GoogleTest 1.11 and later name these aliases themselves.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  return()
endif()

find_package(GTest)
if(NOT GTest_FOUND)
  tasvenko_missing(GoogleTest gtest)
endif()
if(TASVENKO_LIBCXX)
  # Where libc++ is the system's own C++ library (macOS, FreeBSD) the system's
  # GoogleTest serves; elsewhere it would not link.
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LIBRARIES GTest::gtest_main)
  check_cxx_source_compiles([[
    #include <gtest/gtest.h>
    #include <string>
    TEST(LibCxx, Links) {
        SCOPED_TRACE(std::string("trace"));
        EXPECT_EQ(std::string("a"), std::string("a"));
    }]] TASVENKO_SYSTEM_GTEST_LINKS)
  unset(CMAKE_REQUIRED_LIBRARIES)
  if(NOT TASVENKO_SYSTEM_GTEST_LINKS)
    message(FATAL_ERROR "GoogleTest for libc++ not found: run tools/ensure-packages gtest-source for its "
                        "sources in ${TASVENKO_GTEST_SOURCE}, or set TASVENKO_GTEST_SOURCE")
  endif()
endif()
