#pragma once
// menuAssets::MoreGamesButton: one game slot of the more-games screen.
//
// The slot itself is the art's node (`gameButton1` ... of the MoreGames art,
// class menuAssets/elements/MoreGamesButton, a 150 x 150 dark slot); this
// object wires it. It starts hidden with the hand cursor. show(entry) lays the
// entry's icon over the slot at the slot's width and height and shows it; a
// click then opens the entry's store link (no click sound), and before an
// entry has arrived a click does nothing.
#include "publisher/GameIcon.h"
#include "runtime/DisplayNode.h"

namespace menuAssets {

class MoreGamesButton {
public:
    static constexpr const char* ART_CLASS = "menuAssets/elements/MoreGamesButton";
    static constexpr const char* ICON_NAME = "gameIcon";

    explicit MoreGamesButton(runtime::DisplayNode::Ref slot);

    void show(const publisher::GameIconRef& entry);
    const runtime::DisplayNode::Ref& node() const { return _slot; }
    const publisher::GameIconRef& entry() const { return _entry; }

private:
    runtime::DisplayNode::Ref _slot;
    publisher::GameIconRef _entry;
};

}  // namespace menuAssets
