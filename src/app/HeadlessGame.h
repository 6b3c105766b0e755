#pragma once
// HeadlessGame: the game as the scenario runner plays it. No window and no
// sound device: a virtual clock (the TimerQueue, moved only by the scenario),
// deterministic audio on that clock, links recorded instead of opened, the
// house advert stand-in, and a fresh private storage directory that is
// removed again at the end (unless the scenario was given --data-dir).
//
// Rules of use:
//  - One HeadlessGame at a time: it fills in platform::services() and puts
//    back what was there when it is destroyed.
//  - Random numbers are seeded with DEFAULT_SEED at construction, so a
//    scenario repeats exactly; `seed S` replaces it before start.
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/RoomScenarioHost.h"
#include "context/GameContext.h"
#include "platform/MainThread.h"
#include "platform/Services.h"
#include "platform/TimerQueue.h"
#include "runtime/Event.h"

class Main;

namespace escapes {
class Room;
}

namespace runtime {
class Stage;
}
namespace platform {
class HeadlessAudio;
class HouseAdvertService;
class RecordingLinkOpener;
}  // namespace platform

namespace app {

class HeadlessGame : public RoomScenarioHost {
public:
    static constexpr uint64_t DEFAULT_SEED = 1;
    static constexpr std::size_t LOG_KEPT = 200;

    struct Options {
        std::filesystem::path dataDir;     // empty: a fresh temporary directory
        std::filesystem::path installDir;  // empty: platform::Paths::installDir()
        std::string catalogueUrl;          // empty: no catalogue server is reached
        static Options from(const RunOptions& options);
    };

    explicit HeadlessGame(Options options = {});
    ~HeadlessGame() override;
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // --- ScenarioHost -----------------------------------------------------------
    runtime::Stage& stage() override { return *_stage; }
    platform::TimerQueue& timers() override { return _timers; }
    platform::MainThreadQueue& mainThread() override { return _mainThread; }
    const platform::AudioBackend* audio() const override;
    std::vector<uint64_t> playingEffects() const override;
    std::optional<double> musicEndMs() const override;
    std::vector<std::string> openedLinks() const override;
    std::vector<std::string> logTail() const override { return {_log.begin(), _log.end()}; }

    void setTarget(const std::string& target) override;
    void seed(uint64_t s) override;
    void setSounds(bool on) override;
    void setMusic(bool on) override;
    bool started() const override { return _main != nullptr; }
    void startTitle() override;
    // Starts level N as the level select does. Filled in by the room engine:
    // the room built by CreateRoom goes into Main's screen container.
    void startLevel(int level) override;
    void setAdvert(AdvertMode mode) override;
    runtime::DisplayNode* screenContainer() const override;
    runtime::DisplayNode* specialNode(const std::string& name, std::string& why) override;

    int roomFinishedCount() override;

    // The room on show: the topmost room in the screen container, or null.
    escapes::Room* currentRoom() const;
    escapes::Room* roomOnShow() const override { return currentRoom(); }

    // --- for tests ---------------------------------------------------------------
    Main* main() const { return _main.get(); }
    const std::filesystem::path& storageDir() const { return _storageDir; }
    platform::HouseAdvertService& adverts() { return *_adverts; }
    runtime::EventDispatcher& application() { return _application; }

private:
    void ensureStarted();
    // The stored record, read before a command changes and saves it: a switch
    // set before `start` must not write the defaults over the player's progress.
    void ensureRecordLoaded();

    Options _options;
    std::filesystem::path _storageDir;
    bool _ownsStorage = false;
    platform::Services _savedServices;
    // The run's shared state; everything below goes before it.
    game::GameContext _context;

    platform::TimerQueue _timers;
    platform::MainThreadQueue _mainThread;
    runtime::EventDispatcher _application;
    std::unique_ptr<platform::RecordingLinkOpener> _links;
    std::unique_ptr<platform::HeadlessAudio> _audio;
    std::shared_ptr<runtime::Stage> _stage;
    std::unique_ptr<platform::HouseAdvertService> _adverts;
    std::shared_ptr<Main> _main;
    std::deque<std::string> _log;
    // The room the most recent `start level` started, and its "roomFinished" count.
    bool _recordLoaded = false;
    bool _levelStarted = false;
    int _roomFinished = 0;

};

}  // namespace app
