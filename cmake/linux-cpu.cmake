# Cross-compiling the POSIX program and its unit tests for another CPU with
# Debian's cross compilers (g++-TRIPLET), the tests run under qemu-user.
# TASVENKO_CPU names the CPU, as the cpu-NAME presets set it: aarch64, armhf,
# i686, s390x or riscv64.
#
# The try_compile projects of the configure checks read this file again, with
# TASVENKO_CPU passed on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TASVENKO_CPU)

#   CPU      CMAKE_SYSTEM_PROCESSOR  compiler prefix       qemu
set(TASVENKO_CPUS
    aarch64  aarch64                 aarch64-linux-gnu     qemu-aarch64
    armhf    arm                     arm-linux-gnueabihf   qemu-arm
    i686     i686                    i686-linux-gnu        qemu-i386
    s390x    s390x                   s390x-linux-gnu       qemu-s390x
    riscv64  riscv64                 riscv64-linux-gnu     qemu-riscv64)
list(FIND TASVENKO_CPUS "${TASVENKO_CPU}" TASVENKO_CPU_ROW)
math(EXPR TASVENKO_CPU_COLUMN "${TASVENKO_CPU_ROW} % 4")
if(TASVENKO_CPU_ROW LESS 0 OR NOT TASVENKO_CPU_COLUMN EQUAL 0)
  message(FATAL_ERROR "TASVENKO_CPU is '${TASVENKO_CPU}': one of aarch64, armhf, i686, s390x, riscv64")
endif()
math(EXPR TASVENKO_CPU_PROCESSOR_AT "${TASVENKO_CPU_ROW} + 1")
math(EXPR TASVENKO_CPU_TRIPLET_AT "${TASVENKO_CPU_ROW} + 2")
math(EXPR TASVENKO_CPU_QEMU_AT "${TASVENKO_CPU_ROW} + 3")
list(GET TASVENKO_CPUS ${TASVENKO_CPU_PROCESSOR_AT} CMAKE_SYSTEM_PROCESSOR)
list(GET TASVENKO_CPUS ${TASVENKO_CPU_TRIPLET_AT} TASVENKO_CPU_TRIPLET)
list(GET TASVENKO_CPUS ${TASVENKO_CPU_QEMU_AT} TASVENKO_CPU_QEMU)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${TASVENKO_CPU_TRIPLET}-g++)
# qemu is named, not left to binfmt_misc, which a machine may not have set up;
# CTest finds it on the PATH when the tests run.
set(CMAKE_CROSSCOMPILING_EMULATOR ${TASVENKO_CPU_QEMU})
# The cross compiler's own headers and libraries only, never the host's (its
# GoogleTest, libvterm or pkg-config files).
set(CMAKE_FIND_ROOT_PATH /usr/${TASVENKO_CPU_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Linked statically, a program runs under qemu without the CPU's loader and
# libraries in a sysroot.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
