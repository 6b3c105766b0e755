# Reads the layer table (src/layers.txt) for the build and for the layer check.
#
# glim_read_layers(<table>) sets, in the caller's scope:
#   GLIM_LAYERS                  the layers, bottom first
#   GLIM_LAYER_<layer>_PUBLIC    its PUBLIC dependencies
#   GLIM_LAYER_<layer>_PRIVATE   its PRIVATE dependencies
# A line that names an unknown word or depends on a layer not above it stops
# with an error naming the line.
function(glim_read_layers table)
  file(STRINGS "${table}" _lines)
  set(_layers "")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "#.*" "" _line "${_line}")
    separate_arguments(_words UNIX_COMMAND "${_line}")
    if(NOT _words)
      continue()
    endif()
    list(POP_FRONT _words _layer)
    if(NOT _layer MATCHES "^[a-z]+$" OR _layer IN_LIST _layers)
      message(FATAL_ERROR "${table}: bad or repeated layer name \"${_layer}\" in: ${_line}")
    endif()
    set(_public "")
    set(_private "")
    set(_into "")
    foreach(_word IN LISTS _words)
      if(_word STREQUAL "PUBLIC")
        set(_into _public)
      elseif(_word STREQUAL "PRIVATE")
        set(_into _private)
      elseif(NOT _into)
        message(FATAL_ERROR "${table}: \"${_word}\" comes before PUBLIC or PRIVATE in: ${_line}")
      elseif(NOT _word IN_LIST _layers)
        message(FATAL_ERROR "${table}: ${_layer} depends on \"${_word}\", which is not listed before it (a lower layer)")
      else()
        list(APPEND ${_into} ${_word})
      endif()
    endforeach()
    list(APPEND _layers ${_layer})
    set(GLIM_LAYER_${_layer}_PUBLIC "${_public}" PARENT_SCOPE)
    set(GLIM_LAYER_${_layer}_PRIVATE "${_private}" PARENT_SCOPE)
  endforeach()
  set(GLIM_LAYERS "${_layers}" PARENT_SCOPE)
endfunction()
