/*
 * Checks how Helper's predicates follow the platform setting and how openLink passes an address to
 * the opener installed in platform::services(). Both the setting and the services are shared by
 * the whole process, so the fixture saves and silences the services before each test and puts
 * everything back afterwards. The test that needs an opener installs its own.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "context/GameContext.h"
#include "context/Helper.h"
#include "platform/LinkOpener.h"
#include "platform/Services.h"

namespace {

using menuAssets::Helper;

class HelperTest : public ::testing::Test {
    game::GameContext _context;  // a fresh run for every case

protected:
    void SetUp() override {
        _saved = platform::services();
        platform::services().log = [](const std::string&) {};
    }
    // Runs after a failed assertion too, so no test leaves its target or its pointer to a local
    // opener behind for the next.
    void TearDown() override {
        Helper::clearPlatformForTesting();
        platform::services() = _saved;
    }

private:
    platform::Services _saved;
};

TEST_F(HelperTest, PredicatesFollowTheStoreTarget) {
    struct Row {
        const char* target;
        bool ios, googlePlay, amazonFree, amazonPremium, amazon, android;
    };
    // Both Amazon targets set amazon as well as their own predicate, and android covers them and
    // Google Play; ios sets only its own.
    const Row rows[] = {
        {"ios", true, false, false, false, false, false},
        {"googlePlay", false, true, false, false, false, true},
        {"amazonFree", false, false, true, false, true, true},
        {"amazonPremium", false, false, false, true, true, true},
    };
    for (const auto& r : rows) {
        Helper::setPlatformForTesting(r.target);
        SCOPED_TRACE(r.target);
        EXPECT_EQ(Helper::PLATFORM(), r.target);
        EXPECT_EQ(Helper::isIOS(), r.ios);
        EXPECT_EQ(Helper::isGooglePlay(), r.googlePlay);
        EXPECT_EQ(Helper::isAmazonFree(), r.amazonFree);
        EXPECT_EQ(Helper::isAmazonPremium(), r.amazonPremium);
        EXPECT_EQ(Helper::isAmazon(), r.amazon);
        EXPECT_EQ(Helper::isAndroid(), r.android);
    }
}

TEST_F(HelperTest, BuildSettingIsTheDefaultAndUnknownTargetsAreRefused) {
    EXPECT_EQ(Helper::PLATFORM(), GLIM_PLATFORM);
    // Names are matched with their case: googlePlay is accepted above, GooglePlay throws, and a
    // refused name leaves the setting as it was.
    EXPECT_THROW(Helper::setPlatformForTesting("windowsPhone"), std::invalid_argument);
    EXPECT_THROW(Helper::setPlatformForTesting("GooglePlay"), std::invalid_argument);
    EXPECT_EQ(Helper::PLATFORM(), GLIM_PLATFORM);
    Helper::setPlatformForTesting("ios");
    Helper::clearPlatformForTesting();
    EXPECT_EQ(Helper::PLATFORM(), GLIM_PLATFORM);
}

class ThrowingOpener : public platform::LinkOpener {
public:
    bool open(const std::string&) override { throw std::runtime_error("browser exploded"); }
};

TEST_F(HelperTest, OpenLinkGoesToTheOpenerAndSwallowsItsErrors) {
    platform::RecordingLinkOpener rec;
    platform::services().links = &rec;
    Helper::openLink("https://example.org/store");
    Helper::openLink("file:///etc/passwd");
    // Fatal, because the next lines index both records. The file address still reaches the opener,
    // which records it as not allowed.
    ASSERT_EQ(rec.records().size(), 2u);
    EXPECT_TRUE(rec.records()[0].allowed);
    EXPECT_FALSE(rec.records()[1].allowed);

    ThrowingOpener bad;
    platform::services().links = &bad;
    EXPECT_NO_THROW(Helper::openLink("https://example.org/"));
    platform::services().links = nullptr;
    EXPECT_NO_THROW(Helper::openLink("https://example.org/"));
}

}  // namespace
