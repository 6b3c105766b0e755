/*
 * Turns a slash-separated text path into segments and walks the display tree along them to a node.
 * Parsing checks only the form of the text. Lookup resolves the first segment through the caller's
 * resolver for a reserved button name, or else by a class search over the whole tree, and takes
 * the later segments as direct children by name or index. Both report a failure in words through a
 * reason string. describeNode goes the other way, labelling a node by its nearest classed
 * ancestor.
 */
#include "app/NodePath.h"

#include <charconv>

#include "runtime/DisplayNode.h"

namespace app {

namespace {
// Reserved only as the first segment: "gear" goes to the resolver, while in "Room/gear" it is an
// ordinary child name.
constexpr std::string_view SPECIAL_NAMES[] = {"back", "modal-back", "gear", "question"};

std::string listChildren(const runtime::DisplayNode& node) {
    // Keeps error messages short: with 15 children, the first 12 names are followed by ", ... (15
    // in all)".
    constexpr std::size_t MAX_LISTED = 12;
    if (node.numChildren() == 0) return "it has no children";
    std::string s = "its children: ";
    for (std::size_t i = 0; i < node.numChildren() && i < MAX_LISTED; ++i) {
        if (i) s += ", ";
        s += node.childAt(i)->name();
    }
    if (node.numChildren() > MAX_LISTED) s += ", ... (" + std::to_string(node.numChildren()) + " in all)";
    return s;
}
}  // namespace

// "Room/#2/door" gives three segments: the name Room, child index 2 and the name door. `why` may
// be null and is written only on failure.
std::optional<NodePath> NodePath::parse(std::string_view text, std::string* why) {
    auto fail = [&](std::string msg) -> std::optional<NodePath> {
        if (why) *why = std::move(msg);
        return std::nullopt;
    };
    NodePath path;
    path.text = std::string(text);
    if (text.empty()) return fail("empty path");
    std::size_t start = 0;
    while (true) {
        std::size_t slash = text.find('/', start);
        std::string_view seg = text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Catches a leading, doubled or trailing slash: for "Room/" the last pass starts at the
        // end of the text and finds an empty segment.
        if (seg.empty()) return fail("empty segment in path \"" + std::string(text) + "\"");
        PathSegment s;
        if (seg[0] == '#') {
            // An index counts within a parent, and the first segment has none.
            if (path.segments.empty()) return fail("a path cannot start with a child index: \"" + std::string(text) + "\"");
            std::string_view digits = seg.substr(1);
            int n = -1;
            // The whole segment must be a number: "#2x" stops short of the end, "#-1" parses but
            // is negative, and a value too large for int sets an error.
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || n < 0)
                return fail("bad child index \"" + std::string(seg) + "\" in path \"" + std::string(text) + "\"");
            s.index = n;
        }
        // An index segment keeps its "#2" text as its name, for use in error messages.
        s.name = std::string(seg);
        path.segments.push_back(std::move(s));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return path;
}

bool isSpecialPathName(std::string_view name) {
    for (auto s : SPECIAL_NAMES)
        if (s == name) return true;
    return false;
}

// "ns/group/Door" is matched by its full text or by "Door", but not by "group/Door". Empty names
// match nothing.
bool classNameMatches(std::string_view full, std::string_view cls) {
    if (full.empty() || cls.empty()) return false;
    if (full == cls) return true;
    auto slash = full.rfind('/');
    return slash != std::string_view::npos && full.substr(slash + 1) == cls;
}

bool classMatches(const runtime::DisplayNode& node, std::string_view cls) {
    return classNameMatches(node.className(), cls);
}

runtime::DisplayNode* findTopmostByClass(const runtime::DisplayNode& root, std::string_view cls) {
    const auto& kids = root.children();
    // Later children are drawn on top, so they are searched first, and a match inside a child wins
    // over the parent itself.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (auto* found = findTopmostByClass(**it, cls)) return found;
    return classMatches(root, cls) ? const_cast<runtime::DisplayNode*>(&root) : nullptr;
}

PathLookup lookupPath(const runtime::DisplayNode& root, const NodePath& path, const SpecialNameResolver& special) {
    PathLookup out;
    if (path.segments.empty()) {
        out.why = "empty path";
        return out;
    }
    std::string head = path.segments[0].name;
    std::size_t firstChild = 1;
    runtime::DisplayNode* node = nullptr;
    if (isSpecialPathName(head)) {
        std::string why;
        // A missing resolver counts as one that found nothing.
        node = special ? special(head, why) : nullptr;
        if (!node) {
            out.why = why.empty() ? "there is no \"" + head + "\" button now" : why;
            return out;
        }
    } else {
        node = findTopmostByClass(root, head);
        // A full asset class "ns/group/Class" spans three segments of the path.
        if (!node && path.segments.size() >= 3 && path.segments[1].index < 0 && path.segments[2].index < 0) {
            // Tried only when no node matches the first segment alone. For "ns/group/Door/#0" the
            // search is for "ns/group/Door", and the walk then begins at "#0".
            std::string full = head + "/" + path.segments[1].name + "/" + path.segments[2].name;
            node = findTopmostByClass(root, full);
            if (node) {
                head = full;
                firstChild = 3;
            }
        }
        if (!node) {
            out.why = "no node of class " + head + " is in the display tree";
            return out;
        }
    }
    // Set as soon as the start is found, so it stays filled in when a later segment fails; `node`
    // is set only when the whole path resolves.
    out.first = node;
    std::string sofar = head;
    for (std::size_t i = firstChild; i < path.segments.size(); ++i) {
        const PathSegment& seg = path.segments[i];
        runtime::DisplayNode* next = nullptr;
        if (seg.index >= 0) {
            next = node->childAt(static_cast<std::size_t>(seg.index)).get();
            if (!next) {
                out.why = sofar + " has no child " + seg.name + " (it has " + std::to_string(node->numChildren()) +
                          (node->numChildren() == 1 ? " child)" : " children)");
                return out;
            }
        } else {
            next = node->childByName(seg.name).get();
            if (!next) {
                out.why = sofar + " has no child named \"" + seg.name + "\" (" + listChildren(*node) + ")";
                return out;
            }
        }
        node = next;
        // Holds the part already walked, so an error names the exact parent where the search
        // stopped.
        sofar += "/" + seg.name;
    }
    out.node = node;
    return out;
}

std::string describeNode(const runtime::DisplayNode* node) {
    if (!node) return "nothing";
    std::string tail;
    // Climbs until a node has a class name, putting instance names in front of the tail: unclassed
    // "b" inside unclassed "a" gives the ancestor's short class name followed by "/a/b".
    for (const runtime::DisplayNode* n = node; n; n = n->parent()) {
        if (!n->className().empty()) {
            return n->shortClassName() + tail;
        }
        tail = "/" + n->name() + tail;
    }
    // No ancestor has a class, so the names alone are returned without the leading slash.
    return tail.empty() ? "?" : tail.substr(1);
}

}  // namespace app
