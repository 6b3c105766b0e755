#pragma once
// ReplayRoomHost: what a walkthrough's commands run on inside the replay: a
// fresh instance of the level, built as the level flow builds rooms but in the
// replay's own holder, outside the screen container, so that its finish
// reaches no level flow (nothing is saved, no rating prompt, cover or
// advert). The stage, clock and sounds are the game's own. The lines that set
// up a run (`target`, `seed`, `sounds`, `music`) leave the player's settings
// alone: sounds and music follow the player's switches.
#include <memory>

#include "app/RoomScenarioHost.h"

namespace escapes {
class Room;
}

namespace app {

class ReplayRoomHost : public RoomScenarioHost {
public:
    // `holder` receives the room; it must be on the stage and outlive the host.
    explicit ReplayRoomHost(runtime::DisplayNode& holder);
    ~ReplayRoomHost() override;

    runtime::Stage& stage() override;
    platform::TimerQueue& timers() override;
    platform::MainThreadQueue& mainThread() override;
    const platform::AudioBackend* audio() const override;
    std::vector<uint64_t> playingEffects() const override;

    void setTarget(const std::string&) override {}
    void seed(uint64_t) override {}
    void setSounds(bool) override {}
    void setMusic(bool) override {}
    bool started() const override { return _room != nullptr; }
    void startLevel(int level) override;
    runtime::DisplayNode* specialNode(const std::string& name, std::string& why) override;

    int roomFinishedCount() override { return _roomFinished; }
    // The room while it is in the holder (it leaves it when it finishes).
    escapes::Room* roomOnShow() const override;

    // The replayed room, or null before `start level`.
    escapes::Room* room() const { return _room.get(); }
    // Takes the room down (it is freed with the host).
    void removeRoom();

private:
    runtime::DisplayNode& _holder;
    std::shared_ptr<escapes::Room> _room;
    int _roomFinished = 0;
    std::size_t _soundStart = 0;  // the sound start log's length when the replay began
};

}  // namespace app
