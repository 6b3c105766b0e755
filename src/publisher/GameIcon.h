#pragma once
// publisher::GameIcon: one of the maker's other games as shown to the player:
// its title picture, its icon picture and its store page for this store target.
//
// A new entry holds the placeholders: an opaque white title of TITLE_WIDTH x
// TITLE_HEIGHT, an opaque white icon of ICON_SIZE_LARGE square, and the link
// "#". A picture loaded from a file replaces its placeholder at the file's own
// size. Each entry has pictures of its own (a node has one parent), the
// placeholders' pixels are shared.
#include <memory>
#include <string>

#include "runtime/Bitmap.h"

namespace publisher {

struct GameIcon {
    static constexpr int TITLE_WIDTH = 300;
    static constexpr int TITLE_HEIGHT = 90;
    static constexpr int ICON_SIZE_LARGE = 256;
    static constexpr const char* PLACEHOLDER_LINK = "#";

    GameIcon();

    // Pictures: runtime::Bitmap nodes as the manager makes them (any node will
    // do for code that builds entries itself).
    runtime::DisplayNode::Ref title;
    runtime::DisplayNode::Ref icon;
    std::string link = PLACEHOLDER_LINK;

    static runtime::BitmapDataRef placeholderTitle();
    static runtime::BitmapDataRef placeholderIcon();
    // The pixels of a picture that is a Bitmap, else null.
    static runtime::BitmapDataRef pixelsOf(const runtime::DisplayNode::Ref& picture);
};
using GameIconRef = std::shared_ptr<GameIcon>;

}  // namespace publisher
