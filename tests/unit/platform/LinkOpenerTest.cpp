/*
 * Tests which addresses may be handed to a browser and how the recording and the system opener act
 * on that rule. The fixture swaps the shared services' log for one that collects lines, so a test
 * can tell a refusal from a failed start by the text logged. Ordinary command names take the
 * browser's place, among them one that is expected not to exist. The exit of a started program is
 * only learned later, so those tests call reapFinished() until no child is left and then judge the
 * outcome.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/LinkOpener.h"
#include "platform/Services.h"

namespace {

using platform::LinkOpener;

class LinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the whole Services value, because the log hook set next captures this fixture.
        // TearDown must put the old value back before the fixture dies, or a later log call would
        // reach a destroyed object.
        _saved = platform::services();
        platform::services().log = [this](const std::string& line) { lines.push_back(line); };
    }
    void TearDown() override { platform::services() = _saved; }
    std::vector<std::string> lines;

private:
    platform::Services _saved;
};

TEST_F(LinkOpenerTest, OnlyHttpAndHttpsAddressesAreAllowed) {
    struct Case {
        std::string url;
        bool allowed;
    };
    // The scheme matches in any letter case, but a host must follow the two slashes, and a space,
    // tab or newline is refused in each position tried. The last entry has 19 characters in front
    // of MAX_URL_LENGTH more, so it is 19 over the limit.
    const Case cases[] = {
        {"http://example.org/game", true},
        {"https://example.org/a?b=c&d=e#f", true},
        {"HTTPS://Example.org/", true},
        {"hTtP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/file", false},
        {"mailto:someone@example.org", false},
        {"", false},
        {"http://a b", false},
        {"http://example.org/\n--help", false},
        {"http://example.org/\t", false},
        {"http://", false},
        {"https:///path-without-host", false},
        {"-http://example.org", false},
        {" http://example.org", false},
        {"httpx://example.org", false},
        {"https:example.org", false},
        {"http://example.org/" + std::string(LinkOpener::MAX_URL_LENGTH, 'a'), false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(LinkOpener::isAllowed(c.url, &why), c.allowed) << '"' << c.url << '"';
        if (!c.allowed) {
            EXPECT_FALSE(why.empty()) << c.url;
        }
    }
}

TEST_F(LinkOpenerTest, RecordingOpenerRecordsEveryAddressAndOpensNothing) {
    platform::RecordingLinkOpener rec;
    EXPECT_TRUE(rec.open("https://example.org/store"));
    EXPECT_FALSE(rec.open("javascript:alert(1)"));
    EXPECT_FALSE(rec.open("http://a b"));
    // Refused addresses are recorded too, in call order. The size check has to be fatal because
    // the lines below index the records.
    ASSERT_EQ(rec.records().size(), 3u);
    EXPECT_EQ(rec.records()[0].url, "https://example.org/store");
    EXPECT_TRUE(rec.records()[0].allowed);
    EXPECT_EQ(rec.records()[1].url, "javascript:alert(1)");
    EXPECT_FALSE(rec.records()[1].allowed);
    EXPECT_FALSE(rec.records()[2].allowed);
    // Refusals leave a line in the log.
    int refused = 0;
    // The comparison adds 1 or 0, so a line counts once however often it holds the word.
    for (auto& l : lines) refused += l.find("refused") != std::string::npos;
    EXPECT_EQ(refused, 2);
}

TEST_F(LinkOpenerTest, SystemOpenerRefusesWithoutStartingAnything) {
    // A program that does not exist: if a refusal tried to start it, the log would say so.
    platform::SystemLinkOpener opener("glimwarden-no-such-program");
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org", "", "http://a b"})
        EXPECT_FALSE(opener.open(url)) << url;
    // Exactly one line for each of the five addresses, the empty one included.
    ASSERT_EQ(lines.size(), 5u);
    for (auto& l : lines) EXPECT_NE(l.find("link refused"), std::string::npos) << l;
}

TEST_F(LinkOpenerTest, SystemOpenerReportsAProgramThatCannotStart) {
    platform::SystemLinkOpener opener("glimwarden-no-such-program");
    EXPECT_FALSE(opener.open("https://example.org/"));
    // Fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("cannot start"), std::string::npos) << lines.back();
}

TEST_F(LinkOpenerTest, SystemOpenerStartsTheProgramAndReapsItWithoutBlocking) {
    // `true` stands in for xdg-open: it takes the address as its argument and exits.
    platform::SystemLinkOpener opener("true");
    EXPECT_TRUE(opener.open("https://example.org/a"));
    EXPECT_TRUE(opener.open("https://example.org/b"));
    std::size_t running = opener.reapFinished();
    // At most 500 waits of 10 ms, about 5 seconds: a child that never exits fails the test instead
    // of hanging it.
    for (int i = 0; i < 500 && running > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        running = opener.reapFinished();
    }
    EXPECT_EQ(running, 0u) << "children were not reaped";
}

}  // namespace

namespace {

// The browser not reached, in each way it can fail: the failure handler hears
// of it with the address (the game shows it), once; a browser that opened it says nothing.
TEST_F(LinkOpenerTest, SystemOpenerReportsEachAddressTheBrowserDidNotGet) {
    // The two answers are separate: a program can start, so that open() returns true, and still
    // fail later through its exit status.
    struct Case {
        const char* program;
        bool opened;  // open()'s answer
        bool failure;
    };
    const Case cases[] = {
        {"glimwarden-no-such-program", false, true},  // xdg-open missing
        {"false", true, true},                        // xdg-open failing: no browser configured
        {"true", true, false},                        // the browser took it
    };
    for (const Case& c : cases) {
        platform::SystemLinkOpener opener(c.program);
        std::vector<std::string> failed;
        // Set before open(), so that a failure is heard whether it comes from the start or from
        // the reaping below.
        opener.setOnFailure([&](const std::string& url, const std::string&) { failed.push_back(url); });
        EXPECT_EQ(opener.open("https://example.org/page"), c.opened) << c.program;
        for (int i = 0; i < 500 && opener.reapFinished() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Comparing whole vectors checks the address and the count together: a second report of
        // the same failure would not match.
        EXPECT_EQ(failed, c.failure ? std::vector<std::string>{"https://example.org/page"} : std::vector<std::string>{})
            << c.program;
    }
}

}  // namespace
