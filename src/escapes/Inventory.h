#pragma once
// Inventory: the item strip at the right edge of a room (x 690, 110 x 405),
// five slots of 81 from the top. The player selects an item by clicking its
// slot (to use it on something in a scene: levels test selectedItem), clicks
// it again to unselect it, and combines two items by selecting one and
// clicking the other.
//
// Rules of use:
//  - The strip takes clicks as one whole (its children never do); its hit area
//    is its 110 x 405 rectangle, so a sixth item, placed below the fifth slot,
//    cannot be clicked.
//  - Sounds are sound class names ("room3/sounds/SoundKey"); "" means none.
//  - An item's zoom view is shown modally, centred, while the item is
//    selected; closing it unselects the item.
//  - Items, their zoom views and combination results are owned here.
//  - shakeSelected gives the selected slot a short shake (a click in the room
//    that used nothing). Only its look moves, on the window's frames: x, y,
//    the selection and the game's timers stay as they are, and a headless run
//    never moves it at all.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "escapes/CombinationRecord.h"
#include "runtime/DisplayNode.h"
#include "runtime/Geometry.h"

namespace escapes {

class Inventory : public runtime::DisplayNode {
public:
    using Ref = runtime::DisplayNode::Ref;

    static constexpr double INVENTORY_WIDTH = 110;
    static constexpr double ITEM_HEIGHT = 81;
    static constexpr int SLOT_COUNT = 5;
    static constexpr double HIGHLIGHT_X = 18;
    static constexpr double SHAKE_MS = 300;
    static constexpr double SHAKE_PIXELS = 5;
    static constexpr double SHAKE_SWINGS = 3;

    static constexpr const char* SOUND_PICK_UP_ITEM = "shared/sounds/SoundPickUpItem";
    static constexpr const char* SOUND_SELECT = "shared/sounds/SoundSelect";
    static constexpr const char* SOUND_ITEM_COMBINATION = "shared/sounds/SoundItemCombination";

    Inventory();
    ~Inventory() override;

    // Adds the item at the end and plays SoundPickUpItem; an item held already
    // is ignored (a log line only: the zoom view and sound given now are dropped).
    void addItem(const Ref& item, const Ref& zoomView = nullptr, const std::string& sound = "");
    // Removes the item if held; clears the selection whatever was selected.
    void removeItem(const Ref& item);
    // removeItem(oldItem), then addItem(newItem) without zoom view or sound.
    void replaceItem(const Ref& oldItem, const Ref& newItem);
    bool hasItem(const Ref& item) const;
    const Ref& selectedItem() const { return _selected; }
    void removeSelectedItem();
    bool isSelectedOneOfItems(const std::vector<Ref>& items) const;
    // The selected slot (its item and highlight) shakes for SHAKE_MS; nothing when none is selected.
    void shakeSelected();
    bool stepFrame(double nowMs) override;
    // Whether, since the last clearSelectionUse, a level's handler found the
    // selected item to be the one it wants (it used it, even if it keeps it).
    void noteSelectionUsed() const { _selectionUsed = true; }
    bool selectionUsed() const { return _selectionUsed; }
    void clearSelectionUse() { _selectionUsed = false; }
    void defineCombination(const Ref& itemA, const Ref& itemB, const Ref& result,
                           const std::string& sound = SOUND_ITEM_COMBINATION);

    // --- read-only accessors (scenario runner, tests) -----------------------
    // Held items in slot order.
    const std::vector<Ref>& items() const { return _items; }
    // Slot i's rectangle in the inventory's own coordinates (x 0, y 81 i, 110 x 81).
    static runtime::Rect slotRect(std::size_t index);
    // Slot index of an item held, or -1.
    int slotOf(const runtime::DisplayNode* item) const;
    // The highlight (ItemSelected art) and the strip picture.
    const Ref& highlight() const { return _highlight; }
    const Ref& strip() const { return _strip; }
    Ref zoomViewOf(const Ref& item) const;
    const std::vector<CombinationRecord>& combinations() const { return _combinations; }
    // Shakes asked for so far, and the item shaking now (null when none).
    int shakesRequested() const { return _shakesRequested; }
    Ref shakingItem() const { return _shaken.lock(); }

private:
    void onStripClick(runtime::Event& e);
    void itemClicked(const Ref& item);
    void select(const Ref& item);
    void deselect();
    void arrange();
    std::string soundOf(const Ref& item) const;
    void stopShake();

    Ref _hitRect;
    Ref _strip;
    Ref _highlight;
    std::vector<Ref> _items;
    std::map<const runtime::DisplayNode*, Ref> _zoomViews;
    // Weak, so an entry can never answer for another node at a reused address.
    std::map<const runtime::DisplayNode*, std::pair<std::weak_ptr<runtime::DisplayNode>, std::string>> _sounds;
    Ref _selected;
    std::vector<CombinationRecord> _combinations;
    mutable bool _selectionUsed = false;
    std::weak_ptr<runtime::DisplayNode> _shaken;
    std::optional<double> _shakeStartMs;  // the window time of its first frame
    int _shakesRequested = 0;
};

}  // namespace escapes
