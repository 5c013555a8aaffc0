# Installation, the manual page and the program as a Debian package carries it.
include(GNUInstallDirs)
include(${CMAKE_SOURCE_DIR}/cmake/source-date.cmake)

# The manual page's header names the version of project() and the month of the
# last commit (SOURCE_DATE_EPOCH), so that it changes with neither the day nor
# the time zone of a build.
# string(TIMESTAMP) reads that time from the environment only.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP TASVENKO_MANUAL_DATE "%B %Y" UTC)
else()
  set(ENV{SOURCE_DATE_EPOCH} ${TASVENKO_SOURCE_DATE_EPOCH})
  string(TIMESTAMP TASVENKO_MANUAL_DATE "%B %Y" UTC)
  unset(ENV{SOURCE_DATE_EPOCH})
endif()
# Its copyright line is the licence's.
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE TASVENKO_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
configure_file(${CMAKE_SOURCE_DIR}/doc/tasvenko.1.in ${CMAKE_BINARY_DIR}/tasvenko.1 @ONLY)

install(TARGETS tasvenko RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/tasvenko.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# A distribution's package links the C library as a shared library, which the
# system keeps up to date, and carries the C++ and GCC runtimes inside: then it
# depends on libc6 alone. Built only when asked for (make deb, make release).
add_executable(tasvenko_packaged EXCLUDE_FROM_ALL platform/posix/main.cpp)
target_link_libraries(tasvenko_packaged PRIVATE tasvenko_posix)
target_link_options(tasvenko_packaged PRIVATE -static-libstdc++ -static-libgcc)
set_target_properties(tasvenko_packaged PROPERTIES OUTPUT_NAME tasvenko
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/packaged)

include(${CMAKE_SOURCE_DIR}/cmake/release.cmake)
