# Without the graphics edition (TERNO_GRAPHICS=OFF) the tests that need it are left out: those
# that include, themselves or through the headers they include, its screens, the window, the
# font or SDL. Found by their includes, so that a new test needs no list.

# Whether source, or a header of the project or the tests that it includes, includes what the
# graphics edition alone has. seen: the headers looked at already.
function(terno_needs_graphics source out seen)
  file(STRINGS ${source} includes REGEX "^#include ")
  foreach(line IN LISTS includes)
    if(line MATCHES "^#include [<\"](graphics/|platform/window/|platform/font/|platform/audio/sdl_|SDL)")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(line MATCHES "^#include \"([^\"]+)\"")
      get_filename_component(folder ${source} DIRECTORY)
      foreach(header ${folder}/${CMAKE_MATCH_1} ${PROJECT_SOURCE_DIR}/tests/${CMAKE_MATCH_1}
                     ${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1})
        if(EXISTS ${header} AND NOT header IN_LIST seen)
          list(APPEND seen ${header})
          terno_needs_graphics(${header} needed "${seen}")
          if(needed)
            set(${out} TRUE PARENT_SCOPE)
            return()
          endif()
        endif()
      endforeach()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# The sources among ARGN that this build can compile.
function(terno_test_sources out)
  set(kept)
  foreach(source IN LISTS ARGN)
    terno_needs_graphics(${source} needed "")
    if(TERNO_GRAPHICS OR NOT needed)
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()
