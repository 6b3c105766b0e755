#pragma once
// Driving a level as a player does: the level's own art on a stage 800 x 405,
// clicks at points where the hit test really delivers them, items selected by
// clicking their slot, and a snapshot of everything the player can see so a
// click that must do nothing can be shown to change nothing.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "art/ArtLibrary.h"
#include "escapes/ModalManager.h"
#include "runtime/Clip.h"

namespace leveltest {

using enginetest::Ref;

template <class RoomT>
class LevelTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        liveBefore = runtime::DisplayNode::liveCount();
        restart();
    }
    // A new play of the level: the old room leaves the stage and a fresh one
    // takes its place (the clock and the sound log carry on).
    void restart() {
        if (room) room->removeFromParent();
        room = std::make_shared<RoomT>();
        stage->addChild(room);
        finishedCount = 0;
        room->addEventListener(escapes::Room::ROOM_FINISHED, [this](runtime::Event&) { ++finishedCount; });
        soundsStarted();  // nothing before counts
    }
    void TearDown() override {
        room.reset();
        EngineTest::TearDown();
    }

    // The registered scene of this short class name ("SceneMain").
    Ref scene(const std::string& cls) const {
        for (const Ref& s : room->roomArea()->children())
            if (s->shortClassName() == cls) return s;
        ADD_FAILURE() << "no scene " << cls;
        return nullptr;
    }
    Ref part(const Ref& parent, const std::string& name) const {
        Ref child = parent ? parent->childByName(name) : nullptr;
        if (!child) ADD_FAILURE() << "no child " << name;
        return child;
    }
    Ref part(const std::string& sceneClass, const std::string& name) const { return part(scene(sceneClass), name); }
    std::shared_ptr<runtime::Clip> clip(const Ref& parent, const std::string& name) const {
        return std::dynamic_pointer_cast<runtime::Clip>(part(parent, name));
    }

    // A stage point where a click reaches the node or one of its descendants.
    std::optional<runtime::Point> clickablePoint(const Ref& node) const {
        runtime::Rect r = node->drawnStageBounds();
        for (double y = r.y + 1; y < r.y + r.h; y += 3)
            for (double x = r.x + 1; x < r.x + r.w; x += 3) {
                runtime::DisplayNode* hit = stage->pick(runtime::Point{x, y});
                if (hit && node->isAncestorOf(hit)) return runtime::Point{x, y};
            }
        return std::nullopt;
    }
    bool isClickable(const Ref& node) const { return clickablePoint(node).has_value(); }
    // A player's click on the node; fails the test if no point of it takes clicks.
    void press(const Ref& node) {
        auto p = clickablePoint(node);
        ASSERT_TRUE(p) << "cannot click " << node->name() << " of " << node->className();
        stage->clickAt(*p);
    }
    // A click at the centre of what the node draws, whatever receives it.
    void tap(const Ref& node) {
        runtime::Rect r = node->drawnStageBounds();
        ASSERT_GT(r.w * r.h, 0) << node->name() << " draws nothing on the stage";
        stage->clickAt(runtime::Point{r.x + r.w / 2, r.y + r.h / 2});
    }

    Ref held(const std::string& itemClass) const {
        for (const Ref& item : room->inventory().items())
            if (item->shortClassName() == itemClass) return item;
        return nullptr;
    }
    // Clicks the slot of a held item (selects it, or unselects it when selected).
    void clickItem(const std::string& itemClass) {
        Ref item = held(itemClass);
        ASSERT_TRUE(item) << itemClass << " is not held";
        clickSlot(room->inventory().slotOf(item.get()));
    }
    void select(const std::string& itemClass) {
        clickItem(itemClass);
        ASSERT_EQ(room->inventory().selectedItem(), held(itemClass));
    }
    // An item of the room that the player does not otherwise hold at that
    // moment, put into the inventory (to show that a spot ignores it).
    void holdStray(const std::string& itemClass) {
        room->inventory().addItem(
            art::ArtLibrary::create("room" + std::to_string(room->level()) + "/items/" + itemClass));
    }
    // What a scene child shows at a moment ("SceneMain", "_exit", hidden).
    struct Picture {
        const char* scene;
        const char* child;
        bool shown;
    };
    void expectPictures(std::initializer_list<Picture> pictures) const {
        for (const Picture& p : pictures) EXPECT_EQ(part(p.scene, p.child)->visible(), p.shown) << p.scene << "/" << p.child;
    }
    // The scenes as registered, in order, each with its back scene ("" for none).
    void expectScenes(std::initializer_list<std::pair<const char*, const char*>> scenes) const {
        const auto& registered = room->roomArea()->children();
        ASSERT_EQ(registered.size(), scenes.size());
        auto expected = scenes.begin();
        for (std::size_t i = 0; i < registered.size(); ++i, ++expected) {
            EXPECT_EQ(registered[i]->shortClassName(), expected->first);
            Ref backScene = room->backSceneOf(registered[i]);
            EXPECT_EQ(backScene ? backScene->shortClassName() : "", expected->second) << expected->first;
        }
    }
    std::string activeScene() const {
        return room->activeScene() ? room->activeScene()->shortClassName() : std::string();
    }
    std::vector<std::string> heldNames() const {
        std::vector<std::string> out;
        for (const Ref& item : room->inventory().items()) out.push_back(item->shortClassName());
        return out;
    }

    // What the player can see and reach: every scene child's visibility,
    // alpha, mouse flag and frame, the items, the selection, the active scene
    // and the modal layers.
    struct Snapshot {
        std::vector<std::string> lines;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const {
        Snapshot s;
        for (const Ref& sc : room->roomArea()->children()) {
            for (const Ref& c : sc->children()) {
                std::string line = sc->shortClassName() + "/" + c->name() + (c->visible() ? " shown" : " hidden") +
                                   " alpha " + std::to_string(c->alpha()) + (c->mouseEnabled() ? " mouse" : "");
                if (auto* cl = dynamic_cast<runtime::Clip*>(c.get()))
                    line += " frame " + std::to_string(cl->currentFrame());
                s.lines.push_back(line);
            }
        }
        for (const std::string& n : heldNames()) s.lines.push_back("item " + n);
        Ref sel = room->inventory().selectedItem();
        s.lines.push_back("selected " + (sel ? sel->shortClassName() : std::string("none")));
        s.lines.push_back("scene " + activeScene());
        s.lines.push_back("layers " + std::to_string(escapes::ModalManager::layerCount()));
        return s;
    }

    // A click on the spot of the scene with the item selected ("" for none)
    // changes nothing the player can see and starts no sound, also once
    // `waitMs` have passed. The item is put in the inventory if not held.
    void expectIgnored(const std::string& item, const std::string& sceneClass, const std::string& spot,
                       double waitMs) {
        if (!item.empty() && !held(item)) holdStray(item);
        room->setActiveScene(scene(sceneClass));
        if (!item.empty()) select(item);
        soundsStarted();
        const Snapshot before = snapshot();
        press(part(sceneClass, spot));
        timers.advanceBy(waitMs);
        EXPECT_EQ(snapshot(), before);
        const std::vector<std::string> heard = soundsStarted();
        EXPECT_TRUE(heard.empty()) << heard.front();
    }

    // After the room is dropped: nothing it made is left alive (no handler,
    // timer or sound callback keeps a node of it through a cycle).
    void expectRoomFreed() {
        if (room) room->removeFromParent();
        std::weak_ptr<RoomT> weak = room;
        room.reset();
        EXPECT_TRUE(weak.expired()) << "the room is kept alive";
        EXPECT_EQ(runtime::DisplayNode::liveCount(), liveBefore) << "nodes of the room are kept alive";
    }

    std::shared_ptr<RoomT> room;
    int finishedCount = 0;
    std::size_t liveBefore = 0;
};

inline std::string shortName(const std::string& cls) { return cls.substr(cls.rfind('/') + 1); }

}  // namespace leveltest
