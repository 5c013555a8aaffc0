# The release files of one CPU's build folder: the static program in a tarball
# (target release_tarball) and, for a CPU that Debian packages are made for, the
# package (target deb). Their bytes depend on the sources alone: every time in
# them is TASVENKO_SOURCE_DATE_EPOCH and the programs are stripped.
#
# TASVENKO_CPU names the CPU in the tarball's name (the cpu presets set it; a
# native build names its processor); TASVENKO_DEB_ARCH is Debian's name for it,
# empty where no package is made. tools/release gathers the files.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(TASVENKO_DPKG dpkg)
  if(TASVENKO_DPKG)
    execute_process(COMMAND ${TASVENKO_DPKG} --print-architecture
                    OUTPUT_VARIABLE host_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
endif()
set(TASVENKO_DEB_ARCH "${host_arch}" CACHE STRING "Debian's name of the CPU, empty for no package")
unset(host_arch)
if(TASVENKO_CPU)
  set(release_cpu ${TASVENKO_CPU})
else()
  set(release_cpu ${CMAKE_SYSTEM_PROCESSOR})
endif()

set(tarball ${CMAKE_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-linux-${release_cpu}.tar.gz)
set(readme_template ${CMAKE_SOURCE_DIR}/tools/release-README.in)
add_custom_command(
  OUTPUT ${tarball}
  COMMAND ${CMAKE_SOURCE_DIR}/tools/release-tarball ${tarball} ${PROJECT_VERSION}
          ${TASVENKO_SOURCE_DATE_EPOCH}
          ${CMAKE_STRIP} $<TARGET_FILE:tasvenko> ${CMAKE_BINARY_DIR}/tasvenko.1
          ${readme_template} ${CMAKE_SOURCE_DIR}/LICENSE
  DEPENDS tasvenko ${CMAKE_BINARY_DIR}/tasvenko.1 ${readme_template} ${CMAKE_SOURCE_DIR}/LICENSE
          ${TASVENKO_SOURCE_DATE_FILE}
          ${CMAKE_SOURCE_DIR}/doc/keys.tsv ${CMAKE_SOURCE_DIR}/tools/key-table.py
          ${CMAKE_SOURCE_DIR}/tools/release-tarball
  COMMENT "Packing ${tarball}")
add_custom_target(release_tarball DEPENDS ${tarball})

if(TASVENKO_DEB_ARCH)
  # Debian revision 0tasvenko1: a package made by the project, not by Debian;
  # it sorts below a Debian package's first revision (-1), which replaces it.
  set(deb ${CMAKE_BINARY_DIR}/${PROJECT_NAME}_${PROJECT_VERSION}-0tasvenko1_${TASVENKO_DEB_ARCH}.deb)
  add_custom_command(
    OUTPUT ${deb}
    COMMAND ${CMAKE_SOURCE_DIR}/tools/release-deb ${deb} ${PROJECT_VERSION}-0tasvenko1 ${TASVENKO_DEB_ARCH}
            ${TASVENKO_SOURCE_DATE_EPOCH} ${CMAKE_STRIP} ${CMAKE_OBJDUMP}
            $<TARGET_FILE:tasvenko_packaged> ${CMAKE_BINARY_DIR}/tasvenko.1 ${CMAKE_SOURCE_DIR}/LICENSE
    DEPENDS tasvenko_packaged ${CMAKE_BINARY_DIR}/tasvenko.1 ${CMAKE_SOURCE_DIR}/LICENSE
            ${TASVENKO_SOURCE_DATE_FILE}
            ${CMAKE_SOURCE_DIR}/tools/release-deb
    COMMENT "Packing ${deb}")
  add_custom_target(deb DEPENDS ${deb})
endif()
unset(release_cpu)
unset(tarball)
unset(readme_template)
