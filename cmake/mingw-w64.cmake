# Cross-compiling the Windows program with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64-posix: the POSIX thread model, for std::thread and
# std::timed_mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TASVENKO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TASVENKO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TASVENKO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TASVENKO_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TASVENKO_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Builds of the same sources give the same bytes: no link time in the PE header
# and no path of the source tree in the objects (the sources are named from
# the repository's root, as ./core/...).
get_filename_component(TASVENKO_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(CMAKE_CXX_FLAGS_INIT "-ffile-prefix-map=${TASVENKO_SOURCE_ROOT}=.")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
