/*
 * Keeps a cache of the maker's other games current and answers queries from it. A synchronisation
 * is a chain of callbacks: the catalogue arrives and is checked, each game's icon and optional
 * title are fetched and staged in turn, and the last step swaps the staged cache in and announces
 * it. Queries read the catalogue from disk, decode pictures asynchronously and dispatch an event.
 * A running synchronisation lives in _downloading, and callbacks hold a weak copy of _token to
 * notice that configure() has run.
 */
#include "publisher/GameIconManager.h"

#include <algorithm>
#include <cmath>

#include "context/Helper.h"
#include "core/Random.h"
#include "platform/ImageDecoder.h"
#include "platform/LinkOpener.h"
#include "platform/Services.h"

namespace publisher {

using menuAssets::Helper;

namespace {

// index = whole part of a uniform number in [0, 1) times the count.
std::size_t pickIndex(std::size_t count) {
    // The count must be at least 1, since count - 1 would wrap at zero; callers test for an empty
    // list first. A value of 0.7 with three entries gives floor(2.1) = 2, and the minimum keeps a
    // rounded-up product inside the list.
    auto i = static_cast<std::size_t>(std::floor(Core::Random::value() * static_cast<double>(count)));
    return std::min(i, count - 1);
}

}  // namespace

GameIconManager& GameIconManager::shared() {
    static GameIconManager instance;
    return instance;
}

GameIconManager::GameIconManager() : GameIconManager(Settings{}) {}

GameIconManager::GameIconManager(Settings settings) : _settings(std::move(settings)) {}

GameIconManager::~GameIconManager() = default;

void GameIconManager::configure(Settings settings) {
    // A new client for the new settings (its queue among them); the old one
    // takes its transfers down with it, no callback of theirs runs.
    _http.reset();
    // A picture still decoding posts to the old queue, which may be about to go:
    // let it post now (its callback sees the expired token and does nothing).
    platform::ImageDecoder::waitIdle();
    _settings = std::move(settings);
    // Dropping the only strong reference expires the weak copies held by earlier callbacks, so
    // late ones return before touching the manager. The token dies with the manager too, so the
    // same test covers its destruction.
    _token = std::make_shared<int>(0);
    _syncStarted = false;
    abandonSync();
}

IconCache GameIconManager::cache() const {
    const platform::Services& s = platform::services();
    return IconCache(_settings.installDir.empty() ? s.installDir : _settings.installDir,
                     _settings.storageDir.empty() ? s.storageDir : _settings.storageDir);
}

std::string GameIconManager::baseAddress() const {
    std::string base = _settings.baseAddress;
    // An empty address stays empty, which is how sync() recognises that no server is to be
    // reached; turning it into "/" would defeat that test.
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

platform::MainThreadQueue* GameIconManager::queue() const {
    return _settings.queue ? _settings.queue : platform::services().mainThread;
}

void GameIconManager::log(const std::string& line) const { platform::log(line); }

// --- synchronisation -----------------------------------------------------------

std::string GameIconManager::catalogueAddress() const { return baseAddress() + IconCache::ICONS_XML_FILE_NAME; }

void GameIconManager::sync() {
    if (_syncStarted) {
        log(std::string(LOG_PREFIX) + "the catalogue was synchronised once in this run already.");
        return;
    }
    // Set before the address test, so a call without an address also uses up this run's
    // synchronisation; only configure() clears it.
    _syncStarted = true;
    // An update killed half-way is settled before anything else reads the cache.
    IconStaging::recover(cache().downloadDirectory(), [this](const std::string& line) { log(line); });
    const std::string base = baseAddress();
    if (base.empty()) {
        log(std::string(LOG_PREFIX) + "no catalogue address; the catalogue is not synchronised.");
        return;
    }
    log(std::string(LOG_PREFIX) + "synchronising with " + catalogueAddress());
    if (!_http) _http = std::make_unique<platform::HttpClient>(_settings.queue);
    std::weak_ptr<int> token = _token;
    _request = _http->get(catalogueAddress(), _settings.textLimits,
                          [this, token](platform::HttpResponse response) {
                              if (token.expired()) return;
                              _request = 0;
                              onCatalogue(std::move(response));
                          });
}

void GameIconManager::onCatalogue(platform::HttpResponse response) {
    if (!response.ok()) {
        log(response.error);
        return;
    }
    Catalogue fresh;
    try {
        fresh = Catalogue::parse(response.text(), response.url);
    } catch (const CatalogueError& e) {
        log(e.what());
        return;
    }
    // Stays empty if the read below throws. A fresh "3" then compares with "" by text and wins,
    // while "" against "" gives 0 and ends the synchronisation.
    std::string oldVersion;
    try {
        oldVersion = cache().getIconsXML().version();
    } catch (const std::exception& e) {
        // An unreadable current catalogue is older than any: the download replaces it.
        log(e.what());
    }
    // A catalogue without a Version is never newer, whatever else it holds.
    if (Catalogue::compareVersions(fresh.version(), oldVersion) <= 0) {
        log("XML is up to date.");
        return;
    }
    // Content from outside: a catalogue that could lead a write astray is not used at all.
    std::string why = fresh.downloadProblem(_settings.maxGames);
    // The catalogue's own bytes count towards the limit. Passing this test is what keeps the first
    // subtraction in downloadPicture() from wrapping below zero.
    if (why.empty() && response.body.size() > _settings.maxSyncBytes)
        why = "it is larger than the limit of " + std::to_string(_settings.maxSyncBytes) +
              " bytes for one synchronisation";
    if (!why.empty()) {
        log(response.url + " rejected: " + why + ".");
        return;
    }
    log("New version of XML available.");
    log("Old version: " + oldVersion);
    log("New version: " + fresh.version());
    log("Downloading new content...");
    _downloading = DownloadedIcons{std::move(fresh), IconStaging(cache().downloadDirectory()), {}, response.body.size()};
    try {
        _downloading->staging.begin([this](const std::string& line) { log(line); });
    } catch (const std::exception& e) {
        log("Saving failed: " + std::string(e.what()));
        endSync();
        return;
    }
    downloadGameTitleAndIcon(0);
}

// Fetches one picture and hands its bytes on; a failed request abandons the whole synchronisation
// and onBytes is not called. Needs _downloading to be set.
void GameIconManager::downloadPicture(const std::string& link,
                                      std::function<void(std::vector<std::uint8_t>)> onBytes) {
    // What is left of the synchronisation's bytes bounds each picture too.
    platform::HttpLimits limits = _settings.pictureLimits;
    // With 32 MiB allowed and 30 MiB received, 2 MiB are left, below the default 4 MiB for a
    // picture, so the request is capped at 2 MiB and budgetBinds is true. With 10 MiB received the
    // picture's own cap stays.
    const std::uintmax_t left = _settings.maxSyncBytes - _downloading->downloadedBytes;
    const bool budgetBinds = left < limits.maxBytes;
    if (budgetBinds) limits.maxBytes = static_cast<std::size_t>(left);
    std::weak_ptr<int> token = _token;
    _request = _http->get(baseAddress() + link, limits,
                          [this, token, budgetBinds, onBytes = std::move(onBytes)](platform::HttpResponse response) {
                              if (token.expired()) return;
                              _request = 0;
                              if (!response.ok()) {
                                  if (response.tooLarge && budgetBinds)
                                      log(catalogueAddress() + " rejected: its pictures come to more than the limit of " +
                                          std::to_string(_settings.maxSyncBytes) + " bytes for one synchronisation.");
                                  else
                                      log(response.error);
                                  abandonSync();
                                  return;
                              }
                              // Counted before onBytes runs, because onBytes may start the next
                              // download, which works out its allowance from this sum. It may also
                              // end the synchronisation, so nothing here may use _downloading
                              // afterwards.
                              _downloading->downloadedBytes += response.body.size();
                              log("Downloaded " + response.url + ".");
                              onBytes(std::move(response.body));
                          });
}

// Writes one picture to the staging directory. On false the synchronisation is already abandoned
// and _downloading is empty, so the caller must return without touching it.
bool GameIconManager::stagePicture(const std::string& id, const char* fileName, const std::vector<std::uint8_t>& bytes) {
    if (_downloading->staging.stagedBytes() + bytes.size() > _settings.maxCacheBytes) {
        log(catalogueAddress() + " rejected: its cache would take more than the limit of " +
            std::to_string(_settings.maxCacheBytes) + " bytes on disk.");
        abandonSync();
        return false;
    }
    try {
        _downloading->staging.stagePicture(id, fileName, bytes);
    } catch (const std::exception& e) {
        log("Saving failed: " + std::string(e.what()));
        abandonSync();
        return false;
    }
    log("Saved " + id + "/" + fileName + ".");
    return true;
}

// Handles one game: icon, then title if there is one, then the next game or the finish. With two
// games, index 0 leads to index 1, and there 2 < 2 fails, so finishSync() runs.
void GameIconManager::downloadGameTitleAndIcon(std::size_t index) {
    const CatalogueGame game = _downloading->iconsXML.games()[index];
    // One request runs at a time, so back() in the callbacks below is still this game's entry.
    _downloading->iconDirectories.push_back(IconDirectory{game.id});
    auto next = [this, index] {
        if (index + 1 < _downloading->iconsXML.games().size())
            downloadGameTitleAndIcon(index + 1);
        else
            finishSync();
    };
    downloadPicture(game.iconLink, [this, game, next](std::vector<std::uint8_t> icon) {
        if (!stagePicture(game.id, IconCache::ICON_FILE_NAME, icon)) return;
        _downloading->iconDirectories.back().hasIcon = true;
        if (!game.hasTitle) {
            next();
            return;
        }
        downloadPicture(game.titleLink, [this, game, next](std::vector<std::uint8_t> title) {
            if (!stagePicture(game.id, IconCache::TITLE_FILE_NAME, title)) return;
            _downloading->iconDirectories.back().hasTitle = true;
            next();
        });
    });
}

// In one piece: queries running meanwhile see the old catalogue until here.
void GameIconManager::finishSync() {
    log("Downloading complete!");
    log("---");
    const std::size_t xmlBytes = _downloading->iconsXML.xml().size();
    // The catalogue file is part of the cache, and must stay readable as one.
    if (_downloading->staging.stagedBytes() + xmlBytes > _settings.maxCacheBytes ||
        xmlBytes > IconCache::MAX_CATALOGUE_FILE_BYTES) {
        log(catalogueAddress() + " rejected: its cache would take more than the limit of " +
            std::to_string(std::min<std::uintmax_t>(_settings.maxCacheBytes, IconCache::MAX_CATALOGUE_FILE_BYTES)) +
            " bytes on disk.");
        abandonSync();
        return;
    }
    try {
        _downloading->staging.stageCatalogue(_downloading->iconsXML);
        _downloading->staging.swapIn([this](const std::string& line) { log(line); });
    } catch (const std::exception& e) {
        // The swap has put the old cache back whole.
        log("Saving failed: " + std::string(e.what()));
        abandonSync();
        return;
    }
    // Done before the announcement, so a listener finds syncInProgress() false; the new cache is
    // already in place for its queries.
    endSync();
    GameIconManagerEvent event(GameIconManagerEvent::SYNC);
    dispatchEvent(event);
}

void GameIconManager::endSync() {
    _downloading.reset();
    _request = 0;
}

// The staged files must go while _downloading still exists, since endSync() destroys the staging
// object. With no synchronisation running, as when configure() is called on an idle manager, only
// endSync() has any effect.
void GameIconManager::abandonSync() {
    if (_downloading) _downloading->staging.discard();
    endSync();
}

// --- queries ----------------------------------------------------------------------

std::optional<Catalogue> GameIconManager::currentCatalogue() const {
    try {
        return cache().getIconsXML();
    } catch (const std::exception& e) {
        log(e.what());
        return std::nullopt;
    }
}

// Picks the link for this store target, with Amazon as the fallback. A missing link passes through
// empty without a log line, while one that may not be opened is logged and becomes empty.
std::string GameIconManager::storeLinkOf(const CatalogueGame& game) const {
    const std::string& link = Helper::isIOS() ? game.appStore : Helper::isGooglePlay() ? game.googlePlay : game.amazon;
    if (!link.empty() && !platform::LinkOpener::isAllowed(link)) {
        log("Store link of " + game.id + " ignored: only http and https addresses are opened.");
        return {};
    }
    return link;
}

// Decodes a picture file and calls onDone with its pixels, or with null if there is no queue or
// decoding fails. Once configure() has replaced the token, a pending onDone is not called at all.
void GameIconManager::loadPicture(const std::filesystem::path& file,
                                  std::function<void(runtime::BitmapDataRef)> onDone) {
    std::weak_ptr<int> token = _token;
    platform::MainThreadQueue* q = queue();
    if (!q) {
        onDone(nullptr);
        return;
    }
    platform::ImageDecoder::decodeFileAsync(
        file,
        [this, token, onDone = std::move(onDone)](platform::ImageDecodeResult result) {
            if (token.expired()) return;
            if (!result.ok()) log(result.error);
            onDone(result.bitmap);
        },
        _settings.maxPictureSize, _settings.maxPictureSize, q);
}

// The catalogue pointer is used only within this call, so callers may pass the address of a local.
// onComplete may run inside the call, when there is no picture file or no queue.
void GameIconManager::getGameIcon(const Catalogue* catalogue, const std::string& id, Completion onComplete) {
    auto entry = std::make_shared<GameIcon>();
    const CatalogueGame* game = catalogue ? catalogue->find(id) : nullptr;
    entry->link = game ? storeLinkOf(*game) : std::string();
    // An id that no game carries keeps the placeholders, whatever files lie about.
    std::optional<std::filesystem::path> file = game ? cache().getGameIconFile(id) : std::nullopt;
    if (!file) {
        onComplete(entry);
        return;
    }
    loadPicture(*file, [entry, onComplete = std::move(onComplete)](runtime::BitmapDataRef bitmap) {
        // A file that does not decode leaves the placeholder: the query still answers.
        if (bitmap) entry->icon = std::make_shared<runtime::Bitmap>(std::move(bitmap));
        onComplete(entry);
    });
}

void GameIconManager::getMoreGamesIcons(int quantity) {
    const std::optional<Catalogue> catalogue = currentCatalogue();
    // Each game once, and never this game, however often the catalogue names them.
    std::vector<std::string> candidates;
    for (const std::string& id : catalogue ? catalogue->moreGames() : std::vector<std::string>{})
        if (id != ICONS_GAME_ID && std::find(candidates.begin(), candidates.end(), id) == candidates.end())
            candidates.push_back(id);

    const auto wanted = static_cast<std::size_t>(std::max(quantity, 0));
    auto answer = std::make_shared<std::vector<GameIconRef>>();
    std::weak_ptr<int> token = _token;
    auto complete = [this, token, answer, wanted](GameIconRef entry) {
        if (token.expired()) return;
        answer->push_back(std::move(entry));
        // Fires once, on the entry that fills the list. Asked for three with two candidates whose
        // icons load through the queue, the third entry is a bare placeholder that completes
        // within the loop and so comes first; the event follows the second decoded icon.
        if (answer->size() != wanted) return;
        GameIconManagerEvent event(GameIconManagerEvent::FETCH_MORE_GAMES_ICONS);
        event.moreGamesIcons = *answer;
        dispatchEvent(event);
    };
    // complete tests the size only after adding an entry, so without this branch a quantity of
    // zero would never be answered.
    if (wanted == 0) {
        GameIconManagerEvent event(GameIconManagerEvent::FETCH_MORE_GAMES_ICONS);
        dispatchEvent(event);
        return;
    }
    for (std::size_t k = 0; k < wanted; ++k) {
        if (candidates.empty()) {
            complete(std::make_shared<GameIcon>());
            continue;
        }
        // Drawing and erasing gives no game twice; the id is copied first because erase() shifts
        // the elements.
        std::size_t i = pickIndex(candidates.size());
        std::string id = candidates[i];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
        getGameIcon(catalogue ? &*catalogue : nullptr, id, complete);
    }
}

void GameIconManager::getFeaturedGameIcon() {
    const std::optional<Catalogue> catalogue = currentCatalogue();
    if (!catalogue || catalogue->featuredGames().empty()) return;
    const std::string id = catalogue->featuredGames()[pickIndex(catalogue->featuredGames().size())];
    std::weak_ptr<int> token = _token;
    auto announce = [this, token](GameIconRef entry) {
        if (token.expired()) return;
        GameIconManagerEvent event(GameIconManagerEvent::FETCH_FEATURED_GAME_ICON);
        event.featuredGameIcon = std::move(entry);
        dispatchEvent(event);
    };
    // Worked out now, because the catalogue is gone by the time a decoded icon calls back.
    const bool known = catalogue->find(id) != nullptr;
    // The title is loaded only after the icon has completed, into the same entry, so one event
    // carries both and a missing title file leaves the white title.
    getGameIcon(&*catalogue, id, [this, id, known, announce](GameIconRef entry) {
        std::optional<std::filesystem::path> file = known ? cache().getGameTitleFile(id) : std::nullopt;
        if (!file) {
            announce(entry);
            return;
        }
        loadPicture(*file, [entry, announce](runtime::BitmapDataRef bitmap) {
            if (bitmap) entry->title = std::make_shared<runtime::Bitmap>(std::move(bitmap));
            announce(entry);
        });
    });
}

}  // namespace publisher
