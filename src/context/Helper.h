#pragma once
// menuAssets::Helper: which store this build is made for, and opening links.
//
// The store target is the build setting GLIM_PLATFORM (CMake: -DGLIM_PLATFORM=
// ios | googlePlay | amazonFree | amazonPremium, default googlePlay) and never
// changes while the game runs. Other code reads it only through the six
// predicates.
//
// For tests and scenarios only: setPlatformForTesting() replaces the store
// target of the run (it is kept in the current game context, so a new context
// starts from the build setting again); clearPlatformForTesting() returns to
// the build setting. The game itself never calls them.
#include <string>
#include <string_view>

namespace menuAssets {

class Helper {
public:
    Helper() = delete;

    static constexpr const char* IOS = "ios";
    static constexpr const char* GOOGLE_PLAY = "googlePlay";
    static constexpr const char* AMAZON_FREE = "amazonFree";
    static constexpr const char* AMAZON_PREMIUM = "amazonPremium";

    // The build setting.
    static constexpr const char* BUILD_PLATFORM = GLIM_PLATFORM;
    static constexpr bool isKnownPlatform(std::string_view p) {
        return p == IOS || p == GOOGLE_PLAY || p == AMAZON_FREE || p == AMAZON_PREMIUM;
    }

    // The store target now in force (the build setting unless a test replaced it).
    static const std::string& PLATFORM();

    static bool isIOS() { return PLATFORM() == IOS; }
    static bool isGooglePlay() { return PLATFORM() == GOOGLE_PLAY; }
    static bool isAmazonFree() { return PLATFORM() == AMAZON_FREE; }
    static bool isAmazonPremium() { return PLATFORM() == AMAZON_PREMIUM; }
    static bool isAmazon() { return isAmazonFree() || isAmazonPremium(); }
    static bool isAndroid() { return isGooglePlay() || isAmazon(); }

    // Opens the address in the system browser (a new window); any failure is
    // swallowed and only logged: the player is never shown an error.
    static void openLink(const std::string& url);

    // Tests and scenarios only (see the top of this file). An unknown name
    // throws std::invalid_argument.
    static void setPlatformForTesting(const std::string& platform);
    static void clearPlatformForTesting();
};

static_assert(Helper::isKnownPlatform(GLIM_PLATFORM),
              "GLIM_PLATFORM must be ios, googlePlay, amazonFree or amazonPremium");

}  // namespace menuAssets
