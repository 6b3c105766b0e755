#pragma once
// What the scenario commands ask of a room, whichever host holds it: the
// headless game (the room on show in the screen container) and the replay
// (the fresh room inside its layer) answer from the same code. A null room
// fails with "no room is on show" where a room is needed.
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"

namespace escapes {
class Room;
}

namespace app {

class RoomQueries {
public:
    RoomQueries() = delete;

    // An item held in the inventory is clicked through its slot in the strip.
    static ClickAim clickAimFor(escapes::Room* room, runtime::DisplayNode* node);
    static std::vector<std::string> substitutionSolution(runtime::DisplayNode& container, const std::string& pathText);
    static runtime::DisplayNode::Ref substitutionSelected(runtime::DisplayNode& container, const std::string& pathText);
    static std::string activeSceneClass(escapes::Room* room);
    static bool hasItem(escapes::Room* room, const std::string& cls);
    static std::string selectedItem(escapes::Room* room);
    // N for a room of class "RoomN"; 0 for none.
    static int levelOf(const escapes::Room* room);
    // `back` and `modal-back` of that room; null with `why` when there is none.
    static runtime::DisplayNode* backButton(escapes::Room* room, const std::string& name, std::string& why);
    // One active scene, inventory slots in order, the highlight on the selection,
    // the level still solvable; "" when they hold or there is no room.
    static std::string checkInvariants(escapes::Room* room);
};

}  // namespace app
