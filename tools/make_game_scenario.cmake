# Builds the whole-game scenarios, tests/scenarios/game/whole-game-<target>.scn, from the
# levels' walkthroughs (assets/walkthroughs/roomN.scn), so the game played from
# the title screen to the finish screen always follows the levels as they are solved now.
#
#   cmake -DGLIM_SOURCE_DIR=. -P tools/make_game_scenario.cmake              writes them
#   cmake -DGLIM_SOURCE_DIR=. -DCHECK=ON -P tools/make_game_scenario.cmake   fails if one is out of step
#
# From each solution it keeps the clicks and checks, and leaves out what belongs to a level
# played on its own: `sounds on` and `start level` (the level follows from the last one here),
# `shot`, and the room-finished checks (they name the room a `start level` started); a level's
# finish is checked in the progress record instead.
cmake_minimum_required(VERSION 3.20)

if(NOT GLIM_SOURCE_DIR)
  message(FATAL_ERROR "make_game_scenario: set -DGLIM_SOURCE_DIR to the source tree")
endif()
set(LEVEL_COUNT 18)
set(TARGETS ios googlePlay amazonFree amazonPremium)
# The advert after levels 5 to 17 (none on amazonPremium): ready, none ready, or failing to show.
set(ADVERT_5 ready)
set(ADVERT_6 unready)
set(ADVERT_7 ready)
set(ADVERT_8 ready)
set(ADVERT_9 failing)
set(ADVERT_10 unready)
set(ADVERT_11 ready)
set(ADVERT_12 unready)
set(ADVERT_13 ready)
set(ADVERT_14 unready)
set(ADVERT_15 ready)
set(ADVERT_16 unready)
set(ADVERT_17 ready)
# The store page that `rate` on the rating prompt opens.
set(STORE_PAGE_ios "https://apps.apple.com/us/app/")
set(STORE_PAGE_googlePlay "https://play.google.com/store/apps/details?id=")
set(STORE_PAGE_amazonFree "https://www.amazon.com/gp/mas/dl/android?p=")
set(STORE_PAGE_amazonPremium "https://www.amazon.com/gp/mas/dl/android?p=")

# The solution of level `level`, as played inside the whole game, into `out`.
function(level_steps level target out)
  set(file "${GLIM_SOURCE_DIR}/assets/walkthroughs/room${level}.scn")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "make_game_scenario: ${file} is missing")
  endif()
  file(STRINGS "${file}" lines)
  set(text "\n# ---- Level ${level}: assets/walkthroughs/room${level}.scn\n")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(sounds |music |start |shot |expect room-(not-)?finished)")
      continue()
    elseif(line STREQUAL "click Rate/skip" AND NOT target STREQUAL "ios")
      # Answered the other way on the Android targets: the store page opens.
      set(line "click Rate/rate\nexpect opened ${STORE_PAGE_${target}}")
    endif()
    string(APPEND text "${line}\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# What follows level `level` (1 to 17): the next level, after the advert on levels 5 to 17.
function(flow_steps level target out)
  math(EXPR next "${level} + 1")
  set(text "expect finished ${level}\nexpect available ${next}\n")
  set(advert "${ADVERT_${level}}")
  if(level GREATER 4 AND target STREQUAL "amazonPremium")
    string(APPEND text "# No advert on this edition, even with one ready.\nexpect hidden HouseAdvert\n")
  elseif(advert STREQUAL "ready")
    string(APPEND text "# The advert over the black cover; the next level when it is closed.\n"
                       "expect screen Quad\nexpect shown HouseAdvert\nclick HouseAdvert/close\n")
  elseif(advert)
    string(APPEND text "# The advert ${advert}: the next level at once.\nexpect hidden HouseAdvert\n")
  endif()
  string(APPEND text "expect level ${next}\nexpect screen Room${next}\nexpect hidden Quad\n")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(game_scenario target out)
  set(text "# The whole game on \"${target}\", made by tools/make_game_scenario.cmake from the rooms'
# solutions: do not edit, run the tool. From a fresh record on the title screen, Play,
# then all eighteen levels one after the other through the level flow (the rating
# prompt on level 4, the cover and the advert after levels 5 to 17), the finish
# screen, and every level finished and available in the record.
target ${target}
sounds on
start title
expect screen Cover
click Cover/playGame
expect screen LevelSelectInstantiator
click LevelSelectInstantiator/option1
expect level 1
")
  foreach(level RANGE 1 ${LEVEL_COUNT})
    if(level GREATER 4 AND level LESS ${LEVEL_COUNT})
      if(target STREQUAL "amazonPremium")
        if(level EQUAL 5)
          string(APPEND text "advert ready\n")
        endif()
      else()
        string(APPEND text "advert ${ADVERT_${level}}\n")
      endif()
    endif()
    level_steps(${level} ${target} steps)
    string(APPEND text "${steps}")
    if(level LESS ${LEVEL_COUNT})
      flow_steps(${level} ${target} steps)
      string(APPEND text "${steps}")
    endif()
  endforeach()
  if(target STREQUAL "ios")
    set(after Bonus)
  else()
    set(after MoreGames)
  endif()
  string(APPEND text "
# ---- The finish screen, and on to the ${after} screen; Back to the title.
expect screen Finish
click Finish/proceed
expect screen ${after}
click ${after}/back
expect screen Cover
")
  foreach(level RANGE 1 ${LEVEL_COUNT})
    string(APPEND text "expect finished ${level}\nexpect available ${level}\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(stale "")
foreach(target IN LISTS TARGETS)
  game_scenario(${target} text)
  set(file "${GLIM_SOURCE_DIR}/tests/scenarios/game/whole-game-${target}.scn")
  if(CHECK)
    set(old "")
    if(EXISTS "${file}")
      file(READ "${file}" old)
    endif()
    if(NOT old STREQUAL text)
      list(APPEND stale "${file}")
    endif()
  else()
    file(WRITE "${file}" "${text}")
  endif()
endforeach()
if(stale)
  list(JOIN stale "\n  " names)
  message(FATAL_ERROR "make_game_scenario: out of step with the walkthroughs:\n  ${names}\n"
                      "run: cmake -DGLIM_SOURCE_DIR=. -P tools/make_game_scenario.cmake")
endif()
