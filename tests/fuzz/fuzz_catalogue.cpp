// libFuzzer target: arbitrary bytes as the game catalogue. Parsing must never
// crash; a catalogue fit for download keeps every Id a plain name and every
// picture link relative; the written text reads back the same. Then both
// queries run on it as the current catalogue: with no picture files present
// they must answer at once, the more-games query always with three entries,
// the featured query exactly when the catalogue names a featured game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/MainThread.h"
#include "platform/Services.h"
#include "publisher/GameIconManager.h"

namespace fs = std::filesystem;
using namespace publisher;

namespace {

struct Setup {
    fs::path install = fs::temp_directory_path() / ("glim-fuzz-catalogue-" + std::to_string(::getpid()));
    platform::MainThreadQueue queue;
    GameIconManager manager;
    int moreGames = -1;
    int featured = 0;
    Setup() {
        fs::create_directories(install / IconCache::ICONS_DIRECTORY_NAME);
        platform::services().log = [](const std::string&) {};
        GameIconManager::Settings s;
        s.baseAddress = "";
        s.installDir = install;
        s.storageDir = install / "storage";  // never written: no sync runs
        s.queue = &queue;
        manager.configure(s);
        manager.addEventListener(GameIconManagerEvent::FETCH_MORE_GAMES_ICONS, [this](runtime::Event& e) {
            moreGames = static_cast<int>(dynamic_cast<GameIconManagerEvent&>(e).moreGamesIcons.size());
        });
        manager.addEventListener(GameIconManagerEvent::FETCH_FEATURED_GAME_ICON, [this](runtime::Event&) { ++featured; });
    }
    ~Setup() {
        std::error_code ec;
        fs::remove_all(install, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Setup setup;
    const std::string text(reinterpret_cast<const char*>(bytes), size);

    bool parsed = false;
    bool hasFeatured = false;
    try {
        Catalogue c = Catalogue::parse(text, "fuzz");
        parsed = true;
        hasFeatured = !c.featuredGames().empty();
        if (c.downloadProblem().empty()) {
            if (c.games().empty()) std::abort();
            for (const auto& g : c.games()) {
                if (!Catalogue::isPlainName(g.id) || !Catalogue::isRelativeLink(g.iconLink)) std::abort();
                if (g.hasTitle && !Catalogue::isRelativeLink(g.titleLink)) std::abort();
            }
        }
        Catalogue again = Catalogue::parse(c.xml(), "written");
        if (again.xml() != c.xml() || again.games().size() != c.games().size() || again.version() != c.version())
            std::abort();
    } catch (const CatalogueError&) {
    }

    {
        std::ofstream out(setup.install / IconCache::ICONS_DIRECTORY_NAME / IconCache::ICONS_XML_FILE_NAME,
                          std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    setup.moreGames = -1;
    setup.featured = 0;
    setup.manager.getMoreGamesIcons(3);
    setup.manager.getFeaturedGameIcon();
    if (setup.moreGames != 3) std::abort();
    if (setup.featured != ((parsed && hasFeatured) ? 1 : 0)) std::abort();
    setup.queue.drain();
    return 0;
}
