#pragma once
// publisher::GameIconManager: the catalogue of the maker's other games (one
// shared instance): its synchronisation with the catalogue server, and the two
// queries that the title screen's featured panel and the more-games screen ask.
//
// Rules of use:
//  - Game thread only. Downloads and picture loads finish in later turns of
//    the main loop (their results come through the main-thread queue).
//  - Answers are announcements, never return values: listen with
//    addEventListener(kind, handler) for the kinds of GameIconManagerEvent;
//    every listener gets every announcement of its kind. Listen before asking:
//    an answer that needs no picture arrives within the call.
//  - sync() runs once per start (later calls while one ran are ignored): it
//    first finishes what a run killed during an update left in the download
//    directory (IconStaging::recover), then fetches "Zelkor.xml" from the base
//    address and, when its Version is higher than the current catalogue's,
//    downloads every picture, one request at a time, writing each into the
//    staging directory as it arrives, then swaps the new cache in with
//    renames and announces "sync". Any failure, and a catalogue over one of
//    the caps (games, bytes of the synchronisation, bytes of the cache on
//    disk), ends it with nothing changed (a log line). An empty base address
//    reaches no server at all (the scenario runner's default).
//  - getMoreGamesIcons(n) and getFeaturedGameIcon() read the current catalogue
//    afresh each time. Every entry completes, with placeholders where a game
//    or a picture file is missing or a file cannot be decoded.
//  - configure() replaces the settings and forgets everything in progress:
//    a running synchronisation and unanswered queries are dropped silently,
//    and sync() may run again (each run of the scenario runner starts so).
//    It waits for pictures still decoding, so once it has returned nothing of
//    the old configuration reaches the old queue.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/HttpClient.h"
#include "publisher/DownloadedIcons.h"
#include "publisher/GameIcon.h"
#include "publisher/GameIconManagerEvent.h"
#include "publisher/IconCache.h"
#include "runtime/Event.h"

namespace platform {
class MainThreadQueue;
}

namespace publisher {

class GameIconManager : public runtime::EventDispatcher {
public:
    static constexpr const char* LOG_PREFIX = "GameIconManager: ";
    // Build settings (CMake: GLIM_ICONS_RELEASE_LINK, GLIM_ICONS_TESTING_LINK,
    // GLIM_ICONS_GAME_ID). Builds use the release address.
    static constexpr const char* ICONS_RELEASE_LINK = GLIM_ICONS_RELEASE_LINK;
    static constexpr const char* ICONS_TESTING_LINK = GLIM_ICONS_TESTING_LINK;
    static constexpr const char* ICONS_LINK = ICONS_RELEASE_LINK;
    static constexpr const char* ICONS_GAME_ID = GLIM_ICONS_GAME_ID;
    static constexpr int DEFAULT_QUANTITY = 3;

    struct Settings {
        // The directory the catalogue and its pictures are fetched from; a
        // missing final "/" is added. Empty: no server is reached. The window
        // build sets ICONS_LINK (or --catalogue-url); tests and the scenario
        // runner reach only servers they name.
        std::string baseAddress;
        platform::HttpLimits textLimits{20000, 10000, 256u * 1024u, 3};
        platform::HttpLimits pictureLimits{30000, 10000, 4u * 1024u * 1024u, 3};
        // Pictures larger than this on either side are refused (placeholder).
        int maxPictureSize = 2048;
        // Caps of one synchronisation: games in the catalogue, bytes received
        // (catalogue and pictures), bytes of the new cache on disk.
        std::size_t maxGames = Catalogue::MAX_DOWNLOAD_GAMES;
        std::uintmax_t maxSyncBytes = 32u * 1024u * 1024u;
        std::uintmax_t maxCacheBytes = 32u * 1024u * 1024u;
        // Empty: platform::services()'s install and private storage directories.
        std::filesystem::path installDir;
        std::filesystem::path storageDir;
        // Null: platform::services().mainThread.
        platform::MainThreadQueue* queue = nullptr;
    };

    static GameIconManager& shared();

    GameIconManager();
    explicit GameIconManager(Settings settings);
    ~GameIconManager() override;

    void configure(Settings settings);
    const Settings& settings() const { return _settings; }

    // Starts the synchronisation (Main, once at start-up).
    void sync();
    bool syncInProgress() const { return _downloading.has_value() || _request != 0; }

    // Answers with FETCH_MORE_GAMES_ICONS: `quantity` entries, no game twice
    // (a candidate named twice counts once), never this game, placeholders
    // where candidates run out. An id that no Game carries gets placeholders.
    void getMoreGamesIcons(int quantity = DEFAULT_QUANTITY);
    // Answers with FETCH_FEATURED_GAME_ICON, or not at all when the catalogue
    // names no featured game.
    void getFeaturedGameIcon();

    // The cache directories as now configured.
    IconCache cache() const;

private:
    using Completion = std::function<void(GameIconRef)>;

    void onCatalogue(platform::HttpResponse response);
    void downloadGameTitleAndIcon(std::size_t index);
    void downloadPicture(const std::string& link, std::function<void(std::vector<std::uint8_t>)> onBytes);
    bool stagePicture(const std::string& id, const char* fileName, const std::vector<std::uint8_t>& bytes);
    void finishSync();
    // Ends the synchronisation; abandonSync() also drops what was staged.
    void endSync();
    void abandonSync();
    std::string catalogueAddress() const;
    std::optional<Catalogue> currentCatalogue() const;
    void getGameIcon(const Catalogue* catalogue, const std::string& id, Completion onComplete);
    void loadPicture(const std::filesystem::path& file, std::function<void(runtime::BitmapDataRef)> onDone);
    std::string storeLinkOf(const CatalogueGame& game) const;
    std::string baseAddress() const;
    platform::MainThreadQueue* queue() const;
    void log(const std::string& line) const;

    Settings _settings;
    std::unique_ptr<platform::HttpClient> _http;
    // Replaced by configure(): callbacks of an earlier configuration see it expired.
    std::shared_ptr<int> _token = std::make_shared<int>(0);
    bool _syncStarted = false;
    platform::HttpClient::RequestId _request = 0;
    std::optional<DownloadedIcons> _downloading;
};

}  // namespace publisher
