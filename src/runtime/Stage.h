#pragma once
// Stage: the root of the display tree. It has an authored size (800 x 405:
// the room area plus the inventory strip), is scaled to the window with
// "showAll", routes clicks and collects the damaged area for the renderer.
//
// Click routing (pick): a click goes to the topmost visible node under the
// pointer that can take clicks.
//  - Leaves (Shape, Bitmap, TextField) never take a click themselves; a hit on
//    one goes to its nearest container, if that container is mouse-enabled.
//  - A container with children-mouse-enabled off takes a hit anywhere in its
//    subtree as its own (if it is mouse-enabled).
//  - A container with mouse-enabled off takes none itself, but its children may.
//  - With both off, clicks pass through the subtree to what lies beneath.
//  - Hidden nodes take nothing; alpha 0 still takes clicks.
//  - A hit area replaces the node's own shape for hit testing.
//  - A clip rectangle cuts hits off outside it, as it cuts drawing.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/DisplayNode.h"

namespace runtime {

class Stage : public DisplayNode {
public:
    static constexpr double DEFAULT_WIDTH = 800;
    static constexpr double DEFAULT_HEIGHT = 405;

    Stage(double width = DEFAULT_WIDTH, double height = DEFAULT_HEIGHT);

    double stageWidth() const { return _width; }
    double stageHeight() const { return _height; }

    // "showAll" (uniform scale, letterboxed, centred) or "noScale".
    const std::string& scaleMode() const { return _scaleMode; }
    void setScaleMode(const std::string& mode);
    // The stage-to-window transform for a window of w x h pixels.
    Matrix viewMatrix(double windowW, double windowH) const;

    // Announced on the stage itself around every click, hit or not: before
    // any "click" listener runs and after the last. MouseEvents whose
    // targetNode is the picked node, or null when the click hit nothing.
    static constexpr const char* CLICK_STARTING = "clickStarting";
    static constexpr const char* CLICK_ENDED = "clickEnded";

    // The node a click at this stage point would be delivered to, or null.
    DisplayNode* pick(Point stagePoint) const;
    // Delivers a click at this stage point: CLICK_STARTING on the stage, the
    // picked node's "click" listeners, then each ancestor's (bubbling), then
    // CLICK_ENDED on the stage. Returns the target or null.
    DisplayNode* clickAt(Point stagePoint);
    // Whether the pointer over this point should show a hand.
    bool handCursorAt(Point stagePoint) const;

    // --- damage -----------------------------------------------------------
    void addDamage(const Rect& stageRect);
    void damageAll() { _fullDamage = true; }
    // The damaged stage rectangles since the last call (including the final
    // places of nodes that changed), then clears them. `full` tells the whole
    // stage is to be redrawn.
    std::vector<Rect> takeDamage(bool& full);
    // True too while a render-time effect wants frames.
    bool hasDamage() const { return _fullDamage || !_damage.empty() || !_queued.empty() || !_framed.empty(); }
    // Counts every change to what the stage draws (a node shown, moved,
    // added, ...): two equal readings mean nothing changed between them.
    uint64_t changeCount() const { return _changeCount; }

    // --- render-time effects ----------------------------------------------
    // The node's stepFrame runs before each frame the window's renderer draws,
    // on the window's clock, until it answers false. Game timers never drive
    // it, so a headless run never steps it. Held weakly; asking twice is once.
    void requestFrames(DisplayNode* node);
    void stepFrames(double nowMs);

    // Called by DisplayNode when a subtree joins or leaves the stage.
    void nodeAdded(DisplayNode* node);
    void nodeRemoved(DisplayNode* node);

private:
    friend class DisplayNode;
    void queueChanged(DisplayNode* node);
    void announceClick(const char* type, DisplayNode* target, Point stagePoint);

    double _width, _height;
    std::string _scaleMode = "noScale";
    std::vector<Rect> _damage;
    std::vector<std::weak_ptr<DisplayNode>> _queued;
    std::vector<std::weak_ptr<DisplayNode>> _framed;
    uint64_t _changeCount = 0;
    bool _fullDamage = true;
};

// Hit testing helpers, shared with tools that search for clickable points.
namespace hit {
// The node a click at `local` (node's own coordinates) would be delivered to
// within node's subtree, or null.
DisplayNode* pickIn(const DisplayNode& node, Point local);
// Whether any visible drawn part of the subtree lies under `local` (node's own coordinates).
bool subtreeHit(const DisplayNode& node, Point local);
}  // namespace hit

}  // namespace runtime
