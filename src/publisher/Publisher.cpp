/*
 * Picks the store page for the store target in force and cuts the build-time video list into one
 * id per level, from which the embed and watch addresses are built.
 */
#include "publisher/Publisher.h"

#include <stdexcept>

#include "context/Helper.h"

namespace publisher {

using menuAssets::Helper;

std::string Publisher::storeAddress() {
    if (Helper::isIOS()) return STORE_IOS;
    if (Helper::isGooglePlay()) return STORE_GOOGLE_PLAY;
    return STORE_AMAZON;  // both Amazon editions share one page
}

void Publisher::rateGame() { Helper::openLink(storeAddress()); }

const std::array<std::string, Publisher::VIDEO_COUNT>& Publisher::youtubeIds() {
    static const std::array<std::string, VIDEO_COUNT> ids = [] {
        std::array<std::string, VIDEO_COUNT> out;
        std::string_view list = VIDEO_IDS;
        for (int i = 0; i < VIDEO_COUNT; ++i) {
            // Each id takes 12 characters, 11 plus its comma, so level 3 (i = 2) starts at offset
            // 24. The header's static_assert holds the list to 215 characters, so substr never
            // starts past its end.
            out[static_cast<std::size_t>(i)] = std::string(list.substr(static_cast<std::size_t>(i) * (VIDEO_ID_LENGTH + 1),
                                                                       VIDEO_ID_LENGTH));
        }
        return out;
    }();
    return ids;
}

namespace {
const std::string& idOf(int level) {
    // Level 18 reads index 17; 0 and 19 throw before the array is touched.
    if (level < 1 || level > Publisher::VIDEO_COUNT)
        throw std::out_of_range("no walkthrough video for level " + std::to_string(level) + " (levels 1 to 18)");
    return Publisher::youtubeIds()[static_cast<std::size_t>(level - 1)];
}
}  // namespace

std::string Publisher::embedAddress(int level) { return VIDEO_EMBED_PREFIX + idOf(level); }
std::string Publisher::watchAddress(int level) { return VIDEO_WATCH_PREFIX + idOf(level); }

}  // namespace publisher
