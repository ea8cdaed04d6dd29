# The Debian packages CPack builds from the install components (cmake/InstallFiles.cmake):
#
#   terno        the text edition and hgcnote             ncursesw and ALSA
#   gterno       the graphics edition                     SDL2
#   terno-data   the help files and the icons, for both   architecture-independent
#
# The reference packages are the ones the source package in debian/ builds, with Debian's own
# tools in a clean chroot (tools/package-check). These CPack ones are the quick local packages,
# made from the same install rules, the same copyright file and the same changelog, from a build
# configured for them:
#   cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
#         -DTERNO_GAMES_LAYOUT=ON -DTERNO_BUILD_TESTS=OFF
#   cmake --build build-package && (cd build-package && cpack)
#
# Source tarballs are made by tools/release from git archive, never by CPack.

# The Debian revision is the one of debian/changelog's latest entry, whose upstream version
# must be the project's (cmake/Version.cmake).
set(TERNO_DEBIAN_RELEASE ${TERNO_CHANGELOG_REVISION})
set(TERNO_DEBIAN_VERSION ${PROJECT_VERSION}-${TERNO_DEBIAN_RELEASE})
set(TERNO_PACKAGES terno terno-data)
set(TERNO_COMPONENTS terno data)
if(TERNO_GRAPHICS)
  list(APPEND TERNO_PACKAGES gterno)
  list(APPEND TERNO_COMPONENTS gterno)
endif()

# Every package carries the copyright file and the changelog Debian asks for. They are left out
# of a plain `cmake --install`, which is no Debian package.
configure_file(debian/copyright ${PROJECT_BINARY_DIR}/debian/copyright COPYONLY)
configure_file(debian/changelog ${PROJECT_BINARY_DIR}/debian/changelog.Debian COPYONLY)
terno_gzip(${PROJECT_BINARY_DIR}/debian/changelog.Debian
           ${PROJECT_BINARY_DIR}/debian/packed/changelog.Debian.gz)
add_custom_target(terno_debian_files ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/packed/changelog.Debian.gz)
foreach(package component IN ZIP_LISTS TERNO_PACKAGES TERNO_COMPONENTS)
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright
                ${PROJECT_BINARY_DIR}/debian/packed/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component}
          EXCLUDE_FROM_ALL)
  # Where a rule of lintian's does not fit these packages, each override says why.
  install(FILES debian/${package}.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${package}
          COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_GENERATOR DEB)
# One source generator, which cmake/CPackChecks.cmake turns away towards tools/release.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_PACKAGE_NAME terno)
set(CPACK_PACKAGE_VENDOR "The TERNO developers")
# Each package's description below starts with its own synopsis; CPack would put the project's
# summary before it unless the summary is left at CPack's default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGE_CONTACT "${TERNO_CONTACT}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_COMPONENTS_ALL ${TERNO_COMPONENTS})
set(CPACK_DEB_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TERNO_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TERNO_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SOURCE terno)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(terno_about [=[
TERNO is noughts and crosses in a cube of 3 x 3 x 3 cells. X and O take
turns placing their marks; each of the 49 straight lines of three through
the cube scores for the side that fills it, and when the game ends the side
with more lines wins. Play against the computer or a second person at the
same keyboard, until the cube is full, against the clock, or with a fixed
number of plays, in matches of 5, 7 or 10 won games.]=])

set(CPACK_DEBIAN_TERNO_PACKAGE_NAME terno)
# Both editions load the ALSA library only when a sound device is to be opened, so the library
# is not among the ones the package tools find linked and is named here.
set(CPACK_DEBIAN_TERNO_PACKAGE_DEPENDS "terno-data (= ${TERNO_DEBIAN_VERSION}), libasound2")
set(CPACK_DEBIAN_TERNO_DESCRIPTION "three-dimensional noughts and crosses in a terminal
${terno_about}

This package contains terno, the text edition, which plays in any terminal
of at least 80 x 25 characters with the game's tunes through ALSA, and
hgcnote, a short notice on how to start the graphics edition.")

set(CPACK_DEBIAN_GTERNO_PACKAGE_NAME gterno)
set(CPACK_DEBIAN_GTERNO_PACKAGE_DEPENDS "terno-data (= ${TERNO_DEBIAN_VERSION}), libasound2")
set(CPACK_DEBIAN_GTERNO_DESCRIPTION "three-dimensional noughts and crosses in a window
${terno_about}

This package contains gterno, the graphics edition: the cube drawn in
perspective on a monochrome page, in a window that can be resized or made
full screen, with the game's tunes through SDL2.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME terno-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
# (CMake 3.25's CPack writes no Multi-Arch field; the source package's terno-data has one.)
set(CPACK_DEBIAN_DATA_DESCRIPTION "three-dimensional noughts and crosses - help pages and icons
${terno_about}

This package contains the six help pages that both editions show, and the
icons of their desktop entries.")

# cpack refuses to make a Debian package of a build that would not install where Debian puts
# games (cmake/CPackChecks.cmake).
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND TERNO_GAMES_LAYOUT)
  set(CPACK_TERNO_BUILT_FOR_DEBIAN ON)
else()
  set(CPACK_TERNO_BUILT_FOR_DEBIAN OFF)
endif()
# The packages' files carry the last commit's time (cmake/Version.cmake), not the build's.
set(CPACK_TERNO_SOURCE_DATE_EPOCH "${TERNO_SOURCE_DATE_EPOCH}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackChecks.cmake)
include(CPack)
