/*
 * Brings the game up as the root node and runs its interstitial adverts. The constructor registers
 * the object with the game context and loads the progress record before the audio switches are
 * copied from it and the music starts. Arrival on the stage then builds the screen container,
 * which startLevel cannot do without. Static functions reach the running object through the
 * context's state, so they also have an answer when there is none. An advert request hands its
 * callback to a run-once wrapper shared by the closed event and the paths that go on without an
 * advert.
 */
#include "app/Main.h"

#include <memory>
#include <stdexcept>

#include "app/LevelFlow.h"
#include "app/Replay.h"
#include "context/Helper.h"
#include "escapes/SoundManager.h"
#include "menus/Cover.h"
#include "menus/MenuStack.h"
#include "platform/Audio.h"
#include "platform/Services.h"
#include "publisher/GameIconManager.h"
#include "publisher/Save.h"
#include "runtime/Stage.h"

#ifndef GLIM_AD_UNIT_GOOGLE_PLAY
#error "GLIM_AD_UNIT_GOOGLE_PLAY must be set by the build"
#endif
#ifndef GLIM_AD_UNIT_OTHER
#error "GLIM_AD_UNIT_OTHER must be set by the build"
#endif
// Checked while compiling, so a malformed id stops the build instead of reaching the advert
// service.
static_assert(Main::isValidAdUnitId(GLIM_AD_UNIT_GOOGLE_PLAY),
              "GLIM_AD_UNIT_GOOGLE_PLAY must be 32 lower-case hexadecimal digits");
static_assert(Main::isValidAdUnitId(GLIM_AD_UNIT_OTHER), "GLIM_AD_UNIT_OTHER must be 32 lower-case hexadecimal digits");

namespace {

void startupStep(const std::string& step) { platform::log("startup: " + step); }

void setGlobalVolume(double v) {
    // On a host without an audio service this does nothing.
    if (auto* audio = platform::services().audio) audio->setGlobalVolume(v);
}

// Runs a callback at most once, however many paths lead to it.
class Once {
public:
    explicit Once(std::function<void()> fn) : _fn(std::move(fn)) {}
    void operator()() {
        if (!_fn) return;
        // The member is emptied before the call, so a callback that leads back here finds nothing
        // left to run. It is set to null explicitly because a moved-from std::function is not
        // guaranteed to be empty.
        auto fn = std::move(_fn);
        _fn = nullptr;
        fn();
    }

private:
    // Empty once it has run, or when no callback was given; either way a call does nothing.
    std::function<void()> _fn;
};

// The application root of a game context.
struct RootOfContext {
    // Null before a Main registers and again after the registered one is destroyed.
    Main* main = nullptr;
};

}  // namespace

Main* Main::root() {
    game::GameContext* context = game::GameContext::currentOrNull();
    return context ? context->state<RootOfContext>().main : nullptr;
}

platform::Interstitial* Main::interstitial() {
    Main* main = root();
    // Borrowed pointer: Main keeps ownership, so don't hold on to it beyond the life of the root.
    return main ? main->_interstitial.get() : nullptr;
}

void Main::showLevel(int level, runtime::DisplayNode& container) { LevelFlow::showRoom(level, container); }

Main::Main() : _context(game::GameContext::current()) {
    // Overwrites any earlier root in this context; the destructor allows for that.
    _context.state<RootOfContext>().main = this;
    _context.setShell(this);
    setName("root");
    setClassName(CLASS_NAME);
    menuAssets::MenuStack::clear();  // a new run: the title screen will be the first entry

    startupStep("load progress record");
    // Must come before syncAudio, which reads the switches from the loaded record.
    publisher::Save::load();

    startupStep("sync audio");
    syncAudio();

    startupStep("catalogue sync");
    publisher::GameIconManager::shared().sync();

    startupStep("music");
    escapes::SoundManager::playMusic(MUSIC);

    startupStep("wait for stage");
    // Registered during construction, before the node can be added to a stage, so the event is not
    // missed.
    addEventListener(ADDED_TO_STAGE, [this](runtime::Event&) { onAddedToStage(); });

    createInterstitial();

    startupStep("activate and deactivate");
    // Kept so that the destructor removes its listeners from the same dispatcher they were added
    // to.
    _application = platform::services().application;
    if (_application) {
        // The global volume mutes music and effects together, whatever the two switches say.
        _onDeactivate = _application->addEventListener(platform::Services::DEACTIVATE,
                                                       [](runtime::Event&) { setGlobalVolume(0); });
        _onActivate = _application->addEventListener(platform::Services::ACTIVATE,
                                                     [](runtime::Event&) { setGlobalVolume(1); });
    } else {
        platform::log("startup: no application notifications on this host");
    }
}

Main::~Main() {
    // An older Main destroyed after a newer one took over must not wipe the newer one's
    // registration.
    if (_context.state<RootOfContext>().main == this) {
        _context.state<RootOfContext>().main = nullptr;
        _context.setShell(nullptr);
    }
    if (_application) {
        _application->removeEventListener(platform::Services::DEACTIVATE, _onDeactivate);
        _application->removeEventListener(platform::Services::ACTIVATE, _onActivate);
    }
}

std::string Main::adUnitId() {
    if (menuAssets::Helper::isAmazonPremium()) return {};
    return menuAssets::Helper::isGooglePlay() ? GLIM_AD_UNIT_GOOGLE_PLAY : GLIM_AD_UNIT_OTHER;
}

void Main::createInterstitial() {
    // Dropped first, so that the early returns below leave it null, which showInterstitialAd
    // treats as "go on at once".
    _interstitial.reset();
    if (menuAssets::Helper::isAmazonPremium()) {
        startupStep("no interstitial on " + menuAssets::Helper::PLATFORM());
        return;
    }
    std::string unit = adUnitId();
    startupStep("interstitial " + unit);
    platform::AdvertService* adverts = platform::services().adverts;
    if (!adverts) {
        platform::log("startup: no advert service on this host");
        return;
    }
    _interstitial = adverts->createInterstitial(unit);
    if (!_interstitial) return;
    for (const char* type : {platform::Interstitial::LOADED, platform::Interstitial::LOAD_FAILED,
                             platform::Interstitial::CLOSED, platform::Interstitial::EXPIRED}) {
        std::string line = std::string("interstitial: ") + type;
        // These listeners only log and stay for the interstitial's life; the one that continues
        // the game is added for each showing.
        _interstitial->addEventListener(type, [line](runtime::Event&) { platform::log(line); });
    }
    // Asked for after the listeners are in place, so that even an immediate outcome is logged.
    _interstitial->load();
}

void Main::onAddedToStage() {
    if (_container) return;  // the root is put on the stage once; a second time changes nothing
    if (runtime::Stage* s = stage()) s->setScaleMode("showAll");
    _container = std::make_shared<runtime::DisplayNode>();
    _container->setName(CONTAINER_NAME);
    _container->addChild(std::make_shared<menuAssets::Cover>());
    addChild(_container);
}

void Main::startLevel(int level) {
    if (!_container) throw std::logic_error("Main::startLevel: the root is not on the stage yet");
    LevelFlow::enterLevel(level, *_container);
}

void Main::showInterstitialAd(std::function<void()> onComplete) {
    // Shared, because the closed handler and the code below must use the same run-once state;
    // separate copies could each fire.
    auto done = std::make_shared<Once>(std::move(onComplete));
    Main* main = root();
    // Holding a reference here keeps the interstitial alive through this call even if the root
    // lets go of it.
    platform::InterstitialRef ad = main ? main->_interstitial : nullptr;
    if (!ad) {
        (*done)();
        return;
    }
    if (!ad->isReady()) {
        ad->load();  // so that there is one next time
        (*done)();
        return;
    }
    // One-time handler: it removes itself. It holds itself and the
    // interstitial weakly; the interstitial's dispatcher holds it.
    auto onClosed = std::make_shared<runtime::Listener>();
    // A strong reference captured in the listener's own function would be a cycle, and the
    // listener would never be freed.
    std::weak_ptr<runtime::Listener> weakSelf = onClosed;
    std::weak_ptr<platform::Interstitial> weakAd = ad;
    *onClosed = [weakSelf, weakAd, done](runtime::Event&) {
        if (auto a = weakAd.lock()) {
            // Left registered, this handler would run again at each later closing and ask for an
            // extra load.
            if (auto self = weakSelf.lock()) a->removeEventListener(platform::Interstitial::CLOSED, self);
            a->load();
        }
        (*done)();
    };
    // Added before show(), so a closing reported during that call is still caught.
    ad->addEventListener(platform::Interstitial::CLOSED, onClosed);
    if (!ad->show()) {
        // Reported ready but not shown: no "closed" will come, and the level
        // flow waits for the callback, so go on at once.
        platform::log("interstitial: ready but not shown, going on");
        ad->removeEventListener(platform::Interstitial::CLOSED, onClosed);
        ad->load();
        (*done)();
    }
}

void Main::syncAudio() {
    escapes::SoundManager::setSoundsEnabled(publisher::Save::data().soundsOn);
    escapes::SoundManager::setMusicEnabled(publisher::Save::data().musicOn);
}

void Main::clickSound() { escapes::SoundManager::play(CLICK); }

bool Main::showMe(int level) {
    std::shared_ptr<app::Replay> replay;
    try {
        // A failure to build the replay is logged and becomes a false result; start() lies outside
        // the try, so its exceptions reach the caller.
        replay = app::Replay::ofLevel(level);
    } catch (const std::exception& e) {
        platform::log("replay: level " + std::to_string(level) + ": " + e.what());
    }
    if (!replay) return false;
    replay->start(*this);
    return true;
}
