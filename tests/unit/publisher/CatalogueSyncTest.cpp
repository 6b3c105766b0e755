// The catalogue synchronisation against a real HTTP server on 127.0.0.1 in this
// process, and the two queries on the files it leaves.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "CatalogueServer.h"
#include "TestFiles.h"
#include "context/GameContext.h"
#include "context/Helper.h"
#include "core/Random.h"
#include "platform/ImageDecoder.h"
#include "platform/MainThread.h"
#include "platform/Services.h"
#include "publisher/GameIconManager.h"

namespace fs = std::filesystem;
using publisher::GameIcon;
using publisher::GameIconManager;
using publisher::GameIconManagerEvent;
using publisher::GameIconRef;
using cataloguetest::readFile;
using cataloguetest::Server;
using cataloguetest::tree;
using cataloguetest::writeFile;

namespace {

// The picture and catalogue tree of the source assets. Tests only read it; whatever they change is
// the copy that SetUp makes under install.
const fs::path SHIPPED = fs::path(GLIM_ASSET_DIR) / "IconsForOtherGames";

// <Game> elements for ids with an icon each; ids in `titled` also have a title.
std::string catalogue(const std::string& version, const std::vector<std::string>& ids,
                      const std::vector<std::string>& titled = {}, const std::string& more = "",
                      const std::string& featured = "") {
    // Everything is pasted in as it stands: more and featured are ready-made Game elements, and an
    // id serves both as the Id and as the first part of its links, so "rook" gives rook/Icon.jpg.
    std::string games;
    for (const auto& id : ids) {
        games += "<Game Id=\"" + id + "\"><Icon link=\"" + id + "/Icon.jpg\"/>";
        if (std::find(titled.begin(), titled.end(), id) != titled.end())
            games += "<Title link=\"" + id + "/Title.png\"/>";
        games += "<GooglePlay link=\"https://play.example/" + id + "\"/><AppStore link=\"https://apps.example/" + id +
                 "\"/></Game>";
    }
    // The XML comment marks the text as served. The saved file is checked for its absence, which
    // tells a file written from the parsed catalogue from a plain copy of the bytes.
    return "<?xml version=\"1.0\"?><!-- served --><Zelkor><Version>" + version + "</Version><Games>" + games +
           "</Games><MoreGames>" + more + "</MoreGames><FeaturedGames>" + featured + "</FeaturedGames></Zelkor>";
}

// Gives every case its own directory tree, HTTP server, game queue and manager. A test fills the
// server with serve, lets runSync play the game loop until the manager is done, then compares log
// lines, event counts and the tree on disk. The manager's events and the log are recorded in plain
// members, since they are meant to arrive on the test's thread while it pumps the queue.
class CatalogueSync : public ::testing::Test {
    game::GameContext _context;  // a fresh run for every case

public:
    void SetUp() override {
        _saved = platform::services();
        char pattern[] = "/tmp/glim-catalogue-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        install = root / "install";
        storage = root / "storage";
        fs::create_directories(storage);
        fs::create_directories(install);
        // The manager starts out with the shipped catalogue, version 2, as the installed one.
        // Working on a copy lets tests overwrite it.
        fs::copy(SHIPPED, install / "IconsForOtherGames", fs::copy_options::recursive);
        fs::remove_all(install / "IconsForOtherGames" / "src");
        // Two files that no synchronisation may touch: one right beside the download directory,
        // one outside storage altogether. Tests read them back to show that a removal stayed
        // within its bounds.
        writeFile(storage / "Save.json", "{\"kept\": true}");
        writeFile(root / "outside" / "x" / "secret.txt", "not the cache's");

        platform::services().log = [this](const std::string& line) { logLines.push_back(line); };
        platform::services().mainThread = &queue;
        menuAssets::Helper::setPlatformForTesting("googlePlay");
        // A fixed seed makes the random choice of games the same on every run; tests that want
        // other choices seed again.
        Core::Random::seed(7);
        manager.addEventListener(GameIconManagerEvent::SYNC, [this](runtime::Event&) { ++syncs; });
        // The cast is to a reference, so an event of the wrong type throws instead of being read
        // as something it is not.
        manager.addEventListener(GameIconManagerEvent::FETCH_MORE_GAMES_ICONS, [this](runtime::Event& e) {
            moreGames.push_back(dynamic_cast<GameIconManagerEvent&>(e).moreGamesIcons);
        });
        manager.addEventListener(GameIconManagerEvent::FETCH_FEATURED_GAME_ICON, [this](runtime::Event& e) {
            featured.push_back(dynamic_cast<GameIconManagerEvent&>(e).featuredGameIcon);
        });
        configure(server.base());
    }

    void TearDown() override {
        // The order matters. Configuring without a server ends what the manager still has under
        // way, then the decoder runs empty, then the drain takes the callbacks already posted
        // while the fixture they refer to is alive. Only after that can the services be restored
        // and the files removed.
        manager.configure(settings(""));
        platform::ImageDecoder::waitIdle();
        queue.drain();
        menuAssets::Helper::clearPlatformForTesting();
        platform::services() = _saved;
        fs::remove_all(root);
    }

    GameIconManager::Settings settings(const std::string& base) {
        GameIconManager::Settings s;
        s.baseAddress = base;
        // The third figure is the byte limit: 64 KiB for the catalogue and 256 KiB for one
        // picture. The failure cases go over them with 100 KiB and 300 KiB.
        s.textLimits = {1500, 1000, 64 * 1024, 2};
        s.pictureLimits = {1500, 1000, 256 * 1024, 2};
        s.installDir = install;
        s.storageDir = storage;
        s.queue = &queue;
        return s;
    }
    // Configuring again is also what lets the same manager synchronise once more, as sync works
    // only once per configuration. Tests with several runs call this before each further one.
    void configure(const std::string& base) { manager.configure(settings(base)); }

    // Runs the game loop's part: hands over finished downloads and decodes.
    template <class Done>
    bool pumpUntil(Done done, double seconds = 5) {
        // Draining comes before the test of done, so a result already posted counts on the first
        // pass. The short sleep leaves the processor to the worker threads, and the deadline turns
        // a hang into false, which the caller has to check.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            queue.drain();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // The progress lines of one synchronisation (after the manager's own line
    // saying where it synchronises from).
    void runSync() {
        // Cleared first, so that the front line checked below belongs to this synchronisation and
        // not to an earlier one.
        logLines.clear();
        manager.sync();
        ASSERT_TRUE(pumpUntil([this] { return !manager.syncInProgress(); })) << "the synchronisation never ended";
        ASSERT_FALSE(logLines.empty());
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the line begins with the prefix. The line is then dropped, and tests can compare
        // the progress lines as a whole.
        EXPECT_EQ(logLines.front().rfind(GameIconManager::LOG_PREFIX, 0), 0u) << logLines.front();
        logLines.erase(logLines.begin());
    }
    // Until no decode is running and nothing waits in the queue (a title's
    // decode starts only when its icon's has finished).
    void settleQueries() {
        // Draining can start a new decode, so one pass is not enough. For a game with icon and
        // title, the first pass hands over the icon and starts the title, the second hands over
        // the title, and a later one drains nothing and ends the loop.
        do platform::ImageDecoder::waitIdle();
        while (queue.drain() > 0);
    }

    std::string picture(const std::string& id, const char* file = "Icon.jpg") {
        return readFile(SHIPPED / id / file);
    }
    // A server with catalogue `xml` and the shipped pictures under every id it names.
    void serve(const std::string& xml, const std::vector<std::string>& ids, const std::vector<std::string>& titled = {}) {
        server.set("Zelkor.xml", xml);
        // The bodies are short texts, not real pictures: "ICON:rook" is 9 bytes. A synchronisation
        // stores them without decoding, and the text shows which file landed where. Answers are
        // added to those already set, so an id served earlier stays available until
        // server.clear().
        for (const auto& id : ids) server.set(id + "/Icon.jpg", "ICON:" + id);
        for (const auto& id : titled) server.set(id + "/Title.png", "TITLE:" + id);
    }
    fs::path downloads() const { return storage / "IconsForOtherGames"; }
    bool logHas(const std::string& part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    Server server;
    // Members are destroyed in reverse order, so the queue and the server outlive the manager that
    // uses them.
    platform::MainThreadQueue queue;
    GameIconManager manager;
    fs::path root, install, storage;
    std::vector<std::string> logLines;
    // Counts over the whole test, because runSync resets only the log: 1 after a first success,
    // still 1 after a later failure, 2 after a second success.
    int syncs = 0;
    std::vector<std::vector<GameIconRef>> moreGames;
    std::vector<GameIconRef> featured;

private:
    platform::Services _saved;
};

TEST_F(CatalogueSync, NewerServerCatalogueDownloadsEveryPictureInOrderAndReplacesTheCache) {
    serve(catalogue("3", {"rook", "wren", "lark"}, {"rook"}), {"rook", "wren", "lark"}, {"rook"});
    runSync();
    const std::string b = server.base();
    // The catalogue comes first, then the pictures game by game in catalogue order, the icon
    // before the title. So rook's title is asked for before wren's icon.
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/icons/Zelkor.xml", "/icons/rook/Icon.jpg",
                                                           "/icons/rook/Title.png", "/icons/wren/Icon.jpg",
                                                           "/icons/lark/Icon.jpg"}));
    // Nothing had been downloaded before, so version 2 is the installed catalogue's and there is
    // no part about removing old content. Each picture is logged as saved right after its
    // download, the catalogue only at the end.
    EXPECT_EQ(logLines, (std::vector<std::string>{
                            "New version of XML available.", "Old version: 2", "New version: 3",
                            "Downloading new content...", "Downloaded " + b + "rook/Icon.jpg.",
                            "Saved rook/Icon.jpg.", "Downloaded " + b + "rook/Title.png.", "Saved rook/Title.png.",
                            "Downloaded " + b + "wren/Icon.jpg.", "Saved wren/Icon.jpg.",
                            "Downloaded " + b + "lark/Icon.jpg.", "Saved lark/Icon.jpg.", "Downloading complete!",
                            "---", "Saving downloaded content...", "Saved Zelkor.xml.", "Saving complete!", "---"}));
    EXPECT_EQ(syncs, 1);
    auto files = tree(downloads());
    EXPECT_EQ(files.size(), 8u);  // Zelkor.xml, 3 directories, 4 pictures
    EXPECT_EQ(files["rook/Icon.jpg"], "ICON:rook");
    EXPECT_EQ(files["rook/Title.png"], "TITLE:rook");
    EXPECT_EQ(files["wren/Icon.jpg"], "ICON:wren");
    EXPECT_EQ(files.count("wren/Title.png"), 0u);  // a game without a title gets only its icon
    EXPECT_EQ(files["Zelkor.xml"].find("<!--"), std::string::npos);
    EXPECT_EQ(manager.cache().getIconsXML().version(), "3");
    EXPECT_EQ(readFile(storage / "Save.json"), "{\"kept\": true}");
    EXPECT_EQ(readFile(root / "outside" / "x" / "secret.txt"), "not the cache's");

    // Once per start: a second call does nothing.
    manager.sync();
    // A synchronisation that had started would still be in progress here, as its result is handed
    // over only when the queue is drained.
    EXPECT_FALSE(manager.syncInProgress());
}

TEST_F(CatalogueSync, SameOrOlderServerVersionChangesNothing) {
    // Whatever a catalogue that is not newer holds, it is simply up to date.
    const std::string served[] = {
        catalogue("2", {"rook"}),
        catalogue("1", {"rook"}),
        catalogue("2", {}),
        "<Z><Version>2</Version><Games><Game Id=\"../up\"><Icon link=\"/etc/x\"/></Game></Games></Z>",
        "<Z><Games><Game Id=\"rook\"><Icon link=\"rook/Icon.jpg\"/></Game></Games></Z>",
    };
    // The fourth text has an Id and a link that are refused in a newer catalogue, so the version
    // must be looked at before the games are. The last one has no Version at all and counts as not
    // newer.
    for (const std::string& xml : served) {
        configure(server.base());
        serve(xml, {"rook"});
        // Taken over the whole root, so a change to the installed files, the storage or the files
        // outside would all show.
        auto before = tree(root);
        runSync();
        EXPECT_EQ(logLines, std::vector<std::string>{"XML is up to date."}) << xml;
        EXPECT_EQ(tree(root), before);
        EXPECT_EQ(syncs, 0);
    }
    // The server keeps its list of requests across runs. One catalogue request for each served
    // text and nothing else means that no picture was asked for.
    EXPECT_EQ(server.requests(), std::vector<std::string>(std::size(served), "/icons/Zelkor.xml"));
}

// Compared as text, "10" would sort before the shipped "2" and the first update would be missed;
// then "9" would sort after "10" and the second run would wrongly download an older catalogue.
TEST_F(CatalogueSync, VersionsOfMoreDigitsCompareAsNumbers) {
    serve(catalogue("10", {"rook"}), {"rook"});
    runSync();
    EXPECT_EQ(syncs, 1);
    configure(server.base());
    serve(catalogue("9", {"wren"}), {"wren"});
    runSync();
    EXPECT_EQ(logLines, std::vector<std::string>{"XML is up to date."});
}

// Every way a synchronisation can fail: nothing is written or removed, no "sync".
TEST_F(CatalogueSync, FailuresLeaveEverythingAsItWas) {
    // 300 KiB, above the 256 KiB that the fixture's settings allow for one picture.
    const std::string big(300 * 1024, 'x');
    // The function arrange gets the fixture and fills a server that has just been cleared. The
    // first case sets nothing, so the catalogue itself is answered with 404. The text in logged is
    // a fragment that some log line must contain.
    struct Case {
        const char* name;
        std::function<void(CatalogueSync&)> arrange;
        const char* logged;
    } cases[] = {
        {"catalogue 404", [](CatalogueSync&) {}, "HTTP status 404"},
        {"catalogue 500", [](CatalogueSync& t) { t.server.set("Zelkor.xml", {500, "oops", 0}); }, "HTTP status 500"},
        {"catalogue cut short",
         [](CatalogueSync& t) { t.server.set("Zelkor.xml", {200, catalogue("3", {"rook"}).substr(0, 40), 5000}); },
         "failed"},
        {"catalogue too large", [](CatalogueSync& t) { t.server.set("Zelkor.xml", std::string(100 * 1024, ' ')); },
         "larger than the limit"},
        {"catalogue not XML", [](CatalogueSync& t) { t.server.set("Zelkor.xml", "<html><body>hello"); },
         "not a well-formed catalogue"},
        {"no Game in Games", [](CatalogueSync& t) { t.server.set("Zelkor.xml", catalogue("3", {})); }, "holds no Game"},
        {"Id ../x", [](CatalogueSync& t) { t.serve(catalogue("3", {"rook", "../x"}), {"rook"}); }, "not a plain name"},
        {"Id a/b", [](CatalogueSync& t) { t.serve(catalogue("3", {"a/b"}), {}); }, "not a plain name"},
        {"link to another host",
         [](CatalogueSync& t) {
             // Written by hand, because catalogue() derives every link from the id and cannot
             // produce a good Id with a bad link.
             t.server.set("Zelkor.xml",
                          "<Z><Version>3</Version><Games><Game Id=\"a\"><Icon link=\"http://elsewhere/x\"/></Game>"
                          "</Games></Z>");
         },
         "not a relative path"},
        {"absolute link",
         [](CatalogueSync& t) {
             t.server.set("Zelkor.xml",
                          "<Z><Version>3</Version><Games><Game Id=\"a\"><Icon link=\"/etc/x\"/></Game></Games></Z>");
         },
         "not a relative path"},
        {"link upwards",
         [](CatalogueSync& t) {
             t.server.set("Zelkor.xml",
                          "<Z><Version>3</Version><Games><Game Id=\"a\"><Icon link=\"../x\"/></Game></Games></Z>");
         },
         "not a relative path"},
        {"first picture 404",
         [](CatalogueSync& t) {
             // Only wren's picture is served, so the first download fails although a later one
             // would succeed.
             t.serve(catalogue("3", {"rook", "wren"}), {"wren"});
         },
         "rook/Icon.jpg failed: HTTP status 404"},
        {"last picture 500",
         [](CatalogueSync& t) {
             // All files are served first, then the last one is replaced by an error. By the time
             // it fails, both icons have arrived and have been staged, and the comparison of the
             // trees shows that they are gone again.
             t.serve(catalogue("3", {"rook", "wren"}, {"wren"}), {"rook", "wren"});
             t.server.set("wren/Title.png", {500, "", 0});
         },
         "wren/Title.png failed: HTTP status 500"},
        {"picture cut short",
         [](CatalogueSync& t) {
             t.serve(catalogue("3", {"rook"}), {});
             // The server announces 100000 bytes, sends 3 and drops the connection, so a short
             // body must not pass for a whole picture.
             t.server.set("rook/Icon.jpg", {200, "abc", 100000});
         },
         "rook/Icon.jpg failed"},
        {"picture too large",
         [big](CatalogueSync& t) {
             t.serve(catalogue("3", {"rook"}), {});
             t.server.set("rook/Icon.jpg", big);
         },
         "larger than the limit"},
        // Names the download directory needs for itself are never a game's directory.
        {"Id Zelkor.xml", [](CatalogueSync& t) { t.serve(catalogue("3", {"rook", "Zelkor.xml"}), {"rook", "Zelkor.xml"}); },
         "needs for itself"},
        {"Id zelkor.XML", [](CatalogueSync& t) { t.serve(catalogue("3", {"zelkor.XML"}), {"zelkor.XML"}); },
         "needs for itself"},
        {"Id Zelkor.xml.tmp-1a2b3c",
         [](CatalogueSync& t) { t.serve(catalogue("3", {"Zelkor.xml.tmp-1a2b3c"}), {"Zelkor.xml.tmp-1a2b3c"}); },
         "needs for itself"},
        {"Id .staging", [](CatalogueSync& t) { t.serve(catalogue("3", {".staging"}), {".staging"}); },
         "needs for itself"},
        {"Id .previous", [](CatalogueSync& t) { t.serve(catalogue("3", {"rook", ".previous"}), {"rook", ".previous"}); },
         "needs for itself"},
        {"65 games",
         [](CatalogueSync& t) {
             // One more than the default cap of 64. All the pictures are served, so only the count
             // can be the reason for the refusal.
             std::vector<std::string> ids;
             for (int i = 0; i < 65; ++i) ids.push_back("g" + std::to_string(i));
             t.serve(catalogue("3", ids), ids);
         },
         "65 games, more than the limit of 64"},
    };
    // An earlier download in the cache, so "nothing removed" means something.
    writeFile(downloads() / "Zelkor.xml", catalogue("2", {"old"}));
    writeFile(downloads() / "old" / "Icon.jpg", "OLD");
    for (const Case& c : cases) {
        // Clearing drops the answers of the case before, which would otherwise still be served for
        // ids that this case leaves out.
        server.clear();
        configure(server.base());
        c.arrange(*this);
        auto before = tree(root);
        runSync();
        EXPECT_TRUE(logHas(c.logged)) << c.name << ": " << ::testing::PrintToString(logLines);
        // Lines such as "Saved rook/Icon.jpg." may appear, since pictures are staged as they
        // arrive. "Saving" belongs to the final step that puts the new catalogue in place, and
        // that must not be reached.
        EXPECT_FALSE(logHas("Saving")) << c.name;
        EXPECT_EQ(tree(root), before) << c.name;
        EXPECT_EQ(syncs, 0) << c.name;
    }
}

// If the refused catalogue had left a directory called Zelkor.xml, the next update could not write
// its catalogue file under that name. The second run uses the same version, 3, so it also shows
// that the refused one was not recorded.
TEST_F(CatalogueSync, IdNamedLikeTheCatalogueFileCannotWedgeLaterUpdates) {
    serve(catalogue("3", {"rook", "Zelkor.xml"}), {"rook", "Zelkor.xml"});
    runSync();
    EXPECT_EQ(syncs, 0);
    configure(server.base());
    serve(catalogue("3", {"rook"}), {"rook"});
    runSync();
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(manager.cache().getIconsXML().version(), "3");
    EXPECT_EQ(readFile(downloads() / "rook" / "Icon.jpg"), "ICON:rook");
}

TEST_F(CatalogueSync, PicturesAreWrittenToStagingAsTheyArrive) {
    serve(catalogue("3", {"rook", "wren"}), {"rook", "wren"});
    std::string stagedWhenWrenWasAsked;
    server.onRequest([&](const std::string& path) {
        // The hook runs before wren's request is answered, so rook's picture must already be on
        // disk at this moment and not be held in memory until all have arrived. It runs on the
        // server's thread; the test reads the string only after the synchronisation has ended.
        if (path == "/icons/wren/Icon.jpg") stagedWhenWrenWasAsked = readFile(downloads() / ".staging" / "rook" / "Icon.jpg");
    });
    runSync();
    EXPECT_EQ(stagedWhenWrenWasAsked, "ICON:rook");
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(tree(downloads()).size(), 5u) << "nothing but the cache is left: Zelkor.xml, 2 directories, 2 pictures";
}

// Over any cap the catalogue is rejected whole: the old cache stays as it was.
TEST_F(CatalogueSync, CapsRejectTheCatalogueWhole) {
    const std::string big(256 * 1024, 'p');  // the largest picture these tests allow
    // Here arrange may change the settings as well as the server. It runs before the manager is
    // configured, so the lowered cap is in force for the synchronisation that follows.
    struct Case {
        const char* name;
        std::function<void(CatalogueSync&, GameIconManager::Settings&)> arrange;
        const char* logged;
    } cases[] = {
        {"more games than the cap",
         [](CatalogueSync& t, GameIconManager::Settings& s) {
             s.maxGames = 2;
             t.serve(catalogue("3", {"rook", "wren", "lark"}), {"rook", "wren", "lark"});
         },
         "3 games, more than the limit of 2"},
        {"the catalogue alone over the bytes of one synchronisation",
         [](CatalogueSync& t, GameIconManager::Settings& s) {
             // The catalogue text alone is longer than 100 bytes, so the run fails before any
             // picture counts.
             s.maxSyncBytes = 100;
             t.serve(catalogue("3", {"rook"}), {"rook"});
         },
         "larger than the limit of 100 bytes for one synchronisation"},
        {"pictures over the bytes of one synchronisation",
         [](CatalogueSync& t, GameIconManager::Settings& s) {
             // The catalogue's own bytes count towards the cap. With 12 bytes to spare,
             // "ICON:rook" takes 9 and fits, while "ICON:wren" would bring the pictures to 18.
             const std::string xml = catalogue("3", {"rook", "wren"});
             s.maxSyncBytes = xml.size() + 12;  // the first picture (9 bytes) fits, not the second
             t.serve(xml, {"rook", "wren"});
         },
         "come to more than the limit of"},
        {"default caps: 64 games whose pictures come to more than 32 MiB",
         [big](CatalogueSync& t, GameIconManager::Settings&) {
             std::vector<std::string> ids;
             for (int i = 0; i < 64; ++i) ids.push_back("g" + std::to_string(i));
             // With a title for each game there are 128 pictures of 256 KiB, which is exactly 32
             // MiB or 33554432 bytes. The catalogue's own bytes take the total over the cap,
             // though no single picture is too large.
             t.server.set("Zelkor.xml", catalogue("3", ids, ids));
             for (const auto& id : ids) {
                 t.server.set(id + "/Icon.jpg", big);
                 t.server.set(id + "/Title.png", big);
             }
         },
         "come to more than the limit of 33554432 bytes"},
        {"pictures over the cache on disk",
         [](CatalogueSync& t, GameIconManager::Settings& s) {
             // One picture of 9 bytes fits on disk, the second makes 18.
             s.maxCacheBytes = 12;
             t.serve(catalogue("3", {"rook", "wren"}), {"rook", "wren"});
         },
         "more than the limit of 12 bytes on disk"},
        {"the catalogue file over the cache on disk",
         [](CatalogueSync& t, GameIconManager::Settings& s) {
             // The only picture takes 9 of the 20 bytes, which leaves 11, far too few for the
             // catalogue file. So that file counts towards the cache as well.
             s.maxCacheBytes = 20;
             t.serve(catalogue("3", {"rook"}), {"rook"});
         },
         "bytes on disk"},
    };
    writeFile(downloads() / "Zelkor.xml", catalogue("2", {"old"}));
    writeFile(downloads() / "old" / "Icon.jpg", "OLD");
    for (const Case& c : cases) {
        server.clear();
        // Built afresh for each case, so a cap lowered by one does not carry over to the next.
        auto st = settings(server.base());
        c.arrange(*this, st);
        manager.configure(st);
        auto before = tree(root);
        runSync();
        EXPECT_TRUE(logHas(c.logged)) << c.name << ": " << ::testing::PrintToString(logLines);
        EXPECT_EQ(tree(root), before) << c.name;
        EXPECT_EQ(syncs, 0) << c.name;
        EXPECT_EQ(manager.cache().getIconsXML().version(), "2") << c.name;
    }
}

// A failure at any moment of the download leaves the old cache whole and readable.
TEST_F(CatalogueSync, StagedWriteFailingMidWayLeavesTheOldCacheWhole) {
    serve(catalogue("3", {"rook", "wren"}, {"rook"}), {"rook", "wren"}, {"rook"});
    runSync();
    ASSERT_EQ(syncs, 1);
    const auto before = tree(root);

    configure(server.base());
    serve(catalogue("4", {"rook", "wren", "lark"}), {"rook", "wren", "lark"});
    // As if the disk filled up: where wren's picture goes, nothing can be written.
    server.onRequest([this](const std::string& path) {
        // A plain file takes the name that wren's directory needs, so wren/Icon.jpg cannot be
        // created below it. Rook's picture has been staged by then, which places the failure in
        // the middle of the download.
        if (path == "/icons/wren/Icon.jpg") writeFile(downloads() / ".staging" / "wren", "in the way");
    });
    runSync();
    EXPECT_TRUE(logHas("Saving failed")) << ::testing::PrintToString(logLines);
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(tree(root), before);
    EXPECT_EQ(manager.cache().getIconsXML().version(), "3");
    // Catalogue 4 names no title for rook, so a title path here can only come from catalogue 3.
    EXPECT_EQ(manager.cache().getGameTitleFile("rook"), downloads() / "rook" / "Title.png");
}

TEST_F(CatalogueSync, WhatAKilledUpdateLeftIsSettledAtTheNextStart) {
    serve(catalogue("3", {"rook"}), {"rook"});
    runSync();
    const auto before = tree(root);
    // Killed while downloading: a staging half full, and an older one's leftovers.
    writeFile(downloads() / ".staging" / "wren" / "Icon.jpg", "half");
    writeFile(downloads() / ".incoming" / "lark" / "Icon.jpg", "stale");
    // An empty directory of this name beside a whole cache holds nothing to restore and is simply
    // removed.
    fs::create_directories(downloads() / ".previous");
    configure("");
    manager.sync();  // each start, with or without a server
    // The queue is not pumped in between: the leftovers are gone by the time sync returns.
    EXPECT_EQ(tree(root), before);
    EXPECT_EQ(manager.cache().getIconsXML().version(), "3");
}

TEST_F(CatalogueSync, RefusedConnectionIsLoggedAndChangesNothing) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind picks a free one and getsockname reads it back. After the close, a
    // connection to that port is refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);  // nobody listens there now
    // This base address has no slash at its end, unlike the others. The log line checked below
    // still names /icons/Zelkor.xml, so the manager puts the slash in.
    configure("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/icons");
    auto before = tree(root);
    runSync();
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("/icons/Zelkor.xml failed"), std::string::npos) << logLines[0];
    EXPECT_EQ(tree(root), before);
    EXPECT_EQ(syncs, 0);
}

TEST_F(CatalogueSync, ServerThatNeverAnswersTimesOutWhileTheGameRunsOn) {
    // Accepts connections (the kernel's backlog) and never says a word.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The socket listens but accept is never called. The kernel completes the connection on its
    // own, so connecting succeeds and the time runs out while waiting for the answer.
    ASSERT_EQ(::listen(s, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    auto st = settings("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/");
    // Short, to end the wait well within the 5 seconds that pumpUntil allows.
    st.textLimits.timeoutMs = 300;
    manager.configure(st);

    manager.sync();
    EXPECT_TRUE(manager.syncInProgress());
    // The game thread is free meanwhile: a query is asked and answered.
    manager.getMoreGamesIcons();
    ASSERT_TRUE(pumpUntil([this] { return !moreGames.empty(); }));
    // Holds only if the query was answered within the 300 ms above, so that limit must stay longer
    // than decoding three shipped icons takes.
    EXPECT_TRUE(manager.syncInProgress());
    ASSERT_TRUE(pumpUntil([this] { return !manager.syncInProgress(); }));
    EXPECT_TRUE(logHas("Timeout")) << ::testing::PrintToString(logLines);
    EXPECT_EQ(syncs, 0);
    ::close(s);
}

TEST_F(CatalogueSync, EachRunHearsOnTheGameQueueOfThatRun) {
    // As the scenario runner does: no queue in the settings, each run its own
    // services().mainThread, the one shared manager configured again.
    // Tests name the queue in the settings instead: the same must hold.
    serve(catalogue("2", {"rook"}), {"rook"});
    // When the queue is not named, the manager must take the one in services(). When it is named,
    // services() points at the fixture's queue, which the run does not drain, so an answer sent
    // there would never be seen and the run would end at its deadline.
    for (bool named : {false, true}) {
        platform::MainThreadQueue first, second;
        auto run = [this, named](platform::MainThreadQueue& q) {
            platform::services().mainThread = named ? &queue : &q;
            auto st = settings(server.base());
            st.queue = named ? &q : nullptr;
            manager.configure(st);
            logLines.clear();
            manager.sync();
            // A loop of its own, because pumpUntil drains the fixture's queue and not the one
            // under test.
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (manager.syncInProgress() && std::chrono::steady_clock::now() < end) {
                q.drain();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return logHas("XML is up to date.");
        };
        EXPECT_TRUE(run(first)) << named;
        EXPECT_TRUE(run(second)) << named << ": the second run's answer went elsewhere";
        EXPECT_TRUE(first.empty()) << named;
        // The two queues end with this pass of the loop, so the manager and the services are
        // pointed away from them first.
        manager.configure(settings(""));
        platform::services().mainThread = &queue;
    }
}

TEST_F(CatalogueSync, GameDroppedByTheNewCatalogueLosesItsDirectory) {
    serve(catalogue("3", {"rook", "wren"}), {"rook", "wren"});
    runSync();
    // Makes sure that the directory was there, so that its absence further down means it was
    // removed.
    ASSERT_TRUE(fs::is_directory(downloads() / "wren"));
    configure(server.base());
    serve(catalogue("4", {"rook"}), {"rook"});
    runSync();
    EXPECT_FALSE(fs::exists(downloads() / "wren"));
    EXPECT_TRUE(fs::exists(downloads() / "rook" / "Icon.jpg"));
    const std::string b = server.base();
    // The old catalogue decides what is removed, so rook's directory goes as well as wren's,
    // although rook is kept. Its new picture waits in staging meanwhile. Every download is
    // complete before the first removal, so a failed download costs nothing.
    EXPECT_EQ(logLines, (std::vector<std::string>{
                            "New version of XML available.", "Old version: 3", "New version: 4",
                            "Downloading new content...", "Downloaded " + b + "rook/Icon.jpg.",
                            "Saved rook/Icon.jpg.", "Downloading complete!", "---", "Removing old content...",
                            "Removed contents of rook directory.", "Removed contents of wren directory.",
                            "Removed Zelkor.xml.", "Removing complete!", "---", "Saving downloaded content...",
                            "Saved Zelkor.xml.", "Saving complete!", "---"}));
    EXPECT_EQ(tree(downloads()).size(), 3u);  // Zelkor.xml, rook, rook/Icon.jpg
    EXPECT_EQ(syncs, 2);
}

TEST_F(CatalogueSync, OldCatalogueCannotMakeTheRemovalLeaveTheDownloadDirectory) {
    // A downloaded catalogue tampered with by hand names directories outside.
    // Every path named stays inside this test's own temporary directory, so a
    // fault here can only harm that.
    writeFile(downloads() / "Zelkor.xml",
              "<Z><Version>2</Version><Games><Game Id=\"../../outside\"/><Game Id=\"..\"/>"
              "<Game Id=\"" + (root / "outside").string() + "\"/><Game Id=\"gone\"/></Games></Z>");
    // An ordinary entry among the bad ones: it must still be removed, so the bad names are skipped
    // one by one and do not stop the clean-up. Seen from storage/IconsForOtherGames,
    // "../../outside" is the outside directory under root, and ".." is the storage directory with
    // Save.json in it.
    writeFile(downloads() / "gone" / "Icon.jpg", "G");
    serve(catalogue("3", {"rook"}), {"rook"});
    runSync();
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(readFile(root / "outside" / "x" / "secret.txt"), "not the cache's");
    EXPECT_TRUE(fs::exists(root / "install" / "IconsForOtherGames" / "Zelkor.xml"));
    EXPECT_FALSE(fs::exists(downloads() / "gone"));
    EXPECT_TRUE(logHas("Skipped \"../../outside\""));
    EXPECT_TRUE(fs::exists(storage / "Save.json"));
}

TEST_F(CatalogueSync, SymbolicLinkNamedByTheOldCatalogueIsRemovedNotFollowed) {
    // The download directory does not exist yet, and the link needs a parent to be created in.
    fs::create_directories(downloads());
    fs::create_directory_symlink(root / "outside", downloads() / "trap");
    writeFile(downloads() / "Zelkor.xml", catalogue("2", {"trap"}));
    serve(catalogue("3", {"rook"}), {"rook"});
    runSync();
    // The status is that of the link itself. A plain exists would follow it and would take a link
    // with a missing target for no link at all.
    EXPECT_FALSE(fs::exists(fs::symlink_status(downloads() / "trap")));
    EXPECT_EQ(readFile(root / "outside" / "x" / "secret.txt"), "not the cache's");
}

TEST_F(CatalogueSync, DownloadDirectoryThatIsALinkIsReplacedNotFollowed) {
    // Everything named here lies inside this test's own temporary directory.
    const fs::path elsewhere = root / "elsewhere";
    // A complete older cache lies behind the link, so a manager that followed it would find a
    // catalogue to replace and a "keep" directory to remove.
    writeFile(elsewhere / "Zelkor.xml", catalogue("2", {"keep"}));
    writeFile(elsewhere / "keep" / "Icon.jpg", "KEEP");
    fs::create_directory_symlink(elsewhere, downloads());
    serve(catalogue("3", {"rook"}), {"rook"});
    runSync();
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(readFile(elsewhere / "keep" / "Icon.jpg"), "KEEP");
    EXPECT_TRUE(fs::exists(elsewhere / "Zelkor.xml"));
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(downloads())));
    EXPECT_EQ(readFile(downloads() / "rook" / "Icon.jpg"), "ICON:rook");
    EXPECT_EQ(manager.cache().getIconsXML().version(), "3");
}

// --- queries -----------------------------------------------------------------------

class CatalogueQueries : public CatalogueSync {
protected:
    // Replaces only the catalogue of the test's own copy. The shipped picture files stay, so an id
    // such as "tidewatch" finds its icon there while "a" or "b" has no file and is answered with
    // placeholders at once.
    void installCatalogue(const std::string& xml) { writeFile(install / "IconsForOtherGames" / "Zelkor.xml", xml); }
};

TEST_F(CatalogueQueries, ShippedCatalogueAnswersBothQueries) {
    manager.getMoreGamesIcons();
    manager.getFeaturedGameIcon();
    settleQueries();
    ASSERT_EQ(moreGames.size(), 1u);
    ASSERT_EQ(moreGames[0].size(), 3u);
    // The games are drawn at random, so the links are compared without regard to order. Three
    // entries and three different links also mean that no game came twice.
    std::set<std::string> links;
    for (const auto& g : moreGames[0]) {
        links.insert(g->link);
        EXPECT_EQ(GameIcon::pixelsOf(g->icon)->width, 256);
        EXPECT_NE(GameIcon::pixelsOf(g->icon), GameIcon::placeholderIcon());
    }
    EXPECT_EQ(links, (std::set<std::string>{"https://play.google.com/store/apps/details?id=com.ravelholt.tidewatch",
                                            "https://play.google.com/store/apps/details?id=com.ravelholt.frostvault",
                                            "https://play.google.com/store/apps/details?id=com.ravelholt.mossgate"}));
    ASSERT_EQ(featured.size(), 1u);
    EXPECT_EQ(featured[0]->link, "https://play.google.com/store/apps/details?id=com.ravelholt.emberhall");
    EXPECT_NE(GameIcon::pixelsOf(featured[0]->title), GameIcon::placeholderTitle());
    EXPECT_EQ(GameIcon::pixelsOf(featured[0]->title)->width, 300);
}

TEST_F(CatalogueQueries, ThisGameIsNeverAmongTheMoreGames) {
    // Four candidates for the default three places. Without this game exactly a, b and c are left,
    // so the set is the same for every seed and only the order can differ.
    installCatalogue(catalogue("2", {"glimwarden", "a", "b", "c"}, {},
                               "<Game>glimwarden</Game><Game>a</Game><Game>b</Game><Game>c</Game>"));
    // The draw depends on the seed, so one lucky seed would prove little. A dozen make it very
    // likely that this game would turn up if it could be drawn.
    for (int seed = 1; seed <= 12; ++seed) {
        Core::Random::seed(static_cast<uint64_t>(seed));
        moreGames.clear();
        manager.getMoreGamesIcons();  // no picture files: answered within the call
        ASSERT_EQ(moreGames.size(), 1u);
        std::set<std::string> links;
        for (const auto& g : moreGames[0]) links.insert(g->link);
        EXPECT_EQ(links, (std::set<std::string>{"https://play.example/a", "https://play.example/b",
                                                "https://play.example/c"}));
    }
}

TEST_F(CatalogueQueries, TwoCandidatesForThreePlacesGiveOnePlaceholder) {
    // Game c is in the catalogue but not listed under MoreGames, so it must not fill the third
    // place.
    installCatalogue(catalogue("2", {"a", "b", "c"}, {}, "<Game>a</Game><Game>b</Game>"));
    manager.getMoreGamesIcons(3);
    ASSERT_EQ(moreGames.size(), 1u);
    // A multiset, because a set would hide a second "#" entry.
    std::multiset<std::string> links;
    for (const auto& g : moreGames[0]) links.insert(g->link);
    EXPECT_EQ(links, (std::multiset<std::string>{"#", "https://play.example/a", "https://play.example/b"}));
    for (const auto& g : moreGames[0]) {
        EXPECT_EQ(GameIcon::pixelsOf(g->icon), GameIcon::placeholderIcon());
        EXPECT_EQ(GameIcon::pixelsOf(g->icon)->pixel(0, 0), 0xffffffffu);  // opaque white
    }
}

TEST_F(CatalogueQueries, CandidateWithoutGameHasAnEmptyLinkAndEntriesWithoutPicturesComeFirst) {
    installCatalogue(catalogue("2", {"tidewatch"}, {}, "<Game>tidewatch</Game><Game>ghost</Game>"));
    manager.getMoreGamesIcons(2);
    // "ghost" has no picture and completes at once; tidewatch waits for its file.
    EXPECT_TRUE(moreGames.empty());
    settleQueries();
    ASSERT_EQ(moreGames.size(), 1u);
    // The entries stand in the order in which they were completed, not in that of the catalogue:
    // ghost, with nothing to decode, comes before tidewatch. Its link is empty and not "#",
    // because it is a named candidate without a Game element, not an unfilled place.
    EXPECT_EQ(moreGames[0][0]->link, "");
    EXPECT_EQ(moreGames[0][1]->link, "https://play.example/tidewatch");
}

TEST_F(CatalogueQueries, CandidatesNamedTwiceCountOnceAndThisGameNeverComes) {
    // Five names, but after dropping this game and the repeated a only a and b are left for three
    // places, so one place gets the "#" placeholder.
    installCatalogue(catalogue("2", {"glimwarden", "a", "b"}, {},
                               "<Game>glimwarden</Game><Game>a</Game><Game>glimwarden</Game><Game>a</Game>"
                               "<Game>b</Game>"));
    for (int seed = 1; seed <= 12; ++seed) {
        Core::Random::seed(static_cast<uint64_t>(seed));
        moreGames.clear();
        manager.getMoreGamesIcons(3);
        ASSERT_EQ(moreGames.size(), 1u);
        std::multiset<std::string> links;
        for (const auto& g : moreGames[0]) links.insert(g->link);
        EXPECT_EQ(links, (std::multiset<std::string>{"#", "https://play.example/a", "https://play.example/b"}))
            << "seed " << seed;
    }
}

TEST_F(CatalogueQueries, IdThatNoGameCarriesKeepsThePlaceholdersWhateverFilesLieAbout) {
    installCatalogue(catalogue("2", {"tidewatch"}, {}, "<Game>ghost</Game>", "<Game>ghost</Game>"));
    const fs::path ghost = install / "IconsForOtherGames" / "ghost";
    // Real pictures that can be decoded are put where ghost's would be. Without them the
    // placeholders would prove nothing, as they would appear anyway.
    fs::create_directories(ghost);
    fs::copy_file(SHIPPED / "tidewatch" / "Icon.jpg", ghost / "Icon.jpg");
    fs::copy_file(SHIPPED / "emberhall" / "Title.png", ghost / "Title.png");
    manager.getMoreGamesIcons(1);
    manager.getFeaturedGameIcon();
    settleQueries();
    ASSERT_EQ(moreGames.size(), 1u);
    EXPECT_EQ(moreGames[0][0]->link, "");
    EXPECT_EQ(GameIcon::pixelsOf(moreGames[0][0]->icon), GameIcon::placeholderIcon());
    ASSERT_EQ(featured.size(), 1u);
    EXPECT_EQ(featured[0]->link, "");
    EXPECT_EQ(GameIcon::pixelsOf(featured[0]->icon), GameIcon::placeholderIcon());
    EXPECT_EQ(GameIcon::pixelsOf(featured[0]->title), GameIcon::placeholderTitle());
}

TEST_F(CatalogueQueries, ConfigureLeavesNoDecodeRunningAndDropsTheAnswers) {
    // The shipped catalogue: three candidates, each with an icon file to decode.
    manager.getMoreGamesIcons(3);
    // Called while the icons may still be decoding. It has to wait for them, as their callbacks go
    // to a queue that the caller may destroy next.
    configure("");
    // Every decode has already posted (the old queue may go now); none answers.
    EXPECT_EQ(queue.drain(), 3u);
    EXPECT_TRUE(moreGames.empty());
}

// The more-games query fills an empty place with a placeholder; this one sends no event at all
// when there is no candidate.
TEST_F(CatalogueQueries, NoFeaturedCandidateMeansNoAnnouncement) {
    installCatalogue(catalogue("2", {"a"}, {}, "<Game>a</Game>", ""));
    manager.getFeaturedGameIcon();
    settleQueries();
    EXPECT_TRUE(featured.empty());
}

TEST_F(CatalogueQueries, FeaturedGameWithoutTitleFileHasTheWhiteTitle) {
    // The catalogue links a title for tidewatch, but its directory holds no such file. The icon is
    // loaded all the same, so one missing picture does not spoil the other.
    installCatalogue(catalogue("2", {"tidewatch"}, {"tidewatch"}, "", "<Game>tidewatch</Game>"));
    manager.getFeaturedGameIcon();
    settleQueries();
    ASSERT_EQ(featured.size(), 1u);
    EXPECT_EQ(GameIcon::pixelsOf(featured[0]->title)->width, 300);
    EXPECT_EQ(GameIcon::pixelsOf(featured[0]->title)->height, 90);
    // The middle of the 300 x 90 picture.
    EXPECT_EQ(GameIcon::pixelsOf(featured[0]->title)->pixel(150, 45), 0xffffffffu);
    EXPECT_NE(GameIcon::pixelsOf(featured[0]->icon), GameIcon::placeholderIcon());  // its icon file exists
}

TEST_F(CatalogueQueries, PictureThatCannotBeUsedLeavesThePlaceholderAndStillAnswers) {
    // Two kinds of failure in one query: the files of "broken" cannot be decoded, and tidewatch's
    // real icon is refused for its size.
    installCatalogue(catalogue("2", {"broken", "tidewatch"}, {"broken"}, "<Game>broken</Game><Game>tidewatch</Game>",
                               "<Game>broken</Game>"));
    writeFile(install / "IconsForOtherGames" / "broken" / "Icon.jpg", "not a picture");
    writeFile(install / "IconsForOtherGames" / "broken" / "Title.png", "\x89PNG broken");
    auto st = settings(server.base());
    st.maxPictureSize = 100;  // the 256 x 256 tidewatch icon is too large now
    // Only the picture size differs from the fixture's settings, and it takes effect for the
    // queries that follow.
    manager.configure(st);
    manager.getMoreGamesIcons(2);
    manager.getFeaturedGameIcon();
    settleQueries();
    ASSERT_EQ(moreGames.size(), 1u);
    // Both entries must be there, as a query that waited for a failed picture would never answer.
    for (const auto& g : moreGames[0]) EXPECT_EQ(GameIcon::pixelsOf(g->icon), GameIcon::placeholderIcon()) << g->link;
    ASSERT_EQ(featured.size(), 1u);
    EXPECT_EQ(GameIcon::pixelsOf(featured[0]->title), GameIcon::placeholderTitle());
    EXPECT_TRUE(logHas("larger than the limit"));
}

TEST_F(CatalogueQueries, StoreLinkFollowsTheStoreTargetAndOnlyWebAddressesCount) {
    installCatalogue(
        "<Z><Version>2</Version><Games><Game Id=\"a\"><Icon link=\"a/Icon.jpg\"/>"
        "<AppStore link=\"https://apps.example/a\"/><GooglePlay link=\"javascript:alert(1)\"/>"
        "<Amazon link=\"https://amazon.example/a\"/></Game></Games><MoreGames><Game>a</Game></MoreGames></Z>");
    struct Case {
        const char* target;
        const char* link;
    } cases[] = {{"ios", "https://apps.example/a"}, {"googlePlay", ""}, {"amazonFree", "https://amazon.example/a"},
                 {"amazonPremium", "https://amazon.example/a"}};
    // The target is changed between queries without configuring again, so it must be read at each
    // query. For googlePlay the link is no web address and comes back empty; the good links of the
    // other stores are not used in its place. Both Amazon targets share one link.
    for (const Case& c : cases) {
        menuAssets::Helper::setPlatformForTesting(c.target);
        moreGames.clear();
        manager.getMoreGamesIcons(1);
        ASSERT_EQ(moreGames.size(), 1u);
        EXPECT_EQ(moreGames[0][0]->link, c.link) << c.target;
    }
}

TEST_F(CatalogueQueries, QueriesSeeTheDownloadedCatalogueAfterSync) {
    // Rook is the only candidate in both lists, so each query has just one possible answer.
    serve(catalogue("3", {"rook"}, {}, "<Game>rook</Game>", "<Game>rook</Game>"), {"rook"});
    runSync();
    ASSERT_EQ(syncs, 1);
    // Asked of the same manager without configuring it again: the downloaded catalogue takes the
    // place of the installed one as soon as the synchronisation is over.
    manager.getMoreGamesIcons(1);
    manager.getFeaturedGameIcon();
    settleQueries();
    ASSERT_EQ(moreGames.size(), 1u);
    EXPECT_EQ(moreGames[0][0]->link, "https://play.example/rook");
    // "ICON:rook" is no picture: the entry still answers, with the placeholder.
    EXPECT_EQ(GameIcon::pixelsOf(moreGames[0][0]->icon), GameIcon::placeholderIcon());
    ASSERT_EQ(featured.size(), 1u);
}

}  // namespace
