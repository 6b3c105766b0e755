# Fails when a source file includes a layer its own layer does not depend on.
#
#   cmake -DGLIM_SOURCE_DIR=<checkout> -P tools/check_layers.cmake
#
# The dependencies are those of src/layers.txt, the table the build makes the
# libraries from. A file in src/<layer>/ may include its own folder, the layers
# its layer declares and whatever those pass on PUBLIC; a header only its own
# folder and what its layer passes on PUBLIC (its users get nothing else).
# Static libraries link lazily, so the build alone would let an upward include
# through as long as the symbols happen to be there. Only reads files.
cmake_minimum_required(VERSION 3.25)
if(NOT GLIM_SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DGLIM_SOURCE_DIR=<checkout> -P check_layers.cmake")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/GlimLayers.cmake")
set(_src "${GLIM_SOURCE_DIR}/src")
glim_read_layers("${_src}/layers.txt")

# Every folder of src/ is a layer and every layer a folder.
set(_problems "")
file(GLOB _entries LIST_DIRECTORIES true RELATIVE "${_src}" "${_src}/*")
foreach(_entry IN LISTS _entries)
  if(IS_DIRECTORY "${_src}/${_entry}" AND NOT _entry IN_LIST GLIM_LAYERS)
    list(APPEND _problems "src/${_entry}/ is not in src/layers.txt")
  endif()
endforeach()
foreach(_layer IN LISTS GLIM_LAYERS)
  if(NOT IS_DIRECTORY "${_src}/${_layer}")
    list(APPEND _problems "src/layers.txt names ${_layer}, but there is no src/${_layer}/")
  endif()
endforeach()

# What each layer passes on to its users: its PUBLIC dependencies and what they
# pass on. The table lists lower layers first, so theirs is known already.
foreach(_layer IN LISTS GLIM_LAYERS)
  set(_passed "")
  foreach(_dep IN LISTS GLIM_LAYER_${_layer}_PUBLIC)
    list(APPEND _passed ${_dep} ${_passes_${_dep}})
  endforeach()
  list(REMOVE_DUPLICATES _passed)
  set(_passes_${_layer} ${_passed})
endforeach()

foreach(_layer IN LISTS GLIM_LAYERS)
  set(_forHeaders ${_layer} ${_passes_${_layer}})
  set(_forSources ${_forHeaders})
  foreach(_dep IN LISTS GLIM_LAYER_${_layer}_PRIVATE)
    list(APPEND _forSources ${_dep} ${_passes_${_dep}})
  endforeach()
  list(REMOVE_DUPLICATES _forSources)

  file(GLOB_RECURSE _files RELATIVE "${GLIM_SOURCE_DIR}" "${_src}/${_layer}/*")
  list(FILTER _files INCLUDE REGEX "\\.(h|hpp|cpp)$")
  list(SORT _files)
  foreach(_file IN LISTS _files)
    if(_file MATCHES "\\.cpp$")
      set(_allowed ${_forSources})
      set(_who "${_layer}")
    else()
      set(_allowed ${_forHeaders})
      set(_who "a header of ${_layer}")
    endif()
    file(STRINGS "${GLIM_SOURCE_DIR}/${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(_include IN LISTS _includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" _path "${_include}")
      if(_path MATCHES "(^|/)\\.\\./")
        list(APPEND _problems "${_file}: includes \"${_path}\": name the folder from src/ instead")
        continue()
      endif()
      if(NOT _path MATCHES "^([a-z]+)/")
        continue()  # a file of the same folder
      endif()
      set(_target "${CMAKE_MATCH_1}")
      if(_target IN_LIST GLIM_LAYERS AND NOT _target IN_LIST _allowed)
        string(REPLACE ";" " " _shown "${_allowed}")
        list(APPEND _problems "${_file}: includes \"${_path}\", but ${_who} may include only: ${_shown}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_problems)
  list(LENGTH _problems _count)
  string(REPLACE ";" "\n  " _shown "${_problems}")
  message(FATAL_ERROR "layer check: ${_count} problem(s) (dependencies are declared in src/layers.txt)\n  ${_shown}")
endif()
message(STATUS "layer check: every include follows src/layers.txt")
