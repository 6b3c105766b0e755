#pragma once
// RoomScenarioHost: what the scenario commands ask of a room, answered once for
// every host that shows one: the headless game (the room on show in the
// screen container) and the replay (the fresh room inside its layer). A host
// says which room that is; with none, the room commands fail with "no room is
// on show".
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"

namespace escapes {
class Room;
}

namespace app {

class RoomScenarioHost : public ScenarioHost {
public:
    // The room the commands act on now, or null.
    virtual escapes::Room* roomOnShow() const = 0;

    // An item held in the inventory is clicked through its slot in the strip.
    ClickAim clickAimFor(runtime::DisplayNode* node) override;
    void finishRoom() override;
    std::vector<std::string> substitutionSolution(runtime::DisplayNode& container, const std::string& pathText) override;
    runtime::DisplayNode::Ref substitutionSelected(runtime::DisplayNode& container, const std::string& pathText) override;
    std::string activeSceneClass() override;
    bool hasItem(const std::string& cls) override;
    std::string selectedItem() override;
    // N for a room of class "RoomN"; 0 for none.
    int currentLevel() override;
    // One active scene, inventory slots in order, the highlight on the
    // selection, the level still solvable; "" when they hold or there is no room.
    std::string checkGameInvariants() override;
    // `back` and `modal-back` of the room on show.
    runtime::DisplayNode* specialNode(const std::string& name, std::string& why) override;
};

}  // namespace app
