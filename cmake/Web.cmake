# The web page: both editions compiled to WebAssembly by Emscripten, with the page round them
# (web/). tools/web configures it (emcmake cmake -S . -B build-web/page ...), builds it and
# serves it. Only what the page needs is built: the game's floors, the font, the window's
# monochrome picture, the tone stream and the web host; no terminal, window or sound library.
#
# The font table is made by the font generator, which must run on the building machine, not in
# the browser: the table comes from a native build (TERNO_FONT_TABLE, its
# platform/font/font_table.inc; tools/web makes one).

set(TERNO_FONT_TABLE "" CACHE FILEPATH "font_table.inc made by a native build of the font generator")
if(NOT EXISTS "${TERNO_FONT_TABLE}")
  message(FATAL_ERROR "The web build needs the font table of a native build: set TERNO_FONT_TABLE "
                      "to its platform/font/font_table.inc (tools/web does).")
endif()
# Where the page is put together, ready to be served.
set(TERNO_PAGE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the web page is put together")

# The game's ways out (exitToSystem, a host's shutdown) are exceptions, which Emscripten leaves
# uncaught unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(terno_platform STATIC platform/cp437.cpp)
target_include_directories(terno_platform PUBLIC ${PROJECT_SOURCE_DIR})

configure_file(${TERNO_FONT_TABLE} ${CMAKE_BINARY_DIR}/font/font_table.inc COPYONLY)
add_library(terno_font STATIC platform/font/font.cpp)
target_include_directories(terno_font PUBLIC ${PROJECT_SOURCE_DIR} PRIVATE ${CMAKE_BINARY_DIR}/font)

add_library(terno_signal_notes STATIC platform/signal_notes.cpp)
target_include_directories(terno_signal_notes PUBLIC ${PROJECT_SOURCE_DIR})
add_library(terno_real_host STATIC platform/real_host.cpp)
target_link_libraries(terno_real_host PUBLIC terno_platform terno_signal_notes)
add_library(terno_audio STATIC platform/audio/tone_renderer.cpp platform/audio/tone_stream.cpp)
target_link_libraries(terno_audio PUBLIC terno_platform)
add_library(terno_window_picture STATIC
            platform/window/monochrome_render.cpp platform/window/letterbox.cpp
            platform/window/changed_rect.cpp platform/window/scaler.cpp
            platform/window/window_pointer.cpp)
target_link_libraries(terno_window_picture PUBLIC terno_platform PRIVATE terno_font)
add_subdirectory(platform/web)

include(cmake/GameFence.cmake)
foreach(floor console model engine sound menus textscreen graphics core)
  add_subdirectory(${floor})
endforeach()
terno_check_game_links()

add_library(terno_program STATIC programs/game_session.cpp)
target_link_libraries(terno_program PUBLIC terno_core)
target_compile_definitions(terno_program PRIVATE TERNO_DATA_DIR="/help"
                                                  TERNO_RELATIVE_DATA_DIR="help")

add_executable(terno_page programs/web_main.cpp programs/web_words.cpp)
set_target_properties(terno_page PROPERTIES OUTPUT_NAME terno SUFFIX ".js"
                                            RUNTIME_OUTPUT_DIRECTORY ${TERNO_PAGE_DIR})
target_link_libraries(terno_page PRIVATE terno_program terno_textscreen terno_graphics terno_web)
# The game's waits become resumable (Asyncify), so that the page runs while the game sleeps
# (the host's own wait, which the page ends early, is one of the imports that may suspend);
# the memory grows with the canvas (a full-screen 4K canvas takes 44 MB of pixels); the help
# files and the strong computer's book go into the module's own file system.
set(helpFiles)
foreach(file TERNO1.TXT TERNO2.TXT TERNO3.TXT TERNO4.TXT TERNO5.TXT TERNO6.TXT terno-book.txt)
  list(APPEND helpFiles "SHELL:--embed-file ${PROJECT_SOURCE_DIR}/data/${file}@/help/${file}")
  set_property(TARGET terno_page APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/data/${file})
endforeach()
target_link_options(terno_page PRIVATE
                    -sASYNCIFY -sASYNCIFY_IMPORTS=[terno_web_wait] -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
                    ${helpFiles})

# The page's own files beside the module. The page's style is written into its HTML, so that
# the first screen waits for no second file.
foreach(file terno-page.js terno-audio.js terno-worker.js terno.webmanifest)
  configure_file(${PROJECT_SOURCE_DIR}/web/${file} ${TERNO_PAGE_DIR}/${file} COPYONLY)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/terno-page.css)
file(READ ${PROJECT_SOURCE_DIR}/web/index.html pageHtml)
file(READ ${PROJECT_SOURCE_DIR}/web/terno-page.css pageStyle)
string(REPLACE "<link rel=\"stylesheet\" href=\"terno-page.css\">" "<style>\n${pageStyle}</style>"
       pageHtml "${pageHtml}")
set(builtHtml "")
if(EXISTS ${TERNO_PAGE_DIR}/index.html)
  file(READ ${TERNO_PAGE_DIR}/index.html builtHtml)
endif()
if(NOT builtHtml STREQUAL pageHtml)
  file(WRITE ${TERNO_PAGE_DIR}/index.html "${pageHtml}")
endif()
file(REMOVE ${TERNO_PAGE_DIR}/terno-page.css)
