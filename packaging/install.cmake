# What `cmake --install` puts where, and the Debian package made from it by
# `cpack -G DEB`. The programs and their pictures go together into
# lib/picoratta (the engine finds pictures beside its executable), the stage
# files into share/picoratta (the game reads them from its working folder),
# and bin/picoratta starts the game from there.
include(GNUInstallDirs)

set(PICORATTA_GAME_DIR lib/picoratta)
set(PICORATTA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/picoratta)
set(PICORATTA_STAGE_FILES map01_data.txt map01_zk.txt map01_teki.txt stagedata.txt)
set(PICORATTA_ICON_SIZES 32 48 64 128 256)
set(PICORATTA_ID io.github.picoratta.Picoratta)
set(PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The benchmarks live beside the game to load its pictures; they are not installed.
install(DIRECTORY ${GAME_DIR}/ DESTINATION ${PICORATTA_GAME_DIR} USE_SOURCE_PERMISSIONS
  PATTERN "picoratta-bench" EXCLUDE
  PATTERN "*.txt" EXCLUDE
  PATTERN "*.TXT" EXCLUDE
  PATTERN ".*" EXCLUDE
  PATTERN "*-sanitized" EXCLUDE)  # the checks' own runner, never shipped
list(TRANSFORM PICORATTA_STAGE_FILES PREPEND ${GAME_DIR}/ OUTPUT_VARIABLE stage_paths)
install(FILES ${stage_paths} DESTINATION ${PICORATTA_DATA_DIR})

# The launcher finds both folders from its own place, so the whole tree can
# be moved.
file(RELATIVE_PATH RELATIVE_DATA_DIR /${CMAKE_INSTALL_BINDIR} /${PICORATTA_DATA_DIR})
file(RELATIVE_PATH RELATIVE_GAME_DIR /${CMAKE_INSTALL_BINDIR} /${PICORATTA_GAME_DIR})
configure_file(${PACKAGING_DIR}/picoratta.in ${CMAKE_BINARY_DIR}/packaging/picoratta @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/picoratta DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PACKAGING_DIR}/${PICORATTA_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PACKAGING_DIR}/${PICORATTA_ID}.metainfo.xml
  ${CMAKE_BINARY_DIR}/packaging/${PICORATTA_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${PICORATTA_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${PACKAGING_DIR}/picoratta.6 ${CMAKE_BINARY_DIR}/packaging/picoratta.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/picoratta.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The icons the art generator draws, where it has drawn them.
foreach(size ${PICORATTA_ICON_SIZES})
  install(FILES ${GAME_DIR}/icons/picoratta-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME picoratta.png OPTIONAL)
endforeach()

# The metainfo's screenshot, made by the frame runner.
set(SCREENSHOT ${CMAKE_BINARY_DIR}/packaging/screenshot.png)
add_custom_command(OUTPUT ${SCREENSHOT}
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    $<TARGET_FILE:picoratta-run> --frames 150 --seed 2 --shot 150:${SCREENSHOT}
  WORKING_DIRECTORY ${GAME_DIR}
  DEPENDS picoratta-run game_data
  COMMENT "Taking the package's screenshot")
add_custom_target(screenshot ALL DEPENDS ${SCREENSHOT})
install(FILES ${SCREENSHOT} DESTINATION ${PICORATTA_DATA_DIR}/screenshots RENAME stage.png)

set(CPACK_PACKAGE_NAME picoratta)
set(CPACK_PACKAGE_VENDOR "The Picoratta developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "little action game with a princess, her party and a dragon")
set(CPACK_PACKAGE_DESCRIPTION "The princess swings her hammer to fling her companions at the \
enemies of the forest and makes her way screen by screen to the dragon. The window scales to \
any size; keyboard or game controller.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Picoratta developers <picoratta@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries' own dependencies do not bring: the fonts the text is set
# in and the MIDI sound font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho, timgm6mb-soundfont")
include(CPack)
