# Tintel as a desktop application: what `cmake --install` puts where, and the
# Debian package CPack builds from it.
include(GNUInstallDirs)

# One source for each fact: the title, version and home page are project()'s,
# the application id is TINTEL_APP_ID; both are set in the top-level
# CMakeLists.txt. The release date is this version's, in the changelog, the
# AppStream metadata and the manual page alike.
set(TINTEL_TITLE ${PROJECT_NAME})
set(TINTEL_HOME_PAGE ${PROJECT_HOMEPAGE_URL})
set(TINTEL_RELEASE_DATE 2026-12-13)

install(TARGETS tintel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(_desktop_dir ${CMAKE_CURRENT_BINARY_DIR}/desktop)
configure_file(resources/org.zelmo.Tintel.desktop.in ${_desktop_dir}/${TINTEL_APP_ID}.desktop
               @ONLY)
configure_file(resources/org.zelmo.Tintel.metainfo.xml.in
               ${_desktop_dir}/${TINTEL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_desktop_dir}/${TINTEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_desktop_dir}/${TINTEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog are installed compressed, as Debian's
# policy asks: gzip -9n, without a name or time stamp, so that the same
# sources give the same package.
set(_packaging_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging)
configure_file(packaging/tintel.1.in ${_packaging_dir}/tintel.1 @ONLY)
function(tintel_gzip input output)
  execute_process(COMMAND gzip -9n -c ${input} OUTPUT_FILE ${output} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${input}")
  endif()
endfunction()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog)
tintel_gzip(${_packaging_dir}/tintel.1 ${_packaging_dir}/tintel.1.gz)
tintel_gzip(${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog ${_packaging_dir}/changelog.gz)
install(FILES ${_packaging_dir}/tintel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_packaging_dir}/changelog.gz packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tintel)

# The Debian package. dpkg-shlibdeps finds the Qt 6 libraries the binary links;
# the platform plugins are loaded at run time, so they are named here, and so
# is the font the window's layout is drawn around.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintel)
set(CPACK_PACKAGE_VENDOR Zelmo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zelmo <tintel@zelmo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour picker for software and web developers")
# Debian wants the long description in lines of under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Tintel holds one current colour and shows it at once as decimal RGB, HSL on\n\
the 0-240 scale, hexadecimal, and a ready-to-paste code text in thirteen\n\
notations. It picks colours from the screen with an eyedropper and a\n\
magnifier, and offers palettes, the named colours and saved colours.\n\
.\n\
The window's fixed layout is drawn around the metrics of Liberation Sans,\n\
hence the dependency on fonts-liberation2.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TINTEL_HOME_PAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
include(CPack)
