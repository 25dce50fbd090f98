# The game's icon is one drawing, the SVG; every picture of it of a fixed
# size (the Linux hicolor theme's, the Windows .ico's, the page's) is
# rendered from it at build time by rsvg-convert.
#   galdrix_render_icon(PNG SIZE [RSVG-CONVERT-OPTION...])
# makes PNG with the drawing SIZE pixels square, on a page of that size
# unless the options give it another (a margin, a background); PNG's folder
# is made first.
include_guard(GLOBAL)
find_program(GALDRIX_RSVG_CONVERT rsvg-convert REQUIRED)
set(GALDRIX_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/icons/org.galdrix.Galdrix.svg)
function(galdrix_render_icon png size)
  get_filename_component(folder ${png} DIRECTORY)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${GALDRIX_RSVG_CONVERT} --width=${size} --height=${size} ${ARGN} --output=${png} ${GALDRIX_ICON_SVG}
    DEPENDS ${GALDRIX_ICON_SVG} VERBATIM)
endfunction()
