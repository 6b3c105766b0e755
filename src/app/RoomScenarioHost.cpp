/*
 * Turns the scenario commands about a room into calls on whichever room roomOnShow() returns. Each
 * method looks the room up again rather than keeping it, so the answers follow a change of room
 * between commands. With no room, finishing it and the questions about its scene or items throw
 * ScenarioFailure, while the click aim, the level, the named buttons and the invariant check each
 * have an answer of their own. The two substitution methods start from the container they are
 * given and need no room.
 */
#include "app/RoomScenarioHost.h"

#include "escapes/Inventory.h"
#include "escapes/LevelRoom.h"
#include "escapes/ModalManager.h"
#include "escapes/Room.h"
#include "escapes/SubstitutionPuzzle.h"

namespace app {

namespace {

escapes::Room& roomOrFail(escapes::Room* room) {
    if (!room) throw ScenarioFailure("no room is on show");
    return *room;
}

// Two conditions must hold: the widget found for the container is a substitution puzzle, and the
// container is that puzzle's own pieces() node. Another node that leads to the same puzzle is
// therefore refused. The path text only serves the message.
escapes::SubstitutionPuzzle& substitutionOf(runtime::DisplayNode& container, const std::string& pathText) {
    auto* puzzle = dynamic_cast<escapes::SubstitutionPuzzle*>(escapes::PuzzleWidget::widgetOf(&container));
    if (!puzzle || puzzle->pieces().get() != &container)
        throw ScenarioFailure(pathText + " is not the container of a substitution puzzle");
    return *puzzle;
}

}  // namespace

ClickAim RoomScenarioHost::clickAimFor(runtime::DisplayNode* node) {
    if (escapes::Room* room = roomOnShow()) {
        escapes::Inventory& inv = room->inventory();
        // A negative slot means the node is not an item held, and the click then goes to the node
        // itself.
        int slot = inv.slotOf(node);
        if (slot >= 0) {
            // A player taps the item's slot; the strip takes the click as a whole.
            runtime::Rect local = escapes::Inventory::slotRect(static_cast<std::size_t>(slot));
            // slotRect is in the inventory's own coordinates, so the stage matrix carries it over
            // to the stage.
            return {&inv, inv.stageMatrix().mapRect(local)};
        }
    }
    return {node, std::nullopt};
}

void RoomScenarioHost::finishRoom() { roomOrFail(roomOnShow()).finishRoom(); }

std::vector<std::string> RoomScenarioHost::substitutionSolution(runtime::DisplayNode& container, const std::string& pathText) {
    return substitutionOf(container, pathText).solution();
}

runtime::DisplayNode::Ref RoomScenarioHost::substitutionSelected(runtime::DisplayNode& container, const std::string& pathText) {
    return substitutionOf(container, pathText).selectedPiece();
}

std::string RoomScenarioHost::activeSceneClass() {
    escapes::Room& r = roomOrFail(roomOnShow());
    // A room without an active scene gives "", unlike a missing room, which fails.
    return r.activeScene() ? r.activeScene()->className() : std::string();
}

bool RoomScenarioHost::hasItem(const std::string& cls) {
    for (const auto& item : roomOrFail(roomOnShow()).inventory().items())
        if (classMatches(*item, cls)) return true;
    return false;
}

std::string RoomScenarioHost::selectedItem() {
    const auto& selected = roomOrFail(roomOnShow()).inventory().selectedItem();
    return selected ? selected->className() : std::string();
}

int RoomScenarioHost::currentLevel() {
    const escapes::Room* room = roomOnShow();
    if (!room) return 0;
    const std::string& cls = room->className();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. For "Room12", substr(4) leaves "12" and the level is 12.
    if (cls.rfind("Room", 0) != 0) return 0;
    try {
        return std::stoi(cls.substr(4));
    } catch (const std::exception&) {
        // stoi throws both when no digits follow "Room" and when the number does not fit an int;
        // either way the room counts as no level.
        return 0;
    }
}

runtime::DisplayNode* RoomScenarioHost::specialNode(const std::string& name, std::string& why) {
    if (name != "back" && name != "modal-back") return ScenarioHost::specialNode(name, why);
    escapes::Room* room = roomOnShow();
    if (!room) {
        why = "there is no room on show, so no \"" + name + "\" button";
        return nullptr;
    }
    if (name == "back") return room->backButton().get();
    auto button = escapes::ModalManager::topBackButton();
    // The modal manager is shared, so its top button counts only while its surface is this room's
    // own.
    if (!button || escapes::ModalManager::surface() != room->modalSurface()) {
        why = "no modal layer is shown";
        return nullptr;
    }
    return button.get();
}

// The checks run in a fixed order and the first broken one is reported, so later ones may be
// broken too.
std::string RoomScenarioHost::checkGameInvariants() {
    escapes::Room* room = roomOnShow();
    if (!room) return {};
    int shown = 0;
    // Children of the room area that are not scenes are ignored. No visible scene is as wrong as
    // two.
    for (const auto& child : room->roomArea()->children())
        if (room->hasScene(child) && child->visible()) ++shown;
    if (shown != 1) return room->className() + " shows " + std::to_string(shown) + " scenes at once";
    // The count alone would pass if some other scene were the visible one.
    if (room->activeScene() && !room->activeScene()->visible())
        return room->className() + ": the active scene is hidden";
    escapes::Inventory& inv = room->inventory();
    const auto& items = inv.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (inv.slotOf(items[i].get()) != static_cast<int>(i))
            return "inventory: item " + describeNode(items[i].get()) + " is not in slot " + std::to_string(i);
        // Equal heights fail as well: y must grow strictly from one item to the next.
        if (i > 0 && items[i]->y() <= items[i - 1]->y())
            return "inventory: item " + describeNode(items[i].get()) + " does not stand below the one before it";
    }
    const auto& selected = inv.selectedItem();
    const auto& highlight = inv.highlight();
    if (selected) {
        // This must come before the slot lookup below, where a negative slot cast to size_t would
        // become a huge index.
        if (inv.slotOf(selected.get()) < 0) return "inventory: the selection is not an item held";
        if (highlight && !highlight->visible()) return "inventory: an item is selected but the highlight is hidden";
        if (highlight) {
            runtime::Rect slot = escapes::Inventory::slotRect(static_cast<std::size_t>(inv.slotOf(selected.get())));
            double cy = highlight->y();
            // One unit of slack is allowed at both ends: a slot from 100 to 150 accepts a
            // highlight y from 99 to 151.
            if (cy < slot.y - 1 || cy > slot.bottom() + 1)
                return "inventory: the highlight is not on the selected item's slot";
        }
    } else if (highlight && highlight->visible()) {
        return "inventory: the highlight shows with nothing selected";
    }
    // Only a LevelRoom can be asked whether it is solvable; other rooms skip this check.
    if (auto* level = dynamic_cast<escapes::LevelRoom*>(room)) {
        std::vector<std::string> broken = level->checkSolvable();
        if (!broken.empty()) return room->className() + " is unsolvable: " + broken.front();
    }
    return {};
}

}  // namespace app
