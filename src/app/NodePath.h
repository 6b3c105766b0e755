#pragma once
// NodePath: how a scenario names a node. "Cover/play", "SceneMain/door/#2",
// "back". The first segment is the class of a node now in the display tree
// (its asset class, short "SceneMain" or full "room1/scenes/SceneMain", or the
// class a screen or level gives itself, "Cover", "Room4"), searched from the
// topmost node down (a full class spans three segments: "menuAssets/screens/Cover/play");
// or a special name ("back", "modal-back", "gear",
// "question") that the host resolves. Further segments are child names; "#N"
// is the child at index N.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {
class DisplayNode;
}

namespace app {

struct PathSegment {
    std::string name;  // child name (or class / special name for the first segment)
    int index = -1;    // >= 0 for "#N"
};

struct NodePath {
    std::string text;
    std::vector<PathSegment> segments;

    // Syntax only: non-empty segments, "#N" with N a whole number, no "#N" first.
    // Returns nullopt and sets `why` when the text is not a path.
    static std::optional<NodePath> parse(std::string_view text, std::string* why = nullptr);
};

bool isSpecialPathName(std::string_view name);

// Whether the node's class is `cls`: the full asset class, or its short class
// name (the part after the last '/').
bool classMatches(const runtime::DisplayNode& node, std::string_view cls);
// The same for a class name as text (a sound's class in the start log).
bool classNameMatches(std::string_view fullClass, std::string_view cls);

// The first node of class `cls` in reverse drawing order (topmost first: a
// node's children, last child first, come before the node itself), hidden
// nodes included. Null when there is none.
runtime::DisplayNode* findTopmostByClass(const runtime::DisplayNode& root, std::string_view cls);

// Resolves a special first segment; returns null and sets `why` when it does
// not name a node now.
using SpecialNameResolver = std::function<runtime::DisplayNode*(const std::string& name, std::string& why)>;

struct PathLookup {
    runtime::DisplayNode* node = nullptr;   // the node PATH names, or null
    runtime::DisplayNode* first = nullptr;  // the node its first segment names
    std::string why;                        // when node is null
};

PathLookup lookupPath(const runtime::DisplayNode& root, const NodePath& path, const SpecialNameResolver& special);

// A readable name for a node in messages: its nearest classed ancestor's short
// class, then the child names down to it ("Cover/play").
std::string describeNode(const runtime::DisplayNode* node);

}  // namespace app
