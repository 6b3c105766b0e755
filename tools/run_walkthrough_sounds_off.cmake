# Plays a level's walkthrough with the sound effects off: `sounds off` before it, and every
# check that a sound was heard read as a check that it was not (nothing is heard with sounds
# off). The file is written in a folder made for this run, in the build tree, and removed
# after a pass; a failing run keeps it so the line named in the failure can be read.
#   cmake -DGAME=<glimwarden> -DWALKTHROUGH=<roomN.scn> -DWORK_DIR=<build folder> -P run_walkthrough_sounds_off.cmake
foreach(v GAME WALKTHROUGH WORK_DIR)
  if(NOT ${v})
    message(FATAL_ERROR "run_walkthrough_sounds_off: set -D${v}")
  endif()
endforeach()

get_filename_component(name "${WALKTHROUGH}" NAME_WE)
string(RANDOM LENGTH 8 suffix)
set(dir "${WORK_DIR}/walkthrough-${name}-sounds-off-${suffix}")
file(MAKE_DIRECTORY "${dir}")

file(STRINGS "${WALKTHROUGH}" lines)
set(text "sounds off\n")
foreach(line IN LISTS lines)
  if(line MATCHES "^expect (played|played-order|played-since-mark) +(.+)$")
    string(REGEX REPLACE " +" ";" sounds "${CMAKE_MATCH_2}")
    set(line "")
    foreach(sound IN LISTS sounds)
      string(APPEND line "expect not-played ${sound}\n")
    endforeach()
    string(STRIP "${line}" line)
  endif()
  string(APPEND text "${line}\n")
endforeach()
set(scn "${dir}/${name}-sounds-off.scn")
file(WRITE "${scn}" "${text}")

execute_process(COMMAND "${GAME}" --script "${scn}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${scn}: ${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "run_walkthrough_sounds_off: ${WALKTHROUGH} failed with the sounds off (kept: ${scn})")
endif()
file(REMOVE_RECURSE "${dir}")
