// The inventory strip: slots, selection, combinations and their sounds, zoom
// views of items, and the arrangement after additions and removals.
#include "EngineTestSupport.h"

using namespace enginetest;
using escapes::Inventory;
using escapes::ModalManager;

namespace {

// Fixture for tests that drive the inventory mostly through clicks on the stage and read back
// items, selection, highlight, sounds and modal layers. Each test gets its own room and four
// detached boxes, which it adds to the strip itself. Calling soundsStarted() also empties the
// sound log, so a bare call before an action discards earlier sounds and the next check sees only
// what that action started.
class InventoryTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        room = putRoomOnStage();
        room->addScene(scene("test/scenes/SceneMain"));
        // Points into the room, so it is valid only while the room member keeps that room alive.
        inv = &room->inventory();
        // The boxes differ in size so that centring gives each its own offset, and they carry
        // class names because the log message for a repeated add is checked against one.
        a = box("itemA", 0, 0, 40, 30, "test/items/ItemA");
        b = box("itemB", 0, 0, 50, 50, "test/items/ItemB");
        c = box("itemC", 0, 0, 60, 20, "test/items/ItemC");
        result = box("itemAB", 0, 0, 44, 44, "test/items/ItemAB");
    }
    std::shared_ptr<TestRoom> room;
    Inventory* inv = nullptr;
    Ref a, b, c, result;
};

// The selected look doubles red, green and blue and leaves alpha alone. Unselected items are
// checked with isIdentity() instead, so a leftover tint also fails.
bool lit(const Ref& item) {
    const auto& ct = item->colorTransform();
    return ct.redMultiplier == 2 && ct.greenMultiplier == 2 && ct.blueMultiplier == 2 && ct.alphaMultiplier == 1 &&
           ct.redOffset == 0;
}

TEST_F(InventoryTest, ItemsAreCentredInTheirSlotsAndMoveUpOnRemoval) {
    inv->addItem(a);
    inv->addItem(b);
    inv->addItem(c);
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{PICK_UP, PICK_UP, PICK_UP}));
    EXPECT_EQ(inv->items(), (std::vector<Ref>{a, b, c}));
    // A slot is 110 x 81, so its centre is (55, 40.5). The 40 x 30 box lands at 55 - 20 = 35 and
    // 40.5 - 15 = 25.5, and each later slot adds 81 to y.
    EXPECT_DOUBLE_EQ(a->x(), 35);
    EXPECT_DOUBLE_EQ(a->y(), 25.5);
    EXPECT_DOUBLE_EQ(b->x(), 30);
    EXPECT_DOUBLE_EQ(b->y(), 81 + 15.5);
    EXPECT_DOUBLE_EQ(c->y(), 162 + 30.5);
    EXPECT_FALSE(a->mouseEnabled());
    EXPECT_FALSE(a->childrenMouseEnabled());
    EXPECT_EQ(a->parent(), inv);

    inv->removeItem(a);
    EXPECT_EQ(inv->items(), (std::vector<Ref>{b, c}));
    EXPECT_EQ(a->parent(), nullptr);
    // Removal closes the gap: b moves from slot 1 to slot 0 and c from slot 2 to slot 1, each
    // keeping its centring offset.
    EXPECT_DOUBLE_EQ(b->y(), 15.5);
    EXPECT_DOUBLE_EQ(c->y(), 81 + 30.5);
    inv->removeItem(a);  // not held: ignored
    EXPECT_EQ(inv->items().size(), 2u);
}

TEST_F(InventoryTest, AnItemDrawnAwayFromItsOriginIsCentredByWhatIsDrawn) {
    // A 70 x 70 picture drawn 10 units in from the item's own corner, as item art with a margin is.
    auto framed = std::make_shared<runtime::DisplayNode>();
    framed->addChild(box("picture", 10, 10, 50, 40));
    inv->addItem(a);
    inv->addItem(framed);
    // Measured in the parent's coordinates because the node's own x and y do not show the centring
    // here. The picture's centre is (35, 30) inside the node, so the node itself has to sit at
    // (20, 91.5).
    const runtime::Rect drawn = framed->boundsInParent();
    EXPECT_DOUBLE_EQ(drawn.x + drawn.w / 2, 55);
    EXPECT_DOUBLE_EQ(drawn.y + drawn.h / 2, 81 + 40.5);
}

TEST_F(InventoryTest, AddingAnItemHeldAlreadyChangesNothing) {
    auto view = box("view", 0, 0, 100, 100);
    inv->addItem(a);
    soundsStarted();
    // The repeated add is refused as a whole: neither the view nor the sound is attached to the
    // item already held, and only a log line naming its class tells of it.
    inv->addItem(a, view, "shared/sounds/SoundPaper");
    EXPECT_TRUE(soundsStarted().empty());
    EXPECT_EQ(inv->items().size(), 1u);
    EXPECT_EQ(inv->zoomViewOf(a), nullptr);
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines.back().find("test/items/ItemA"), std::string::npos);
    clickSlot(0);
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{SELECT}) << "the sound given the second time is dropped";
    EXPECT_EQ(ModalManager::layerCount(), 0u);
}

TEST_F(InventoryTest, ClicksBelowTheLastItemDoNothing) {
    clickSlot(0);  // empty strip
    EXPECT_EQ(inv->selectedItem(), nullptr);
    inv->addItem(a);
    inv->addItem(b);
    soundsStarted();
    // Two items fill slots 0 and 1, so these three slots are on the strip but empty.
    for (int slot : {2, 3, 4}) clickSlot(slot);
    EXPECT_EQ(inv->selectedItem(), nullptr);
    EXPECT_TRUE(soundsStarted().empty());
    EXPECT_FALSE(inv->highlight()->visible());
}

TEST_F(InventoryTest, SlotComesFromTheClicksHeightInTheStrip) {
    inv->addItem(a);
    inv->addItem(b);
    // Far from the items' own pictures: the strip takes the click as a whole.
    EXPECT_EQ(clickAt(695, 80.5), room->inventoryNode().get());
    EXPECT_EQ(inv->selectedItem(), a);
    clickAt(800 - 1, 81);
    EXPECT_EQ(inv->selectedItem(), b);
}

TEST_F(InventoryTest, SelectionMovesAndASecondClickUnselects) {
    inv->addItem(a);
    inv->addItem(b);
    soundsStarted();

    clickSlot(0);
    EXPECT_EQ(inv->selectedItem(), a);
    EXPECT_TRUE(lit(a));
    EXPECT_TRUE(inv->highlight()->visible());
    EXPECT_EQ(inv->highlight()->x(), 18);
    EXPECT_EQ(inv->highlight()->y(), 0);

    clickSlot(1);
    EXPECT_EQ(inv->selectedItem(), b);
    EXPECT_TRUE(a->colorTransform().isIdentity());
    EXPECT_TRUE(lit(b));
    EXPECT_EQ(inv->highlight()->y(), 81);

    clickSlot(1);
    EXPECT_EQ(inv->selectedItem(), nullptr);
    EXPECT_TRUE(b->colorTransform().isIdentity());
    EXPECT_FALSE(inv->highlight()->visible());
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{SELECT, SELECT, SELECT}));

    // With nothing selected the answer is false although a is held. Below, one match in the list
    // is enough, and c need not be in the inventory.
    EXPECT_TRUE(inv->isSelectedOneOfItems({c, a}) == false);
    clickSlot(0);
    EXPECT_TRUE(inv->isSelectedOneOfItems({c, a}));
}

TEST_F(InventoryTest, CombiningInEitherOrder) {
    for (bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A then B" : "B then A");
        // Each pass needs a fresh room because combining uses up a and b. It is added to the stage
        // after the fixture's room, so the slot clicks reach its strip.
        auto r = std::make_shared<TestRoom>();
        stage->addChild(r);
        Inventory& in = r->inventory();
        // Holding c in slot 0 puts a in slot 1 and b in slot 2, and shows that an item outside the
        // pair stays while the result goes to the end.
        in.addItem(c);
        in.addItem(a);
        in.addItem(b);
        in.defineCombination(a, b, result, "shared/sounds/SoundMagic");
        soundsStarted();
        clickSlot(aFirst ? 1 : 2);
        EXPECT_EQ(soundsStarted(), std::vector<std::string>{SELECT});
        clickSlot(aFirst ? 2 : 1);
        EXPECT_EQ(in.items(), (std::vector<Ref>{c, result}));
        EXPECT_EQ(in.selectedItem(), nullptr);
        EXPECT_TRUE(a->colorTransform().isIdentity());
        EXPECT_TRUE(b->colorTransform().isIdentity());
        EXPECT_TRUE(result->colorTransform().isIdentity());
        EXPECT_FALSE(in.highlight()->visible());
        // The click that completes a pair plays no select sound: the result's pick-up sound comes
        // first, then the combination's.
        EXPECT_EQ(soundsStarted(), (std::vector<std::string>{PICK_UP, "shared/sounds/SoundMagic"}));
        r->removeFromParent();
    }
}

TEST_F(InventoryTest, CombinationSoundDefaultsToItemCombination) {
    inv->addItem(a);
    inv->addItem(b);
    inv->defineCombination(a, b, result);
    clickSlot(0);
    soundsStarted();
    clickSlot(1);
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{PICK_UP, COMBINE}));
}

TEST_F(InventoryTest, NoCombinationMovesTheSelection) {
    inv->addItem(a);
    inv->addItem(b);
    inv->addItem(c);
    inv->defineCombination(a, b, result);
    inv->defineCombination(a, a, c);  // one item with itself never combines
    clickSlot(0);
    soundsStarted();
    // The pair a and c has no combination, so this is an ordinary selection with a single select
    // sound.
    clickSlot(2);
    EXPECT_EQ(inv->selectedItem(), c);
    EXPECT_EQ(inv->items().size(), 3u);
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{SELECT});
    clickSlot(0);
    // Clicking the selected item again unselects it, even with a combination of a with itself
    // defined.
    clickSlot(0);
    EXPECT_EQ(inv->selectedItem(), nullptr);
    EXPECT_EQ(inv->items().size(), 3u);
}

TEST_F(InventoryTest, RemovingAnyItemClearsTheSelection) {
    inv->addItem(a);
    inv->addItem(b);
    clickSlot(0);
    // The removed item is not the selected one, yet the selection on a is dropped as well.
    inv->removeItem(b);
    EXPECT_EQ(inv->selectedItem(), nullptr);
    EXPECT_TRUE(a->colorTransform().isIdentity());
    EXPECT_FALSE(inv->highlight()->visible());

    clickSlot(0);
    inv->removeSelectedItem();
    EXPECT_TRUE(inv->items().empty());
    inv->removeSelectedItem();  // nothing selected: nothing happens
}

TEST_F(InventoryTest, ReplaceItemPutsTheNewItemAtTheEndWithoutZoomView) {
    auto view = box("view", 0, 0, 100, 100);
    inv->addItem(a, view);
    inv->addItem(b);
    soundsStarted();
    inv->replaceItem(a, result);
    // The result does not take over the slot of a: b moves up to slot 0 and the result follows it.
    EXPECT_EQ(inv->items(), (std::vector<Ref>{b, result}));
    EXPECT_EQ(inv->zoomViewOf(result), nullptr);
    EXPECT_EQ(inv->zoomViewOf(a), nullptr) << "the old item's view is forgotten";
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{PICK_UP});
}

TEST_F(InventoryTest, ItemZoomViewOpensWithTheSelectionAndClosesIt) {
    auto view = box("view", 0, 0, 300, 200);
    inv->addItem(a, view);
    inv->addItem(b);

    clickSlot(0);
    EXPECT_EQ(inv->selectedItem(), a);
    ASSERT_EQ(ModalManager::layerCount(), 1u);
    EXPECT_EQ(ModalManager::topView(), view);
    // The view is centred in the 690 x 405 area left of the 110 wide strip: (690 - 300) / 2 = 195
    // and (405 - 200) / 2 = 102.5.
    EXPECT_DOUBLE_EQ(view->x(), 195);
    EXPECT_DOUBLE_EQ(view->y(), 102.5);

    click(ModalManager::topBackButton());
    EXPECT_EQ(ModalManager::layerCount(), 0u);
    EXPECT_EQ(inv->selectedItem(), nullptr) << "closing the view unselects the item";
    EXPECT_FALSE(inv->highlight()->visible());

    clickSlot(0);
    EXPECT_EQ(ModalManager::layerCount(), 1u);
    // The strip still takes clicks while the view is up, so the item's own slot closes it just as
    // the back button does.
    clickSlot(0);
    EXPECT_EQ(ModalManager::layerCount(), 0u);
    EXPECT_EQ(inv->selectedItem(), nullptr);

    // Another item clicked while the view is up closes it and selects that one.
    clickSlot(0);
    clickSlot(1);
    EXPECT_EQ(ModalManager::layerCount(), 0u);
    EXPECT_EQ(inv->selectedItem(), b);
}

TEST_F(InventoryTest, ZoomViewUpAndTheOtherItemOfACombination) {
    auto view = box("view", 0, 0, 300, 200);
    inv->addItem(a, view);
    inv->addItem(b);
    inv->defineCombination(a, b, result);
    clickSlot(0);
    ASSERT_EQ(ModalManager::layerCount(), 1u);
    // The open view does not use up this click: it closes the view and completes the combination
    // at once.
    clickSlot(1);
    EXPECT_EQ(ModalManager::layerCount(), 0u);
    EXPECT_EQ(inv->items(), std::vector<Ref>{result});
}

TEST_F(InventoryTest, ItemSoundPlaysAfterSoundSelectOnEverySelection) {
    inv->addItem(a, nullptr, "shared/sounds/SoundPaper");
    inv->addItem(b);
    soundsStarted();
    clickSlot(0);
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{SELECT, "shared/sounds/SoundPaper"}));
    clickSlot(0);
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{SELECT}) << "unselecting plays no item sound";
    clickSlot(1);
    clickSlot(0);
    // The first select sound is for b, which has no sound of its own. The second is for a,
    // followed by its paper sound.
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{SELECT, SELECT, "shared/sounds/SoundPaper"}));
}

TEST_F(InventoryTest, SixthItemLiesBelowTheStripAndCannotBeClicked) {
    std::vector<Ref> items;
    for (int i = 0; i < 6; ++i) {
        items.push_back(box("item" + std::to_string(i), 0, 0, 40, 40));
        inv->addItem(items.back());
    }
    // Five slots of 81 fill the 405 high strip, so slot 5 starts at 5 * 81 = 405. The item is
    // still accepted and centred there, and slot 4 is the last one a click can reach.
    EXPECT_DOUBLE_EQ(items[5]->y(), 405 + 20.5);
    EXPECT_EQ(Inventory::slotRect(5), (runtime::Rect{0, 405, 110, 81}));
    clickSlot(4);
    EXPECT_EQ(inv->selectedItem(), items[4]);
}

}  // namespace
