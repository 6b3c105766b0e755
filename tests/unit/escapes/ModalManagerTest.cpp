// The modal zoom layer: placement, stacking, hide versus the back button, and
// what can be clicked while a view is up.
#include <chrono>
#include <thread>

#include "EngineTestSupport.h"
#include "runtime/RasterPool.h"
#include "runtime/Renderer.h"

using namespace enginetest;
using escapes::ModalManager;

namespace {

// Drives ModalManager's static calls against a test room and checks where a view lands, how layers
// stack and which node receives a click. The fixture puts a room on the stage and registers one
// scene holding a lever. The tests show views, read the top layer, view and back button back from
// the manager, and click through the stage. The layers form one stack held by the manager, so a
// later show covers an earlier one and closing it uncovers the view below. The last test also
// renders, to count the rasters an opening costs.
class ModalManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        room = putRoomOnStage();
        main = scene("test/scenes/SceneMain");
        button = main->addChild(box("lever", 300, 150, 80, 80));
        room->addScene(main);
    }
    std::shared_ptr<TestRoom> room;
    Ref main, button;
};

TEST_F(ModalManagerTest, ACentredViewLandsOnTheMiddleOfTheRoomArea) {
    auto view = box("view", 7, 9, 300, 200);
    ModalManager::show(view);
    // The room area is 690 by 405, so a 300 by 200 view goes to (690 - 300) / 2 = 195 and (405 -
    // 200) / 2 = 102.5. The 7, 9 it was made with is overwritten.
    EXPECT_DOUBLE_EQ(view->x(), 195);
    EXPECT_DOUBLE_EQ(view->y(), 102.5);

    auto scaled = box("scaled", 0, 0, 100, 100);
    scaled->setScale(2);
    ModalManager::show(scaled);
    // At scale 2 the 100 by 100 box takes up 200 by 200, which gives (690 - 200) / 2 = 245.
    // Centring by the unscaled size would give 295.
    EXPECT_DOUBLE_EQ(scaled->x(), 245) << "the size is taken with the scale";
    EXPECT_DOUBLE_EQ(scaled->y(), 102.5);

    auto kept = box("kept", 12, 34, 300, 200);
    ModalManager::show(kept, false);
    EXPECT_EQ(kept->x(), 12);
    EXPECT_EQ(kept->y(), 34);
}

TEST_F(ModalManagerTest, LayerHasBackdropViewAndBackButton) {
    auto view = box("view", 0, 0, 300, 200);
    ModalManager::show(view);
    ASSERT_EQ(ModalManager::layerCount(), 1u);
    Ref layer = ModalManager::topLayer();
    EXPECT_EQ(layer->parent(), room->modalSurface().get());
    ASSERT_EQ(layer->numChildren(), 3u);
    Ref backdrop = layer->childAt(0);
    EXPECT_EQ(backdrop->alpha(), 0.5);
    EXPECT_EQ(backdrop->boundsInParent(), (runtime::Rect{0, 0, 690, 405}));
    EXPECT_EQ(ModalManager::topView(), view);
    Ref back = ModalManager::topBackButton();
    EXPECT_EQ(layer->childAt(2), back);
    EXPECT_EQ(back->className(), "gameInterface/interface/BackButton");
    EXPECT_DOUBLE_EQ(back->scaleX(), 0.7);
    EXPECT_EQ(back->x(), room->backButton()->x());
    EXPECT_DOUBLE_EQ(back->y(), room->backButton()->y()) << "exactly over the room's own back button";
    EXPECT_TRUE(back->handCursor());
}

TEST_F(ModalManagerTest, BackButtonClosesTheTopmostViewThenCallsItsOnHide) {
    auto first = box("first", 0, 0, 300, 200);
    auto second = box("second", 0, 0, 200, 100);
    std::vector<std::string> calls;
    ModalManager::show(first, true, [&] { calls.push_back("first"); });
    // The callback looks at the manager while it is being called, so the stack must already be in
    // its new state by then, with the first view on top.
    ModalManager::show(second, true, [&] {
        calls.push_back("second");
        EXPECT_EQ(ModalManager::layerCount(), 1u) << "onHide runs after the layer is gone";
        EXPECT_EQ(ModalManager::topView(), first);
    });
    EXPECT_EQ(ModalManager::topView(), second);

    Ref back = ModalManager::topBackButton();
    EXPECT_EQ(click(back), back.get());
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    EXPECT_EQ(ModalManager::layerCount(), 1u);
    EXPECT_FALSE(second->onStage());
    EXPECT_TRUE(first->onStage());

    // A level's hide closes the topmost view without its onHide.
    ModalManager::hide();
    EXPECT_EQ(ModalManager::layerCount(), 0u);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    ModalManager::hide();  // nothing shown: nothing happens
    EXPECT_EQ(ModalManager::layerCount(), 0u);

    // A view closed before can be shown again.
    ModalManager::show(second);
    EXPECT_EQ(ModalManager::topView(), second);
    EXPECT_TRUE(second->onStage());
}

TEST_F(ModalManagerTest, WhileAViewIsUpOnlyItAndTheInventoryTakeClicks) {
    auto view = box("view", 0, 0, 300, 200);
    auto dial = view->addChild(box("dial", 10, 10, 50, 50));
    auto secondScene = scene("test/scenes/SceneDesk");
    room->addScene(secondScene, main);
    room->setActiveScene(secondScene);
    // The spot fills the room area, so a click that slipped through the layer would land on it. It
    // joins the scene after addScene, which is why the scene is scanned for interactive parts
    // afterwards.
    auto spot = secondScene->addChild(box("spot", 0, 0, 690, 405));
    room->findAndEnableInteractive(secondScene);
    ASSERT_TRUE(room->backButton()->visible());

    EXPECT_EQ(clickAt(100, 100), spot.get());
    ModalManager::show(view);
    Ref layer = ModalManager::topLayer();
    EXPECT_EQ(clickAt(100, 100), layer.get()) << "the backdrop catches clicks on the room area";
    // The centred view starts at 195, 102.5 and the dial covers 10 to 60 inside it, so 20, 20 from
    // the view's corner hits the dial.
    EXPECT_EQ(clickAt(195 + 20, 102.5 + 20), dial.get());
    runtime::Rect backRect = room->backButton()->drawnStageBounds();
    // Both back buttons lie at this point and the layer's must win. Had the room's own button
    // taken the click, the active scene would have gone back to main.
    EXPECT_EQ(clickAt(backRect.x + backRect.w / 2, backRect.y + backRect.h / 2), ModalManager::topBackButton().get());
    EXPECT_EQ(room->activeScene(), secondScene);
    EXPECT_EQ(ModalManager::layerCount(), 0u);
    EXPECT_EQ(clickAt(100, 100), spot.get());

    ModalManager::show(view);
    // At x = 745 the click is to the right of the 690 wide backdrop, so the inventory still gets
    // it.
    EXPECT_EQ(clickAt(745, 40), room->inventoryNode().get());
}

}  // namespace

// A close-up kept ready waits hidden where its layer will show it, so the
// background rasters are made at that very place: opening it draws only the
// layer's own backdrop and back button. An item's zoom is kept ready while
// the item is held.
TEST_F(ModalManagerTest, ACloseUpKeptReadyOpensWithItsRastersMade) {
    runtime::Renderer renderer;
    auto settle = [&] {
        renderer.render(*stage, 800, 405);
        // The wait is bounded at 2000 sleeps of a millisecond, so a raster that is not finished
        // makes the count below fail instead of hanging the test.
        for (int i = 0; i < 2000 && runtime::RasterPool::shared().backgroundPending() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        renderer.render(*stage, 800, 405);  // hands the finished rasters over
    };
    // Counts the rasters built by the one frame that follows show. Settling first keeps earlier
    // work out of that count, and the hide leaves the stack as it was for the next measurement.
    auto openedBuilds = [&](const Ref& view, bool center) {
        settle();
        ModalManager::show(view, center);
        renderer.render(*stage, 800, 405);
        int built = renderer.lastStats().rastersBuilt;
        ModalManager::hide();
        return built;
    };
    auto ready = box("ready", 40, 30, 300, 200);
    room->keepReady(ready, true);
    EXPECT_EQ(ready->parent(), room->readyViews().get());
    EXPECT_DOUBLE_EQ(ready->x(), 195) << "centred as its layer centres it";
    // The cold view has the size and starting place of the ready one, so the two counts can differ
    // just by the view's own raster.
    const int cold = openedBuilds(box("cold", 40, 30, 300, 200), true);
    EXPECT_EQ(openedBuilds(ready, true), cold - 1) << "the view's picture was made in the background";

    auto item = box("note", 0, 0, 40, 40);
    auto zoom = box("noteZoom", 0, 0, 200, 150);
    room->inventory().addItem(item, zoom);
    EXPECT_EQ(zoom->parent(), room->readyViews().get());
    room->inventory().removeItem(item);
    EXPECT_EQ(zoom->parent(), nullptr) << "a used item's zoom is no longer one click away";
}
