# Read by cpack before it makes a package.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_TERNO_BUILT_FOR_DEBIAN)
  message(FATAL_ERROR
          "This build does not install where Debian's packages of games go. Configure one for "
          "the packages with -DCMAKE_INSTALL_PREFIX=/usr -DTERNO_GAMES_LAYOUT=ON (see "
          "cmake/Packaging.cmake).")
endif()
# `make package_source` would pack the source folder as it lies, build folders and all.
if(CPACK_INSTALLED_DIRECTORIES)
  message(FATAL_ERROR "Source tarballs are made from the repository by tools/release (git archive), "
                      "not by CPack.")
endif()
# Two runs of cpack on one commit stamp the same times.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_TERNO_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_TERNO_SOURCE_DATE_EPOCH}")
endif()
