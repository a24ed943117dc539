# The browser build's libraries: the static WebAssembly libraries that
# scripts/build-web-deps.sh cross-builds from Debian's source packages into build/web-deps, as
# the same imported targets the desktop build finds on the system. Header-only JSON comes from
# its Debian package, through a link of its own folder in the build tree (the system's
# /usr/include itself must not reach the cross compiler: its C headers are not the browser's).
set(IC_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "The cross-built libraries of the browser build")
if(NOT EXISTS "${IC_WEB_DEPS}/versions")
  message(FATAL_ERROR "${IC_WEB_DEPS} has no libraries yet: run scripts/build-web-deps.sh (make web does)")
endif()

function(ic_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(name ${ARGN})
    list(APPEND files "${IC_WEB_DEPS}/lib/lib${name}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${IC_WEB_DEPS}/include"
                                             INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

ic_web_library(SQLite::SQLite3 sqlite3)
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "the JSON headers are missing: scripts/install-deps.sh installs nlohmann-json3-dev")
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/header-only)
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/header-only/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                                              ${CMAKE_BINARY_DIR}/header-only)
# SDL's satellites first: a static link reads its libraries in order.
ic_web_library(PkgConfig::SDL2 SDL2_image SDL2_ttf freetype SDL2_mixer SDL2)
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${IC_WEB_DEPS}/include/SDL2")
# The page asks the web through the browser (platform/web) and has no threads.
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
