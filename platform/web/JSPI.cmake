# The page's second program, galdrix-jspi.js and galdrix-jspi.wasm, beside the
# first in GALDRIX_WEB_OUTPUT: the same sources built anew in a build of their
# own, with wasm's own exceptions and no Asyncify, its one wait suspended by
# the browser (JavaScript Promise Integration), as jspi-link.js makes it
# after the link. start.js loads it where the browser suspends, the first
# program elsewhere.
include(ExternalProject)
ExternalProject_Add(galdrix_jspi
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PROJECT_BINARY_DIR}/jspi
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
             -DGALDRIX_WEB_JSPI=ON -DGALDRIX_TESTS=OFF -DGALDRIX_WERROR=${GALDRIX_WERROR}
             -DGALDRIX_WEB_FAULT_KEY=${GALDRIX_WEB_FAULT_KEY} -DGALDRIX_WEB_OUTPUT=${GALDRIX_WEB_OUTPUT}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target galdrix
  INSTALL_COMMAND ""
  # Its sources are this build's: make is asked each time what changed.
  BUILD_ALWAYS ON)
# The service worker lists both programs' files.
add_dependencies(galdrix_page galdrix_jspi)
