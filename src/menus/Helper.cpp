/*
 * Holds the store target in one changeable string, which PLATFORM() reads and the testing setters
 * overwrite, and opens web links through the platform services, turning a failure to open into a
 * log line.
 */
#include "menus/Helper.h"

#include <exception>
#include <stdexcept>

#include "platform/LinkOpener.h"
#include "platform/Services.h"

namespace menuAssets {

namespace {
// Hands out a reference to the single string, so a later change also shows through references that
// PLATFORM() returned earlier.
std::string& current() {
    static std::string platform = Helper::BUILD_PLATFORM;
    return platform;
}
}  // namespace

const std::string& Helper::PLATFORM() { return current(); }

// An unknown name throws before the assignment, leaving the earlier target in force.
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
