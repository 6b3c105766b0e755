# A replay writes nothing: the private storage holds byte for byte the same
# files after replays as before them. Runs the game twice on one data folder
# made for the test.
#   cmake -DGAME=<glimwarden> -DHERE=<this folder> -DWALKTHROUGHS=<folder> -DWORK_DIR=<build folder> -P record-unchanged.cmake
foreach(v GAME HERE WALKTHROUGHS WORK_DIR)
  if(NOT ${v})
    message(FATAL_ERROR "record-unchanged: set -D${v}")
  endif()
endforeach()

string(RANDOM LENGTH 8 suffix)
set(dir "${WORK_DIR}/record-unchanged-${suffix}")
file(MAKE_DIRECTORY "${dir}/data")

function(play scn)
  execute_process(COMMAND "${GAME}" --script "${scn}" --data-dir "${dir}/data" --walkthroughs "${WALKTHROUGHS}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${scn}: ${out}${err}")
  if(NOT rc EQUAL 0)
    file(REMOVE_RECURSE "${dir}")
    message(FATAL_ERROR "record-unchanged: ${scn} failed")
  endif()
endfunction()

# Every file of the storage folder with its contents' hash.
function(snapshot out)
  file(GLOB_RECURSE files RELATIVE "${dir}/data" "${dir}/data/*")
  list(SORT files)
  set(lines "")
  foreach(f ${files})
    file(SHA256 "${dir}/data/${f}" hash)
    string(APPEND lines "${f} ${hash}\n")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

play("${HERE}/record-setup.scn.in")
snapshot(before)
if(before STREQUAL "")
  file(REMOVE_RECURSE "${dir}")
  message(FATAL_ERROR "record-unchanged: the first run left no record")
endif()
play("${HERE}/record-replays.scn.in")
snapshot(after)
file(REMOVE_RECURSE "${dir}")
if(NOT before STREQUAL after)
  message(FATAL_ERROR "record-unchanged: the storage changed\nbefore:\n${before}after:\n${after}")
endif()
message("record-unchanged: the storage is the same:\n${after}")
