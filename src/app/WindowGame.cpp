#include "app/WindowGame.h"

#include <SDL.h>

#include <chrono>
#include <iostream>
#include <memory>

#include "app/BackStep.h"
#include "app/HeadlessGame.h"
#include "app/HotspotReveal.h"
#include "app/Main.h"
#include "app/Replay.h"
#include "app/WindowIcon.h"
#include "art/ArtLibrary.h"
#include "art/SoundLibrary.h"
#include "context/GameContext.h"
#include "menus/LinkNotice.h"
#include "platform/HouseAdvert.h"
#include "platform/LinkOpener.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/WorkerShutdown.h"
#include "platform/audio/SdlAudio.h"
#include "platform/window/MainLoop.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSettings.h"
#include "publisher/GameIconManager.h"
#include "runtime/RasterPool.h"
#include "runtime/Stage.h"

namespace app {

namespace {

// Leaves platform::services() as it found it, whatever way the run ends.
struct ServicesGuard {
    platform::Services saved = platform::services();
    ~ServicesGuard() { platform::services() = saved; }
};

// Space, Right and Esc steer a replay: the level's on show, or else `fallback`.
// False when no replay is on show or the key is not one of them.
bool replayKey(int key, Replay* fallback = nullptr) {
    Replay* replay = Replay::active();
    if (!replay) replay = fallback;
    if (!replay) return false;
    if (key == SDLK_SPACE) replay->handleKey(Replay::Key::PAUSE);
    else if (key == SDLK_RIGHT) replay->handleKey(Replay::Key::STEP);
    else if (key == SDLK_ESCAPE) replay->handleKey(Replay::Key::CLOSE);
    else return false;
    return true;
}

constexpr int WINDOW_ICON_PX = 64;

}  // namespace

int runWindowGame(const RunOptions& options) {
    const auto startedAt = std::chrono::steady_clock::now();
    ServicesGuard guard;
    platform::Services& services = platform::services();

    services.installDir = options.installDir.empty() ? platform::Paths::installDir() : options.installDir;
    services.storageDir = platform::Paths::storageDir(options.dataDir);
    if (!platform::Paths::ensureDirectory(services.storageDir)) {
        std::cerr << "glimwarden: cannot use the storage directory " << services.storageDir.string() << "\n";
        return 1;
    }

    std::string error;
    const auto settingsFile = platform::window::WindowSettings::fileIn(services.storageDir);
    platform::window::WindowOptions windowOptions;
    windowOptions.remembered = platform::window::WindowSettings::load(settingsFile);
    auto window = platform::window::SdlWindow::create(windowOptions, error);
    if (!window) {
        std::cerr << "glimwarden: " << error << "\n";
        return 1;
    }
    if (auto icon = renderWindowIcon(WINDOW_ICON_PX); !icon.empty()) window->setIcon(icon.data(), WINDOW_ICON_PX);

    platform::TimerQueue timers;
    platform::MainThreadQueue mainThread;
    runtime::EventDispatcher application;
    platform::SystemLinkOpener links;
    game::GameContext context;  // the run's shared state, outliving everything on the stage
    runtime::Stage stage;
    platform::HouseAdvertService adverts(
        [] { return art::ArtLibrary::shared().create(platform::HouseAdvertService::CARD_CLASS); }, &stage);

    services.timers = &timers;
    services.mainThread = &mainThread;
    services.application = &application;
    services.links = &links;
    // Where the browser cannot be reached, the player reads the address instead.
    links.setOnFailure([&stage](const std::string& url, const std::string&) { menuAssets::LinkNotice::show(stage, url); });
    services.adverts = &adverts;

    int rc = 0;
    {
        platform::SdlAudio audio(timers, mainThread);
        if (!audio.deviceOpen()) platform::log("audio: no device (" + audio.deviceError() + "), playing silently");
        services.audio = &audio;
        // However the run ends, even by an exception, the game comes down while
        // the devices it uses still exist, and no download or decode outlives the
        // loop's queue. (The audio device closes right after, with `audio`.)
        platform::WorkerShutdown shutdown;
        shutdown.add("audio", [&] { services.audio = nullptr; });
        shutdown.add("catalogue downloads", [] { publisher::GameIconManager::shared().configure({}); });
        shutdown.add("game", [&] {
            while (stage.numChildren() > 0) stage.removeChildAt(stage.numChildren() - 1);
        });

        // Sounds are rendered on worker threads once the first frame is on
        // screen (the music starts when it is ready), and kept on disk for the next start.
        art::SoundLibrary& sounds = art::SoundLibrary::shared();
        sounds.useSampleCache(platform::Paths::cacheDir() / "sounds");
        sounds.holdWorkers(true);
        shutdown.add("sound synthesis", [&sounds] {
            sounds.stopWorkers();
            sounds.holdWorkers(false);
        });

        platform::window::MainLoop loop(*window, stage, timers, mainThread, application);
        {  // the maker's catalogue server, or another one (--catalogue-url)
            publisher::GameIconManager::Settings catalogue;
            catalogue.baseAddress =
                options.catalogueUrl.empty() ? publisher::GameIconManager::ICONS_LINK : options.catalogueUrl;
            publisher::GameIconManager::shared().configure(catalogue);
        }
        {
            auto root = std::make_shared<Main>();
            stage.addChild(root);
            if (options.level) root->startLevel(*options.level);  // --level N: straight into the level
        }
        platform::window::MainLoop::Options loopOptions;
        loopOptions.exitAfterMs = options.exitAfterMs;
        loopOptions.screenshot = options.screenshot;
        loopOptions.frameLog = options.frameLog;
        loopOptions.startedAt = startedAt;
        loopOptions.firstFramePresented = [&sounds] {
            runtime::RasterPool::shared().readyText();
            sounds.holdWorkers(false);
            // After the music: what every screen plays, then each room's own, so
            // that a room finds its sounds ready (all of them keep to about 10 MB).
            sounds.prefetchAll({"menuAssets", "shared"});
        };
        loopOptions.onKey = [](int key) { return replayKey(key); };
        loopOptions.eachTurn = [&links, &stage] {
            links.reapFinished();
            // The lit set follows the game only on turns where something changed.
            if (HotspotReveal* reveal = HotspotReveal::of(stage); reveal && stage.hasDamage()) reveal->refresh();
        };
        loopOptions.input.reveal = [&stage](bool held) { HotspotReveal::ensure(stage).hold(held); };
        loopOptions.input.longPress = [&stage](runtime::Point p) {
            if (HotspotReveal::isEmptySpot(stage, p)) HotspotReveal::ensure(stage).touch();
        };
        loopOptions.input.back = [&stage, &window](bool escape, bool fullscreen) {
            Main* root = Main::root();
            goBack(escape ? BackKey::ESCAPE : BackKey::MOUSE_BACK, fullscreen, stage, root ? root->container() : nullptr,
                   [&window] { window->toggleFullscreen(); });
        };
        rc = loop.run(loopOptions);
        window->settings().save(settingsFile);  // a failure is a log line; the game has ended anyway
    }
    return rc;
}

int runWindowScript(const std::string& file, const RunOptions& options) {
    std::string why;
    std::optional<std::vector<Command>> commands = loadScenarioFile(file, why);
    if (!commands) {
        std::cerr << why << "\n";
        return 1;
    }
    ScenarioResult result;
    bool ended = false;
    try {
        // The headless game's own clock, audio and links, its clock moved by the window in real time.
        HeadlessGame game(HeadlessGame::Options::from(options));
        std::string error;
        auto window = platform::window::SdlWindow::create({}, error);
        if (!window) {
            std::cerr << "glimwarden: " << error << "\n";
            return 1;
        }
        // Scaled to the window from the first frame, as the game's root scales it
        // once the scenario starts it: the first frames are not drawn twice.
        game.stage().setScaleMode("showAll");
        platform::window::MainLoop loop(*window, game.stage(), game.timers(), game.mainThread(), game.application());
        auto replay = std::make_shared<Replay>(std::move(*commands), file, game);
        replay->start(game.stage(), [&](const ScenarioResult& r) {
            result = r;
            ended = true;
            loop.quit();
        });
        platform::window::MainLoop::Options loopOptions;
        loopOptions.frameLog = options.frameLog;  // frame times while a scenario plays
        loopOptions.firstFramePresented = [] { runtime::RasterPool::shared().readyText(); };
        loopOptions.onKey = [&replay](int key) { return replayKey(key, replay.get()); };
        loop.run(loopOptions);
        if (!ended) replay->close();  // the window was closed first
        if (!result.passed && result.log.empty()) result.log = game.logTail();
    } catch (const std::exception& e) {
        std::cerr << file << ": " << describeException(e) << "\n";
        return 1;
    }
    printResult(result, result.passed ? std::cout : std::cerr);
    return result.passed ? 0 : 1;
}

}  // namespace app
