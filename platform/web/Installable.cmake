# The page as an app: its manifest, the icons it names (the game's SVG icon
# rendered as the desktop builds render theirs), and the service worker
# (sw.js), made last from whatever the folder then holds.
include(${PROJECT_SOURCE_DIR}/cmake/RenderIcon.cmake)
# The page's blue desktop behind a maskable icon and an installed app's
# first paint; the game's purple panel for the browser's bar.
set(GALDRIX_WEB_BACKGROUND "#3a6ea5")
set(GALDRIX_WEB_THEME "#400040")
set(GALDRIX_WEB_DESCRIPTION "Guía las piezas que caen hasta completar filas: en el navegador, también sin conexión una vez cargado.")
configure_file(${CMAKE_CURRENT_LIST_DIR}/galdrix.webmanifest.in ${GALDRIX_WEB_OUTPUT}/galdrix.webmanifest @ONLY)

set(page_icons)
foreach(size 192 512)
  set(png ${GALDRIX_WEB_OUTPUT}/icon-${size}.png)
  galdrix_render_icon(${png} ${size})
  list(APPEND page_icons ${png})
endforeach()
# A launcher may cut a maskable icon to any shape that holds the middle
# circle of 80 % of its width: the game's square, drawn at 56 % of it, fits
# that circle corner to corner, on the desktop's blue. The touch icon of
# iOS, which shows transparency as black, is the whole icon on the same blue.
foreach(icon "icon-maskable-512.png;512;288;112" "apple-touch-icon.png;180;172;4")
  list(GET icon 0 name)
  list(GET icon 1 page)
  list(GET icon 2 size)
  list(GET icon 3 margin)
  set(png ${GALDRIX_WEB_OUTPUT}/${name})
  galdrix_render_icon(${png} ${size} --page-width=${page} --page-height=${page} --left=${margin} --top=${margin}
                      --background-color=${GALDRIX_WEB_BACKGROUND})
  list(APPEND page_icons ${png})
endforeach()

# Runs on every build, after the program is linked, so that a file of the
# folder changed without a new link (the page, an icon) still changes the
# worker; it rewrites sw.js only when the list or a file's content differs.
set(GALDRIX_SERVICE_WORKER ${CMAKE_CURRENT_LIST_DIR}/ServiceWorker.cmake
    CACHE INTERNAL "Writes the page folder's sw.js from what the folder holds")
add_custom_target(galdrix_page ALL
  COMMAND ${CMAKE_COMMAND} -DPAGE=${GALDRIX_WEB_OUTPUT} -P ${GALDRIX_SERVICE_WORKER}
  DEPENDS ${page_icons} ${CMAKE_CURRENT_LIST_DIR}/ServiceWorker.js ${GALDRIX_SERVICE_WORKER}
  COMMENT "The page's service worker, over the files of ${GALDRIX_WEB_OUTPUT}" VERBATIM)
add_dependencies(galdrix_page galdrix)
