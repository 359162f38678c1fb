# The commit a build comes from, as the programs and the page show it beside
# the version ("941ca29c0d1e", with "-dirty" when tracked files differ from
# it), in KORVESSA_BUILD_COMMIT; empty when it cannot be known.
#
# Taken, in this order, from:
#  - KORVESSA_COMMIT, when given (-DKORVESSA_COMMIT=...);
#  - git, when the source folder is the top of a checkout (read at configure
#    time; the configure runs again when HEAD moves);
#  - cmake/ArchiveCommit.txt, which git archive fills in (export-subst).
# The commit names the sources, never the machine or the time: two builds
# of one commit show the same.
#
# Also, for the package scripts that generate the program's identity
# without configuring the project, a script that prints the commit of a
# source folder,
#   cmake -DSOURCE_DIR=. -P cmake/ProgramCommit.cmake
# and, included by another script, korvessa_source_commit(FOLDER VARIABLE).
set(_korvessa_commit_length 12)

function(korvessa_source_commit source_dir out)
  set(_commit "")
  find_program(GIT_EXE git)
  if(GIT_EXE)
    execute_process(COMMAND ${GIT_EXE} -C ${source_dir} rev-parse --show-toplevel
                    OUTPUT_VARIABLE _top OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE _status ERROR_QUIET)
    # A source folder inside some other checkout is not that checkout.
    if(_status EQUAL 0)
      file(REAL_PATH "${_top}" _top)
      file(REAL_PATH "${source_dir}" _source)
    endif()
    if(_status EQUAL 0 AND _top STREQUAL _source)
      execute_process(COMMAND ${GIT_EXE} -C ${source_dir} rev-parse --short=${_korvessa_commit_length} HEAD
                      OUTPUT_VARIABLE _commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      execute_process(COMMAND ${GIT_EXE} -C ${source_dir} status --porcelain --untracked-files=no
                      OUTPUT_VARIABLE _changes ERROR_QUIET)
      if(_commit AND _changes)
        string(APPEND _commit -dirty)
      endif()
      execute_process(COMMAND ${GIT_EXE} -C ${source_dir} rev-parse --git-path HEAD --git-path logs/HEAD
                      OUTPUT_VARIABLE _watched OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      string(REPLACE "\n" ";" _watched "${_watched}")
      set(KORVESSA_COMMIT_WATCHED)
      foreach(_file IN LISTS _watched)
        get_filename_component(_file "${_file}" ABSOLUTE BASE_DIR ${source_dir})
        if(EXISTS ${_file})
          list(APPEND KORVESSA_COMMIT_WATCHED ${_file})
        endif()
      endforeach()
      set(KORVESSA_COMMIT_WATCHED ${KORVESSA_COMMIT_WATCHED} PARENT_SCOPE)
    endif()
  endif()
  if(NOT _commit AND EXISTS ${source_dir}/cmake/ArchiveCommit.txt)
    file(READ ${source_dir}/cmake/ArchiveCommit.txt _archived)
    string(STRIP "${_archived}" _archived)
    # Unexpanded ("$Format:...$") outside an archive.
    if(_archived MATCHES "^[0-9a-f]+$")
      string(SUBSTRING "${_archived}" 0 ${_korvessa_commit_length} _commit)
    endif()
  endif()
  set(${out} "${_commit}" PARENT_SCOPE)
endfunction()

# Run as a script (not included by one): print the commit.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=FOLDER -P cmake/ProgramCommit.cmake")
  endif()
  korvessa_source_commit("${SOURCE_DIR}" _found)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${_found}")
  return()
endif()

if(CMAKE_SCRIPT_MODE_FILE)
  return()
endif()
set(KORVESSA_COMMIT "" CACHE STRING "The commit the sources come from, where git cannot tell (empty: ask git)")
if(KORVESSA_COMMIT)
  if(NOT KORVESSA_COMMIT MATCHES "^[0-9a-f]+(-dirty)?$")
    message(FATAL_ERROR "KORVESSA_COMMIT must be a commit's hexadecimal name: '${KORVESSA_COMMIT}'")
  endif()
  set(KORVESSA_BUILD_COMMIT ${KORVESSA_COMMIT})
else()
  korvessa_source_commit(${PROJECT_SOURCE_DIR} KORVESSA_BUILD_COMMIT)
  if(KORVESSA_COMMIT_WATCHED)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KORVESSA_COMMIT_WATCHED})
  endif()
endif()
if(KORVESSA_BUILD_COMMIT)
  message(STATUS "Korvessa ${PROJECT_VERSION}, commit ${KORVESSA_BUILD_COMMIT}")
else()
  message(STATUS "Korvessa ${PROJECT_VERSION}, commit unknown (no git, no KORVESSA_COMMIT)")
endif()
