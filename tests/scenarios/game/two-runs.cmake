# Plays the whole game, then starts the game again on the same record: every level
# stays solved. Runs the binary twice on one data directory made for the test.
#   cmake -DGAME=<glimwarden> -DTARGET=<store target> -DSCENARIO_DIR=<this folder> -DWORK_DIR=<build folder> -P two-runs.cmake
foreach(v GAME TARGET SCENARIO_DIR WORK_DIR)
  if(NOT ${v})
    message(FATAL_ERROR "two-runs: set -D${v}")
  endif()
endforeach()

string(RANDOM LENGTH 8 suffix)
set(dir "${WORK_DIR}/two-runs-${TARGET}-${suffix}")
file(MAKE_DIRECTORY "${dir}/data")
file(READ "${SCENARIO_DIR}/second-run.scn.in" second)
file(WRITE "${dir}/second-run.scn" "target ${TARGET}\n${second}")

set(failed "")
foreach(scn "${SCENARIO_DIR}/whole-game-${TARGET}.scn" "${dir}/second-run.scn")
  execute_process(COMMAND "${GAME}" --script "${scn}" --data-dir "${dir}/data"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${scn}: ${out}${err}")
  if(NOT rc EQUAL 0)
    set(failed "${scn}")
    break()
  endif()
endforeach()
file(REMOVE_RECURSE "${dir}")
if(failed)
  message(FATAL_ERROR "two-runs: ${failed} failed")
endif()
