# Installed layout, relative to the prefix:
#   bin/gearstorm
#   share/gearstorm/content/...                       levels, catalogue, tables, sounds, tuning
#   share/gearstorm/speech/...                        the announcer's recorded lines, when recorded
#   share/applications/gearstorm.desktop
#   share/icons/hicolor/scalable/apps/gearstorm.svg
#   share/metainfo/gearstorm.metainfo.xml
# The game looks for its content at <exe dir>/../share/gearstorm/content first, so the tree stays
# relocatable: any prefix, DESTDIR staging, or an unpacked archive works without a baked-in path.
include(GNUInstallDirs)

set(GS_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(GS_INSTALL_CONTENT_DIR ${CMAKE_INSTALL_DATADIR}/gearstorm/content)

install(TARGETS gearstorm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${GEARSTORM_CONTENT_DIR}/
  DESTINATION ${GS_INSTALL_CONTENT_DIR}
  PATTERN ".*" EXCLUDE
  PATTERN "*~" EXCLUDE)
install(DIRECTORY ${GEARSTORM_SPEECH_DIR}/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/gearstorm/speech
  FILES_MATCHING PATTERN "*.wav" PATTERN "*.txt")
install(FILES ${GS_PACKAGING_DIR}/gearstorm.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GS_PACKAGING_DIR}/gearstorm.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${GS_PACKAGING_DIR}/gearstorm.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# A broken desktop entry or metainfo file fails silently on users' machines (no launcher, no store
# listing), so they are checked with every test run wherever the validators are installed.
if(GEARSTORM_TESTS)
  find_program(GS_DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(GS_APPSTREAMCLI appstreamcli)
  find_program(GS_XMLLINT xmllint)
  if(GS_DESKTOP_FILE_VALIDATE)
    add_test(NAME packaging.desktop_entry
      COMMAND ${GS_DESKTOP_FILE_VALIDATE} ${GS_PACKAGING_DIR}/gearstorm.desktop)
  endif()
  if(GS_APPSTREAMCLI)
    add_test(NAME packaging.metainfo
      COMMAND ${GS_APPSTREAMCLI} validate --no-net ${GS_PACKAGING_DIR}/gearstorm.metainfo.xml)
  elseif(GS_XMLLINT)
    add_test(NAME packaging.metainfo
      COMMAND ${GS_XMLLINT} --noout ${GS_PACKAGING_DIR}/gearstorm.metainfo.xml)
  endif()
  if(GS_XMLLINT)
    add_test(NAME packaging.icon COMMAND ${GS_XMLLINT} --noout ${GS_PACKAGING_DIR}/gearstorm.svg)
  endif()
endif()
