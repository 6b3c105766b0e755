#pragma once
// LevelFlow: the chain of levels.
//
// showRoom builds a level through CreateRoom, puts it on top of the screen
// container, then adds the in-room controls above it (so above its zoom
// views): the options gear at x 627 and the walkthrough question at x 566 on
// the room's top edge, the level-number label, and on level 4 the one-time
// rating prompt (its being shown is saved at once). When the room announces
// "roomFinished" (it has already left the container) the finish handler
// stores the progress and goes on: the next room at once after levels 1 to 4;
// after levels 5 to 17 behind a black 960 x 640 cover while the interstitial
// advert is offered, the next room coming above the cover before the cover
// goes; after level 18 the finish screen.
//
// Rules of use:
//  - The flow keeps no state: each step hands on the level and the container
//    (held weakly, since the container outlives every room).
//  - The gear and question buttons are the room's children named "gear" and
//    "question"; they play no click sound.
//  - A room still in the container beneath the new one (left under the in-game
//    options) is discarded when the new room goes in.
//  - When a room finishes, whatever lay over it (the in-game options open when
//    a delayed finish fires, the walkthrough offer, screens opened from them)
//    leaves the container, and the menu stack drops the in-game options' entry
//    with everything above it: the stack is again what the level page left.
#include <memory>

#include "runtime/DisplayNode.h"

namespace escapes {
class Room;
}

class LevelFlow {
public:
    LevelFlow() = delete;

    static constexpr double GEAR_X = 627;
    static constexpr double QUESTION_X = 566;
    static constexpr double COVER_WIDTH = 960;
    static constexpr double COVER_HEIGHT = 640;
    static constexpr int RATING_LEVEL = 4;
    static constexpr int LAST_LEVEL_WITHOUT_ADVERT = 4;
    static constexpr const char* GEAR_CLASS = "menuAssets/elements/Gear";
    static constexpr const char* QUESTION_CLASS = "menuAssets/elements/Question";
    static constexpr const char* GEAR_NAME = "gear";
    static constexpr const char* QUESTION_NAME = "question";
    static constexpr const char* COVER_NAME = "levelCover";

    // Builds level `level` and runs the flow from it; returns the room.
    // Throws UnknownRoomError when no level has that number.
    static std::shared_ptr<escapes::Room> showRoom(int level, runtime::DisplayNode& container);

    // Starts level `level` as a click on the level select does: the menu stack
    // as after Play (LevelSelectInstantiator on top), the room through
    // showRoom, and the screens that were in the container removed.
    static std::shared_ptr<escapes::Room> enterLevel(int level, runtime::DisplayNode& container);

    // The finish handler of level `level` (the room has left `container`).
    static void roomFinished(int level, runtime::DisplayNode& container);
};
