// Parsing the game catalogue and the rules that keep downloaded content inside
// its directory.
#include <gtest/gtest.h>

#include "publisher/Catalogue.h"

using publisher::Catalogue;
using publisher::CatalogueError;

namespace {

// The padding around 7 and beta, the comments and the unusual root name are all deliberate, since
// the tests below expect trimmed values. The game beta has neither Title nor store links, and
// ghost appears under MoreGames without a Game entry of its own.
const char* SAMPLE = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- a comment -->
<Anything>
  <Version> 7 </Version>
  <Games>
    <Game Id="alpha"><Icon link="alpha/Icon.jpg"/><Title link="alpha/Title.png"/>
      <AppStore link="https://a.example/ios"/><GooglePlay link="https://a.example/gp"/><Amazon link="https://a.example/az"/></Game>
    <!-- between games -->
    <Game Id="beta"><Icon link="beta/Icon.jpg"/></Game>
  </Games>
  <MoreGames><Game> beta </Game><Game>alpha</Game><Game>ghost</Game></MoreGames>
  <FeaturedGames><Game>alpha</Game></FeaturedGames>
</Anything>)";

}  // namespace

TEST(Catalogue, ReadsEveryElementWhateverTheRootIsCalled) {
    Catalogue c = Catalogue::parse(SAMPLE, "sample");
    EXPECT_EQ(c.version(), "7");
    ASSERT_EQ(c.games().size(), 2u);
    const auto& a = c.games()[0];
    EXPECT_EQ(a.id, "alpha");
    EXPECT_EQ(a.iconLink, "alpha/Icon.jpg");
    EXPECT_TRUE(a.hasTitle);
    EXPECT_EQ(a.titleLink, "alpha/Title.png");
    EXPECT_EQ(a.appStore, "https://a.example/ios");
    EXPECT_EQ(a.googlePlay, "https://a.example/gp");
    EXPECT_EQ(a.amazon, "https://a.example/az");
    const auto& b = c.games()[1];
    // Absent optional elements are not errors: a missing Title clears the flag, and a missing
    // store link reads as an empty string.
    EXPECT_FALSE(b.hasTitle);
    EXPECT_EQ(b.appStore, "");
    EXPECT_EQ(c.moreGames(), (std::vector<std::string>{"beta", "alpha", "ghost"}));
    EXPECT_EQ(c.featuredGames(), (std::vector<std::string>{"alpha"}));
    // The result of find() points at the element inside games() itself, not at a copy, and is null
    // for an id without a Game entry, even one that MoreGames lists.
    EXPECT_EQ(c.find("beta"), &c.games()[1]);
    EXPECT_EQ(c.find("ghost"), nullptr);
    // An empty string means no problem, so an unresolved name such as ghost in MoreGames does not
    // make the catalogue unfit for download.
    EXPECT_EQ(c.downloadProblem(), "");
}

TEST(Catalogue, WrittenTextDropsCommentsAndDeclarationAndReadsBackTheSame) {
    Catalogue c = Catalogue::parse(SAMPLE, "sample");
    EXPECT_EQ(c.xml().find("<!--"), std::string::npos);
    EXPECT_EQ(c.xml().find("<?xml"), std::string::npos);
    Catalogue again = Catalogue::parse(c.xml(), "written");
    EXPECT_EQ(again.version(), "7");
    EXPECT_EQ(again.games().size(), 2u);
    EXPECT_EQ(again.moreGames(), c.moreGames());
    // Writing is stable: parsing the written text and writing it again gives the same bytes.
    EXPECT_EQ(again.xml(), c.xml());
}

TEST(Catalogue, TextThatIsNotXmlThrowsNamingSourceAndLine) {
    for (const char* bad : {"", "not xml at all", "<A>\n<B>\n</A>", "<A><Version>1</Version>", "\xff\xfe<"}) {
        try {
            Catalogue::parse(bad, "server/Zelkor.xml");
            // pugixml takes plain text after nothing as an empty document: that is "no document element".
            FAIL() << "accepted: " << bad;
        } catch (const CatalogueError& e) {
            EXPECT_NE(std::string(e.what()).find("server/Zelkor.xml"), std::string::npos) << e.what();
        }
    }
    try {
        Catalogue::parse("<A>\n<B>\n</A>", "f.xml");
    } catch (const CatalogueError& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
}

// These texts are well-formed XML, so parse() accepts them and the verdict comes from
// downloadProblem(). One bad game is enough to fail the whole catalogue, even beside a good one,
// as in the duplicate id case.
TEST(Catalogue, DownloadProblemsRejectTheWholeCatalogue) {
    struct Case {
        const char* games;
        const char* why;
    } cases[] = {
        {"", "holds no Game"},
        {R"(<Game Id="../x"><Icon link="x/Icon.jpg"/></Game>)", "not a plain name"},
        {R"(<Game Id="a/b"><Icon link="x/Icon.jpg"/></Game>)", "not a plain name"},
        {R"(<Game Id=".."><Icon link="x/Icon.jpg"/></Game>)", "not a plain name"},
        {R"(<Game Id=""><Icon link="x/Icon.jpg"/></Game>)", "not a plain name"},
        {R"(<Game Id="a"><Icon link="x/Icon.jpg"/></Game><Game Id="a"><Icon link="y/Icon.jpg"/></Game>)", "twice"},
        {R"(<Game Id="a"></Game>)", "no Icon"},
        {R"(<Game Id="a"><Icon link="http://elsewhere/x"/></Game>)", "not a relative path"},
        {R"(<Game Id="a"><Icon link="/etc/x"/></Game>)", "not a relative path"},
        {R"(<Game Id="a"><Icon link="../x"/></Game>)", "not a relative path"},
        {R"(<Game Id="a"><Icon link="a/Icon.jpg"/><Title link="a/../../t.png"/></Game>)", "not a relative path"},
    };
    for (const Case& c : cases) {
        // The wrapper supplies a Version so that the reported problem comes from the games alone;
        // the missing Version is checked separately after the loop.
        std::string text = std::string("<Z><Version>3</Version><Games>") + c.games + "</Games></Z>";
        std::string why = Catalogue::parse(text, "t").downloadProblem();
        EXPECT_NE(why.find(c.why), std::string::npos) << c.games << " -> " << why;
    }
    EXPECT_NE(Catalogue::parse(R"(<Z><Games><Game Id="a"><Icon link="a/I.jpg"/></Game></Games></Z>)", "t")
                  .downloadProblem()
                  .find("no Version"),
              std::string::npos);
}

TEST(Catalogue, PlainNamesAndRelativeLinks) {
    // Only the exact names "." and ".." are refused for their dots; three dots or a leading dot
    // are ordinary names.
    for (const char* ok : {"emberhall", "Game-2", "a_b.c", "...", ".hidden", "x"}) EXPECT_TRUE(Catalogue::isPlainName(ok)) << ok;
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "../x", "a b", "é", "a:b", "a\nb"})
        EXPECT_FALSE(Catalogue::isPlainName(bad)) << bad;
    // Every character here is allowed, so length alone causes the refusal, one past the limit.
    EXPECT_FALSE(Catalogue::isPlainName(std::string(Catalogue::MAX_ID_LENGTH + 1, 'a')));

    for (const char* ok : {"a/Icon.jpg", "Icon.jpg", "a/b/c~1.png"}) EXPECT_TRUE(Catalogue::isRelativeLink(ok)) << ok;
    // Empty, "." and ".." segments are refused wherever they stand, so "a/../b" fails although it
    // would resolve inside the directory. Percent signs are refused too, which leaves no escaped
    // dots to be decoded later.
    for (const char* bad : {"", "/etc/x", "../x", "a/../b", "a//b", "./a", "a/", "http://elsewhere/x", "a%2e%2e/x",
                            "a?b", "a#b", "C:\\x", "a\\b", " a"})
        EXPECT_FALSE(Catalogue::isRelativeLink(bad)) << bad;
}

TEST(Catalogue, VersionsCompareByValueWhenBothAreWholeNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"3", "2", 1}, {"2", "2", 0}, {"1", "2", -1}, {"10", "9", 1}, {"9", "10", -1}, {"002", "2", 0},
        {"123456789012345678901234567890", "99", 1}, {"3", "", 1}, {"", "", 0},
        // Not both whole numbers: text order, byte by byte.
        {"2b", "2a", 1}, {"10x", "9", -1}, {"v3", "2", 1},
    };
    // Results must be exactly -1, 0 or 1, not just the right sign. Whole numbers ignore leading
    // zeros and may exceed any built-in integer, as the 30-digit case shows. With "10x" against
    // "9" the text rule applies: '1' sorts before '9', giving -1.
    for (const Case& c : cases) EXPECT_EQ(Catalogue::compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST(Catalogue, WrittenTextOfDeepNestingStaysTheSizeOfTheInput) {
    // Indenting each level would make this (well under the download limit) grow quadratically.
    std::string text = "<Z><Version>3</Version><Deep>";
    for (int i = 0; i < 5000; ++i) text += "<a>";
    for (int i = 0; i < 5000; ++i) text += "</a>";
    text += "</Deep></Z>";
    const Catalogue c = Catalogue::parse(text, "deep");
    // The input is 35,040 bytes, so the output may reach 35,056. Even one space of indent per
    // level, on separate lines, would add about 25 million.
    EXPECT_LE(c.xml().size(), text.size() + 16);
    EXPECT_EQ(Catalogue::parse(c.xml(), "written").xml(), c.xml());
}
