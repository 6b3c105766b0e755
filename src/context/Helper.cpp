#include "context/Helper.h"

#include <exception>
#include <stdexcept>

#include "context/GameContext.h"
#include "platform/LinkOpener.h"
#include "platform/Services.h"

namespace menuAssets {

namespace {
// The store target of the run, kept in its game context.
struct StoreTarget {
    std::string platform = Helper::BUILD_PLATFORM;
};
std::string& current() { return game::GameContext::current().state<StoreTarget>().platform; }
}  // namespace

const std::string& Helper::PLATFORM() {
    static const std::string build = BUILD_PLATFORM;
    // Outside a run (a tool, a test of a file helper) the build setting answers.
    game::GameContext* context = game::GameContext::currentOrNull();
    return context ? context->state<StoreTarget>().platform : build;
}

void Helper::setPlatformForTesting(const std::string& platform) {
    if (!isKnownPlatform(platform))
        throw std::invalid_argument("unknown store target \"" + platform +
                                    "\" (ios, googlePlay, amazonFree or amazonPremium)");
    current() = platform;
}

void Helper::clearPlatformForTesting() { current() = BUILD_PLATFORM; }

void Helper::openLink(const std::string& url) {
    try {
        platform::LinkOpener* links = platform::services().links;
        if (!links) {
            platform::log("openLink: no link opener, not opened: " + url);
            return;
        }
        links->open(url);  // "_blank": the browser opens it in a new window or tab
    } catch (const std::exception& e) {
        platform::log(std::string("openLink: ") + e.what());
    } catch (...) {
        platform::log("openLink: unknown error");
    }
}

}  // namespace menuAssets
