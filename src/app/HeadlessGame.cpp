/*
 * Runs the whole game without a window by putting its own clock, audio, links, adverts and storage
 * into the global platform services. The constructor prepares all of this but creates no Main, so
 * the target, the seed and the sound switches can still be set; startTitle or startLevel then
 * creates Main and puts it on the stage. Queries about sounds, rooms and buttons read the live
 * game. The destructor takes the game down first and gives the global services back afterwards, so
 * the order of its steps matters.
 */
#include "app/HeadlessGame.h"

#include <stdlib.h>

#include <cstring>
#include <system_error>

#include "app/LevelFlow.h"
#include "app/Main.h"
#include "app/RunOptions.h"
#include "art/ArtLibrary.h"
#include "art/SoundLibrary.h"
#include "context/Helper.h"
#include "core/Random.h"
#include "escapes/Room.h"
#include "escapes/SoundManager.h"
#include "platform/ImageDecoder.h"
#include "platform/HouseAdvert.h"
#include "platform/LinkOpener.h"
#include "platform/Paths.h"
#include "platform/audio/HeadlessAudio.h"
#include "publisher/GameIconManager.h"
#include "publisher/Save.h"
#include "runtime/Stage.h"

namespace app {

namespace {

// mkdtemp replaces the six X characters in place, so it needs a writable, zero-terminated copy of
// the pattern. The new directory has a unique name, which keeps runs side by side apart.
std::filesystem::path makeFreshDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glimwarden-scenario-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("cannot create a private storage directory under " +
                                 std::filesystem::temp_directory_path().string() + ": " + std::strerror(errno));
    return std::filesystem::path(buf.data());
}

}  // namespace

HeadlessGame::Options HeadlessGame::Options::from(const RunOptions& options) {
    Options o;
    o.dataDir = options.dataDir;
    o.installDir = options.installDir;
    o.catalogueUrl = options.catalogueUrl;
    return o;
}

// The current services are copied in the initialiser list, before the body overwrites them; the
// destructor puts that copy back.
HeadlessGame::HeadlessGame(Options options) : _options(std::move(options)), _savedServices(platform::services()) {
    // Only a directory made here is deleted at the end. One named by the caller is created if
    // needed and left in place.
    if (_options.dataDir.empty()) {
        _storageDir = makeFreshDirectory();
        _ownsStorage = true;
    } else {
        _storageDir = _options.dataDir;
        std::filesystem::create_directories(_storageDir);
    }

    _links = std::make_unique<platform::RecordingLinkOpener>();
    _audio = std::make_unique<platform::HeadlessAudio>(_timers);
    // Nobody listens to a headless run: sounds load as silence of their exact length.
    art::SoundLibrary::setRenderSamples(false);
    _stage = std::make_shared<runtime::Stage>(runtime::Stage::DEFAULT_WIDTH, runtime::Stage::DEFAULT_HEIGHT);
    _adverts = std::make_unique<platform::HouseAdvertService>(
        [] { return art::ArtLibrary::shared().create(platform::HouseAdvertService::CARD_CLASS); }, _stage.get());

    platform::Services& s = platform::services();
    // Starts from blank services, so that nothing set up before this run shows through. This must
    // come before the assignments below.
    s = platform::Services{};
    s.timers = &_timers;
    s.mainThread = &_mainThread;
    s.audio = _audio.get();
    s.links = _links.get();
    s.adverts = _adverts.get();
    s.installDir = _options.installDir.empty() ? platform::Paths::installDir() : _options.installDir;
    s.storageDir = _storageDir;
    s.application = &_application;
    s.log = [this](const std::string& line) {
        _log.push_back(line);
        if (_log.size() > LOG_KEPT) _log.pop_front();
    };

    // Every run starts from the same state (its own game context), however many ran before it.
    Core::Random::seed(DEFAULT_SEED);
    // The catalogue server only where the scenario names one (--catalogue-url).
    publisher::GameIconManager::Settings catalogue;
    catalogue.baseAddress = _options.catalogueUrl;
    publisher::GameIconManager::shared().configure(catalogue);
}

HeadlessGame::~HeadlessGame() {
    // Take the game down while the clock, the audio and the services it uses still exist.
    try {
        while (_stage->numChildren() > 0) _stage->removeChildAt(_stage->numChildren() - 1);
    } catch (...) {
        // A removed-from-stage handler that throws must not stop the teardown.
    }
    // The stage has already let go of its reference, so this normally destroys Main while the
    // services are still in place.
    _main.reset();
    // Nothing of this run may reach the main-thread queue once it is gone.
    publisher::GameIconManager::shared().configure({});
    platform::ImageDecoder::waitIdle();
    // The advert service was given a raw pointer to the stage, and the audio runs on _timers, so
    // both go while those members still exist.
    _adverts.reset();
    _audio.reset();
    // The services hold raw pointers to members of this object and a log callback that captures
    // this, so the saved ones must be back before the members are destroyed.
    platform::services() = _savedServices;
    if (_ownsStorage) {
        // The error_code form reports a failed removal without throwing, which a destructor must
        // not do; a directory that can't be removed is left behind.
        std::error_code ec;
        std::filesystem::remove_all(_storageDir, ec);
    }
}

const platform::AudioBackend* HeadlessGame::audio() const { return _audio.get(); }

// Takes every playing sound and removes the music channel's id; with no music channel, all of them
// count as effects.
std::vector<uint64_t> HeadlessGame::playingEffects() const {
    std::vector<uint64_t> ids = _audio->playingIds();
    if (auto music = escapes::SoundManager::musicChannel())
        std::erase(ids, *music);
    return ids;
}

// Works out the end on the virtual clock from the current position and the sound's length. At 5000
// ms, with the music 2000 ms in and 30000 ms long, the result is 5000 - 2000 + 30000 = 33000.
// There is no value when no music plays, its start isn't in the log, or its sound can't be loaded.
std::optional<double> HeadlessGame::musicEndMs() const {
    auto music = escapes::SoundManager::musicChannel();
    if (!music || !_audio->isPlaying(*music)) return std::nullopt;
    const auto& log = _audio->startLog();
    // Searches from the newest start backwards, so the latest entry for this id supplies the class
    // name.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (it->id != *music) continue;
        try {
            double length = art::SoundLibrary::shared().load(it->className)->lengthMs();
            return _timers.nowMs() - _audio->positionMs(*music) + length;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::vector<std::string> HeadlessGame::openedLinks() const {
    std::vector<std::string> out;
    for (const auto& r : _links->records()) out.push_back(r.url);
    return out;
}

// Clearing the flag makes the next sound or music switch load the new target's record before
// changing it, even if another record was loaded earlier.
void HeadlessGame::setTarget(const std::string& target) {
    if (started()) throw ScenarioFailure("only allowed before start");
    menuAssets::Helper::setPlatformForTesting(target);
    _recordLoaded = false;  // another target keeps its record under another entry
}

// Refused after the start, because the game may already have drawn random numbers by then.
void HeadlessGame::seed(uint64_t s) {
    if (started()) throw ScenarioFailure("only allowed before start");
    Core::Random::seed(s);
}

void HeadlessGame::ensureRecordLoaded() {
    if (_recordLoaded) return;
    publisher::Save::load();
    _recordLoaded = true;
}

// As the options screen does: the switch in the progress record, saved, then applied.
void HeadlessGame::setSounds(bool on) {
    // Must come before the change: loading afterwards would replace the new switch with the stored
    // one.
    ensureRecordLoaded();
    publisher::Save::data().soundsOn = on;
    publisher::Save::save();
    // Before the start there is no game to apply the switch to; the saved record carries it to
    // Main, which loads that record when it is created.
    if (started()) Main::syncAudio();
}

void HeadlessGame::setMusic(bool on) {
    ensureRecordLoaded();
    publisher::Save::data().musicOn = on;
    publisher::Save::save();
    if (started()) Main::syncAudio();
}

// Does nothing when the game is already running, so startLevel can call it each time.
void HeadlessGame::ensureStarted() {
    if (_main) return;
    _main = std::make_shared<Main>();  // loads the record itself
    // Without this, a later sound switch would load the record again, over the running game's
    // progress in memory.
    _recordLoaded = true;
    _stage->addChild(_main);
}

void HeadlessGame::startTitle() {
    if (started()) throw ScenarioFailure("the game has already started");
    ensureStarted();
}

// Unlike startTitle, this may be called again in a running game: the first call creates Main,
// later ones only change the level.
void HeadlessGame::startLevel(int level) {
    ensureStarted();
    runtime::DisplayNode* container = screenContainer();
    if (!container) throw ScenarioFailure("the application has no screen container");
    // As a click on the level select does: the room, its in-room buttons
    // and label through the level flow, and what was on show goes.
    std::shared_ptr<escapes::Room> room = LevelFlow::enterLevel(level, *container);
    // Reset only after the level was entered, so a level that fails to start leaves the previous
    // count as it was.
    _roomFinished = 0;
    _levelStarted = true;
    // The game takes every room down before it goes, so the listener may use it.
    room->addEventListener(escapes::Room::ROOM_FINISHED, [this](runtime::Event&) { ++_roomFinished; });
}

// Searches from the top down and passes over anything that isn't a room, so a menu screen lying
// over the room doesn't hide it. findBackStep differs here: it looks at the topmost child alone.
escapes::Room* HeadlessGame::currentRoom() const {
    runtime::DisplayNode* container = screenContainer();
    if (!container) return nullptr;
    for (auto it = container->children().rbegin(); it != container->children().rend(); ++it)
        if (auto* room = dynamic_cast<escapes::Room*>(it->get())) return room;
    return nullptr;
}

// Throws before the first level, so that a 0 always means a level was started and has not
// finished.
int HeadlessGame::roomFinishedCount() {
    if (!_levelStarted)
        throw ScenarioFailure("no level was started with start level");
    return _roomFinished;
}

void HeadlessGame::setAdvert(AdvertMode mode) {
    using M = platform::HouseAdvertService::Mode;
    _adverts->setMode(mode == AdvertMode::READY ? M::READY : mode == AdvertMode::UNREADY ? M::UNREADY : M::FAILING);
}

// Null until the game has started; currentRoom relies on this and then reports no room.
runtime::DisplayNode* HeadlessGame::screenContainer() const { return _main ? _main->container() : nullptr; }

// Finds the two in-room buttons by the names the level flow gives them and leaves other names to
// the base class. When one of these buttons is missing, why tells the reason. The returned pointer
// is borrowed: the room's child list keeps the button alive.
runtime::DisplayNode* HeadlessGame::specialNode(const std::string& name, std::string& why) {
    if (name == "gear" || name == "question") {
        escapes::Room* room = currentRoom();
        if (!room) {
            why = "there is no room on show, so no \"" + name + "\" button";
            return nullptr;
        }
        auto button = room->childByName(name == "gear" ? LevelFlow::GEAR_NAME : LevelFlow::QUESTION_NAME);
        if (!button) {
            why = room->className() + " has no in-room " + name + " button (it was not started by the level flow)";
            return nullptr;
        }
        return button.get();
    }
    return RoomScenarioHost::specialNode(name, why);
}

}  // namespace app
