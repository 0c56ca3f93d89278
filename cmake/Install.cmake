# The install target: the program's files under a prefix, laid out as the
# programs look for them from their own location (libs/corekit/ansi/xWorkFolder.h):
#   bin/casino                       the client, on the player's PATH
#   lib/casino/                      the kits, the plug-ins and the installer
#   share/casino/                    the data the player's working folder is made from
#   share/applications/casino.desktop
#   share/icons/hicolor/scalable/apps/casino.svg
# The installer lives beside the plug-ins, not in bin/: its name would hide
# the system's own `install` command on the PATH. The casino starts it through
# the link that the player's working folder holds.
set(CASINO_INSTALL_MODULES lib/casino)
set(CASINO_INSTALL_DATA share/casino)

install(TARGETS casino RUNTIME DESTINATION bin)
install(PROGRAMS "${CASINO_STAGE}/install" DESTINATION ${CASINO_INSTALL_MODULES})
get_property(casino_install_modules GLOBAL PROPERTY CASINO_STAGED_MODULES)
install(TARGETS corekit corekitcomm common feltview mss32 ${casino_install_modules}
  LIBRARY DESTINATION ${CASINO_INSTALL_MODULES})
foreach(folder IN ITEMS xrs pics fonts sounds music help)
  install(DIRECTORY "${CASINO_STAGE}/${folder}" DESTINATION ${CASINO_INSTALL_DATA})
endforeach()
install(FILES "${CASINO_STAGE}/games.txt" "${CASINO_STAGE}/cam.cas" "${CASINO_STAGE}/srvmap.lst"
  "${CASINO_STAGE}/filemap.lst" "${CASINO_STAGE}/modstatus.lst" DESTINATION ${CASINO_INSTALL_DATA})

# The desktop entry finds the program on the PATH and the icon by name.
set(CASINO_DESKTOP_EXEC casino)
set(CASINO_DESKTOP_ICON casino)
configure_file("${PROJECT_SOURCE_DIR}/data/casino.desktop.in" "${CMAKE_BINARY_DIR}/install/casino.desktop" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/install/casino.desktop" DESTINATION share/applications)
install(FILES "${PROJECT_SOURCE_DIR}/data/pics/client/icon.svg" DESTINATION share/icons/hicolor/scalable/apps
  RENAME casino.svg)
