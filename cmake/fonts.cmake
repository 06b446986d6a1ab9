# Code page 437 glyphs converted at build time from the console fonts of console-setup-linux.

set(ONDREVI2_CONSOLEFONTS /usr/share/consolefonts CACHE PATH
  "Directory of the console-setup-linux console fonts")
if(NOT EXISTS ${ONDREVI2_CONSOLEFONTS}/Uni2-VGA16.psf.gz)
  message(FATAL_ERROR
    "${ONDREVI2_CONSOLEFONTS}/Uni2-VGA16.psf.gz not found: install console-setup-linux "
    "(apt-get install console-setup-linux) or set ONDREVI2_CONSOLEFONTS")
endif()

# The primary font of each cell height and the fonts that fill its gaps (see fontgen.cpp).
set(ONDREVI2_FONT_FILES)
foreach(font IN ITEMS Uni2-VGA16 FullGreek-VGA16 Ethiopian-Goha16
                      Uni2-VGA14 Ethiopian-Goha14 Uni2-Fixed14 FullCyrSlav-VGA14 FullGreek-VGA14
                      Uni2-VGA8 FullGreek-VGA8)
  list(APPEND ONDREVI2_FONT_FILES ${ONDREVI2_CONSOLEFONTS}/${font}.psf.gz)
endforeach()

# The converter runs on the build machine. A cross build (WebAssembly) builds it with the build
# machine's own compiler, as a project of its own, or takes ONDREVI2_FONTGEN when given.
if(NOT CMAKE_CROSSCOMPILING)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/fontgen ${CMAKE_BINARY_DIR}/fontgen-build)
  set(ONDREVI2_FONTGEN_COMMAND fontgen)
  set(ONDREVI2_FONTGEN_DEPENDS fontgen)
elseif(ONDREVI2_FONTGEN)
  set(ONDREVI2_FONTGEN_COMMAND ${ONDREVI2_FONTGEN})
  set(ONDREVI2_FONTGEN_DEPENDS ${ONDREVI2_FONTGEN})
else()
  include(ExternalProject)
  set(ONDREVI2_HOST_FONTGEN ${CMAKE_BINARY_DIR}/host-fontgen/fontgen)
  ExternalProject_Add(host_fontgen
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/fontgen
    BINARY_DIR ${CMAKE_BINARY_DIR}/host-fontgen
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${ONDREVI2_HOST_FONTGEN})
  set(ONDREVI2_FONTGEN_COMMAND ${ONDREVI2_HOST_FONTGEN})
  set(ONDREVI2_FONTGEN_DEPENDS host_fontgen)
endif()

set(ONDREVI2_GLYPHS_SOURCE ${CMAKE_BINARY_DIR}/generated/cp437_glyphs.cpp)
add_custom_command(
  OUTPUT ${ONDREVI2_GLYPHS_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${ONDREVI2_FONTGEN_COMMAND} ${ONDREVI2_CONSOLEFONTS} ${ONDREVI2_GLYPHS_SOURCE}
  DEPENDS ${ONDREVI2_FONTGEN_DEPENDS} ${ONDREVI2_FONT_FILES}
  COMMENT "Converting console fonts to code page 437 glyphs"
  VERBATIM)
