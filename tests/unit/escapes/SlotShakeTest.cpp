// The selected slot shakes after a click in the room that used nothing, and
// only then; the shake moves only what is drawn, on the window's frames.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestSupport.h"
#include "escapes/Inventory.h"
#include "escapes/LevelRoom.h"

namespace {

using enginetest::box;
using enginetest::Ref;

// A level of spots that each react in one way to the item selected.
class ShakeLevel : public escapes::LevelRoom {
public:
    ShakeLevel() : LevelRoom(1) {
        main = enginetest::scene("test/scenes/SceneMain");
        other = enginetest::scene("test/scenes/SceneOther");
        key = box("", 0, 0, 40, 40, "test/items/ItemKey");
        coin = box("", 0, 0, 40, 40, "test/items/ItemCoin");
        gem = box("", 0, 0, 40, 40, "test/items/ItemGem");
        const char* spots[] = {"door", "lock", "shelf", "way", "dud", "lamp"};
        for (int i = 0; i < 6; ++i) main->addChild(box(spots[i], 20 + 80 * i, 20, 60, 60));
        addScenes(main, {other});
        // The door uses the key up; the lock knows the key, keeps it and opens a moment later.
        onClick(part(main, "door"), [this] { useSelected(key); });
        onClick(part(main, "lock"), [this] {
            if (isSelected(key)) after(500, [] {});
        });
        take(part(main, "shelf"), gem);
        goTo(part(main, "way"), other);
        onClick(part(main, "dud"), [] {});
        // The lamp dims whatever the player holds: a change, though no item was asked for.
        onClick(part(main, "lamp"), [this] { part(main, "lamp")->setAlpha(0.5); });
        inventory().addItem(key);
        inventory().addItem(coin);
    }
    Ref main, other, key, coin, gem;
};

class SlotShakeTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        freshRoom();
    }
    void freshRoom() {
        if (room) room->removeFromParent();
        room = std::make_shared<ShakeLevel>();
        stage->addChild(room);
    }
    void select(const Ref& item) { clickSlot(room->inventory().slotOf(item.get())); }
    int shakes() const { return room->inventory().shakesRequested(); }

    std::shared_ptr<ShakeLevel> room;
};

TEST_F(SlotShakeTest, ShakesOnlyWhenTheClickUsedNothing) {
    struct Case {
        const char* what;
        const char* item;  // "key", "coin" or "" for none
        const char* spot;  // a spot of SceneMain, "background" or "emptySlot"
        bool shakes;
    };
    const Case cases[] = {
        {"the coin on the door that wants the key", "coin", "door", true},
        {"the coin on the lock that wants the key", "coin", "lock", true},
        {"the coin on a spot that ignores every click", "coin", "dud", true},
        {"the coin on the bare wall, which takes no click", "coin", "background", true},
        {"the key used up on the door", "key", "door", false},
        {"the key used on the lock and kept", "key", "lock", false},
        {"the coin while a click takes the gem", "coin", "shelf", false},
        {"the coin while a click goes to another scene", "coin", "way", false},
        {"the coin while a click changes what is drawn", "coin", "lamp", false},
        {"the coin and a click on an empty inventory slot", "coin", "emptySlot", false},
        {"nothing selected, a spot that ignores clicks", "", "dud", false},
        {"nothing selected, the bare wall", "", "background", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshRoom();
        if (std::string(c.item) == "key") select(room->key);
        if (std::string(c.item) == "coin") select(room->coin);
        const std::string spot = c.spot;
        if (spot == "background") ASSERT_EQ(clickAt(600, 300), nullptr);
        else if (spot == "emptySlot") clickSlot(4);
        else click(room->main->childByName(spot));
        EXPECT_EQ(shakes(), c.shakes ? 1 : 0);
    }
}

TEST_F(SlotShakeTest, TheShakeChangesNothingButWhatIsDrawn) {
    select(room->coin);
    const double x = room->coin->x(), y = room->coin->y();
    const double highlightY = room->inventory().highlight()->y();
    settle();
    soundsStarted();
    click(room->main->childByName("dud"));
    ASSERT_EQ(shakes(), 1);
    EXPECT_TRUE(soundsStarted().empty()) << "a shake is silent";
    EXPECT_FALSE(timers.nextDueMs()) << "no game timer drives it";
    EXPECT_EQ(room->inventory().selectedItem(), room->coin);

    // The window's frames move the slot side to side and then put it back.
    double farthest = 0;
    for (double t = 0; t <= escapes::Inventory::SHAKE_MS + 20; t += 16) {
        stage->stepFrames(1000 + t);
        farthest = std::max(farthest, std::abs(room->coin->paintOffset().x));
        EXPECT_EQ(room->coin->paintOffset().x, room->inventory().highlight()->paintOffset().x);
        EXPECT_EQ(room->coin->x(), x);
        EXPECT_EQ(room->coin->y(), y);
        EXPECT_EQ(room->inventory().highlight()->y(), highlightY);
    }
    EXPECT_GT(farthest, 2);
    EXPECT_EQ(room->coin->paintOffset().x, 0);
    EXPECT_EQ(room->inventory().shakingItem(), nullptr);
}

TEST_F(SlotShakeTest, LettingTheItemGoEndsTheShakeAtOnce) {
    select(room->coin);
    click(room->main->childByName("dud"));
    stage->stepFrames(1000);
    stage->stepFrames(1040);
    ASSERT_NE(room->coin->paintOffset().x, 0);
    select(room->coin);  // unselected mid-shake
    EXPECT_EQ(room->coin->paintOffset().x, 0);
    EXPECT_EQ(room->inventory().highlight()->paintOffset().x, 0);
}

}  // namespace
