#pragma once
// The hotspot reveal: while the player holds Space (or the middle mouse
// button, or presses long on a touch screen) a soft glow outlines everything
// in the current view that would take a click.
//
// What is lit is exactly what a click can reach: a node that is visible,
// mouse-enabled with no ancestor keeping its children's clicks, that listens
// for clicks or shows the hand, and where the stage's own hit test delivers a
// click to it (findClickPoint, the scenario runner's test). So a node under a
// zoom view's backdrop, a hidden one or an item already taken is never lit.
// The inventory strip takes clicks as one whole: there each held item's slot
// is lit, in the item's name.
//
// Rules of use:
//  - HotspotReveal is a node that lies on top of the stage while the reveal
//    is held and takes no clicks; it changes nothing in the game.
//  - refresh() works the set out again; the window calls it on turns where
//    the stage changed, and keeps the drawing when the set is the same, so an
//    unchanged view costs no new frame.
#include <memory>
#include <vector>

#include "runtime/DisplayNode.h"
#include "runtime/Geometry.h"

namespace runtime {
class Stage;
class Shape;
}  // namespace runtime

namespace app {

struct Hotspot {
    runtime::DisplayNode* node = nullptr;  // what a click there reaches (an inventory item: the item)
    runtime::Rect area;                    // stage coordinates of the outline
};

// Everything on the stage that would take a click now, in drawing order.
std::vector<Hotspot> revealedHotspots(const runtime::Stage& stage);

class HotspotReveal : public runtime::DisplayNode {
public:
    static constexpr const char* CLASS_NAME = "HotspotReveal";
    // A touch reveal lasts this long, then fades over FADE_MS.
    static constexpr double TOUCH_SHOW_MS = 1500;
    static constexpr double FADE_MS = 300;
    static constexpr double TOUCH_HOLD_MS = 600;  // a long press on an empty spot

    // The reveal on this stage, or null when none has been made.
    static HotspotReveal* of(const runtime::Stage& stage);
    // The stage's reveal, made (and put on top, hidden) when there is none.
    static HotspotReveal& ensure(runtime::Stage& stage);

    HotspotReveal();

    // Held down (Space, middle button, `reveal on`) / let go.
    void hold(bool on);
    bool held() const { return _held; }
    // Works the lit set out again if the reveal is showing.
    void refresh();
    const std::vector<Hotspot>& hotspots() const { return _hotspots; }
    // Whether `node` is lit.
    bool lights(const runtime::DisplayNode* node) const;

    // A touch reveal: shows for TOUCH_SHOW_MS, then fades (on the game's timers).
    void touch();
    // Whether a long press at this stage point lands on an empty spot (where
    // no click would do anything), the only place a touch reveal starts.
    static bool isEmptySpot(const runtime::Stage& stage, runtime::Point stagePoint);

private:
    void show(bool on);
    void startFade();

    std::shared_ptr<runtime::Shape> _glow;
    std::vector<Hotspot> _hotspots;
    std::vector<runtime::Rect> _drawn;
    bool _held = false;
    int _touchGeneration = 0;
};

}  // namespace app
