# What `cmake --install` puts under the prefix. Included at the end of the top-level
# CMakeLists.txt, so that every program target (the GUI included, when it is built) exists here.
#
#   bin/                      keyvanectl, keyvane
#   share/keyvane/            Skins/ (skin, language file, colour template), Help/, Package/
#   lib/udev/rules.d/         70-keyvane.rules
#   share/applications/, share/metainfo/, share/icons/hicolor/, share/man/man1/,
#   share/bash-completion/completions/, share/doc/keyvane/
#
# The programs find Skins, Help and Package in share/keyvane/ when those are not beside them,
# and never write there.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/DesktopData.cmake)

set(KEYVANE_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/keyvane")
set(keyvane_resources "${PROJECT_SOURCE_DIR}/resources")

foreach(program keyvanectl keyvane)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  endif()
endforeach()

# The Skins folder as the build has it beside the programs: the language file and colour template
# that keyvanectl's build copies there, and the generated skin once its generator is built.
install(DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Skins" DESTINATION "${KEYVANE_INSTALL_DATADIR}" OPTIONAL)
install(DIRECTORY "${keyvane_resources}/Help" DESTINATION "${KEYVANE_INSTALL_DATADIR}" OPTIONAL)
install(DIRECTORY "${keyvane_resources}/Package" DESTINATION "${KEYVANE_INSTALL_DATADIR}")

# udev looks in <prefix>/lib/udev/rules.d/ for /usr; "lib" here, not the multiarch library folder.
install(FILES "${keyvane_resources}/70-keyvane.rules" DESTINATION "lib/udev/rules.d")

install(FILES "${keyvane_resources}/desktop/org.keyvane.Keyvane.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${keyvane_resources}/desktop/org.keyvane.Keyvane.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${keyvane_resources}/icons/keyvane.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(DIRECTORY "${CMAKE_BINARY_DIR}/share/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons"
        OPTIONAL)
install(DIRECTORY "${CMAKE_BINARY_DIR}/share/man/man1" DESTINATION "${CMAKE_INSTALL_MANDIR}")
install(FILES "${keyvane_resources}/completion/keyvanectl"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")
install(FILES "${keyvane_resources}/debian/copyright" "${CMAKE_BINARY_DIR}/share/doc/keyvane/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/keyvane")

include(${CMAKE_CURRENT_LIST_DIR}/Packaging.cmake)
