// The SVG conventions of docs/art.md, checked on small fixture files.
#include <gtest/gtest.h>

#include "art/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"

using namespace runtime;

namespace {

class ArtConventions : public ::testing::Test {
protected:
    void SetUp() override { art::ArtLibrary::setArtRoot(GLIM_TEST_DATA "/art"); }
    // The art root is shared by the whole program, so it is reset for the tests that follow.
    void TearDown() override { art::ArtLibrary::setArtRoot({}); }

    // Builds a new tree on every call. A test that compares or changes nodes has to keep one root
    // and take them all from it.
    static DisplayNode::Ref scene() { return art::ArtLibrary::create("fixtures", "scenes", "Conventions"); }
    static DisplayNode::Ref child(const DisplayNode::Ref& parent, const char* name) {
        auto c = parent->childByName(name);
        // An ASSERT can't be used in a function that returns a value, so a missing child is
        // reported and null is returned; a caller that may meet one tests the result itself.
        EXPECT_TRUE(c) << "no child named " << name;
        return c;
    }
    static bool isShape(const DisplayNode::Ref& n) { return dynamic_cast<Shape*>(n.get()) != nullptr; }
};

TEST_F(ArtConventions, RootIsAContainerNamedByItsClass) {
    auto root = scene();
    EXPECT_EQ(root->className(), "fixtures/scenes/Conventions");
    EXPECT_EQ(root->shortClassName(), "Conventions");
    EXPECT_TRUE(root->isContainer());
    // A root without frames is a plain container; RootCanBeAClip shows the other case.
    EXPECT_EQ(dynamic_cast<Clip*>(root.get()), nullptr);
    EXPECT_EQ(art::ArtLibrary::definition("fixtures/scenes/Conventions")->area, (Rect{0, 0, 400, 300}));
}

TEST_F(ArtConventions, ChildrenInOrderWithPlainContentMerged) {
    auto root = scene();
    // name, or "" for a plain picture (Shape), or "*" for an unnamed container.
    const std::vector<std::string> expected = {"",      "door",  "spot",  "*",    "piece", "piece",
                                               "*",     "_open", "ghost", "faded", "score", "",
                                               "lamp",  "dial",  "skewed", "gem", "stamp"};
    // Has to stop the test, because the loop indexes both lists. Other tests fetch children 3, 4,
    // 5, 6 and 11 by number, so a change of order in the fixture file affects them too.
    ASSERT_EQ(root->numChildren(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        auto c = root->childAt(i);
        SCOPED_TRACE("child " + std::to_string(i) + " " + c->name());
        if (expected[i].empty()) {
            EXPECT_TRUE(isShape(c));
        } else if (expected[i] == "*") {
            EXPECT_TRUE(c->isContainer());
            // Unnamed containers get a generated name; only its beginning is fixed.
            EXPECT_EQ(c->name().rfind("instance", 0), 0u);
        } else {
            EXPECT_EQ(c->name(), expected[i]);
        }
    }
    // The backdrop, the unnamed floor group, the line with an editor's id
    // ("path123") all went into one picture; the display:none rect is not drawn.
    auto backdrop = std::dynamic_pointer_cast<Shape>(root->childAt(0));
    ASSERT_TRUE(backdrop && backdrop->drawing());
    // One operation for each of the three drawn elements. Plain content merges only with its
    // neighbours: the named children between this picture and child 11 keep the two apart, which
    // preserves the stacking order.
    EXPECT_EQ(backdrop->drawing()->ops.size(), 3u);
    EXPECT_EQ(backdrop->drawing()->bounds, (Rect{0, 0, 400, 300}));
}

TEST_F(ArtConventions, NamedPlainElementIsAContainerHoldingOnePicture) {
    auto spot = child(scene(), "spot");
    ASSERT_TRUE(spot);
    EXPECT_TRUE(spot->isContainer());
    ASSERT_EQ(spot->numChildren(), 1u);
    EXPECT_TRUE(isShape(spot->childAt(0)));
    EXPECT_DOUBLE_EQ(spot->alpha(), 0.5);  // the element's opacity is the node's alpha...
    auto shape = std::dynamic_pointer_cast<Shape>(spot->childAt(0));
    EXPECT_DOUBLE_EQ(shape->drawing()->ops[0].opacity, 1.0);  // ...and not applied twice
    EXPECT_EQ(spot->boundsInParent(), (Rect{200, 100, 30, 20}));
    EXPECT_TRUE(child(scene(), "stamp")->isContainer());
}

TEST_F(ArtConventions, GroupsWithNamedDescendantsBecomeContainers) {
    auto root = scene();
    // This group has no name, so it can only be reached by its index.
    auto holder = root->childAt(3);
    ASSERT_EQ(holder->numChildren(), 2u);
    EXPECT_TRUE(isShape(holder->childAt(0)));
    auto knob = holder->childByName("knob");
    ASSERT_TRUE(knob);
    // The knob's transform is taken apart into position and scale, and the two scales stay
    // separate.
    EXPECT_DOUBLE_EQ(knob->x(), 270);
    EXPECT_DOUBLE_EQ(knob->y(), 215);
    EXPECT_DOUBLE_EQ(knob->scaleX(), 2);
    EXPECT_DOUBLE_EQ(knob->scaleY(), 3);
    // data-container="true" makes a container of an unnamed group of plain drawing.
    EXPECT_TRUE(root->childAt(6)->isContainer());
    EXPECT_TRUE(isShape(root->childAt(6)->childAt(0)));
}

TEST_F(ArtConventions, DataNameWinsOverIdAndMayRepeat) {
    auto root = scene();
    EXPECT_EQ(root->childAt(4)->name(), "piece");
    EXPECT_EQ(root->childAt(5)->name(), "piece");
    // The data-name replaces the id completely, so the id finds nothing.
    EXPECT_EQ(root->childByName("pieceTwo"), nullptr);
    // Two children share the name, so the second is reached by index and told apart by its
    // position.
    EXPECT_DOUBLE_EQ(root->childAt(5)->x(), 20);
}

TEST_F(ArtConventions, DataClassSetsTheChildsClassName) {
    auto door = child(scene(), "door");
    EXPECT_EQ(door->className(), "DoorHotspot");
    EXPECT_NE(door->className().find("Hotspot"), std::string::npos);
    // Without a data-class the name stays empty; nothing is filled in from the id or the parent.
    EXPECT_EQ(child(scene(), "spot")->className(), "");
}

TEST_F(ArtConventions, TransformsReadBackAsPlacement) {
    auto root = scene();
    auto door = child(root, "door");
    EXPECT_DOUBLE_EQ(door->x(), 100);
    EXPECT_DOUBLE_EQ(door->y(), 50);
    EXPECT_DOUBLE_EQ(door->rotation(), 90);
    EXPECT_DOUBLE_EQ(door->scaleX(), 1);
    // The door's 40 x 80 panel, turned a quarter, lies 80 wide to the left of x 100.
    Rect b = door->boundsInParent();
    // A quarter turn takes a point (x, y) of the panel to (100 - y, 50 + x). The corner (40, 80)
    // lands on (20, 90), so the box runs from x 20 to 100 and y 50 to 90. The turn goes through
    // sine and cosine, hence the tolerance.
    EXPECT_NEAR(b.x, 20, 1e-9);
    EXPECT_NEAR(b.y, 50, 1e-9);
    EXPECT_NEAR(b.w, 80, 1e-9);
    EXPECT_NEAR(b.h, 40, 1e-9);
    // Angles read back between -180 and 180, so the 270 of the file returns as -90.
    EXPECT_DOUBLE_EQ(child(root, "faded")->rotation(), -90);  // rotate(270)

    // Skew cannot be a node's placement: the node stays at identity, its content carries it.
    auto skewed = child(root, "skewed");
    EXPECT_DOUBLE_EQ(skewed->x(), 0);
    EXPECT_DOUBLE_EQ(skewed->rotation(), 0);
    auto content = std::dynamic_pointer_cast<Shape>(skewed->childAt(0));
    ASSERT_TRUE(content);
    const Matrix& m = content->drawing()->ops[0].transform;
    // A skew of 30 degrees puts its tangent, about 0.577, into c. The shift of 5, 5 stays in the
    // same matrix, so no part of the transform is split off onto the node.
    EXPECT_NEAR(m.c, std::tan(M_PI / 6), 1e-9);
    EXPECT_DOUBLE_EQ(m.tx, 5);
    EXPECT_DOUBLE_EQ(m.ty, 5);
}

TEST_F(ArtConventions, HiddenAndFadedNodesKeepTheirContent) {
    auto root = scene();
    auto open = child(root, "_open");
    // A named element that starts hidden becomes a node with its flag off and its drawing in
    // place, so the game can show it later. An unnamed one is left out of the picture.
    EXPECT_FALSE(open->visible());
    EXPECT_EQ(open->numChildren(), 1u);
    open->setVisible(true);
    EXPECT_EQ(open->boundsInParent(), (Rect{100, 150, 20, 20}));
    auto ghost = child(root, "ghost");
    EXPECT_FALSE(ghost->visible());
    ghost->setVisible(true);
    EXPECT_EQ(ghost->boundsInParent(), (Rect{120, 150, 20, 20}));
    EXPECT_DOUBLE_EQ(child(root, "faded")->alpha(), 0.25);
}

TEST_F(ArtConventions, TextFieldTakesItsFormatFromTheText) {
    auto field = std::dynamic_pointer_cast<TextField>(child(scene(), "score"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "Hello there");
    const auto& f = field->format();
    EXPECT_EQ(f.fontFamily, "DejaVu Serif");
    EXPECT_DOUBLE_EQ(f.fontSize, 20);
    EXPECT_TRUE(f.bold);
    EXPECT_EQ(f.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(f.align, TextField::Align::Center);
    EXPECT_TRUE(f.wrap);
    // Centred on x 60, 100 wide, its top one ascent above the baseline at 280.
    EXPECT_DOUBLE_EQ(field->box().x, 10);
    EXPECT_DOUBLE_EQ(field->box().w, 100);
    // SVG places text by its baseline and the field by its top edge: 280 - 0.93 * 20 = 261.4.
    EXPECT_NEAR(field->box().y, 280 - 0.93 * 20, 1e-9);
    EXPECT_GT(field->box().h, 20);
    // New text replaces what the file held; the format was read once from the element.
    field->setText("42");
    EXPECT_EQ(field->text(), "42");

    // Other text is picture content.
    auto words = std::dynamic_pointer_cast<Shape>(scene()->childAt(11));
    // Child 11 is a text element without a name, so it is drawn as part of a picture and can't be
    // changed like a field.
    ASSERT_TRUE(words);
    ASSERT_EQ(words->drawing()->ops.size(), 1u);
    EXPECT_EQ(words->drawing()->ops[0].kind, DrawOp::Kind::Text);
    EXPECT_EQ(words->drawing()->ops[0].text.text, "Plain words");
}

TEST_F(ArtConventions, ClipsHaveFramesAndLabels) {
    auto root = scene();
    auto lamp = std::dynamic_pointer_cast<Clip>(child(root, "lamp"));
    ASSERT_TRUE(lamp);
    EXPECT_DOUBLE_EQ(lamp->x(), 300);
    EXPECT_EQ(lamp->totalFrames(), 2);
    EXPECT_EQ(lamp->currentFrame(), 1);
    EXPECT_EQ(lamp->currentFrameLabel(), "off");
    // Only the children of the current frame are in the tree, so the bulb of the second frame
    // can't be found yet.
    EXPECT_EQ(lamp->childByName("bulb"), nullptr);
    lamp->gotoAndStop("on");
    EXPECT_EQ(lamp->currentFrame(), 2);
    // A named thing inside a frame is a container of its own.
    auto bulb = lamp->childByName("bulb");
    ASSERT_TRUE(bulb);
    EXPECT_TRUE(bulb->isContainer());

    auto dial = std::dynamic_pointer_cast<Clip>(child(root, "dial"));
    ASSERT_TRUE(dial);
    ASSERT_EQ(dial->totalFrames(), 3);
    const char* labels[] = {"", "", "three"};
    for (int f = 1; f <= 3; ++f) {
        dial->gotoAndStop(f);
        // Frames without a label report an empty one and don't take over that of an earlier frame.
        EXPECT_EQ(dial->currentFrameLabel(), labels[f - 1]) << "frame " << f;
        // The drawings are 4, 5 and 6 wide, so the width shows which frame's content is really in
        // place.
        EXPECT_DOUBLE_EQ(dial->localBounds().w, 3 + f) << "frame " << f;
    }
}

TEST_F(ArtConventions, RootCanBeAClip) {
    auto blinker = std::dynamic_pointer_cast<Clip>(art::ArtLibrary::create("fixtures/clips/Blinker"));
    ASSERT_TRUE(blinker);
    EXPECT_EQ(blinker->className(), "fixtures/clips/Blinker");
    EXPECT_EQ(blinker->totalFrames(), 2);
    EXPECT_EQ(blinker->currentFrameLabel(), "dark");
    blinker->nextFrame();
    EXPECT_EQ(blinker->currentFrameLabel(), "lit");
    EXPECT_TRUE(blinker->childByName("glow"));
}

TEST_F(ArtConventions, DataAssetEmbedsAnotherAsset) {
    auto gem = child(scene(), "gem");
    // The class comes from the embedded file, while position and scale come from the element that
    // embeds it.
    EXPECT_EQ(gem->className(), "fixtures/items/Gem");
    EXPECT_DOUBLE_EQ(gem->x(), 20);
    EXPECT_DOUBLE_EQ(gem->y(), 30);
    EXPECT_DOUBLE_EQ(gem->scaleX(), 2);
    EXPECT_TRUE(gem->childByName("shine"));
}

TEST_F(ArtConventions, EveryCreateIsANewTreeSharingDrawings) {
    auto a = scene(), b = scene();
    ASSERT_NE(a, b);
    auto da = std::dynamic_pointer_cast<Shape>(a->childAt(0)), db = std::dynamic_pointer_cast<Shape>(b->childAt(0));
    // The pointers are equal: the drawing itself is shared, and only the nodes around it are made
    // anew. A shared drawing must therefore never be changed through one instance.
    EXPECT_EQ(da->drawing(), db->drawing());
    // Changing one instance leaves the other, and later instances, as authored.
    child(a, "door")->setX(5);
    std::dynamic_pointer_cast<Clip>(child(a, "lamp"))->gotoAndStop(2);
    EXPECT_DOUBLE_EQ(child(b, "door")->x(), 100);
    EXPECT_EQ(std::dynamic_pointer_cast<Clip>(child(b, "lamp"))->currentFrame(), 1);
    // A third tree, made after the change, shows that the cached definition was not touched
    // either.
    EXPECT_EQ(std::dynamic_pointer_cast<Clip>(child(scene(), "lamp"))->currentFrame(), 1);
    EXPECT_NE(child(a, "lamp")->childAt(0), child(b, "lamp")->childAt(0));
}

}  // namespace
