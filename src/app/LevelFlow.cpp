#include "app/LevelFlow.h"

#include "app/CreateRoom.h"
#include "app/Main.h"
#include "art/ArtLibrary.h"
#include "escapes/Room.h"
#include "menus/LevelSelect.h"
#include "menus/LevelText.h"
#include "menus/MenuStack.h"
#include "menus/Finish.h"
#include "menus/Options.h"
#include "menus/Quad.h"
#include "menus/Rate.h"
#include "menus/Watch.h"
#include "platform/Services.h"
#include "publisher/Save.h"

using publisher::Save;
using runtime::DisplayNode;

namespace {

std::weak_ptr<DisplayNode> weakOf(DisplayNode& node) { return node.weak_from_this(); }

// An in-room button: art on the room's top edge, clicks without the click sound.
DisplayNode::Ref addRoomButton(escapes::Room& room, const char* artClass, const char* name, double x,
                               std::function<void()> action) {
    DisplayNode::Ref button = art::ArtLibrary::create(artClass);
    button->setName(name);
    button->setHandCursor(true);
    button->setX(x);
    button->setY(0);
    button->addEventListener(runtime::MouseEvent::CLICK, [action = std::move(action)](runtime::Event&) { action(); });
    room.addChild(button);
    return button;
}

}  // namespace

std::shared_ptr<escapes::Room> LevelFlow::showRoom(int level, DisplayNode& container) {
    std::shared_ptr<escapes::Room> room = CreateRoom::byNumber(level);

    // A level left beneath the in-game options is not played again.
    for (std::size_t i = container.numChildren(); i-- > 0;)
        if (dynamic_cast<escapes::Room*>(container.childAt(i).get())) container.removeChildAt(i);

    container.addChild(room);

    // The buttons belong to the room, so their handlers may use it; its container is its parent.
    escapes::Room* owner = room.get();
    addRoomButton(*room, GEAR_CLASS, GEAR_NAME, GEAR_X, [owner] {
        if (DisplayNode* c = owner->parent()) c->addChild(std::make_shared<menuAssets::OptionsIngame>());
    });
    addRoomButton(*room, QUESTION_CLASS, QUESTION_NAME, QUESTION_X, [owner, level] {
        if (DisplayNode* c = owner->parent()) c->addChild(std::make_shared<menuAssets::Watch>(level));
    });
    room->addChild(std::make_shared<menuAssets::LevelText>(level));

    if (level == RATING_LEVEL && !Save::data().ratingShown) {
        room->addChild(std::make_shared<menuAssets::Rate>());
        Save::data().ratingShown = true;
        Save::save();  // at once: a prompt skipped or left open never comes back
    }

    // The room has left the container when it announces its finish, so the container is held weakly.
    std::weak_ptr<DisplayNode> weakContainer = weakOf(container);
    room->addEventListener(escapes::Room::ROOM_FINISHED, [weakContainer, level](runtime::Event&) {
        if (auto c = weakContainer.lock()) roomFinished(level, *c);
    });
    return room;
}

std::shared_ptr<escapes::Room> LevelFlow::enterLevel(int level, DisplayNode& container) {
    std::vector<DisplayNode::Ref> old(container.children().begin(), container.children().end());
    auto room = showRoom(level, container);
    for (auto& screen : old) container.removeChild(screen.get());
    const auto& stack = menuAssets::MenuStack::stack();
    if (stack.empty() || stack.back() != menuAssets::LevelSelectInstantiator::CLASS_NAME)
        menuAssets::MenuStack::push(menuAssets::LevelSelectInstantiator::CLASS_NAME);
    return room;
}

void LevelFlow::roomFinished(int level, DisplayNode& container) {
    // What lay over the finished level (the in-game options, the walkthrough
    // offer, screens opened from them) goes with it, and so do their stack entries.
    while (container.numChildren() > 0) container.removeChildAt(container.numChildren() - 1);
    menuAssets::MenuStack::removeFrom(menuAssets::OptionsIngame::CLASS_NAME);

    Save::makeAvailable(level + 1);
    Save::makeFinished(level);
    Save::save();

    if (menuAssets::LevelSelect::roomAvailable(level + 1)) {
        if (level > LAST_LEVEL_WITHOUT_ADVERT) {
            auto cover = std::make_shared<menuAssets::Quad>(COVER_WIDTH, COVER_HEIGHT, 0x000000);
            cover->setName(COVER_NAME);
            container.addChild(cover);
            // The next room comes when the cover goes: the continuation is the cover's,
            // and the cover lives in the container until then.
            menuAssets::Quad* q = cover.get();
            Main::showInterstitialAd(cover->owned([q, level] {
                DisplayNode* c = q->parent();
                if (!c) return;
                showRoom(level + 1, *c);
                q->removeFromParent();
            }));
        } else {
            showRoom(level + 1, container);
        }
    } else if (level == Save::maximumLevel()) {
        container.addChild(std::make_shared<menuAssets::Finish>());
    }
}
