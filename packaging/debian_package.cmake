# The Debian package tarvo-kvr_<version>_<arch>.deb: the application folder under
# /opt/tarvo-kvr, launchers in /usr/bin, the menu entry and the icon in /usr/share.
# The runtime dependencies are computed from the binaries (dpkg-shlibdeps).
set(TARVO_PREFIX /opt/tarvo-kvr)

set(TARVO_LAUNCHED kvrbatch stbak TarvoKVR)
install(FILES tarvo-kvr.desktop DESTINATION /usr/share/applications)
install(FILES ${TARVO_ICON} DESTINATION /usr/share/icons/hicolor/scalable/apps)
foreach(PROGRAM ${TARVO_LAUNCHED})
  string(TOLOWER ${PROGRAM} name)
  if(PROGRAM STREQUAL "TarvoKVR")
    set(name tarvo-kvr)
  endif()
  configure_file(launcher.in ${CMAKE_CURRENT_BINARY_DIR}/launchers/${name} @ONLY)
  install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/launchers/${name} DESTINATION /usr/bin)
endforeach()

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE TARVO_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvo-kvr)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarvo")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "KVR curve processing for well-logging stations")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvo KVR Laboratory keeps a working list of KVRs (named curves with a header, attributes and points), processes them with commands, macros and module libraries, keeps them in .kvr files and a MariaDB/MySQL storage, and prints reports on the station printer. Contains the GUI program, the console macro runner kvrbatch, the backup program stbak, the modules pairops, exmod and las and the Russian user manual.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${TARVO_PREFIX})
set(CPACK_STRIP_FILES ON)
# The file name, also for the package test.
set(TARVO_DEB_FILE "tarvo-kvr_${PROJECT_VERSION}_${TARVO_DEB_ARCH}.deb" CACHE INTERNAL "")
set(CPACK_DEBIAN_FILE_NAME ${TARVO_DEB_FILE})
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TARVO_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarvo KVR Laboratory <support@tarvo.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program's own libraries live in <app>/lib; dpkg-shlibdeps looks for them there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${TARVO_APP_DIR}/lib)
# Read at run time by the GUI: the Russian translation of Qt's standard buttons, the
# icon theme of the actions and the plug-in that draws its SVG icons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, libqt6svg6, breeze-icon-theme")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/postinst)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
