# The page: index.html beside the program's galdrix.js and galdrix.wasm, with
# the game's icon inlined as its favicon, its manifest, icons and service
# worker (Installable.cmake), so the folder is all a static host needs. The
# worker keeps every file of the folder: nothing else goes there.
set(GALDRIX_WEB_OUTPUT ${PROJECT_BINARY_DIR}/page CACHE PATH "Where the page's files go (a folder of their own)")
include(${CMAKE_CURRENT_LIST_DIR}/Installable.cmake)
file(READ ${PROJECT_SOURCE_DIR}/packaging/icons/org.galdrix.Galdrix.svg icon)
string(REGEX REPLACE "<\\?xml[^>]*>" "" icon "${icon}")
string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" icon "${icon}")
string(REGEX REPLACE "[\r\n\t ]+" " " icon "${icon}")
string(REPLACE "%" "%25" icon "${icon}")
foreach(pair "#;%23" "\";%22" "<;%3C" ">;%3E")
  list(GET pair 0 from)
  list(GET pair 1 to)
  string(REPLACE "${from}" "${to}" icon "${icon}")
endforeach()
string(STRIP "${icon}" GALDRIX_ICON_URI)
configure_file(${CMAKE_CURRENT_LIST_DIR}/index.html.in ${GALDRIX_WEB_OUTPUT}/index.html @ONLY)
