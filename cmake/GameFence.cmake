# The game's floors (console up to core, and notice) reach the machine only through the
# console, the speaker, the edition screen and, for hgcnote, its plain terminal.
# console/fence.h makes the calls that would go around them compile errors; here the link lines
# are held to the same line: no terminal, window or sound library may reach a game library,
# directly or through another library; and every library of a game floor's folder is declared
# a game library, so that none slips past the check.

# The folders of the game's floors, as tools/check-layers knows them. A folder that is not
# (yet) part of the build is passed over.
set(TERNO_GAME_FLOORS console model engine sound notice graphics textscreen menus core)

set(TERNO_MACHINE_LIBRARIES PkgConfig::NCURSESW PkgConfig::ALSA SDL2::SDL2 SDL2::SDL2main
    SDL2::SDL2-static X11::X11 ncursesw ncurses curses asound SDL2)

# Declares a library of the game's floors.
function(terno_game_library name)
  add_library(${name} STATIC ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TERNO_GAME_LIBRARIES ${name})
endfunction()

function(_terno_link_closure target out)
  set(seen ${${out}})
  if(target IN_LIST seen)
    return()
  endif()
  list(APPEND seen ${target})
  if(TARGET ${target})
    get_target_property(libraries ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(library IN LISTS libraries interface)
      if(library AND NOT library MATCHES "^\\$<")
        _terno_link_closure(${library} seen)
      endif()
    endforeach()
  endif()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Run once every library is declared: stops the configuration if a game library links a
# machine library.
function(terno_check_game_links)
  get_property(gameLibraries GLOBAL PROPERTY TERNO_GAME_LIBRARIES)
  get_property(folders DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(floor IN LISTS TERNO_GAME_FLOORS)
    set(folder ${PROJECT_SOURCE_DIR}/${floor})
    if(NOT folder IN_LIST folders)
      continue()
    endif()
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "LIBRARY$" AND NOT target IN_LIST gameLibraries)
        message(FATAL_ERROR "${target} is a library of ${floor}/, a game floor: declare it with "
                            "terno_game_library (cmake/GameFence.cmake), so that its links are "
                            "checked")
      endif()
    endforeach()
  endforeach()
  foreach(library IN LISTS gameLibraries)
    set(closure "")
    _terno_link_closure(${library} closure)
    foreach(linked IN LISTS closure)
      if(linked IN_LIST TERNO_MACHINE_LIBRARIES)
        message(FATAL_ERROR "${library} links ${linked}: the game's libraries must not use the "
                            "terminal, window or sound libraries; only platform/ does")
      endif()
    endforeach()
  endforeach()
endfunction()
