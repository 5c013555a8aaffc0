# Installation and the Debian package.
include(GNUInstallDirs)
install(TARGETS tasvenko RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/doc/tasvenko.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME tasvenko)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "tasvenko developers <tasvenko@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "full-screen calculator for the power relations of DC and resistive circuits")
set(CPACK_PACKAGE_DESCRIPTION
    "Computes power, current, voltage or watthours from two known quantities on an 80x25 colour text screen driven from the keyboard.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
