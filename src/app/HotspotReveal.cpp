#include "app/HotspotReveal.h"

#include <algorithm>

#include "app/ScenarioCommandsClick.h"
#include "context/GameContext.h"
#include "escapes/Inventory.h"
#include "runtime/Drawing.h"
#include "runtime/Event.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

namespace app {

namespace {

// Enough samples (up to a 16 x 16 grid) to find a thin or partly covered
// hotspot, few enough that a room under a zoom view is worked out at once.
constexpr int REVEAL_SAMPLES = 341;
constexpr double OUTSET = 3;  // the outline stands off the art a little
constexpr double CORNER = 6;

bool takesClicksItself(const runtime::DisplayNode& node) {
    return node.isContainer() && node.mouseEnabled() &&
           (node.handCursor() || node.hasEventListener(runtime::MouseEvent::CLICK));
}

void collect(const runtime::Stage& stage, const runtime::DisplayNode& node, std::vector<Hotspot>& out) {
    if (!node.visible() || node.isHitAreaOfSomething()) return;
    if (auto* inventory = dynamic_cast<const escapes::Inventory*>(&node)) {
        // The strip takes the click and finds the slot: light the held items' slots.
        for (const auto& item : inventory->items()) {
            int slot = inventory->slotOf(item.get());
            runtime::Rect area = inventory->stageMatrix().mapRect(escapes::Inventory::slotRect(std::size_t(slot)));
            if (findClickPoint(stage, *inventory, area, REVEAL_SAMPLES).point) out.push_back({item.get(), area});
        }
        return;
    }
    if (&node != &stage && takesClicksItself(node) && findClickPoint(stage, node, std::nullopt, REVEAL_SAMPLES).point) {
        runtime::Rect area = node.drawnStageBounds();
        if (const runtime::DisplayNode* hit = node.hitArea(); hit && hit->onStage())
            area = area.united(hit->stageMatrix().mapRect(hit->localBounds()));
        out.push_back({const_cast<runtime::DisplayNode*>(&node), area});
    }
    // Below a node that keeps its children's clicks, nothing else takes one.
    if (&node != &stage && !node.childrenMouseEnabled()) return;
    for (const auto& child : node.children()) collect(stage, *child, out);
}

// A rounded rectangle as path commands (corners as cubic quarter circles).
runtime::Path roundedRect(const runtime::Rect& r, double radius) {
    using Op = runtime::PathCommand::Op;
    double k = radius * 0.5523;  // control point distance for a quarter circle
    double l = r.x, t = r.y, rt = r.right(), b = r.bottom();
    return {
        {Op::MoveTo, {l + radius, t}},
        {Op::LineTo, {rt - radius, t}},
        {Op::CurveTo, {rt - radius + k, t, rt, t + radius - k, rt, t + radius}},
        {Op::LineTo, {rt, b - radius}},
        {Op::CurveTo, {rt, b - radius + k, rt - radius + k, b, rt - radius, b}},
        {Op::LineTo, {l + radius, b}},
        {Op::CurveTo, {l + radius - k, b, l, b - radius + k, l, b - radius}},
        {Op::LineTo, {l, t + radius}},
        {Op::CurveTo, {l, t + radius - k, l + radius - k, t, l + radius, t}},
        {Op::Close, {}},
    };
}

// Soft, warm strokes from wide and faint to narrow and bright: a glow around
// each hotspot that leaves the art inside it as it is.
runtime::DrawingRef glowDrawing(const std::vector<runtime::Rect>& areas) {
    struct Pass {
        double width;
        runtime::Color color;
    };
    static const Pass passes[] = {
        {9, {1.0, 0.82, 0.45, 0.14}},
        {5, {1.0, 0.86, 0.52, 0.28}},
        {1.6, {1.0, 0.96, 0.82, 0.95}},
    };
    auto drawing = std::make_shared<runtime::Drawing>();
    for (const auto& a : areas) {
        runtime::Rect r{a.x - OUTSET, a.y - OUTSET, a.w + 2 * OUTSET, a.h + 2 * OUTSET};
        double radius = std::min({CORNER, r.w / 2, r.h / 2});
        for (const Pass& pass : passes) {
            runtime::DrawOp op;
            op.path = roundedRect(r, radius);
            op.stroke.kind = runtime::Paint::Kind::Solid;
            op.stroke.color = pass.color;
            op.strokeStyle.width = pass.width;
            op.strokeStyle.join = runtime::StrokeStyle::Join::Round;
            drawing->ops.push_back(std::move(op));
        }
    }
    drawing->computeBounds();
    return drawing;
}

}  // namespace

std::vector<Hotspot> revealedHotspots(const runtime::Stage& stage) {
    std::vector<Hotspot> out;
    collect(stage, stage, out);
    return out;
}

HotspotReveal* HotspotReveal::of(const runtime::Stage& stage) {
    for (const auto& child : stage.children())
        if (auto* reveal = dynamic_cast<HotspotReveal*>(child.get())) return reveal;
    return nullptr;
}

HotspotReveal& HotspotReveal::ensure(runtime::Stage& stage) {
    if (HotspotReveal* reveal = of(stage)) return *reveal;
    auto made = std::make_shared<HotspotReveal>();
    stage.addChild(made);
    return *made;
}

HotspotReveal::HotspotReveal() : _glow(std::make_shared<runtime::Shape>()) {
    setClassName(CLASS_NAME);
    setName("hotspotReveal");
    // Clicks pass through to what lies beneath.
    setMouseEnabled(false);
    setChildrenMouseEnabled(false);
    setVisible(false);
    addChild(_glow);
}

void HotspotReveal::hold(bool on) {
    _held = on;
    ++_touchGeneration;  // a hold takes over from a touch reveal that is fading
    show(on);
}

void HotspotReveal::show(bool on) {
    setAlpha(1);
    if (on) {
        // Always the topmost node, over screens and zoom views put on since.
        if (runtime::DisplayNode* p = parent(); p && p->childAt(p->numChildren() - 1).get() != this)
            p->addChild(shared_from_this());
        setVisible(true);
        refresh();
    } else {
        setVisible(false);
        _hotspots.clear();
    }
}

void HotspotReveal::refresh() {
    const runtime::Stage* s = stage();
    if (!visible() || !s) return;
    _hotspots = revealedHotspots(*s);
    std::vector<runtime::Rect> areas;
    areas.reserve(_hotspots.size());
    for (const auto& h : _hotspots) areas.push_back(h.area);
    bool same = areas.size() == _drawn.size() &&
                std::equal(areas.begin(), areas.end(), _drawn.begin(), [](const runtime::Rect& a, const runtime::Rect& b) {
                    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
                });
    if (same) return;  // no new drawing, no repaint
    _drawn = std::move(areas);
    _glow->setDrawing(glowDrawing(_drawn));
}

bool HotspotReveal::lights(const runtime::DisplayNode* node) const {
    return std::any_of(_hotspots.begin(), _hotspots.end(), [node](const Hotspot& h) { return h.node == node; });
}

void HotspotReveal::touch() {
    if (_held) return;
    show(true);
    int generation = ++_touchGeneration;
    if (auto* context = game::GameContext::currentOrNull())
        context->after(*this, TOUCH_SHOW_MS, [this, generation] {
            if (generation == _touchGeneration) startFade();
        });
}

bool HotspotReveal::isEmptySpot(const runtime::Stage& stage, runtime::Point p) {
    for (const runtime::DisplayNode* n = stage.pick(p); n && n != &stage; n = n->parent())
        if (takesClicksItself(*n)) return false;
    return true;
}

void HotspotReveal::startFade() {
    constexpr int STEPS = 10;
    int generation = _touchGeneration;
    for (int i = 1; i <= STEPS; ++i) {
        game::GameContext::current().after(*this, FADE_MS * i / STEPS, [this, generation, i] {
            if (generation != _touchGeneration) return;
            if (i == STEPS) show(false);
            else setAlpha(1.0 - double(i) / STEPS);
        });
    }
}

}  // namespace app
