# The installed game and its Debian package (`make package`, from the release build).
#
# The layout is a Debian game's: the program in <prefix>/games, its content in
# <prefix>/share/games/idle-channel/content, where the program looks for it relative to itself
# (app/game_runtime.cpp), so the package can be unpacked anywhere and still find it. The save
# stays in the player's data folder ($XDG_DATA_HOME/idle-channel), as for a build that was
# never installed. The menu gets a desktop entry and the icon in every size it asks for
# (drawn by tools/art/icon.py), software centres an AppStream description, and the package a
# man page made from --help, the licence and the changelog, as Debian's policy asks.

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

# The project has no public site or mail address yet: both use the reserved .invalid domain,
# which says so plainly, until there are real ones.
set(IC_HOMEPAGE "https://idle-channel.invalid/")
set(IC_CONTACT "The Idle Channel developers <developers@idle-channel.invalid>")
set(IC_APPSTREAM_ID invalid.idle_channel.IdleChannel)
set(IC_DOC_DIR share/doc/idle-channel)

configure_file(${CMAKE_SOURCE_DIR}/packaging/idle-channel.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${IC_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${IC_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${IC_DOC_DIR})

# The documents made at build time (`package-docs`, which `make package` builds): the man page
# from the program's own --help (Debian's help2man), and the changelog compressed as Debian
# wants it (no name or time in the gzip header, so the package is reproducible).
find_program(HELP2MAN help2man)
find_program(GZIP gzip REQUIRED)
set(IC_MAN_PAGE ${CMAKE_BINARY_DIR}/idle-channel.6.gz)
set(IC_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${IC_MAN_PAGE}
  # The defaults the page shows are an installed game's: its content folder, the player's data folder.
  COMMAND ${CMAKE_COMMAND} -E env IDLE_CHANNEL_CONTENT=${IC_PACKAGE_PREFIX}/share/games/idle-channel/content
          --unset=XDG_DATA_HOME HOME=~
          ${HELP2MAN} --no-info --section=6 --name "an idle tapping game: run a video channel"
          --output=${CMAKE_BINARY_DIR}/idle-channel.6 $<TARGET_FILE:idle-channel>
  COMMAND ${GZIP} -9nf ${CMAKE_BINARY_DIR}/idle-channel.6
  DEPENDS idle-channel
  COMMENT "Writing the man page from --help")
add_custom_command(
  OUTPUT ${IC_CHANGELOG}
  COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${IC_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(package-docs DEPENDS ${IC_MAN_PAGE} ${IC_CHANGELOG})
install(FILES ${IC_MAN_PAGE} DESTINATION share/man/man6)
install(FILES ${IC_CHANGELOG} DESTINATION ${IC_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME idle-channel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Idle Channel")
set(CPACK_PACKAGE_CONTACT "${IC_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${IC_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle tapping game: run a video channel, one like at a time")
# Lines of at most 80 characters, as the control file wants them.
set(CPACK_PACKAGE_DESCRIPTION "Hold a finger on the room to earn likes while the energy tank lasts, trade
them for dollars and spend them on your channel's gear, fill subscriber goals
and move to a new home in another city. The shop and the adverts are local
stand-ins: nothing is charged and no advert network is contacted.")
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
