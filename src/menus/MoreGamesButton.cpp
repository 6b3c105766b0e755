#include "menus/MoreGamesButton.h"

#include "context/Helper.h"

namespace menuAssets {

MoreGamesButton::MoreGamesButton(runtime::DisplayNode::Ref slot) : _slot(std::move(slot)) {
    _slot->setHandCursor(true);
    _slot->setVisible(false);
    // The slot outlives no screen: the handler's raw `this` is owned by the screen
    // that owns the slot.
    _slot->addEventListener(runtime::MouseEvent::CLICK, [this](runtime::Event&) {
        if (_entry) Helper::openLink(_entry->link);
    });
}

void MoreGamesButton::show(const publisher::GameIconRef& entry) {
    _entry = entry;
    if (runtime::DisplayNode::Ref old = _slot->childByName(ICON_NAME)) _slot->removeChild(old.get());
    if (entry && entry->icon) {
        // The slot's size as drawn by its art, before the picture joins it.
        const runtime::Rect area = _slot->localBounds();
        auto& icon = *entry->icon;
        icon.setRotation(0);
        icon.setScale(1);
        const runtime::Rect own = icon.localBounds();
        icon.setName(ICON_NAME);
        icon.setScaleX(own.w > 0 ? area.w / own.w : 1);
        icon.setScaleY(own.h > 0 ? area.h / own.h : 1);
        icon.setPosition(area.x - own.x * icon.scaleX(), area.y - own.y * icon.scaleY());
        _slot->addChild(entry->icon);
    }
    _slot->setVisible(true);
}

}  // namespace menuAssets
