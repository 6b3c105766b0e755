# Plays a walkthrough with a contact sheet after every action, in a folder made
# for this run and removed after it: the walkthrough must still pass, and the
# sheets must be there (one at the start, one per action, one at the end).
#   cmake -DTOOL=<glim_scene_sheet> -DSCENARIO=<file.scn> -DWORK_DIR=<build folder> -P every_step.cmake
foreach(v TOOL SCENARIO WORK_DIR)
  if(NOT ${v})
    message(FATAL_ERROR "every_step: set -D${v}")
  endif()
endforeach()
string(RANDOM LENGTH 8 suffix)
set(dir "${WORK_DIR}/every-step-${suffix}")
file(MAKE_DIRECTORY "${dir}")
execute_process(COMMAND "${TOOL}" "${SCENARIO}" --out "${dir}" --at start,every,end
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB sheets "${dir}/*.png")
list(LENGTH sheets count)
file(REMOVE_RECURSE "${dir}")
message("${out}${err}${count} sheets")
if(NOT rc EQUAL 0 OR NOT out MATCHES "scenario passed")
  message(FATAL_ERROR "every_step: ${SCENARIO} did not pass with sheets written")
endif()
if(count LESS 3)
  message(FATAL_ERROR "every_step: only ${count} sheets written")
endif()
