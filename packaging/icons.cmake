# The program's icon: one id for the desktop entry, the icon, the metainfo, the quiz file type
# and the window, and the PNG icons drawn from the SVG one. Included from the top folder
# before the program, which bundles the PNGs for a desktop where the icon is not installed.
include(GNUInstallDirs)
set(ARDEVO_APP_ID org.ardevo.Ardevo)
set(ARDEVO_ICON_SVG ${CMAKE_CURRENT_LIST_DIR}/${ARDEVO_APP_ID}.svg)
set(ARDEVO_ICONS_DIR ${PROJECT_BINARY_DIR}/packaging/icons)
set(ARDEVO_ICON_PNGS)

# Desktops that do not draw SVG icons at every size take these (Qt draws no SVG without its
# SVG module either).
find_program(ARDEVO_RSVG_CONVERT rsvg-convert)
if(ARDEVO_RSVG_CONVERT)
  foreach(size IN ITEMS 16 24 32 48 64 128 256)
    set(png ${ARDEVO_ICONS_DIR}/${size}x${size}/${ARDEVO_APP_ID}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ARDEVO_ICONS_DIR}/${size}x${size}
      COMMAND ${ARDEVO_RSVG_CONVERT} -w ${size} -h ${size} ${ARDEVO_ICON_SVG} -o ${png}
      DEPENDS ${ARDEVO_ICON_SVG}
      COMMENT "Drawing the ${size} px icon"
      VERBATIM)
    list(APPEND ARDEVO_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(ardevo_icons ALL DEPENDS ${ARDEVO_ICON_PNGS})
else()
  message(WARNING "rsvg-convert not found (Debian: librsvg2-bin): the PNG icons are not made")
endif()
