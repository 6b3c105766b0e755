// Loading art: errors that name the file and line, drawing built from SVG
// (paints, gradients, groups), hit testing on loaded pictures, and the shipped art.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "art/ArtLibrary.h"
#include "runtime/Renderer.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

using namespace runtime;
using art::ArtError;
using art::ArtLibrary;

namespace {

class ArtLoading : public ::testing::Test {
protected:
    void SetUp() override { ArtLibrary::setArtRoot(GLIM_TEST_DATA "/art"); }
    // Resets the root shared by the whole program, so that later tests don't load from the
    // fixtures.
    void TearDown() override { ArtLibrary::setArtRoot({}); }
};

// The message of the ArtError that `fn` throws ("" if it throws none).
template <typename Fn>
std::string errorOf(Fn fn) {
    // Only ArtError is caught. Any other exception passes through and fails the test, so a fault
    // reported with the wrong type does not go unnoticed.
    try {
        fn();
    } catch (const ArtError& e) {
        return e.what();
    }
    return "";
}

void expectContains(const std::string& text, std::initializer_list<const char*> parts) {
    // An empty text means that nothing was thrown, which is reported as such before the parts are
    // looked for.
    EXPECT_FALSE(text.empty()) << "no error";
    for (const char* p : parts) EXPECT_NE(text.find(p), std::string::npos) << "\"" << p << "\" not in: " << text;
}

TEST_F(ArtLoading, UnknownClassNamesTheClassAndTheFile) {
    std::string e = errorOf([] { ArtLibrary::create("fixtures/items/Unicorn"); });
    expectContains(e, {"fixtures/items/Unicorn", "art/fixtures/items/Unicorn.svg"});
    // A name without slashes is answered with the form that is expected.
    expectContains(errorOf([] { ArtLibrary::create("Unicorn"); }), {"Unicorn", "namespace/group/Class"});
    // A name that climbs out of the art root is refused as a name and not reported as a missing
    // file.
    expectContains(errorOf([] { ArtLibrary::create("../../etc/passwd"); }), {"bad art class name"});
    // Asking for a class that doesn't exist gives false and does not throw.
    EXPECT_FALSE(ArtLibrary::has("fixtures/items/Unicorn"));
    EXPECT_TRUE(ArtLibrary::has("fixtures/items/Gem"));
}

TEST_F(ArtLoading, FaultsInFilesNameTheFileAndLine) {
    expectContains(errorOf([] { ArtLibrary::create("fixtures/bad/Malformed"); }),
                   {"Malformed.svg:4:", "malformed SVG"});
    expectContains(errorOf([] { ArtLibrary::create("fixtures/bad/BadNumber"); }),
                   {"BadNumber.svg:3:", "width", "\"abc\""});
    // The message gives the place of the embedding element along with the asset that it wanted, so
    // both files can be found.
    expectContains(errorOf([] { ArtLibrary::create("fixtures/bad/MissingAsset"); }),
                   {"MissingAsset.svg:2:", "fixtures/items/Nope", "Nope.svg"});
    // An asset that contains itself would never finish building, so the cycle has to be noticed.
    expectContains(errorOf([] { ArtLibrary::create("fixtures/bad/SelfEmbed"); }), {"embeds itself"});
    // A failed load is not cached as a success: the next try fails the same way.
    expectContains(errorOf([] { ArtLibrary::create("fixtures/bad/BadNumber"); }), {"BadNumber.svg:3:"});
}

TEST_F(ArtLoading, BadTextInMemoryThrowsNeverCrashes) {
    struct Case {
        const char* svg;
        const char* says;
    };
    const Case cases[] = {
        {"<svg", "mem.svg:1: malformed"},
        {"", "malformed"},
        {"<html/>", "not an SVG"},
        {"<svg viewBox='0 0 1'/>", "viewBox"},
        {"<svg>\n<path d='M0 0 L'/></svg>", "mem.svg:2: <path>: d:"},
        {"<svg><rect width='1' height='1' fill='blurple'/></svg>", "unknown colour \"blurple\""},
        {"<svg><rect width='1' height='1' style='stroke-width:wide'/></svg>", "stroke-width"},
        {"<svg><g transform='spin(3)'><rect width='1' height='1'/></g></svg>", "transform"},
        {"<svg><circle r='1e400'/></svg>", "bad length"},
        {"<svg><polygon points='1,2,x'/></svg>", "points"},
        {"<svg><g id='c' data-clip='true'><g data-frame=''/><rect width='1' height='1'/></g></svg>",
         "inside its data-frame"},
        {"<svg><g data-asset='no/such/Thing'/></svg>", "unknown art class \"no/such/Thing\""},
        {"<svg><g data-asset='bad name'/></svg>", "bad art class name"},
        {"<svg><linearGradient id='g'><stop offset='x'/></linearGradient><rect width='1' height='1' fill='url(#g)'/></svg>",
         "offset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.svg);
        // The second argument stands in for the file name at the start of the messages.
        expectContains(errorOf([&] { ArtLibrary::loadFromString(c.svg, "mem.svg"); }), {c.says});
    }
    // Deep nesting and self-referencing <use> are refused or cut off, not followed for ever.
    std::string deep = "<svg>";
    // Well-formed but 2000 groups deep. A limit on the depth has to stop it, since a reader that
    // calls itself for each level could run out of stack.
    for (int i = 0; i < 2000; ++i) deep += "<g>";
    deep += "<rect id='x' width='1' height='1'/>";
    for (int i = 0; i < 2000; ++i) deep += "</g>";
    deep += "</svg>";
    expectContains(errorOf([&] { ArtLibrary::loadFromString(deep, "deep.svg"); }), {"nested deeper"});
    // Every group uses the one before it ten times, so a short text with 110 references inside its
    // groups unfolds to 10 * 10 * ... = 10^11 copies of a0. The count of elements must be limited
    // while they are being unfolded; checking the size of the text would not help.
    std::string bomb = "<svg><defs><g id='a0'/>";
    for (int i = 1; i < 12; ++i) {
        bomb += "<g id='a" + std::to_string(i) + "'>";
        for (int k = 0; k < 10; ++k) bomb += "<use href='#a" + std::to_string(i - 1) + "'/>";
        bomb += "</g>";
    }
    bomb += "</defs><use href='#a11'/><use id='me' href='#me'/></svg>";
    expectContains(errorOf([&] { ArtLibrary::loadFromString(bomb, "bomb.svg"); }), {"drawn elements"});
    // Outside such a flood, a use that refers to itself or to nothing is passed over without an
    // error.
    EXPECT_NO_THROW(ArtLibrary::loadFromString("<svg><use id='me' href='#me'/><use href='#nothing'/></svg>", "u.svg"));
}

// Returns a reference into the drawing, so the caller has to hold the root while it uses the
// result. A missing picture or index throws and fails the test, where plain indexing would read
// past the end.
const DrawOp& opAt(const DisplayNode::Ref& root, std::size_t i) {
    auto shape = std::dynamic_pointer_cast<Shape>(root->childAt(0));
    if (!shape || i >= shape->drawing()->ops.size()) throw std::out_of_range("no op");
    return shape->drawing()->ops[i];
}

TEST_F(ArtLoading, PaintsAndGradientsResolve) {
    auto root = ArtLibrary::create("fixtures/items/Gradients");
    ASSERT_EQ(root->numChildren(), 1u);  // all plain content: one picture

    const DrawOp& bbox = opAt(root, 0);
    ASSERT_EQ(bbox.fill.kind, Paint::Kind::Linear);
    ASSERT_EQ(bbox.fill.stops.size(), 3u);
    EXPECT_DOUBLE_EQ(bbox.fill.stops[1].offset, 0.5);
    EXPECT_DOUBLE_EQ(bbox.fill.stops[2].offset, 0.5);  // offsets never go back
    EXPECT_DOUBLE_EQ(bbox.fill.stops[1].color.a, 0.5);
    EXPECT_EQ(bbox.fill.stops[2].color, (Color{0, 0, 1, 1}));  // stop-color from style
    // Gradient coordinates run from 0 to 1 across the shape, and this matrix maps them to its box:
    // x becomes 50x + 100 and y becomes 40y + 20, so (1, 1) lands on (150, 60).
    EXPECT_EQ(bbox.fill.gradientMatrix, (Matrix{50, 0, 0, 40, 100, 20}));  // the rect's box
    EXPECT_DOUBLE_EQ(bbox.fill.x2, 1);

    const DrawOp& user = opAt(root, 1);
    ASSERT_EQ(user.fill.kind, Paint::Kind::Linear);
    EXPECT_EQ(user.fill.stops.size(), 3u);  // stops come through href
    EXPECT_DOUBLE_EQ(user.fill.x1, 10);
    EXPECT_DOUBLE_EQ(user.fill.x2, 110);
    // Here the ends are given in the drawing's own coordinates, 10 to 110, so there is no box to
    // map from and the matrix stays the identity.
    EXPECT_EQ(user.fill.gradientMatrix, Matrix());
    EXPECT_EQ(user.fill.spread, Paint::Spread::Reflect);
    // The opacity of the fill is folded into the colours of the stops.
    EXPECT_DOUBLE_EQ(user.fill.stops[0].color.a, 0.5);  // fill-opacity

    const DrawOp& radial = opAt(root, 2);
    ASSERT_EQ(radial.fill.kind, Paint::Kind::Radial);
    EXPECT_DOUBLE_EQ(radial.fill.fx, 0.25);
    EXPECT_DOUBLE_EQ(radial.fill.fy, 0.5);  // defaults to cy
    EXPECT_EQ(radial.fill.gradientMatrix, (Matrix{20, 0, 0, 40, 0, 0}));  // box * gradientTransform

    const DrawOp& fallback = opAt(root, 3);
    EXPECT_EQ(fallback.fill.kind, Paint::Kind::Solid);
    EXPECT_EQ(fallback.fill.color, (Color{0, 0, 1, 1}));

    const DrawOp& stroked = opAt(root, 4);
    EXPECT_EQ(stroked.fill.kind, Paint::Kind::None);  // style wins over the fill attribute
    EXPECT_EQ(stroked.stroke.color, (Color{1, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(stroked.strokeStyle.width, 4);
    EXPECT_EQ(stroked.strokeStyle.cap, StrokeStyle::Cap::Round);
    // Dashes and gaps alternate, so a list of three is doubled to six: dash 1, gap 2, dash 3, gap
    // 1, dash 2, gap 3.
    EXPECT_EQ(stroked.strokeStyle.dashes, (std::vector<double>{1, 2, 3, 1, 2, 3}));  // odd lists repeat

    // Group opacity brackets the group's drawing; an element with fill and stroke gets one too.
    const DrawOp::Kind kinds[] = {DrawOp::Kind::BeginGroup, DrawOp::Kind::Path, DrawOp::Kind::Path,
                                  DrawOp::Kind::EndGroup,   DrawOp::Kind::BeginGroup, DrawOp::Kind::Path,
                                  DrawOp::Kind::EndGroup};
    // Operations 5 to 8 are the group with its two paths, and 9 to 11 the single element. Its fill
    // and stroke are one Path operation, and the brackets fade them together; faded one by one,
    // the fill would show through the stroke.
    for (std::size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(opAt(root, 5 + i).kind, kinds[i]) << i;
    EXPECT_DOUBLE_EQ(opAt(root, 5).opacity, 0.5);
    // The path inside keeps full opacity, because the bracket already carries the 0.5.
    EXPECT_DOUBLE_EQ(opAt(root, 6).opacity, 1);
    EXPECT_DOUBLE_EQ(opAt(root, 9).opacity, 0.5);
}

TEST_F(ArtLoading, ClicksFollowTheDrawnCircle) {
    Stage stage;
    auto art = ArtLibrary::create("fixtures/items/Circle");
    art->setPosition(100, 100);
    stage.addChild(art);
    auto ball = art->childByName("ball");
    ASSERT_TRUE(ball);
    EXPECT_EQ(stage.pick({150, 150}), ball.get());   // centre
    EXPECT_EQ(stage.pick({190, 150}), ball.get());   // inside, near the edge
    // About 68 from the centre at (150, 150), since 48 * 1.414 = 67.9, while the hit before it was
    // only 40 away.
    EXPECT_EQ(stage.pick({102, 102}), nullptr);      // inside the bounding box, outside the circle
    EXPECT_EQ(stage.pick({198, 198}), nullptr);
    EXPECT_EQ(stage.pick({210, 150}), nullptr);
}

// A grate drawn as thin bars, with an invisible area over the whole grate so a
// click between the bars reaches it. Either way of making the area invisible
// (opacity or fill-opacity 0) takes clicks and draws nothing.
TEST(ArtHitAreas, InvisibleAreaInsideANamedGroupTakesClicksAndDrawsNothing) {
    // Three spellings of the same thing, each with a fresh stage. The texts embed no assets, so no
    // art root is needed here.
    for (const char* invisible : {"opacity='0'", "fill-opacity='0'", "style='opacity:0'"}) {
        SCOPED_TRACE(invisible);
        const std::string svg = std::string("<svg viewBox='0 0 100 100'><g id='grate'>") +
                                "<rect x='10' y='10' width='80' height='80' fill='#f00' " + invisible + "/>" +
                                "<g opacity='0'><circle cx='95' cy='95' r='4' fill='#00f'/></g>"
                                "<path d='M20,10 V90 M50,10 V90 M80,10 V90' stroke='#555' stroke-width='4'/></g></svg>";
        Stage stage;
        stage.addChild(ArtLibrary::loadFromString(svg, "grate.svg"));
        // The pointer stays valid because the stage holds the tree until the end of the loop body.
        auto* grate = stage.childAt(0)->childByName("grate").get();
        ASSERT_TRUE(grate);
        EXPECT_EQ(stage.pick({20, 50}), grate);  // on a bar
        // The bars are 4 wide around x 20, 50 and 80, so at x 35 only the invisible rectangle can
        // answer.
        EXPECT_EQ(stage.pick({35, 50}), grate);  // between the bars
        // The circle lies outside the rectangle, which ends at 90, so this hit can come only from
        // the group with opacity 0.
        EXPECT_EQ(stage.pick({95, 95}), grate);  // inside an invisible group
        // Outside all the shapes. The same point serves below as the sample of the empty
        // background.
        EXPECT_EQ(stage.pick({5, 5}), nullptr);
        Renderer renderer;
        renderer.render(stage, 100, 100);
        cairo_surface_t* s = renderer.surface();
        // Cairo requires a flush before the pixels are read directly, or drawing still pending
        // could be missed.
        cairo_surface_flush(s);
        auto pixelAt = [&](int x, int y) {
            std::uint32_t px;
            // Rows can be padded, so the step from row to row is the stride and not width times 4.
            // Each pixel takes four bytes.
            const std::size_t at = std::size_t(y) * cairo_image_surface_get_stride(s) + std::size_t(x) * 4;
            // Copying the bytes avoids reading them through a pointer of another type.
            std::memcpy(&px, cairo_image_surface_get_data(s) + at, 4);
            return px;
        };
        EXPECT_NE(pixelAt(20, 50), pixelAt(5, 5));  // the bar is drawn
        EXPECT_EQ(pixelAt(35, 50), pixelAt(5, 5));  // the area is not
        EXPECT_EQ(pixelAt(95, 95), pixelAt(5, 5));
    }
}

TEST_F(ArtLoading, LoadFileKnowsItsClassAndArea) {
    auto gem = ArtLibrary::loadFile(GLIM_TEST_DATA "/art/fixtures/items/Gem.svg");
    // No class is passed in, so it is worked out from the path of the file.
    EXPECT_EQ(gem->className(), "fixtures/items/Gem");
    EXPECT_EQ(ArtLibrary::fileArea(GLIM_TEST_DATA "/art/fixtures/items/Gem.svg"), (Rect{0, 0, 20, 20}));
    expectContains(errorOf([] { ArtLibrary::loadFile("/no/such/file.svg"); }), {"/no/such/file.svg"});
}

TEST(ShippedArt, EveryArtFileLoads) {
    // The game's own art, and the benchmark scene, load without a fault.
    ArtLibrary::setArtRoot(GLIM_ASSET_DIR "/art");
    // Counted so that an empty directory can't let the test pass without loading anything.
    int files = 0;
    for (const char* dir : {GLIM_ASSET_DIR "/art", GLIM_TEST_DATA "/art/bench"}) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
            if (e.path().extension() != ".svg") continue;
            SCOPED_TRACE(e.path().string());
            ++files;
            DisplayNode::Ref node;
            // An EXPECT lets the loop go on, so one run reports every broken file. If loading
            // throws, node stays null, and the next check has to be skipped.
            EXPECT_NO_THROW(node = ArtLibrary::loadFile(e.path()));
            // A file that loads but draws nothing is also a fault.
            if (node) EXPECT_FALSE(node->localBounds().empty());
        }
    }
    EXPECT_GT(files, 0);
    ArtLibrary::setArtRoot({});
}

}  // namespace
