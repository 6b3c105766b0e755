#pragma once
// publisher::Publisher: this game's store pages and its walkthrough videos.
//
// Both are build settings (CMake cache variables of the top CMakeLists.txt):
// GLIM_STORE_IOS, GLIM_STORE_GOOGLE_PLAY and GLIM_STORE_AMAZON (one page for
// both Amazon editions), and GLIM_VIDEO_IDS, the 18 video ids, level 1 first,
// separated by commas. A malformed id list stops the build.
#include <array>
#include <string>
#include <string_view>

namespace publisher {

class Publisher {
public:
    Publisher() = delete;

    static constexpr int VIDEO_COUNT = 18;
    static constexpr std::size_t VIDEO_ID_LENGTH = 11;
    static constexpr const char* VIDEO_EMBED_PREFIX = "https://www.youtube.com/embed/";
    static constexpr const char* VIDEO_WATCH_PREFIX = "https://www.youtube.com/watch?v=";

    static constexpr const char* STORE_IOS = GLIM_STORE_IOS;
    static constexpr const char* STORE_GOOGLE_PLAY = GLIM_STORE_GOOGLE_PLAY;
    static constexpr const char* STORE_AMAZON = GLIM_STORE_AMAZON;
    static constexpr const char* VIDEO_IDS = GLIM_VIDEO_IDS;

    // This game's page in the store of the store target now in force.
    static std::string storeAddress();
    // Opens that page in the system browser (through Helper::openLink).
    static void rateGame();

    // One id per level, at index level - 1.
    static const std::array<std::string, VIDEO_COUNT>& youtubeIds();
    // The addresses of level `level`'s video (1..18); out of range throws std::out_of_range.
    static std::string embedAddress(int level);
    static std::string watchAddress(int level);

    // Whether `list` is VIDEO_COUNT ids of VIDEO_ID_LENGTH characters (letters,
    // digits, '-', '_') separated by single commas.
    static constexpr bool isValidVideoIdList(std::string_view list) {
        int ids = 0;
        std::size_t length = 0;
        for (char c : list) {
            if (c == ',') {
                if (length != VIDEO_ID_LENGTH) return false;
                ++ids;
                length = 0;
                continue;
            }
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_';
            if (!ok) return false;
            ++length;
        }
        return length == VIDEO_ID_LENGTH && ids + 1 == VIDEO_COUNT;
    }
};

static_assert(Publisher::isValidVideoIdList(GLIM_VIDEO_IDS),
              "GLIM_VIDEO_IDS must be 18 video ids of 11 characters (A-Z a-z 0-9 - _) separated by commas");

}  // namespace publisher
