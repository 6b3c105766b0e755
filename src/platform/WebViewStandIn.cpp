/*
 * Keeps one panel on the stage and rebuilds what is in it from two values, the viewport and the
 * URL. Both setters store their value and call redraw(), the one place that decides visibility,
 * layout and text. The shapes are made anew at each rebuild, while the label lives as long as the
 * panel. Once dispose() has cleared the panel pointer, redraw() and the click listener return at
 * once.
 */
#include "platform/WebViewStandIn.h"

#include <exception>

#include "platform/LinkOpener.h"
#include "platform/Services.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace platform {

namespace {
constexpr runtime::Color PANEL_COLOR{0.08, 0.08, 0.1, 1};
constexpr runtime::Color PLAY_COLOR{0.85, 0.15, 0.15, 1};
constexpr runtime::Color TEXT_COLOR{0.92, 0.92, 0.92, 1};
constexpr double TEXT_MARGIN = 16;
}  // namespace

WebViewStandIn::WebViewStandIn(runtime::Stage& stage) {
    _panel = std::make_shared<runtime::DisplayNode>();
    _panel->setName("webView");
    _panel->setClassName(CLASS_NAME);
    // The shapes and the label take no mouse input of their own, so the panel's listener and hand
    // cursor serve its whole area.
    _panel->setChildrenMouseEnabled(false);
    _panel->setHandCursor(true);
    _label = std::make_shared<runtime::TextField>();
    runtime::TextField::Format f;
    f.color = TEXT_COLOR;
    f.fontSize = 15;
    f.align = runtime::TextField::Align::Center;
    _label->setFormat(f);
    _panel->addEventListener(runtime::MouseEvent::CLICK, [this](runtime::Event&) {
        if (_url.empty() || !_panel) return;
        try {
            if (LinkOpener* links = services().links) links->open(_url);
        } catch (const std::exception& e) {
            log(std::string("web view: ") + e.what());
        }
    });
    stage.addChild(_panel);
    // The viewport is still empty here, so this call only hides the panel.
    redraw();
}

WebViewStandIn::~WebViewStandIn() { dispose(); }

void WebViewStandIn::setViewport(const runtime::Rect& viewport) {
    _viewport = viewport;
    redraw();
}

void WebViewStandIn::loadUrl(const std::string& url) {
    _url = url;
    redraw();
}

void WebViewStandIn::dispose() {
    // Makes a second call harmless: the destructor runs this again after an explicit dispose().
    if (!_panel) return;
    _viewport = {};
    _panel->removeFromParent();
    _panel.reset();
    _label.reset();
}

void WebViewStandIn::redraw() {
    if (!_panel) return;
    while (_panel->numChildren() > 0) _panel->removeChildAt(0);
    _panel->setVisible(_viewport.w > 0 && _viewport.h > 0);
    if (!_panel->visible()) return;
    _panel->setPosition(_viewport.x, _viewport.y);
    _panel->addChild(runtime::Shape::rectangle({0, 0, _viewport.w, _viewport.h}, PANEL_COLOR));
    // A play mark in the middle, as a video page shows before it starts.
    double cx = _viewport.w / 2, cy = _viewport.h / 2 - 20;
    // Positions are local to the panel. A viewport of 640 by 360 gives cx 320 and cy 160, so this
    // box covers 284 to 356 across and 136 to 184 down, and the label's box starts at 200.
    _panel->addChild(runtime::Shape::rectangle({cx - 36, cy - 24, 72, 48}, PLAY_COLOR));
    auto triangle = std::make_shared<runtime::Drawing>();
    runtime::DrawOp op;
    op.path = {{runtime::PathCommand::Op::MoveTo, {cx - 10, cy - 13}},
               {runtime::PathCommand::Op::LineTo, {cx + 14, cy}},
               {runtime::PathCommand::Op::LineTo, {cx - 10, cy + 13}},
               {runtime::PathCommand::Op::Close, {}}};
    op.fill.kind = runtime::Paint::Kind::Solid;
    op.fill.color = TEXT_COLOR;
    triangle->ops.push_back(op);
    triangle->computeBounds();
    _panel->addChild(std::make_shared<runtime::Shape>(triangle));
    _label->setBox({TEXT_MARGIN, cy + 40, _viewport.w - 2 * TEXT_MARGIN, 60});
    _label->setText(_url.empty() ? "(no video)" : "Walkthrough video\n" + _url + "\nclick to open it in the browser");
    _panel->addChild(_label);
}

}  // namespace platform
