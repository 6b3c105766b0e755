#pragma once
// A small world for room-engine tests: a stage 800 x 405, the timer queue and
// the headless audio in platform::services(), the game's own assets, and
// helpers to build scenes and pieces from plain shapes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "core/Random.h"
#include "escapes/Inventory.h"
#include "escapes/ModalManager.h"
#include "escapes/Room.h"
#include "escapes/SoundManager.h"
#include "platform/Services.h"
#include "platform/TimerQueue.h"
#include "platform/audio/HeadlessAudio.h"
#include "runtime/Clip.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

namespace enginetest {

using Ref = runtime::DisplayNode::Ref;

// A container drawing one rectangle (so it can be hit) at x, y.
inline Ref box(const std::string& name, double x, double y, double w, double h, const std::string& cls = "") {
    auto node = std::make_shared<runtime::DisplayNode>();
    if (!name.empty()) node->setName(name);
    node->setClassName(cls);
    node->addChild(runtime::Shape::rectangle(runtime::Rect{0, 0, w, h}, runtime::Color{0.6, 0.5, 0.3, 1}));
    node->setPosition(x, y);
    return node;
}

// A scene as the art gives one: a full-size background picture and named children.
inline Ref scene(const std::string& cls) {
    auto s = std::make_shared<runtime::DisplayNode>();
    s->setName("scene");
    s->setClassName(cls);
    s->addChild(runtime::Shape::rectangle(runtime::Rect{0, 0, 690, 405}, runtime::Color{0.2, 0.2, 0.25, 1}));
    return s;
}

// A clip of `frames` frames (labels by frame, "" for none), drawn as a w x h rectangle.
inline std::shared_ptr<runtime::Clip> clip(const std::string& name, const std::vector<std::string>& labels, double x,
                                           double y, double w = 50, double h = 50) {
    auto c = std::make_shared<runtime::Clip>();
    c->setName(name);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        runtime::Clip::Frame f;
        f.content.push_back(runtime::Shape::rectangle(runtime::Rect{0, 0, w, h},
                                                      runtime::Color{0.1 * static_cast<double>(i), 0.5, 0.5, 1}));
        f.label = labels[i];
        c->addFrame(std::move(f));
    }
    c->setPosition(x, y);
    return c;
}

class TestRoom : public escapes::Room {
public:
    TestRoom() { setClassName("TestRoom"); }
};

class EngineTest : public ::testing::Test {
    game::GameContext _context;  // a fresh run for every case

protected:
    void SetUp() override {
        auto& s = platform::services();
        _saved = s;
        _audio = std::make_unique<platform::HeadlessAudio>(timers);
        s.timers = &timers;
        s.audio = _audio.get();
        s.installDir = GLIM_ASSET_DIR;
        s.log = [this](const std::string& line) { logLines.push_back(line); };
        Core::Random::seed(20240611);
        stage = std::make_shared<runtime::Stage>();
    }
    void TearDown() override {
        stage.reset();
        platform::services() = _saved;
        _audio.reset();
    }

    std::shared_ptr<TestRoom> putRoomOnStage() {
        auto room = std::make_shared<TestRoom>();
        stage->addChild(room);
        return room;
    }

    runtime::DisplayNode* clickAt(double x, double y) { return stage->clickAt(runtime::Point{x, y}); }
    // A click in the middle of what the node draws on the stage now.
    runtime::DisplayNode* click(const Ref& node) {
        runtime::Rect r = node->drawnStageBounds();
        return clickAt(r.x + r.w / 2, r.y + r.h / 2);
    }
    runtime::DisplayNode* clickSlot(int slot) { return clickAt(690 + 55, 81.0 * slot + 40.5); }

    // Class names of the sounds started since the last call.
    std::vector<std::string> soundsStarted() {
        std::vector<std::string> out;
        const auto& log = _audio->startLog();
        for (std::size_t i = _seen; i < log.size(); ++i) out.push_back(log[i].className);
        _seen = log.size();
        return out;
    }
    std::size_t startCount() const { return _audio->startLog().size(); }
    // Lets every playing sound end and every timer fire.
    void settle() { timers.advanceBy(60000); }

    platform::TimerQueue timers;
    std::shared_ptr<runtime::Stage> stage;
    std::vector<std::string> logLines;

private:
    platform::Services _saved;
    std::unique_ptr<platform::HeadlessAudio> _audio;
    std::size_t _seen = 0;
};

inline const std::string SELECT = "shared/sounds/SoundSelect";
inline const std::string PICK_UP = "shared/sounds/SoundPickUpItem";
inline const std::string COMBINE = "shared/sounds/SoundItemCombination";

}  // namespace enginetest
