# What `cmake --install` puts beside the programs (programs/CMakeLists.txt installs those): the
# help files, the manual pages, the desktop entries, the icons and the AppStream file, each in
# the component of the package that carries it:
#
#   terno    the text edition and hgcnote: their manual pages and the terminal's desktop entry
#   gterno   the graphics edition: its manual page, its desktop entry and its AppStream file
#   data     the help files and the icons, which both editions use (the package terno-data)

find_program(TERNO_GZIP gzip REQUIRED)

# The id software centres know the graphics edition by, and its release's date.
set(TERNO_APPSTREAM_ID org.example.terno.gterno)
set(TERNO_RELEASE_DATE 2026-12-18)

# Packs source into packed with gzip at its highest compression and without the name and time
# that would make two builds differ (as Debian wants its manual pages and changelogs).
function(terno_gzip source packed)
  string(REGEX REPLACE "\\.gz$" "" unpacked "${packed}")
  add_custom_command(
    OUTPUT "${packed}"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${unpacked}"
    COMMAND ${TERNO_GZIP} -9nf "${unpacked}"
    DEPENDS "${source}"
    VERBATIM)
endfunction()

# The six help pages. The build tree gets a copy at the same place relative to the programs as
# in the installed tree, so that a built terno finds them from any directory.
set(TERNO_HELP_FILES)
foreach(page RANGE 1 6)
  list(APPEND TERNO_HELP_FILES data/TERNO${page}.TXT)
  configure_file(data/TERNO${page}.TXT
                 ${PROJECT_BINARY_DIR}/${TERNO_INSTALL_HELPDIR}/TERNO${page}.TXT COPYONLY)
endforeach()
# The strong computer's book lies beside them and is found the same way.
list(APPEND TERNO_HELP_FILES data/terno-book.txt)
configure_file(data/terno-book.txt ${PROJECT_BINARY_DIR}/${TERNO_INSTALL_HELPDIR}/terno-book.txt
               COPYONLY)
install(FILES ${TERNO_HELP_FILES} DESTINATION ${TERNO_INSTALL_HELPDIR} COMPONENT data)

# The manual pages, packed.
set(TERNO_PACKED_FILES)
foreach(page terno gterno hgcnote)
  if(page STREQUAL gterno AND NOT TERNO_GRAPHICS)
    continue()
  endif()
  set(packed ${PROJECT_BINARY_DIR}/man/${page}.6.gz)
  terno_gzip(${PROJECT_SOURCE_DIR}/docs/man/${page}.6 ${packed})
  list(APPEND TERNO_PACKED_FILES ${packed})
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/man/terno.6.gz ${PROJECT_BINARY_DIR}/man/hgcnote.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT terno)

install(FILES docs/desktop/terno.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications
        COMPONENT terno)

# The icon: the drawing for any size, and the same picture drawn at each size the desktops ask
# for, by the window's own icon code.
set(TERNO_ICON_DIR ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
install(FILES docs/icons/terno.svg DESTINATION ${TERNO_ICON_DIR}/scalable/apps COMPONENT data)
set(TERNO_ICON_FILES)
if(TERNO_GRAPHICS)
  add_executable(terno_make_png_icon docs/icons/make_png_icon.cpp)
  find_package(ZLIB REQUIRED)
  target_link_libraries(terno_make_png_icon PRIVATE terno_window_icon ZLIB::ZLIB)
  foreach(size 16 32 48 64 128 256)
    set(icon ${PROJECT_BINARY_DIR}/icons/${size}x${size}/terno.png)
    add_custom_command(
      OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
      COMMAND terno_make_png_icon ${size} ${icon}
      DEPENDS terno_make_png_icon
      COMMENT "Drawing the ${size} x ${size} icon"
      VERBATIM)
    list(APPEND TERNO_ICON_FILES ${icon})
    install(FILES ${icon} DESTINATION ${TERNO_ICON_DIR}/${size}x${size}/apps COMPONENT data)
  endforeach()

  install(FILES ${PROJECT_BINARY_DIR}/man/gterno.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
          COMPONENT gterno)
  install(FILES docs/desktop/gterno.desktop
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT gterno)
  configure_file(docs/desktop/gterno.metainfo.xml.in
                 ${PROJECT_BINARY_DIR}/metainfo/${TERNO_APPSTREAM_ID}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/metainfo/${TERNO_APPSTREAM_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo COMPONENT gterno)
endif()

add_custom_target(terno_install_files ALL DEPENDS ${TERNO_PACKED_FILES} ${TERNO_ICON_FILES})
