# Undoing `cmake --install`: `cmake -P build/uninstall.cmake` removes every file the install
# wrote (build/install_manifest.txt) and then every folder the install had to make and that is
# empty again, and nothing else: a folder that was there before the install stays.
#
# The folders are known before the install writes a file: the first install rule notes, in
# build/install_folders.txt, which of the folders the files go to (and their parents below the
# prefix) do not exist yet. A later install only adds to that note.

set(TERNO_INSTALL_FOLDERS ${TERNO_INSTALL_PROGRAMDIR} ${TERNO_INSTALL_HELPDIR}
    ${CMAKE_INSTALL_MANDIR}/man6 ${CMAKE_INSTALL_DATAROOTDIR}/applications
    ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
foreach(size scalable 16x16 32x32 48x48 64x64 128x128 256x256)
  list(APPEND TERNO_INSTALL_FOLDERS ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}/apps)
endforeach()

set(TERNO_FOLDERS_NOTE ${PROJECT_BINARY_DIR}/install_folders.txt)
install(CODE "
  set(terno_prefix \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(terno_new_folders)
  if(EXISTS \"${TERNO_FOLDERS_NOTE}\")
    file(STRINGS \"${TERNO_FOLDERS_NOTE}\" terno_new_folders)
  endif()
  foreach(terno_folder ${TERNO_INSTALL_FOLDERS})
    set(terno_path \"\${terno_prefix}/\${terno_folder}\")
    while(NOT EXISTS \"\${terno_path}\" AND NOT terno_path STREQUAL terno_prefix)
      list(APPEND terno_new_folders \"\${terno_path}\")
      cmake_path(GET terno_path PARENT_PATH terno_path)
    endwhile()
    if(NOT EXISTS \"\${terno_prefix}\")
      list(APPEND terno_new_folders \"\${terno_prefix}\")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES terno_new_folders)
  list(JOIN terno_new_folders \"\\n\" terno_lines)
  file(WRITE \"${TERNO_FOLDERS_NOTE}\" \"\${terno_lines}\\n\")
")

configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake.in ${PROJECT_BINARY_DIR}/uninstall.cmake @ONLY)
