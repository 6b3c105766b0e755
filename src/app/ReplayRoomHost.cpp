/*
 * Gives a replay's runner a room of its own under a holder node, plus the game's shared timers,
 * queue and audio. startLevel builds the room, roomOnShow and playingEffects report on what it
 * started, and removeRoom or the destructor lets it go.
 */
#include "app/ReplayRoomHost.h"

#include "app/CreateRoom.h"
#include "escapes/Room.h"
#include "escapes/SoundManager.h"
#include "platform/Audio.h"
#include "platform/Services.h"
#include "runtime/Stage.h"

namespace app {

ReplayRoomHost::ReplayRoomHost(runtime::DisplayNode& holder) : _holder(holder) {
    // Entries already in the start log are not the replay's, so playingEffects begins at this
    // index.
    if (const platform::AudioBackend* a = audio()) _soundStart = a->startLog().size();
}

ReplayRoomHost::~ReplayRoomHost() { removeRoom(); }

runtime::Stage& ReplayRoomHost::stage() {
    runtime::Stage* s = _holder.stage();
    if (!s) throw ScenarioFailure("the replay is not on the stage");
    return *s;
}

platform::TimerQueue& ReplayRoomHost::timers() { return *platform::services().timers; }
platform::MainThreadQueue& ReplayRoomHost::mainThread() { return *platform::services().mainThread; }
const platform::AudioBackend* ReplayRoomHost::audio() const { return platform::services().audio; }

// Only the replay's own sounds: the player's room and the music may go on beneath it.
std::vector<uint64_t> ReplayRoomHost::playingEffects() const {
    std::vector<uint64_t> ids;
    const platform::AudioBackend* a = audio();
    if (!a) return ids;
    auto music = escapes::SoundManager::musicChannel();
    const auto& log = a->startLog();
    // With 12 entries logged at construction, index 12 is the first looked at.
    for (std::size_t i = _soundStart; i < log.size(); ++i)
        if (a->isPlaying(log[i].id) && log[i].id != music) ids.push_back(log[i].id);
    return ids;
}

void ReplayRoomHost::startLevel(int level) {
    // _room stays set even when the room has left the holder, so a second start fails until
    // removeRoom has run.
    if (_room) throw ScenarioFailure("a replay plays one level");
    _room = CreateRoom::byNumber(level);
    _holder.addChild(_room);
    _room->addEventListener(escapes::Room::ROOM_FINISHED, [this](runtime::Event&) { ++_roomFinished; });
}

void ReplayRoomHost::removeRoom() {
    // The room may have left the holder already, hence the parent check. A repeated call does
    // nothing, so Replay::close and the destructor can both come here.
    if (_room && _room->parent() == &_holder) _holder.removeChild(_room.get());
    _room.reset();
}

escapes::Room* ReplayRoomHost::roomOnShow() const {
    return _room && _room->parent() == &_holder ? _room.get() : nullptr;
}

runtime::DisplayNode* ReplayRoomHost::specialNode(const std::string& name, std::string& why) {
    if (name == "gear" || name == "question") {
        why = "a replayed level has no in-room \"" + name + "\" button";
        return nullptr;
    }
    return RoomScenarioHost::specialNode(name, why);
}

}  // namespace app
