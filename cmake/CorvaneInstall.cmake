# Where everything goes on installation (GNUInstallDirs) and the Debian
# package (`make package`). Included last from the top-level CMakeLists, so
# that every target exists; tools that are not part of a build are skipped.

set(CORVANE_PROGRAMS CorvaneStation corvane-download tachodump tachoconvert tachosynth_cli vu-simulator sticktool
    vytime corvane-cardreader CardPackager card-simulator tachoreport corvane-archive)
set(CORVANE_LIBRARIES VYTachoData VYBridge StickLink VYUtilities)

set(installed)
foreach(target IN LISTS CORVANE_PROGRAMS CORVANE_LIBRARIES)
  if(TARGET ${target})
    list(APPEND installed ${target})
  endif()
endforeach()
install(TARGETS ${installed}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# `make package` builds just what is installed, not the tests.
add_custom_target(corvane_installed DEPENDS ${installed})

# Headers of the libraries, by folder as in the tree.
foreach(folder tachodata bridge sticklink utilities platform)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/corvane/${folder}
    FILES_MATCHING PATTERN "*.h"
    PATTERN tests EXCLUDE PATTERN fuzz EXCLUDE PATTERN bench EXCLUDE PATTERN testing EXCLUDE)
endforeach()

# Settings every user starts from (a user's own file overrides them).
set(CORVANE_CARDREADER_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}/corvane-cardreader)
configure_file(${CMAKE_SOURCE_DIR}/packaging/defaults.reg.in ${CMAKE_BINARY_DIR}/packaging/defaults.reg @ONLY)
# The full path: a /usr installation reads /etc, not /usr/etc.
install(FILES ${CMAKE_BINARY_DIR}/packaging/defaults.reg DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/corvane)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/corvane-station.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/corvane-station.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# udev reads rules from /lib/udev/rules.d only: not below the prefix.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/60-corvane-serial.rules DESTINATION /lib/udev/rules.d)

# The card-reader watch as a systemd user unit (enabled by each user who wants it).
configure_file(${CMAKE_SOURCE_DIR}/packaging/systemd/corvane-cardreader-watch.service.in
  ${CMAKE_BINARY_DIR}/packaging/corvane-cardreader-watch.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/corvane-cardreader-watch.service DESTINATION lib/systemd/user)

file(GLOB CORVANE_MAN_PAGES ${CMAKE_SOURCE_DIR}/packaging/man/*.1)
install(FILES ${CORVANE_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/man/corvane.7 DESTINATION ${CMAKE_INSTALL_MANDIR}/man7)
# The package's documentation folder is named after the package, not the project.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/corvane)
# The card-reader test (a private pcscd with a simulated card), where corvane(7) tells users to run it.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/with-card-reader DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/corvane)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Corvane maintainers <corvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Download station and tools for EU digital tachographs")
set(CPACK_PACKAGE_DESCRIPTION "Downloads vehicle units over a serial cable and driver cards through PC/SC readers, \
decodes and checks VU downloads, driver cards and containers, converts containers, and reads USB data sticks.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The shared libraries the programs link decide most dependencies; the
# rest is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tzdata, udev")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pcscd, libccid, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "vsmartcard-vpcd")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
