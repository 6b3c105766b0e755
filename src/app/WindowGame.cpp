#include "app/WindowGame.h"

#include <SDL.h>

#include <iostream>
#include <memory>

#include "app/BackStep.h"
#include "app/HotspotReveal.h"
#include "app/Main.h"
#include "app/WindowIcon.h"
#include "art/ArtLibrary.h"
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
#include "runtime/Stage.h"

namespace app {

namespace {

// Leaves platform::services() as it found it, whatever way the run ends.
struct ServicesGuard {
    platform::Services saved = platform::services();
    ~ServicesGuard() { platform::services() = saved; }
};

constexpr int WINDOW_ICON_PX = 64;

}  // namespace

int runWindowGame(const RunOptions& options) {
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

}  // namespace app
