/*
 * Gives levels their common tools for finding art, wiring clicks, handing over items and deferring
 * work, and shakes a selected item that a click left unused. The stage's CLICK_STARTING records
 * the selected item and the change count, CLICK_ENDED compares them, and isSelected, called by
 * handlers in between, marks the item as used. Callbacks given to play and after pass through
 * deferred, whose counter keeps checkSolvable silent until they have run.
 */
#include "escapes/LevelRoom.h"

#include <stdexcept>

#include "art/ArtLibrary.h"
#include "context/GameContext.h"
#include "escapes/Actions.h"
#include "escapes/Inventory.h"
#include "escapes/ModalManager.h"
#include "escapes/SoundManager.h"
#include "runtime/Stage.h"

namespace escapes {

LevelRoom::LevelRoom(int level) : _level(level), _namespace("room" + std::to_string(level)) {
    setClassName("Room" + std::to_string(level));
    // Click watching starts here and not in the constructor, because it needs both a stage and a
    // shared_ptr that already owns the room. The target test ignores an arrival announced for
    // another node.
    addEventListener(ADDED_TO_STAGE, [this](runtime::Event& e) {
        if (e.target == this) watchClicks();
    });
}

// The stage announces every click; the room hears them while it is alive and on that stage.
void LevelRoom::watchClicks() {
    runtime::Stage* st = stage();
    auto listener = std::make_shared<runtime::Listener>();
    // The listener knows itself only weakly; a strong copy inside its own closure would be a cycle
    // that is never freed.
    std::weak_ptr<runtime::Listener> self = listener;
    std::weak_ptr<runtime::DisplayNode> room = weak_from_this();
    *listener = [room, st, self](runtime::Event& e) {
        auto* level = static_cast<LevelRoom*>(room.lock().get());
        if (!level || level->stage() != st || level->_clickListener != self.lock()) {
            // Finished, freed, or on the stage again with a new listener: the stage forgets this one.
            st->removeEventListener(runtime::Stage::CLICK_STARTING, self.lock());
            st->removeEventListener(runtime::Stage::CLICK_ENDED, self.lock());
            return;
        }
        auto& click = static_cast<runtime::MouseEvent&>(e);
        if (e.type == runtime::Stage::CLICK_STARTING) level->onClickStarting(click);
        else level->onClickEnded(click);
    };
    // Replacing this member retires an earlier listener: at its next event it finds that it is no
    // longer the current one and unregisters itself.
    _clickListener = listener;
    st->addEventListener(runtime::Stage::CLICK_STARTING, listener);
    st->addEventListener(runtime::Stage::CLICK_ENDED, listener);
}

// A click on what the room area or a close-up shows, whether it hit something or not.
bool LevelRoom::isRoomClick(const runtime::MouseEvent& e) const {
    // With a target, the node decides: it must lie under the room but not under the inventory.
    // Without one, the point decides, in the room's own coordinates, so empty space beside the
    // room area does not count.
    if (e.targetNode) return isAncestorOf(e.targetNode) && !inventoryNode()->isAncestorOf(e.targetNode);
    runtime::Point local = globalToLocal({e.stageX, e.stageY});
    return runtime::Rect{0, 0, ROOM_WIDTH, ROOM_HEIGHT}.contains(local);
}

// Drops any earlier watch first, so that a click which sets none cannot be judged by old data.
// Clearing the use flag makes it speak for this click alone.
void LevelRoom::onClickStarting(const runtime::MouseEvent& e) {
    _clickWatch.reset();
    const Ref& selected = inventory().selectedItem();
    if (!selected || !isRoomClick(e)) return;
    inventory().clearSelectionUse();
    _clickWatch = ClickWatch{selected, stage()->changeCount()};
}

// Shakes only if the same item is still selected, no handler claimed it and the change count stood
// still: 40 at the start and 41 at the end means that something changed, so no shake follows.
void LevelRoom::onClickEnded(const runtime::MouseEvent&) {
    if (!_clickWatch) return;
    ClickWatch watch = *_clickWatch;
    _clickWatch.reset();
    const Ref& selected = inventory().selectedItem();
    if (!selected || selected != watch.selected.lock()) return;  // used up, combined or let go
    if (inventory().selectionUsed() || stage()->changeCount() != watch.changes) return;
    // Beside the item's own close-up (shown while it is selected) is no try with it.
    if (Ref zoom = inventory().zoomViewOf(selected); zoom && ModalManager::topView() == zoom) return;
    inventory().shakeSelected();
}

LevelRoom::~LevelRoom() = default;

// Freed art leaves an expired entry in the list, which createdArt skips.
LevelRoom::Ref LevelRoom::asset(const std::string& groupAndClass) const {
    Ref made = art::ArtLibrary::create(_namespace + "/" + groupAndClass);
    _createdArt.push_back(made);
    return made;
}

// Resolves a path from the left, one name at a time: "picture/_nicheStone" finds "picture" in the
// parent, then "_nicheStone" in that. The error therefore names the step that failed and the node
// it was sought in.
LevelRoom::Ref LevelRoom::part(const Ref& parent, const std::string& name) const {
    const std::size_t slash = name.find('/');
    if (slash != std::string::npos) return part(part(parent, name.substr(0, slash)), name.substr(slash + 1));
    Ref child = parent->childByName(name);
    if (!child)
        throw std::runtime_error(className() + ": " + parent->className() + " has no child named \"" + name + "\"");
    return child;
}

// A missing child already throws in part, so the error here means that the child exists but has
// another type.
LevelRoom::ClipRef LevelRoom::clip(const Ref& parent, const std::string& name) const {
    auto found = std::dynamic_pointer_cast<runtime::Clip>(part(parent, name));
    if (!found) throw std::runtime_error(className() + ": " + parent->className() + "/" + name + " is not a clip");
    return found;
}

// With first 0 and count 3 the prefix "p" gives p0, p1 and p2. One missing child throws, so a
// caller never gets a shorter list.
std::vector<LevelRoom::Ref> LevelRoom::numberedParts(const Ref& parent, const std::string& prefix, int count,
                                                     int first) const {
    std::vector<Ref> nodes;
    for (int i = first; i < first + count; ++i) nodes.push_back(part(parent, prefix + std::to_string(i)));
    return nodes;
}

std::vector<LevelRoom::ClipRef> LevelRoom::numberedClips(const Ref& parent, const std::string& prefix, int count,
                                                         int first) const {
    std::vector<ClipRef> clips;
    for (int i = first; i < first + count; ++i) clips.push_back(clip(parent, prefix + std::to_string(i)));
    return clips;
}

std::vector<LevelRoom::Ref> LevelRoom::alphaButtons(const Ref& parent, const std::string& prefix, int count,
                                                    std::function<void(runtime::DisplayNode&)> onPress) const {
    std::vector<Ref> buttons = numberedParts(parent, prefix, count);
    for (const Ref& button : buttons) {
        button->setAlpha(0);
        runtime::DisplayNode* raw = button.get();  // the node owns its handler
        onClick(button, [onPress, raw] { onPress(*raw); });
    }
    return buttons;
}

LevelRoom::Ref LevelRoom::hidden(Ref node) {
    node->setVisible(false);
    return node;
}

LevelRoom::Ref LevelRoom::inert(Ref node) {
    node->setMouseEnabled(false);
    return node;
}

// The main scene goes in first, since each view names it as its back scene.
void LevelRoom::addScenes(const Ref& main, std::initializer_list<Ref> views) {
    addScene(main);
    for (const Ref& view : views) addScene(view, main);
    setActiveScene(main);
}

void LevelRoom::addWays(const Ref& from, std::initializer_list<Way> ways) {
    for (const Way& way : ways) goTo(part(from, way.spot), way.scene);
}

void LevelRoom::goTo(const Ref& node, const Ref& scene) {
    node->addEventListener(runtime::MouseEvent::CLICK, Actions::moveTo(this, scene));
}

// The clicked node heads the list of spots to hide, so alsoHide needs to name only the other
// pictures.
void LevelRoom::take(const Ref& node, const Ref& item, std::initializer_list<Ref> alsoHide, const Ref& zoomView,
                     const std::string& sound) {
    std::vector<Ref> spots{node};
    spots.insert(spots.end(), alsoHide.begin(), alsoHide.end());
    node->addEventListener(runtime::MouseEvent::CLICK, Actions::take(this, spots, item, zoomView, sound));
}

// The click is wired while the node is still hidden; the script only has to make the returned node
// visible.
LevelRoom::Ref LevelRoom::takeWhenShown(const Ref& parent, const std::string& name, const Ref& item,
                                        const Ref& zoomView, const std::string& sound) {
    Ref node = hiddenPart(parent, name);
    take(node, item, {}, zoomView, sound);
    return node;
}

void LevelRoom::zoomOnClick(const Ref& node, const Ref& view, bool center) {
    keepReady(view, center);
    node->addEventListener(runtime::MouseEvent::CLICK, Actions::zoomTo(view, center));
}

// Asking has a side effect: a true answer marks the selection as used and so prevents the shake,
// even if the handler then does nothing. The null test matters because a null item would otherwise
// equal an empty selection.
bool LevelRoom::isSelected(const Ref& item) const {
    if (!item || inventory().selectedItem() != item) return false;
    inventory().noteSelectionUsed();
    return true;
}

// Goes through isSelected so that the use is noted before the removal clears the selection.
bool LevelRoom::useSelected(const Ref& item) {
    if (!isSelected(item)) return false;
    inventory().removeItem(item);
    return true;
}

std::vector<std::string> LevelRoom::lostItems(std::initializer_list<Whereabouts> items) const {
    std::vector<std::string> lost;
    for (const Whereabouts& w : items)
        if (!w.inRoomOrUsed && !inventory().hasItem(w.item))
            lost.push_back(w.item->shortClassName() + " is lost: not held, not in the room, not used");
    return lost;
}

std::vector<LevelRoom::Ref> LevelRoom::createdArt() const {
    std::vector<Ref> alive;
    for (const auto& weak : _createdArt)
        if (Ref node = weak.lock()) alive.push_back(node);
    return alive;
}

// An empty answer can also mean that steps are still pending, not only that the level is solvable.
std::vector<std::string> LevelRoom::checkSolvable() const {
    if (_stepsToCome > 0) return {};
    return brokenInvariants();
}

// The count rises when the wrapper is made, not when it runs, so each wrapper must be handed on
// and run exactly once. It drops before fn runs, so fn sees only the other steps: with two
// pending, the first to fire lowers the count to 1, and a timer it starts raises it to 2 again.
std::function<void()> LevelRoom::deferred(std::function<void()> fn) {
    ++_stepsToCome;
    return [this, fn = std::move(fn)] {
        --_stepsToCome;
        fn();
    };
}

// The room owns what it starts: a sound's end or a timer of a finished room never runs.
void LevelRoom::play(const std::string& sound, std::function<void()> onEnd) {
    // A sound without onEnd is not counted, so a plain effect does not hold back checkSolvable.
    SoundManager::play(sound, onEnd ? deferred(std::move(onEnd)) : nullptr, this);
}

void LevelRoom::after(double ms, std::function<void()> fn) {
    game::GameContext::current().after(*this, ms, deferred(std::move(fn)));
}

// onHide is not wrapped by deferred: an open view may stay open for long and does not count as a
// step to come.
void LevelRoom::showModal(const Ref& view, bool center, std::function<void()> onHide) {
    ModalManager::show(view, center, std::move(onHide));
}

void LevelRoom::hideModal() { ModalManager::hide(); }

}  // namespace escapes
