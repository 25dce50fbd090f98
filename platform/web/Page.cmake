# The page: index.html, its stylesheet, the script that starts the program and
# says why it cannot, and the game's icon as its favicon, beside the program's
# galdrix.js and galdrix.wasm, with its manifest, icons and service worker
# (Installable.cmake), so the folder is all a static host needs. Nothing of
# the page is inline: it runs under a policy that allows only files of its
# own folder. The worker keeps every file of the folder: nothing else goes
# there.
set(GALDRIX_WEB_OUTPUT ${PROJECT_BINARY_DIR}/page CACHE PATH "Where the page's files go (a folder of their own)")
include(${CMAKE_CURRENT_LIST_DIR}/Installable.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/index.html.in ${GALDRIX_WEB_OUTPUT}/index.html @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/galdrix.css ${GALDRIX_WEB_OUTPUT}/galdrix.css COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/start.js ${GALDRIX_WEB_OUTPUT}/start.js COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/icons/org.galdrix.Galdrix.svg ${GALDRIX_WEB_OUTPUT}/galdrix.svg COPYONLY)
