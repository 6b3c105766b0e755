/*
 * Puts a short note with the address on the stage when a link could not be opened. show() removes
 * a note that is still up, places a new one and, if a game context exists, sets a timer to take it
 * away; a click on the note removes it sooner. The stage's child list is the only record of the
 * current note, and of() reads it from there.
 */
#include "menus/LinkNotice.h"

#include "context/GameContext.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace menuAssets {

namespace {

constexpr double WIDTH = 520;
constexpr double HEIGHT = 74;  // room for an address that wraps once
constexpr double PADDING = 9;
constexpr double BOTTOM_GAP = 95;  // above the row of menu buttons, below the title

// An address of exactly 160 characters is shown whole; one of 161 loses its last and gains the
// ellipsis.
std::string shortened(const std::string& url) {
    if (url.size() <= LinkNotice::MAX_SHOWN_CHARS) return url;
    return url.substr(0, LinkNotice::MAX_SHOWN_CHARS) + "…";
}

}  // namespace

// Looks at direct children of the stage only, which is where show() puts the note.
LinkNotice* LinkNotice::of(const runtime::Stage& stage) {
    for (const auto& child : stage.children())
        if (auto* notice = dynamic_cast<LinkNotice*>(child.get())) return notice;
    return nullptr;
}

LinkNotice& LinkNotice::show(runtime::Stage& stage, const std::string& url) {
    if (LinkNotice* old = of(stage)) old->removeFromParent();
    auto notice = std::make_shared<LinkNotice>(url);
    // Centred across and held above the bottom edge: a stage of 800 by 600 would give x 140 and y
    // 431.
    notice->setPosition((stage.stageWidth() - WIDTH) / 2, stage.stageHeight() - HEIGHT - BOTTOM_GAP);
    stage.addChild(notice);
    if (auto* context = game::GameContext::currentOrNull()) {
        // The timer holds the note weakly, so it does not keep a clicked-away note alive. It also
        // refers to this one note, so a timer left from a replaced note cannot remove its
        // successor.
        std::weak_ptr<runtime::DisplayNode> weak = notice;
        context->after(*notice, SHOW_MS, [weak] {
            if (auto n = weak.lock()) n->removeFromParent();
        });
    }
    return *notice;
}

LinkNotice::LinkNotice(const std::string& url) : _text(std::make_shared<runtime::TextField>()) {
    setClassName(CLASS_NAME);
    setName("linkNotice");
    setChildrenMouseEnabled(false);  // a click anywhere on the note closes it
    setHandCursor(true);
    addChild(runtime::Shape::rectangle({0, 0, WIDTH, HEIGHT}, {0.08, 0.06, 0.04, 0.92}));
    runtime::TextField::Format f;
    f.fontSize = 13;
    f.color = {0.96, 0.91, 0.78, 1};
    f.align = runtime::TextField::Align::Center;
    _text->setFormat(f);
    _text->setBox({PADDING, PADDING, WIDTH - 2 * PADDING, HEIGHT - 2 * PADDING});
    _text->setText("No web browser could open the page. Its address:\n" + shortened(url));
    addChild(_text);
    addEventListener(runtime::MouseEvent::CLICK, [this](runtime::Event&) { removeFromParent(); });
}

const std::string& LinkNotice::text() const { return _text->text(); }

}  // namespace menuAssets
