# The browser build (the web preset, with Emscripten's toolchain): the game in a static page,
# build/web/. The page draws, plays and reads input through the window's SDL2 code
# (src/platform/desktop/, all but its window loop) and has a front end of its own
# (src/platform/web/); the content and the two fonts of the text renderer are packed beside
# the program (--preload-file), at the paths the game reads them from.
ic_sources_of(IC_WEB_SOURCES src/platform/desktop src/platform/web)
list(FILTER IC_WEB_SOURCES EXCLUDE REGEX "src/platform/desktop/front\\.cpp$")
add_library(ic_web STATIC ${IC_WEB_SOURCES})
target_include_directories(ic_web PUBLIC ${IC_ENGINE_INCLUDE})
target_compile_options(ic_web PRIVATE ${IC_WARNINGS})
target_link_libraries(ic_web PUBLIC ic_platform PRIVATE PkgConfig::SDL2)

set(IC_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "The static folder the page is built into")
set(IC_FONT_DIR /usr/share/fonts/truetype/dejavu)
add_executable(idle-channel-web app/web/main.cpp app/game_runtime.cpp)
target_compile_options(idle-channel-web PRIVATE ${IC_WARNINGS})
target_link_libraries(idle-channel-web PRIVATE ic_game ic_web PkgConfig::SDL2)
set_target_properties(idle-channel-web PROPERTIES OUTPUT_NAME idle-channel SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY
                                                                                         "${IC_WEB_OUT}")
# SDL's sound reaches for these two from its own script; they are linked in only when asked (in a
# file: a '$' would not survive the shell).
file(WRITE ${CMAKE_BINARY_DIR}/sdl_script_functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
target_link_options(
  idle-channel-web PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFETCH=1
  -sEXPORTED_RUNTIME_METHODS=FS
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl_script_functions.json"
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${IC_FONT_DIR}/DejaVuSans.ttf@${IC_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${IC_FONT_DIR}/DejaVuSans-Bold.ttf@${IC_FONT_DIR}/DejaVuSans-Bold.ttf")
# The content is packed at link time: a changed content file links the page again.
file(GLOB_RECURSE IC_WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET idle-channel-web APPEND PROPERTY LINK_DEPENDS ${IC_WEB_CONTENT})
# The page itself is ours (no toolchain banner), beside the program.
add_custom_command(
  OUTPUT ${IC_WEB_OUT}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/platform/web/index.html ${IC_WEB_OUT}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/index.html
  VERBATIM)
add_custom_target(idle-channel-web-page DEPENDS ${IC_WEB_OUT}/index.html)
add_dependencies(idle-channel-web idle-channel-web-page)
