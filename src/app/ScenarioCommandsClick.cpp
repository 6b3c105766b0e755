/*
 * Searches the stage for a point where a click reaches a given node, and otherwise puts the reason
 * into words. findClickPoint first rules out the cheap cases (off the stage, hidden, clicks kept
 * by an ancestor, a plain picture), then lets forEachSample feed it points until the stage's own
 * pick lands on the node or inside it. While sampling it tallies who takes the clicks instead, and
 * that tally picks the message when no point is found. tapBounds runs no such search and just
 * returns a rectangle.
 */
#include "app/ScenarioCommandsClick.h"

#include <map>
#include <vector>

#include "app/NodePath.h"
#include "runtime/Stage.h"

namespace app {

namespace {

// Stage points over `area`: its centre, then the cell centres of 2x2, 4x4, ...
// grids, so a small uncovered corner is found after a few hundred tries.
template <typename Fn>
bool forEachSample(const runtime::Rect& area, int maxPoints, Fn fn) {
    // The count runs across all grids, so the limit may cut a grid short. The centre and the full
    // grids up to 64x64 make 1 + 4 + 16 + 64 + 256 + 1024 + 4096 = 5461 points.
    int used = 0;
    if (used++ < maxPoints && fn(runtime::Point{area.x + area.w / 2, area.y + area.h / 2})) return true;
    for (int n = 2; used < maxPoints; n *= 2) {
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                if (used++ >= maxPoints) return false;
                // The half step puts the point in the middle of its cell: with area.x 0, area.w
                // 100 and n 2, x is 25, then 75.
                runtime::Point p{area.x + area.w * (i + 0.5) / n, area.y + area.h * (j + 0.5) / n};
                if (fn(p)) return true;
            }
        }
    }
    return false;
}

// The area to sample: what the node draws, plus its hit area if it has one
// (a hit area is usually invisible, so it does not count as drawn).
runtime::Rect sampleArea(const runtime::Stage& stage, const runtime::DisplayNode& node) {
    runtime::Rect r = node.drawnStageBounds();
    if (const runtime::DisplayNode* area = node.hitArea(); area && area->onStage())
        r = r.united(area->stageMatrix().mapRect(area->localBounds()));
    return r.intersected({0, 0, stage.stageWidth(), stage.stageHeight()});
}

std::string noClicksReason(const runtime::DisplayNode& node) {
    if (!node.isContainer()) return "not clickable: it is a plain picture (its container takes its clicks)";
    if (!node.mouseEnabled() && !node.childrenMouseEnabled())
        return "not clickable: mouse-enabled and children-mouse-enabled are both off";
    if (!node.mouseEnabled()) return "not clickable: mouse-enabled is off and nothing inside it takes clicks";
    return "not clickable: nothing it draws takes clicks";
}

}  // namespace

ClickPoint findClickPoint(const runtime::Stage& stage, const runtime::DisplayNode& node,
                          std::optional<runtime::Rect> searchArea, int maxPoints) {
    ClickPoint out;
    if (node.stage() != &stage) {
        out.why = "not on the stage";
        return out;
    }
    for (const runtime::DisplayNode* n = &node; n; n = n->parent()) {
        if (!n->visible()) {
            out.why = n == &node ? "hidden (its visible flag is off)" : "hidden (" + describeNode(n) + " is not visible)";
            return out;
        }
    }
    // An ancestor that keeps its children's clicks for itself.
    for (const runtime::DisplayNode* n = node.parent(); n; n = n->parent()) {
        if (!n->childrenMouseEnabled() && n != &stage) {
            out.why = "not clickable: " + describeNode(n) + " takes the clicks on its children as its own" +
                      (n->mouseEnabled() ? "" : " (and, mouse-enabled off, takes none)");
            return out;
        }
    }
    if (!node.isContainer()) {
        out.why = noClicksReason(node);
        return out;
    }
    runtime::Rect area = searchArea ? searchArea->intersected({0, 0, stage.stageWidth(), stage.stageHeight()})
                                    : sampleArea(stage, node);
    if (area.empty()) {
        runtime::Rect drawn = node.drawnStageBounds();
        out.why = drawn.empty() ? "it draws nothing" : "it lies outside the stage";
        return out;
    }

    // Counts what the stage delivers to at points where the node alone would take the click.
    int reachable = 0;
    // The key may be null: pick found nothing at a point where the node alone would take the
    // click.
    std::map<runtime::DisplayNode*, int> coveredBy;
    runtime::Matrix toLocal = node.stageMatrix().inverted();
    bool found = forEachSample(area, maxPoints, [&](runtime::Point p) {
        runtime::DisplayNode* target = stage.pick(p);
        if (target && node.isAncestorOf(target)) {
            out.point = p;
            return true;
        }
        // pickIn tests the node by itself in its own coordinates, hence the inverted matrix.
        // Points that miss the node even then are not counted, so whatever lies there is not
        // blamed for covering it.
        if (runtime::hit::pickIn(node, toLocal.apply(p))) {
            ++reachable;
            ++coveredBy[target];
        }
        return false;
    });
    if (found) return out;
    if (reachable == 0) {
        out.why = noClicksReason(node);
        return out;
    }
    runtime::DisplayNode* top = nullptr;
    // Starting at -1 lets the first entry win even under a null key, so a null top means that most
    // such points reached nothing.
    int most = -1;
    for (auto& [n, count] : coveredBy)
        if (count > most) top = n, most = count;
    if (!top) out.why = "not clickable: the clicks do not reach it (clipped away)";
    else if (top->isAncestorOf(&node)) out.why = "not clickable: its clicks go to " + describeNode(top);
    else out.why = "covered by " + describeNode(top);
    return out;
}

runtime::Rect tapBounds(const runtime::Stage& stage, const runtime::DisplayNode& node) {
    if (node.stage() != &stage) return {};
    runtime::Rect r = node.drawnStageBounds();
    // A node that draws nothing, such as a hidden one, still has local bounds, and these give its
    // placement.
    if (r.empty()) r = node.stageMatrix().mapRect(node.localBounds());
    return r;
}

}  // namespace app
