# Installing and packaging the game as a Debian game: the binary in <prefix>/games (on a Debian
# user's PATH as /usr/games), the assets in <prefix>/share/glimwarden, where the binary finds them
# beside itself (platform::Paths), and the desktop entry, icons, AppStream metadata and man page
# where the desktop and man look for them. docs/decisions.md says why.
set(GLIM_APP_ID "com.ravelholt.glimwarden" CACHE STRING "The AppStream id of the game")
set(GLIM_RELEASE_DATE "2026-12-25" CACHE STRING "Date of this version's release (AppStream)")
set(GLIM_ICON_SVG "${CMAKE_SOURCE_DIR}/assets/art/icon/glimwarden.svg")
set(GLIM_ICON_SIZES 48 64 128 256)

# The application icons, drawn by the game's own renderer from its own art.
set(_icons)
foreach(size IN LISTS GLIM_ICON_SIZES)
  set(_png "${CMAKE_BINARY_DIR}/icons/${size}x${size}/glimwarden.png")
  add_custom_command(OUTPUT "${_png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/icons/${size}x${size}"
    # A sanitizer build must not fail on what the font libraries keep until exit.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:glimwarden> --render-svg "${GLIM_ICON_SVG}" --out "${_png}" --size ${size}x${size}
    DEPENDS glimwarden "${GLIM_ICON_SVG}"
    COMMENT "Drawing the ${size}x${size} application icon"
    VERBATIM)
  list(APPEND _icons "${_png}")
  install(FILES "${_png}" DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(glim_icons ALL DEPENDS ${_icons})

configure_file(${CMAKE_SOURCE_DIR}/packaging/glimwarden.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${GLIM_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/glimwarden.6 ${CMAKE_BINARY_DIR}/packaging/glimwarden.6 @ONLY)
# Debian ships man pages compressed.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/glimwarden.6.gz
  COMMAND gzip -9 -n -f -k ${CMAKE_BINARY_DIR}/packaging/glimwarden.6
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/glimwarden.6
  VERBATIM)
add_custom_target(glim_man ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/glimwarden.6.gz)

install(TARGETS glimwarden RUNTIME DESTINATION games)
# What the game reads at run time; the generators of the art and of the catalogue's pictures stay behind.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/glimwarden
  PATTERN "*.py" EXCLUDE
  PATTERN "__pycache__" EXCLUDE
  REGEX "/IconsForOtherGames/src$" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/glimwarden.desktop DESTINATION share/applications)
install(FILES ${GLIM_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${GLIM_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/packaging/glimwarden.6.gz DESTINATION share/man/man6)

# cpack -G DEB: glimwarden_<version>_<arch>.deb for /usr, its library dependencies read from the
# binary by dpkg-shlibdeps; the fonts the art names and the link opener are not libraries.
set(CPACK_PACKAGE_NAME glimwarden)
set(CPACK_PACKAGE_VENDOR "Ravelholt")
set(CPACK_PACKAGE_CONTACT "Ravelholt Games <games@ravelholt.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point-and-click escape-the-room game")
set(CPACK_PACKAGE_DESCRIPTION "Glimwarden is a point-and-click escape-the-room game: eighteen locked
rooms of an old keep, each with its own puzzles, a walkthrough for every room,
and progress kept between runs. It plays with a mouse or on a touch screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://games.ravelholt.com/glimwarden/")
include(CPack)
