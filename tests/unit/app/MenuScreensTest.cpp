// The menu screens' own rules that a scenario cannot see: the music silenced
// the moment it is switched off, the featured-game panel, the page classes'
// hook, the menu stack a run starts with, and the walkthrough video ids.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/HeadlessGame.h"
#include "app/Main.h"
#include "app/ScenarioRunner.h"
#include "escapes/SoundManager.h"
#include "menus/Cover.h"
#include "menus/LevelSelect.h"
#include "menus/MenuStack.h"
#include "menus/VideoHelp.h"
#include "menus/Walkthroughs.h"
#include "platform/audio/HeadlessAudio.h"
#include "publisher/GameIconManager.h"
#include "publisher/IconCache.h"
#include "publisher/Publisher.h"
#include "publisher/Save.h"
#include "runtime/Shape.h"
#include "MenuTestArt.h"

namespace {

using publisher::GameIconManager;
using publisher::GameIconManagerEvent;

// One headless game per test, driven by scenario text and then inspected directly. Members are
// destroyed in reverse order, so the game goes before the art, whose destructor deletes the
// install directory the game was given.
struct MenuScreensTest : ::testing::Test {
    menutest::MenuTestArt art;
    std::unique_ptr<app::HeadlessGame> game;

    void SetUp() override {
        app::HeadlessGame::Options o;
        o.installDir = art.installDir();
        game = std::make_unique<app::HeadlessGame>(o);
    }
    // Plays scenario lines on the same game, so a later call carries on from the screen the
    // earlier one left. A failed assertion here only returns from this helper; the test goes on
    // with its next line.
    void run(const std::string& text) {
        app::ScenarioResult r = app::runScenarioText(text, *game);
        ASSERT_TRUE(r.passed) << r.message;
    }
    // The cast looks only at the last child of the screen container, and gives null when that is
    // some other kind of screen.
    menuAssets::Cover* cover() {
        auto* c = game->screenContainer();
        return c ? dynamic_cast<menuAssets::Cover*>(c->childAt(c->numChildren() - 1).get()) : nullptr;
    }
    // Returns -1 when no music channel exists, which keeps a missing channel apart from a silent
    // one: a check for 0 passes only if the channel is still there.
    double musicVolume() {
        auto id = escapes::SoundManager::musicChannel();
        return id ? game->audio()->volume(*id) : -1;
    }
};

TEST_F(MenuScreensTest, SwitchingTheMusicOffSilencesItAtOnceAndOnBringsItBack) {
    run("start title\nclick Cover/options\n");
    ASSERT_GT(musicVolume(), 0);
    // The button is named after the state it shows: clicking musicOn switches the music off, and
    // clicking musicOff switches it on again.
    run("click Options/musicOn\n");
    // No pump comes between the click and this check, so a volume that only drops on a later tick
    // would fail.
    EXPECT_EQ(musicVolume(), 0);
    EXPECT_FALSE(publisher::Save::data().musicOn);
    run("click Options/musicOff\n");
    EXPECT_GT(musicVolume(), 0);
    EXPECT_TRUE(publisher::Save::data().musicOn);
}

TEST_F(MenuScreensTest, ARunStartsWithTheTitleScreenAloneOnTheMenuStack) {
    // An entry from before the run, which the start has to clear away; otherwise it would sit
    // beneath Cover.
    menuAssets::MenuStack::push("Leftover");
    run("start title\n");
    EXPECT_EQ(menuAssets::MenuStack::stack(), std::vector<std::string>{"Cover"});
    run("click Cover/options\nclick Options/howToPlay\n");
    EXPECT_EQ(menuAssets::MenuStack::stack(), (std::vector<std::string>{"Cover", "Options", "Help"}));
}

TEST_F(MenuScreensTest, TheFeaturedPanelShowsTheGameThatIsAnnouncedAndOpensItsPage) {
    run("start title\nexpect hidden Cover/outNow\n");
    menuAssets::Cover* title = cover();
    ASSERT_NE(title, nullptr);

    // An announcement without a game changes nothing.
    GameIconManagerEvent empty(GameIconManagerEvent::FETCH_FEATURED_GAME_ICON);
    GameIconManager::shared().dispatchEvent(empty);
    run("expect hidden Cover/outNow\n");

    // Wraps a rectangle of known size in a node, so the bounds after fitting can be compared with
    // the placeholder's.
    auto picture = [](double w, double h) {
        auto n = std::make_shared<runtime::DisplayNode>();
        n->addChild(runtime::Shape::rectangle({0, 0, w, h}, {1, 1, 1, 1}));
        return n;
    };
    auto game1 = std::make_shared<publisher::GameIcon>();
    game1->icon = picture(256, 256);
    game1->title = picture(300, 90);
    game1->link = "https://play.google.com/store/apps/details?id=com.ravelholt.other";
    GameIconManagerEvent e(GameIconManagerEvent::FETCH_FEATURED_GAME_ICON);
    e.featuredGameIcon = game1;
    GameIconManager::shared().dispatchEvent(e);
    run("expect shown Cover/outNow\n");

    auto outNow = title->child("outNow");
    auto icon = outNow->childByName(menuAssets::Cover::FEATURED_ICON);
    // Compares pointers: the panel must hold the announced node itself, not a copy.
    EXPECT_EQ(icon, game1->icon);
    EXPECT_EQ(outNow->childByName(menuAssets::Cover::FEATURED_TITLE), game1->title);
    auto placeholder = outNow->childByName("icon");
    ASSERT_TRUE(icon && placeholder);
    // Both nodes are children of outNow, so their bounds in the parent share one coordinate space
    // and include any scaling.
    runtime::Rect want = placeholder->boundsInParent(), got = icon->boundsInParent();
    EXPECT_NEAR(got.x, want.x, 0.01);
    EXPECT_NEAR(got.y, want.y, 0.01);
    EXPECT_NEAR(got.w, want.w, 0.01);
    EXPECT_NEAR(got.h, want.h, 0.01);

    // A second game replaces the first rather than piling up.
    auto game2 = std::make_shared<publisher::GameIcon>(*game1);
    // The copied GameIcon still points at the first game's pictures, so it needs new ones for the
    // replacement to be noticeable.
    game2->icon = picture(128, 128);
    game2->title = picture(300, 90);
    game2->link = "https://play.google.com/store/apps/details?id=com.ravelholt.third";
    e.featuredGameIcon = game2;
    GameIconManager::shared().dispatchEvent(e);
    int icons = 0;
    // Counted by hand because childByName yields a single node and would hide a second icon left
    // behind.
    for (const auto& c : outNow->children()) icons += c->name() == menuAssets::Cover::FEATURED_ICON;
    EXPECT_EQ(icons, 1);
    run("click Cover/outNow\nexpect played Click\nexpect opened https://play.google.com/store/apps/details?id=com.ravelholt.third\n");

    // A title screen that has been replaced takes no further part.
    run("click Cover/options\n");
    auto game3 = std::make_shared<publisher::GameIcon>(*game2);
    game3->icon = picture(10, 10);
    e.featuredGameIcon = game3;
    GameIconManager::shared().dispatchEvent(e);
    // The announcement still goes out through the shared manager, so a replaced screen that kept
    // listening would now hold the 10 by 10 icon.
    EXPECT_EQ(outNow->childByName(menuAssets::Cover::FEATURED_ICON), game2->icon);
}

// A catalogue that names no featured game leaves the panel hidden; a later
// synchronisation that stores one makes the title screen on show ask again,
// and a title screen that has been replaced does not.
TEST_F(MenuScreensTest, ASyncThatBringsAFeaturedGameShowsThePanel) {
    namespace fs = std::filesystem;
    // Rewrites the stored catalogue; the two variants differ only in the FeaturedGames element.
    // The temporary stream closes at the end of its statement, so the file is complete before the
    // game reads it.
    auto writeCatalogue = [&](bool featured) {
        fs::path dir = game->storageDir() / publisher::IconCache::ICONS_DOWNLOAD_DIRECTORY_NAME;
        fs::create_directories(dir);
        std::ofstream(dir / publisher::IconCache::ICONS_XML_FILE_NAME)
            << "<Zelkor><Version>3</Version><Games><Game Id=\"lanternfall\">"
               "<GooglePlay link=\"https://play.google.com/store/apps/details?id=com.ravelholt.lanternfall\"/>"
               "</Game></Games><MoreGames><Game>lanternfall</Game></MoreGames>"
            << (featured ? "<FeaturedGames><Game>lanternfall</Game></FeaturedGames>" : "") << "</Zelkor>\n";
    };
    writeCatalogue(false);
    run("target googlePlay\nstart title\npump 50\nexpect hidden Cover/outNow\n");

    writeCatalogue(true);
    // Writing the file announces nothing by itself, so the test sends the event that follows a
    // synchronisation.
    GameIconManagerEvent sync(GameIconManagerEvent::SYNC);
    GameIconManager::shared().dispatchEvent(sync);
    run("pump 50\nexpect shown Cover/outNow\nclick Cover/outNow\n"
        "expect opened https://play.google.com/store/apps/details?id=com.ravelholt.lanternfall\n");

    // Replaced by the options, the title screen no longer asks.
    int answers = 0;
    // Added only after the panel has been shown, so the count starts at zero for the replaced
    // screen.
    auto counter = GameIconManager::shared().addEventListener(GameIconManagerEvent::FETCH_FEATURED_GAME_ICON,
                                                              [&](runtime::Event&) { ++answers; });
    run("click Cover/options\n");
    // The catalogue still names a featured game, so a request from the old title screen would
    // bring an answer and raise the count.
    GameIconManager::shared().dispatchEvent(sync);
    run("pump 50\n");
    EXPECT_EQ(answers, 0);
    // The listener refers to a local variable while the manager is shared, so it must be removed
    // before the test returns.
    GameIconManager::shared().removeEventListener(GameIconManagerEvent::FETCH_FEATURED_GAME_ICON, counter);
}

// A page class that forgets its hook.
class PageWithoutHook : public menuAssets::LevelSelect {
public:
    // Called from this class's constructor body, where virtual calls already reach this class's
    // overrides; as it has none, the base hook runs and throws.
    PageWithoutHook() : LevelSelect("LevelSelect1") { construct(); }
};
class WalkthroughPageWithoutHook : public menuAssets::Walkthroughs {
public:
    WalkthroughPageWithoutHook() : Walkthroughs("Walkthroughs1") { construct(); }
};

TEST_F(MenuScreensTest, APageClassWithoutItsOwnHookFailsWithTheKnownMessage) {
    run("start title\n");
    try {
        PageWithoutHook page;
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        // Compared letter for letter, spelling included.
        EXPECT_STREQ(e.what(), "Sublclass and override this class!");
    }
    try {
        WalkthroughPageWithoutHook page;
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Sublclass and override this class!");
    }
}

TEST_F(MenuScreensTest, EachWalkthroughButtonOpensItsOwnLevelsVideo) {
    run("target ios\nstart title\nclick Cover/options\nclick Options/walkthroughs\n");
    std::set<std::string> opened;
    for (int page = 1; page <= 6; ++page) {
        // The first page's class name does not follow the numbered pattern of pages 2 to 6.
        std::string cls = page == 1 ? "WalkthroughsInstantiator" : "Walkthroughs" + std::to_string(page);
        for (int k = 1; k <= 3; ++k) {
            // Three levels a page: page 2, option 3 gives (2 - 1) * 3 + 3 = 6, and page 6, option
            // 3 gives 18.
            int level = (page - 1) * 3 + k;
            run("click " + cls + "/option" + std::to_string(k) + "\nexpect screen VideoHelp\nclick VideoHelp/watchVideo\n");
            auto links = game->openedLinks();
            ASSERT_FALSE(links.empty());
            // Levels count from 1 and the id list from 0, so level 1 uses entry 0.
            EXPECT_EQ(links.back(), "https://www.youtube.com/watch?v=" + publisher::Publisher::youtubeIds()[level - 1]);
            opened.insert(links.back());
            // The embedded view on ios points at the same video.
            run("click WebViewStandIn\n");
            EXPECT_EQ(game->openedLinks().back(), "https://www.youtube.com/embed/" + publisher::Publisher::youtubeIds()[level - 1]);
            // Back must return to the same page, since the next option is clicked there.
            run("click VideoHelp/back\nexpect hidden WebViewStandIn\nexpect screen " + cls + "\n");
        }
        if (page < 6) run("click " + cls + "/right\n");
    }
    EXPECT_EQ(opened.size(), 18u);  // 18 different videos
    EXPECT_EQ(publisher::Publisher::watchAddress(14), "https://www.youtube.com/watch?v=" + publisher::Publisher::youtubeIds()[13]);
}

TEST(Publisher, TheVideoIdListIsCheckedWhenTheGameIsBuilt) {
    using publisher::Publisher;
    std::string good;
    // Eighteen ids of 11 characters, including '-' and '_', joined by 17 commas: 215 characters.
    for (int i = 0; i < 18; ++i) good += std::string(i ? "," : "") + "abcdefghi-_";
    EXPECT_TRUE(Publisher::isValidVideoIdList(good));
    EXPECT_FALSE(Publisher::isValidVideoIdList(good.substr(0, good.size() - 1)));       // one id too short
    // Twelve characters are the last id and the comma before it.
    EXPECT_FALSE(Publisher::isValidVideoIdList(good.substr(0, good.size() - 12)));      // 17 ids
    EXPECT_FALSE(Publisher::isValidVideoIdList(good + ",abcdefghijk"));                // 19 ids
    std::string bad = good;
    // The length stays right, so only the character itself can make the list invalid.
    bad[3] = '?';
    EXPECT_FALSE(Publisher::isValidVideoIdList(bad));
    EXPECT_FALSE(Publisher::isValidVideoIdList(good + ","));
    // Levels run from 1 to 18; these are the values just outside either end.
    EXPECT_THROW(Publisher::watchAddress(19), std::out_of_range);
    EXPECT_THROW(Publisher::embedAddress(0), std::out_of_range);
}

}  // namespace
