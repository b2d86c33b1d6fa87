# Build steps for the files an install adds around the programs: the application icon rendered
# from its SVG at every hicolor size, and the compressed manual pages and changelog.
# Everything lands in <build>/share/ for cmake/Install.cmake to pick up.

set(KEYVANE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(keyvane_icon_svg "${PROJECT_SOURCE_DIR}/resources/icons/keyvane.svg")
set(keyvane_share "${CMAKE_BINARY_DIR}/share")

find_program(KEYVANE_RSVG_CONVERT rsvg-convert)
find_program(KEYVANE_GZIP gzip REQUIRED)

set(keyvane_desktop_outputs)
if(KEYVANE_RSVG_CONVERT)
  foreach(size IN LISTS KEYVANE_ICON_SIZES)
    set(png "${keyvane_share}/icons/hicolor/${size}x${size}/apps/keyvane.png")
    add_custom_command(OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${keyvane_share}/icons/hicolor/${size}x${size}/apps"
      COMMAND "${KEYVANE_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${keyvane_icon_svg}"
      DEPENDS "${keyvane_icon_svg}"
      COMMENT "Rendering the ${size} px icon"
      VERBATIM)
    list(APPEND keyvane_desktop_outputs "${png}")
  endforeach()
else()
  message(WARNING "rsvg-convert not found (Debian package librsvg2-bin, see scripts/install-deps): "
                  "only the scalable icon will be installed")
endif()

# Debian wants manual pages and the changelog compressed (a native package's changelog is
# changelog.gz), without a time stamp (-n) so that the package is reproducible; man-db reads
# compressed pages under any prefix.
function(keyvane_gzip source output)
  add_custom_command(OUTPUT "${output}"
    COMMAND sh -c "\"$1\" -9nc \"$2\" > \"$3\"" keyvane_gzip "${KEYVANE_GZIP}" "${source}" "${output}"
    DEPENDS "${source}"
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY keyvane_gzip_outputs "${output}")
endfunction()

foreach(page keyvane.1 keyvanectl.1)
  keyvane_gzip("${PROJECT_SOURCE_DIR}/resources/man/${page}" "${keyvane_share}/man/man1/${page}.gz")
endforeach()
keyvane_gzip("${PROJECT_SOURCE_DIR}/resources/debian/changelog" "${keyvane_share}/doc/keyvane/changelog.gz")
get_property(keyvane_gzip_outputs DIRECTORY PROPERTY keyvane_gzip_outputs)
list(APPEND keyvane_desktop_outputs ${keyvane_gzip_outputs})

add_custom_target(keyvane_desktop_data ALL DEPENDS ${keyvane_desktop_outputs})
