/*
 * Keeps the carried items in a vertical strip where an item's index in _items is its slot; click
 * mapping, the highlight and arrange all rest on that. A click becomes a slot, then an item, and
 * itemClicked either combines it with the selected one or changes the selection. A selected item's
 * zoom view is shown as a modal layer whose hide callback is deselect. A shake is advanced by
 * stepFrame and stopped by deselect, so it does not outlast the selection.
 */
#include "escapes/Inventory.h"

#include <cmath>

#include "escapes/InterfaceArt.h"
#include "escapes/ModalManager.h"
#include "escapes/Room.h"
#include "escapes/SoundManager.h"
#include "platform/Services.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

namespace escapes {

namespace {
constexpr double STRIP_HEIGHT = Inventory::ITEM_HEIGHT * Inventory::SLOT_COUNT;

void playSound(const std::string& sound) {
    if (!sound.empty()) SoundManager::play(sound);
}
}  // namespace

Inventory::Inventory() {
    // Transparent white: drawn geometry for the hit test, nothing on screen.
    _hitRect = runtime::Shape::rectangle(runtime::Rect{0, 0, INVENTORY_WIDTH, STRIP_HEIGHT},
                                         runtime::Color{1, 1, 1, 0});
    _hitRect->setName("hitArea");
    addChild(_hitRect);
    setHitArea(_hitRect);

    _strip = interfaceArt::create(interfaceArt::INVENTORY);
    _strip->setName("strip");
    addChild(_strip);

    _highlight = interfaceArt::create(interfaceArt::ITEM_SELECTED);
    _highlight->setName("highlight");
    _highlight->setX(HIGHLIGHT_X);
    _highlight->setVisible(false);
    addChild(_highlight);

    // The strip takes every click as its own and picks the slot from the y.
    setChildrenMouseEnabled(false);
    addEventListener(runtime::MouseEvent::CLICK, [this](runtime::Event& e) { onStripClick(e); });
}

Inventory::~Inventory() = default;

runtime::Rect Inventory::slotRect(std::size_t index) {
    return runtime::Rect{0, ITEM_HEIGHT * static_cast<double>(index), INVENTORY_WIDTH, ITEM_HEIGHT};
}

void Inventory::onStripClick(runtime::Event& e) {
    auto* me = dynamic_cast<runtime::MouseEvent*>(&e);
    if (!me) return;
    // The click's position in the strip's own coordinates, whatever node took it.
    runtime::Point local = globalToLocal(runtime::Point{me->stageX, me->stageY});
    // floor, not a plain cast: a click just above the strip, at -0.2 of a slot, gives -1 and is
    // refused, where truncation would give slot 0. At 1.5 slots it gives 1.
    double slot = std::floor(local.y / ITEM_HEIGHT);
    if (slot < 0 || slot >= static_cast<double>(_items.size())) return;
    // A copy of the pointer, because itemClicked may erase the entry from _items while still using
    // the item.
    Ref item = _items[static_cast<std::size_t>(slot)];
    itemClicked(item);
}

void Inventory::itemClicked(const Ref& item) {
    // Kept apart from _selected, which the zoom view's hide callback clears; the combination test
    // below needs the earlier item.
    Ref old = _selected;
    // The old selection's zoom view is the topmost modal layer while it is selected.
    if (old && zoomViewOf(old)) ModalManager::hide();

    const CombinationRecord* found = nullptr;
    // With nothing selected, old is null and no record matches. If two records share a pair, the
    // one defined first wins.
    for (const CombinationRecord& c : _combinations) {
        if (c.areCombination(old.get(), item.get())) {
            found = &c;
            break;
        }
    }

    if (found) {
        // Copy: removing and adding items must not touch the record being used.
        CombinationRecord record = *found;
        deselect();
        removeItem(record.itemA);
        removeItem(record.itemB);
        addItem(record.itemResult);
        playSound(record.sound);
    } else {
        SoundManager::play(SOUND_SELECT);
        if (item == _selected) {
            deselect();
        } else {
            // Must come before select, which overwrites _selected: the earlier item would
            // otherwise stay brightened.
            deselect();
            select(item);
        }
    }

    // After a combination _selected is null, so the result is neither opened nor sounded here.
    if (_selected) {
        if (Ref zoom = zoomViewOf(_selected)) ModalManager::show(zoom, true, [this] { deselect(); });
        playSound(soundOf(_selected));
    }
}

// Expects a held item, since the highlight's position comes from its slot. Only the colour
// multipliers change; alpha and the offsets stay as they were.
void Inventory::select(const Ref& item) {
    _selected = item;
    runtime::ColorTransform ct = item->colorTransform();
    ct.redMultiplier = 2;
    ct.greenMultiplier = 2;
    ct.blueMultiplier = 2;
    item->setColorTransform(ct);
    _highlight->setY(ITEM_HEIGHT * slotOf(item.get()));
    _highlight->setVisible(true);
}

// Also works with nothing selected, so callers need not check first.
void Inventory::deselect() {
    stopShake();
    if (_selected) _selected->setColorTransform(runtime::ColorTransform{});
    _highlight->setVisible(false);
    _selected = nullptr;
}

// A null item is ignored and a held one only logged; in both cases nothing is stored and no sound
// plays.
void Inventory::addItem(const Ref& item, const Ref& zoomView, const std::string& sound) {
    if (!item) return;
    if (hasItem(item)) {
        platform::log("Inventory: item " + item->className() + " (" + item->name() + ") is held already");
        return;
    }
    item->setMouseEnabled(false);
    item->setChildrenMouseEnabled(false);
    _items.push_back(item);
    if (zoomView) {
        _zoomViews[item.get()] = zoomView;
        // A click on the item opens it: its rasters are made while the player looks on.
        if (auto* room = dynamic_cast<Room*>(parent())) room->keepReady(zoomView, true);
    }
    if (!sound.empty()) _sounds[item.get()] = {item, sound};
    addChild(item);
    arrange();
    SoundManager::play(SOUND_PICK_UP_ITEM);
}

void Inventory::removeItem(const Ref& itemRef) {
    Ref item = itemRef;  // the caller's reference may be one of ours
    if (!hasItem(item)) return;
    // Clears the selection even when another item is the one removed: arrange moves the items up
    // but not the highlight, which would be left on the wrong slot.
    deselect();
    std::erase(_items, item);
    removeChild(item.get());
    // The view's entry goes with the item, unlike its sound, so an item that comes back needs its
    // zoom view passed to addItem again.
    if (auto zoom = _zoomViews.find(item.get()); zoom != _zoomViews.end()) {
        if (auto* room = dynamic_cast<Room*>(parent())) room->stopKeepingReady(zoom->second);
        _zoomViews.erase(zoom);
    }
    arrange();
}

// The new item goes to the last slot, not the old one's, and is added even if the old item was not
// held.
void Inventory::replaceItem(const Ref& oldItem, const Ref& newItem) {
    removeItem(oldItem);
    addItem(newItem);
}

bool Inventory::hasItem(const Ref& item) const { return item && slotOf(item.get()) >= 0; }

void Inventory::removeSelectedItem() {
    // Passes _selected itself by reference, which deselect then clears; removeItem's own copy
    // keeps the item known.
    if (_selected) removeItem(_selected);
}

bool Inventory::isSelectedOneOfItems(const std::vector<Ref>& items) const {
    if (!_selected) return false;
    for (const Ref& i : items)
        if (i == _selected) {
            // A match has a side effect, so call this when the item is being used, not as a mere
            // query.
            noteSelectionUsed();
            return true;
        }
    return false;
}

// A second call during a shake starts it again from the beginning.
void Inventory::shakeSelected() {
    if (!_selected) return;
    stopShake();
    _shaken = _selected;
    _shakeStartMs.reset();
    ++_shakesRequested;
    if (runtime::Stage* st = stage()) st->requestFrames(this);
}

bool Inventory::stepFrame(double nowMs) {
    Ref item = _shaken.lock();
    // The weak pointer yields null once the item is freed; a changed selection ends the shake too.
    if (!item || item != _selected) {
        stopShake();
        return false;
    }
    // Time zero is the first frame drawn, not the request, so a late frame does not shorten the
    // shake.
    if (!_shakeStartMs) _shakeStartMs = nowMs;
    // t goes from 0 to 1 over SHAKE_MS. At 0.5 the factor (1 - t) below limits the swing to half
    // of SHAKE_PIXELS.
    double t = (nowMs - *_shakeStartMs) / SHAKE_MS;
    if (t >= 1) {
        stopShake();
        return false;
    }
    // A few swings side to side, dying away.
    runtime::Point offset{SHAKE_PIXELS * std::sin(t * SHAKE_SWINGS * 2 * M_PI) * (1 - t), 0};
    item->setPaintOffset(offset);
    _highlight->setPaintOffset(offset);
    return true;
}

void Inventory::stopShake() {
    if (Ref item = _shaken.lock()) item->setPaintOffset({});
    _highlight->setPaintOffset({});
    _shaken.reset();
    _shakeStartMs.reset();
}

void Inventory::defineCombination(const Ref& itemA, const Ref& itemB, const Ref& result, const std::string& sound) {
    _combinations.push_back(CombinationRecord{itemA, itemB, result, sound});
}

// Gives -1 for an item that is not held, which hasItem relies on.
int Inventory::slotOf(const runtime::DisplayNode* item) const {
    for (std::size_t i = 0; i < _items.size(); ++i)
        if (_items[i].get() == item) return static_cast<int>(i);
    return -1;
}

Inventory::Ref Inventory::zoomViewOf(const Ref& item) const {
    if (!item) return nullptr;
    auto it = _zoomViews.find(item.get());
    return it == _zoomViews.end() ? nullptr : it->second;
}

std::string Inventory::soundOf(const Ref& item) const {
    // Sounds stay recorded after an item leaves: it plays again if the item comes back.
    auto it = _sounds.find(item.get());
    // The key is a bare address, which a new item may reuse after the old one is freed; the weak
    // pointer confirms that the entry belongs to this very item.
    if (it == _sounds.end() || it->second.first.lock() != item) return {};
    return it->second.second;
}

void Inventory::arrange() {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Ref& item = _items[i];
        // Centre what is drawn: a picture need not start at the item's origin.
        const runtime::Rect drawn = item->boundsInParent();
        // How far the picture starts from the item's origin. With the item at x 10 and its
        // picture, 20 wide, starting at 4, left is -6: the new x is the middle - 10 + 6, so the
        // picture starts 10 before the middle.
        const double left = drawn.x - item->x(), top = drawn.y - item->y();
        item->setPosition(INVENTORY_WIDTH / 2 - drawn.w / 2 - left,
                          ITEM_HEIGHT * static_cast<double>(i) + ITEM_HEIGHT / 2 - drawn.h / 2 - top);
    }
}

}  // namespace escapes
