# Tintel as a desktop application: what `cmake --install` puts where, and the
# Debian package CPack builds from it.
include(GNUInstallDirs)

# One source for each fact: the application id is the resources' (it names the
# icons), the title, version and home page are the program's own constants.
get_directory_property(TINTEL_APP_ID DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/resources
                       DEFINITION TINTEL_APP_ID)
if(NOT TINTEL_APP_ID)
  message(FATAL_ERROR "resources/CMakeLists.txt did not set TINTEL_APP_ID")
endif()

set(_program_header ${CMAKE_CURRENT_SOURCE_DIR}/core/Program.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_program_header})
file(READ ${_program_header} _program_text)
foreach(_constant kProgramTitle kVersionText kHomePageUrl)
  if(NOT _program_text MATCHES "${_constant} = \"([^\"]+)\"")
    message(FATAL_ERROR "core/Program.h has no ${_constant}")
  endif()
  set(_${_constant} ${CMAKE_MATCH_1})
endforeach()
set(TINTEL_TITLE ${_kProgramTitle})
set(TINTEL_VERSION_TEXT ${_kVersionText})
set(TINTEL_HOME_PAGE ${_kHomePageUrl})
if(NOT TINTEL_VERSION_TEXT STREQUAL "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
  message(FATAL_ERROR "core/Program.h says version ${TINTEL_VERSION_TEXT}, "
                      "the project ${PROJECT_VERSION}")
endif()

if(TARGET tintel)
  target_compile_definitions(tintel PRIVATE TINTEL_APP_ID="${TINTEL_APP_ID}")
  install(TARGETS tintel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(_desktop_dir ${CMAKE_CURRENT_BINARY_DIR}/desktop)
configure_file(resources/org.zelmo.Tintel.desktop.in ${_desktop_dir}/${TINTEL_APP_ID}.desktop
               @ONLY)
configure_file(resources/org.zelmo.Tintel.metainfo.xml.in
               ${_desktop_dir}/${TINTEL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_desktop_dir}/${TINTEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_desktop_dir}/${TINTEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The Debian package. dpkg-shlibdeps finds the Qt 6 libraries the binary links;
# the platform plugins are loaded at run time, so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintel)
set(CPACK_PACKAGE_VENDOR Zelmo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zelmo <tintel@zelmo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour picker for software and web developers")
# Debian wants the long description in lines of under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Tintel holds one current colour and shows it at once as decimal RGB, HSL on\n\
the 0-240 scale, hexadecimal, and a ready-to-paste code text in seven\n\
notations. It picks colours from the screen with an eyedropper and a\n\
magnifier, and offers palettes, the named colours and saved colours.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TINTEL_HOME_PAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
