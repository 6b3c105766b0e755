// How a scenario PATH finds its node: class of a node in the tree (topmost
// first), then child names and indexes.
#include <gtest/gtest.h>

#include "app/NodePath.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

using runtime::DisplayNode;

namespace {

// These nodes draw nothing: path lookup goes by class, name and position among the children, so no
// shapes are needed.
std::shared_ptr<DisplayNode> node(const std::string& name, const std::string& cls = "") {
    auto n = std::make_shared<DisplayNode>();
    n->setName(name);
    n->setClassName(cls);
    return n;
}

// The stage holds scene, lower and upper, in that order, with inner inside upper. Three nodes
// share the class Card, so a path starting with Card has to choose by drawing order.
struct PathFixture : ::testing::Test {
    std::shared_ptr<runtime::Stage> stage = std::make_shared<runtime::Stage>();
    std::shared_ptr<DisplayNode> lower = node("lower", "menuAssets/cards/Card");
    std::shared_ptr<DisplayNode> upper = node("upper", "menuAssets/cards/Card");
    std::shared_ptr<DisplayNode> inner = node("inner", "menuAssets/cards/Card");
    std::shared_ptr<DisplayNode> scene = node("scene", "room1/scenes/SceneMain");

    void SetUp() override {
        stage->addChild(scene);
        scene->addChild(node("door"));
        scene->addChild(node("instance12"));
        // Index 0 is the door added first; the order of these calls also fixes what #0 and #1 mean
        // in the tests.
        scene->childAt(0)->addChild(node("handle"));
        stage->addChild(lower);
        stage->addChild(upper);
        upper->addChild(inner);
        scene->setVisible(false);  // an inactive scene is still found
    }

    // Parses the text and looks it up on this fixture's stage. The resolver is empty unless a test
    // passes one, and special names then find nothing.
    app::PathLookup find(const std::string& text, const app::SpecialNameResolver& special = {}) {
        auto path = app::NodePath::parse(text);
        EXPECT_TRUE(path) << text;
        return app::lookupPath(*stage, *path, special);
    }
};

}  // namespace

TEST_F(PathFixture, FirstSegmentIsTheTopmostNodeOfThatClass) {
    // Reverse drawing order: `inner` is drawn last (above its parent `upper`, above `lower`).
    EXPECT_EQ(find("Card").node, inner.get());
    // Taking away the topmost match each time must uncover the next one below: inner, then upper,
    // then lower.
    inner->removeFromParent();
    EXPECT_EQ(find("Card").node, upper.get());
    upper->removeFromParent();
    EXPECT_EQ(find("Card").node, lower.get());
    // The full class path is accepted as well as its last part.
    EXPECT_EQ(find("menuAssets/cards/Card").node, lower.get());
    // Neither a part of the class path nor a node's own name counts.
    EXPECT_EQ(find("cards/Card").node, nullptr);
    EXPECT_EQ(find("lower").node, nullptr);
}

TEST_F(PathFixture, ChildNamesAndIndexesLeadDown) {
    app::PathLookup r = find("SceneMain/door/handle");
    ASSERT_TRUE(r.node);
    EXPECT_EQ(r.node->name(), "handle");
    // The result keeps two nodes: the one the first segment matched and the one the whole path
    // ends at.
    EXPECT_EQ(r.first, scene.get());
    // Indexes count from 0, so #1 is the second child. They reach children whose names are of no
    // use in a script.
    EXPECT_EQ(find("SceneMain/#1").node->name(), "instance12");
    EXPECT_EQ(find("SceneMain/#0/#0").node->name(), "handle");
}

TEST_F(PathFixture, AMissingStepSaysWhereAndWhatIsThere) {
    struct Case {
        const char* path;
        const char* why;
    };
    // The reason names the path as far as it was resolved, so a long path shows which step broke,
    // and then what is there instead. For #2 the scene has children 0 and 1, so the index is one
    // too high.
    const Case cases[] = {
        {"Cover/play", "no node of class Cover is in the display tree"},
        {"SceneMain/window", "SceneMain has no child named \"window\" (its children: door, instance12)"},
        {"SceneMain/door/knob", "SceneMain/door has no child named \"knob\" (its children: handle)"},
        {"SceneMain/door/handle/x", "it has no children"},
        {"SceneMain/#2", "SceneMain has no child #2 (it has 2 children)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        app::PathLookup r = find(c.path);
        EXPECT_EQ(r.node, nullptr);
        EXPECT_NE(r.why.find(c.why), std::string::npos) << r.why;
    }
}

TEST_F(PathFixture, SpecialNamesGoToTheHost) {
    // A resolver returns the node for a special name, or null with the reason filled in. Here
    // "back" stands for the door, and the remaining segments are followed from there.
    auto resolver = [&](const std::string& name, std::string& why) -> DisplayNode* {
        if (name == "back") return scene->childAt(0).get();
        why = "no " + name + " here";
        return nullptr;
    };
    EXPECT_EQ(find("back/handle", resolver).node->name(), "handle");
    app::PathLookup gear = find("gear", resolver);
    EXPECT_EQ(gear.node, nullptr);
    // The resolver's own reason must come through unchanged.
    EXPECT_EQ(gear.why, "no gear here");
    EXPECT_EQ(find("modal-back").node, nullptr);  // no resolver: nothing answers
}

TEST(NodePathSyntax, Segments) {
    auto p = app::NodePath::parse("Room4/#3/lid");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->segments.size(), 3u);
    EXPECT_EQ(p->segments[0].name, "Room4");
    EXPECT_EQ(p->segments[1].index, 3);
    // -1 marks a segment that is a name. 0 cannot serve for that, as it is the index of the first
    // child.
    EXPECT_EQ(p->segments[2].index, -1);
    std::string why;
    // The first four have an empty segment, or are empty altogether. "#0" has no parent to count
    // children in, and the last three have an index that is missing, negative or followed by a
    // letter.
    for (const char* bad : {"", "/a", "a/", "a//b", "#0", "a/#", "a/#-1", "a/#1x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(app::NodePath::parse(bad, &why));
        EXPECT_FALSE(why.empty());
    }
}

// panel and play have no class, so the description climbs to the screen and starts there with the
// last part of its class, not with its node name "cover". The null case gives a word that can be
// put straight into a message.
TEST(NodePathDescribe, NamesFromTheNearestClassedAncestor) {
    auto screen = node("cover", "menuAssets/screens/Cover");
    auto panel = node("panel");
    auto play = node("play");
    screen->addChild(panel);
    panel->addChild(play);
    EXPECT_EQ(app::describeNode(play.get()), "Cover/panel/play");
    EXPECT_EQ(app::describeNode(screen.get()), "Cover");
    EXPECT_EQ(app::describeNode(nullptr), "nothing");
}
