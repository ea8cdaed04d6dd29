# What `cmake --install` puts where, and the Debian package CPack builds from it.

install(FILES docs/man/terno.6 docs/man/gterno.6 docs/man/hgcnote.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES data/desktop/gterno.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/desktop/gterno.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The six help pages, where the programs look for them beside their own installed tree. The
# build tree gets a copy at the same place relative to the programs, so that a built terno
# finds them from any directory.
set(TERNO_HELP_FILES)
foreach(page RANGE 1 6)
  list(APPEND TERNO_HELP_FILES data/TERNO${page}.TXT)
  configure_file(data/TERNO${page}.TXT ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_DATADIR}/terno/TERNO${page}.TXT
                 COPYONLY)
endforeach()
install(FILES ${TERNO_HELP_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/terno)

set(CPACK_PACKAGE_NAME terno)
set(CPACK_PACKAGE_VENDOR "The TERNO developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-dimensional noughts and crosses, text and graphics editions")
set(CPACK_PACKAGE_CONTACT "The TERNO developers")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})  # configure with -DCMAKE_INSTALL_PREFIX=/usr for a distribution
include(CPack)
