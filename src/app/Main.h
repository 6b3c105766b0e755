#pragma once
// Main: the application root, the outermost node under the stage.
//
// Construction brings the game up in a fixed order (see Main.cpp); each step
// writes a "startup: ..." line to the debug log, so the order can be checked.
// When Main is put on the stage it sets the stage to "showAll" and puts the
// screen container, holding the title screen, into itself.
//
// Rules of use:
//  - Build it after platform::services() is filled in; it does not touch SDL,
//    so the window and the headless scenario host both run it.
//  - The application dispatcher (services().application) must outlive it.
//  - Build it inside a game::GameContext (the run's shared state); it is the
//    context's application shell (game::Shell: what the menus ask of the
//    application) and its root, and owns the run's interstitial. One Main per
//    context; a later Main in the same context takes over.
#include <functional>
#include <string>
#include <string_view>

#include "context/GameContext.h"
#include "platform/AdvertService.h"
#include "runtime/DisplayNode.h"

class Main : public runtime::DisplayNode, public game::Shell {
public:
    static constexpr const char* CLASS_NAME = "Main";
    static constexpr const char* MUSIC = "menuAssets/sounds/Music";
    static constexpr const char* CLICK = "menuAssets/sounds/Click";
    static constexpr const char* CONTAINER_NAME = "container";
    static constexpr std::size_t AD_UNIT_ID_LENGTH = 32;

    Main();
    ~Main() override;

    // The screen container, or null before Main has been put on the stage.
    runtime::DisplayNode* container() const { return _container.get(); }

    // Starts level `level` as the level select does, in place of what is on
    // show (--level N). Only once Main is on the stage; an unbuilt level
    // throws UnknownRoomError.
    void startLevel(int level);

    // Shows the interstitial if one is ready, then calls onComplete exactly
    // once: at once when there is no interstitial, when none is ready, or when
    // a ready one fails to show; otherwise after the player has closed it.
    // A new advert is asked for before onComplete runs whenever one was used
    // up or none was ready.
    static void showInterstitialAd(std::function<void()> onComplete);

    // Copies the record's sound and music switches into the sound manager.
    static void syncAudio();
    // The menu buttons' click.
    static void clickSound();

    // The advert unit id of the store target now in force; empty on amazonPremium.
    static std::string adUnitId();
    // Whether `id` has the form of an advert unit id: 32 lower-case hexadecimal
    // digits. The build settings are checked with it when the game is built.
    static constexpr bool isValidAdUnitId(std::string_view id) {
        if (id.size() != AD_UNIT_ID_LENGTH) return false;
        for (char c : id)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        return true;
    }
    // The interstitial of the run, or null (amazonPremium, or no advert service).
    static platform::Interstitial* interstitial();

    // The application root of the current game context, or null.
    static Main* root();

    // --- game::Shell ------------------------------------------------------------
    void showLevel(int level, runtime::DisplayNode& container) override;
    void menuClick() override { clickSound(); }
    void applyAudioSwitches() override { syncAudio(); }
    // A Replay of the level's walkthrough over everything, the screen container included.
    bool showMe(int level) override;

private:
    void onAddedToStage();
    void createInterstitial();

    runtime::DisplayNode::Ref _container;
    runtime::EventDispatcher* _application = nullptr;
    runtime::ListenerRef _onActivate, _onDeactivate;

    game::GameContext& _context;
    platform::InterstitialRef _interstitial;
};
