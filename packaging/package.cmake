# The installed game and its Debian package (`make package`, from the release build).
#
# The layout is a Debian game's: the program in <prefix>/games, its content in
# <prefix>/share/games/idle-channel/content, where the program looks for it relative to itself
# (app/game_runtime.cpp), so the package can be unpacked anywhere and still find it. The save
# stays in the player's data folder ($XDG_DATA_HOME/idle-channel), as for a build that was
# never installed. The menu gets a desktop entry and the icon in every size it asks for
# (drawn by tools/art/icon.py).

set(IC_PACKAGE_PREFIX /usr)
set(IC_INSTALLED_EXECUTABLE ${IC_PACKAGE_PREFIX}/games/idle-channel)

install(TARGETS idle-channel RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION share/games/idle-channel/content)

configure_file(${CMAKE_SOURCE_DIR}/packaging/idle-channel.desktop.in ${CMAKE_BINARY_DIR}/idle-channel.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/idle-channel.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/idle-channel.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/idle-channel-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME idle-channel.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME idle-channel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Idle Channel")
set(CPACK_PACKAGE_CONTACT "Idle Channel developers <idle-channel@invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle tapping game: run a video channel, one like at a time")
set(CPACK_PACKAGE_DESCRIPTION "Hold a finger on the room to earn likes while the energy tank lasts, trade them \
for dollars and spend them on your channel's gear, fill subscriber goals and move to a new home in another city.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${IC_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links come from dpkg-shlibdeps; the fonts are read by path at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The package holds the game only: packing it must not build the tests and benchmarks first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
