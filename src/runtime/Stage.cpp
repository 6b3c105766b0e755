/*
 * Turns points into nodes and node changes into repaint areas for the whole display tree. Changed
 * nodes wait in a queue until takeDamage measures them, merges the resulting rectangles and
 * empties the lists. Nodes that asked for frames are stepped until they decline or die. A click is
 * picked from the last child back to the first, then dispatched from the target up through its
 * parents, between a starting and an ended announcement on the stage itself.
 */
#include "runtime/Stage.h"

#include <algorithm>
#include <stdexcept>

namespace runtime {

Stage::Stage(double width, double height) : _width(width), _height(height) {
    setName("stage");
    setClassName("Stage");
}

// An unknown mode throws before anything is changed. The mode decides viewMatrix, so an accepted
// one damages the whole stage.
void Stage::setScaleMode(const std::string& mode) {
    if (mode != "showAll" && mode != "noScale")
        throw std::invalid_argument("setScaleMode: unknown scale mode \"" + mode + "\"");
    _scaleMode = mode;
    damageAll();
}

// Uses the smaller of the two ratios so the whole stage fits, and centres what is left over. An
// 800 x 600 stage in a 1000 x 600 window gets s = min(1.25, 1) = 1 and an x offset of (1000 - 800)
// / 2 = 100. Under noScale, or with an empty window, the result is a default Matrix.
Matrix Stage::viewMatrix(double windowW, double windowH) const {
    if (_scaleMode != "showAll" || windowW <= 0 || windowH <= 0) return {};
    double s = std::min(windowW / _width, windowH / _height);
    return Matrix::translation((windowW - _width * s) / 2, (windowH - _height * s) / 2) * Matrix::scaling(s, s);
}

void Stage::addDamage(const Rect& stageRect) {
    // Counts the change even when the rectangle lies wholly off the stage and adds no damage.
    ++_changeCount;
    Rect r = stageRect.intersected({0, 0, _width, _height});
    if (r.empty()) return;
    // Merge into an overlapping rectangle to keep the list short.
    for (auto& d : _damage) {
        if (d.intersects(r)) {
            d = d.united(r);
            return;
        }
    }
    _damage.push_back(r);
}

// Holds the node weakly, so one destroyed before takeDamage is simply skipped there.
void Stage::queueChanged(DisplayNode* node) { _queued.push_back(node->weak_from_this()); }

void Stage::requestFrames(DisplayNode* node) {
    for (const auto& w : _framed)
        if (w.lock().get() == node) return;
    _framed.push_back(node->weak_from_this());
}

void Stage::stepFrames(double nowMs) {
    // A step may ask for frames for another node: walk a copy.
    auto framed = _framed;
    for (const auto& w : framed) {
        auto n = w.lock();
        if (n && n->stepFrame(nowMs)) continue;
        // Drops a node whose step returned false. For a destroyed node n is null, which matches
        // every expired entry, so all of those go at once.
        std::erase_if(_framed, [&](const std::weak_ptr<DisplayNode>& f) { return f.lock() == n; });
    }
}

std::vector<Rect> Stage::takeDamage(bool& full) {
    for (auto& w : _queued) {
        if (auto n = w.lock()) {
            // Cleared as the node leaves the queue, so that a later change can queue it again.
            n->_damageQueued = false;
            addDamage(n->drawnStageBounds());
        }
    }
    _queued.clear();
    // A second pass merges rectangles that overlap after all additions.
    std::vector<Rect> merged;
    for (auto& r : _damage) {
        Rect cur = r;
        bool changed = true;
        // A grown rectangle may reach one already passed over, so the search restarts after each
        // union; erase also invalidates the iterator. With x ranges 0..10, 20..30 and then 8..22,
        // addDamage leaves 0..22 and 20..30, and this loop joins them into 0..30.
        while (changed) {
            changed = false;
            for (auto it = merged.begin(); it != merged.end(); ++it) {
                if (it->intersects(cur)) {
                    cur = cur.united(*it);
                    merged.erase(it);
                    changed = true;
                    break;
                }
            }
        }
        merged.push_back(cur);
    }
    _damage.clear();
    full = _fullDamage;
    _fullDamage = false;
    return merged;
}

void Stage::nodeAdded(DisplayNode* node) {
    // Collect first: handlers of "addedToStage" may change the tree.
    std::vector<Ref> nodes;
    collectSubtree(node, nodes);
    for (auto& n : nodes) {
        // An earlier handler may have taken this node off the stage again; it then gets no event.
        if (n->stage() != this) continue;
        Event e(ADDED_TO_STAGE);
        n->dispatchEvent(e);
    }
}

void Stage::nodeRemoved(DisplayNode* node) {
    std::vector<Ref> nodes;
    collectSubtree(node, nodes);
    for (auto& n : nodes) {
        Event e(REMOVED_FROM_STAGE);
        n->dispatchEvent(e);
    }
}

// --- hit testing -----------------------------------------------------------

namespace hit {

namespace {
Point toChild(const DisplayNode& child, Point parentLocal) {
    return child.localMatrix().inverted().apply(parentLocal);
}

bool clipped(const DisplayNode& node, Point local) {
    return node.clipRect() && !node.clipRect()->contains(local);
}

// Whether the node's hit area (a node somewhere in the tree) lies under a
// point given in node's coordinates.
bool hitAreaHit(const DisplayNode& node, Point local) {
    DisplayNode* area = node.hitArea();
    if (!area) return false;
    // The area may sit in another branch of the tree, so the point travels through stage
    // coordinates.
    Point stagePt = node.localToGlobal(local);
    Point areaLocal = area->globalToLocal(stagePt);
    // The hit area's own visibility does not matter (it is usually invisible).
    if (area->hitTestContent(areaLocal)) return true;
    for (auto& c : area->children())
        if (c->visible() && subtreeHit(*c, toChild(*c, areaLocal))) return true;
    return false;
}
}  // namespace

// Pure geometry: mouseEnabled and childrenMouseEnabled play no part here.
bool subtreeHit(const DisplayNode& node, Point local) {
    if (!node.visible() || clipped(node, local)) return false;
    if (node.hitTestContent(local)) return true;
    for (auto it = node.children().rbegin(); it != node.children().rend(); ++it) {
        const auto& c = *it;
        if (!c->visible() || c->isHitAreaOfSomething()) continue;
        if (subtreeHit(*c, toChild(*c, local))) return true;
    }
    return false;
}

DisplayNode* pickIn(const DisplayNode& node, Point local) {
    if (!node.visible() || clipped(node, local)) return nullptr;
    auto* self = const_cast<DisplayNode*>(&node);
    if (!node.isContainer()) return nullptr;  // leaves route to their container, see below
    bool hasArea = node.hitArea() != nullptr;

    // The subtree acts as one target: a hit on any visible part, or on the hit area if there is
    // one, yields this node and never a descendant.
    if (!node.childrenMouseEnabled()) {
        if (!node.mouseEnabled()) return nullptr;
        bool hitIt = hasArea ? hitAreaHit(node, local) : subtreeHit(node, local);
        return hitIt ? self : nullptr;
    }

    // Pictures and containers share one reverse walk, so order decides. With children [button,
    // picture] overlapping, the picture is tested first and returns this node before the button is
    // reached.
    for (auto it = node.children().rbegin(); it != node.children().rend(); ++it) {
        const auto& c = *it;
        if (!c->visible() || c->isHitAreaOfSomething()) continue;
        Point cl = toChild(*c, local);
        if (c->isContainer()) {
            if (DisplayNode* t = pickIn(*c, cl)) return t;
        } else if (!hasArea && node.mouseEnabled() && c->hitTestContent(cl)) {
            return self;  // a plain picture's click belongs to its container
        }
    }
    // Tested last, so a nested container that accepts the point wins over this node's hit area.
    if (hasArea && node.mouseEnabled() && hitAreaHit(node, local)) return self;
    return nullptr;
}

}  // namespace hit

DisplayNode* Stage::pick(Point stagePoint) const {
    // The right and bottom edges are outside: on a stage 800 wide, x = 800 picks nothing.
    if (stagePoint.x < 0 || stagePoint.y < 0 || stagePoint.x >= _width || stagePoint.y >= _height) return nullptr;
    DisplayNode* t = hit::pickIn(*this, stagePoint);
    return t == this ? nullptr : t;
}

DisplayNode* Stage::clickAt(Point stagePoint) {
    DisplayNode* target = pick(stagePoint);
    // Hold the whole chain until the click has ended: a handler may remove
    // (and so free) any of it. (The stage itself may not be shared-owned; it
    // outlives every click.)
    std::vector<std::pair<Ref, DisplayNode*>> chain;
    // The chain is fixed before the first announcement, so handlers that reparent nodes do not
    // change who receives this click.
    for (DisplayNode* n = target; n; n = n->parent()) chain.emplace_back(n->weak_from_this().lock(), n);
    announceClick(CLICK_STARTING, target, stagePoint);
    if (target) {
        // Every node in the chain gets the same local point, in the target's coordinates rather
        // than its own.
        Point local = target->globalToLocal(stagePoint);
        for (auto& [keep, n] : chain) {
            MouseEvent e;
            e.target = target;
            e.targetNode = target;
            e.currentTargetNode = n;
            e.stageX = stagePoint.x;
            e.stageY = stagePoint.y;
            e.localX = local.x;
            e.localY = local.y;
            n->dispatchEvent(e);
        }
    }
    announceClick(CLICK_ENDED, target, stagePoint);
    return target;
}

void Stage::announceClick(const char* type, DisplayNode* target, Point stagePoint) {
    MouseEvent e;
    e.type = type;
    e.target = this;
    e.targetNode = target;
    e.currentTargetNode = this;
    e.stageX = stagePoint.x;
    e.stageY = stagePoint.y;
    dispatchEvent(e);
}

bool Stage::handCursorAt(Point stagePoint) const {
    // One ancestor asking for the hand is enough, even if the picked node does not.
    for (DisplayNode* n = pick(stagePoint); n; n = n->parent())
        if (n->handCursor()) return true;
    return false;
}

}  // namespace runtime
