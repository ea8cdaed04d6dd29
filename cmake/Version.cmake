# The version, said in one place: project(VERSION) in the top CMakeLists.txt. The rest follows
# from it or is held to it:
#   TERNO_CHANGELOG_REVISION   the Debian revision of debian/changelog's latest entry, whose
#                              upstream version must be the project's
#   TERNO_DESCRIBED_VERSION    what --version prints: the project's version in a release tree,
#                              `git describe` in a clone (1.0.0 on the tag v1.0.0, 1.0.0-4-gabc1234
#                              four commits after it, 1.0.0+gabc1234 before any tag)
#   TERNO_SOURCE_DATE_EPOCH    the time the build stamps: SOURCE_DATE_EPOCH when set, else the last
#                              commit's, else debian/changelog's latest entry's

file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog terno_changelog_top LIMIT_COUNT 1)
if(NOT terno_changelog_top MATCHES "^terno \\(([^)-]+)-([^)]+)\\)")
  message(FATAL_ERROR "debian/changelog does not start with an entry for terno: ${terno_changelog_top}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog's latest entry is for ${CMAKE_MATCH_1}, the project is "
                      "${PROJECT_VERSION}: add an entry with dch -v ${PROJECT_VERSION}-1")
endif()
set(TERNO_CHANGELOG_REVISION ${CMAKE_MATCH_2})

set(TERNO_DESCRIBED_VERSION ${PROJECT_VERSION})
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --match "v[0-9]*"
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE terno_described
                  RESULT_VARIABLE terno_describe_failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT terno_describe_failed)
    string(REGEX REPLACE "^v" "" TERNO_DESCRIBED_VERSION "${terno_described}")
    if(NOT TERNO_DESCRIBED_VERSION MATCHES "^${PROJECT_VERSION}(-|$)")
      message(WARNING "The latest tag (${terno_described}) is not of the project's version "
                      "${PROJECT_VERSION}: tag the release, or raise the version after it.")
    endif()
  else()
    execute_process(COMMAND ${GIT_EXECUTABLE} describe --always
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE terno_commit
                    RESULT_VARIABLE terno_commit_failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT terno_commit_failed)
      set(TERNO_DESCRIBED_VERSION "${PROJECT_VERSION}+g${terno_commit}")
    endif()
  endif()
  # A new commit or tag configures again, so that --version follows it.
  function(terno_reconfigure_on_git_file name)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path ${name}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE file
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    if(EXISTS "${file}")
      set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    endif()
  endfunction()
  execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE terno_branch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  foreach(ref HEAD packed-refs refs/tags ${terno_branch})
    terno_reconfigure_on_git_file(${ref})
  endforeach()
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(TERNO_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  set(TERNO_SOURCE_DATE_EPOCH "")
  if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE TERNO_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT TERNO_SOURCE_DATE_EPOCH)
    # The trailer line of the latest entry: " -- Name <address>  Fri, 18 Dec 2026 12:00:00 +0000".
    file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog terno_trailer REGEX "^ -- " LIMIT_COUNT 1)
    string(REGEX REPLACE ".*>  " "" terno_trailer_date "${terno_trailer}")
    find_program(TERNO_DATE date)
    if(TERNO_DATE)
      execute_process(COMMAND ${TERNO_DATE} -d "${terno_trailer_date}" +%s
                      OUTPUT_VARIABLE TERNO_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
endif()

# Two builds of one commit in two folders give the same programs: the folders are mapped to "."
# in the debugging information and in every path the compiler writes.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
