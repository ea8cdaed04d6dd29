# Where `cmake --install` puts the programs and the help files, and where the installed programs
# look for them.
#
#   plain (the default)    bin/terno ...        share/terno/TERNO1.TXT ...
#   TERNO_GAMES_LAYOUT     games/terno ...      share/games/terno/TERNO1.TXT ...
#
# The manual pages, the desktop entries, the icons and the AppStream file stay under the data
# root (share/) in both: desktops look for them there and nowhere else.

include(GNUInstallDirs)
if(TERNO_GAMES_LAYOUT)
  set(TERNO_INSTALL_PROGRAMDIR games)
  set(TERNO_INSTALL_HELPDIR "${CMAKE_INSTALL_DATAROOTDIR}/games/terno")
else()
  set(TERNO_INSTALL_PROGRAMDIR "${CMAKE_INSTALL_BINDIR}")
  set(TERNO_INSTALL_HELPDIR "${CMAKE_INSTALL_DATADIR}/terno")
endif()

# Relative to the prefix, so that a program finds the help files beside its own installed tree
# (../share/terno from bin/, ../share/games/terno from games/) wherever that tree was put; the
# games layout's place is given as well, so that either layout's tree is found.
set(TERNO_RELATIVE_DATA_DIR "${TERNO_INSTALL_HELPDIR}")
set(TERNO_RELATIVE_GAMES_DATA_DIR "${CMAKE_INSTALL_DATAROOTDIR}/games/terno")

# The place compiled in as the last resort before the current directory; empty means where this
# build installs them.
set(TERNO_DATA_DIR "" CACHE PATH "Where the installed programs look for the help files (empty: where they are installed)")
if(NOT TERNO_DATA_DIR)
  cmake_path(ABSOLUTE_PATH TERNO_INSTALL_HELPDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
             OUTPUT_VARIABLE TERNO_DATA_DIR)
endif()
