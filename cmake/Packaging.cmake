# The Debian package: `cpack -G DEB` in the build folder (scripts/package does the whole release
# build) makes keyvane_<version>_<arch>.deb from the install rules of cmake/Install.cmake.
set(CPACK_PACKAGE_NAME "keyvane")
set(CPACK_PACKAGE_VENDOR "The Keyvane developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration utility of a tenkeyless USB gaming keyboard")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_GENERATOR "DEB")
set(CPACK_STRIP_FILES ON)

set(KEYVANE_PACKAGE_MAINTAINER "Keyvane developers <keyvane@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KEYVANE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# Run-time libraries as dpkg-shlibdeps finds them in the programs (Qt once the window is built).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${PROJECT_SOURCE_DIR}/resources/debian/postinst"
    "${PROJECT_SOURCE_DIR}/resources/debian/postrm")
if(TARGET keyvane)
  set(keyvane_package_programs "the window keyvane, which lives in the notification
area, and the command-line tool keyvanectl")
else()
  set(keyvane_package_programs "the command-line tool keyvanectl")
endif()
# The long description below the summary line; CPack indents it as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Keyvane configures the tenkeyless USB gaming keyboard with on-board profiles
(0C45:652F and 320F:5064): it remaps any key of each of the keyboard's three
profiles, records and edits macros that the keyboard plays by itself, chooses
and tunes the lighting effect or paints every key its own colour, switches
profiles, sets the report rate, and exports and imports profile files.
.
The package holds ${keyvane_package_programs},
and a udev rule that gives the user at the seat access to the two keyboards.")

include(CPack)
