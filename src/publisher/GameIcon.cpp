/*
 * Builds a game entry that starts with shared opaque white pictures, and reads the pixels back out
 * of a picture that is a bitmap.
 */
#include "publisher/GameIcon.h"

namespace publisher {

runtime::BitmapDataRef GameIcon::placeholderTitle() {
    static const runtime::BitmapDataRef data = runtime::BitmapData::filled(TITLE_WIDTH, TITLE_HEIGHT, 255, 255, 255, 255);
    return data;
}

runtime::BitmapDataRef GameIcon::placeholderIcon() {
    static const runtime::BitmapDataRef data =
        runtime::BitmapData::filled(ICON_SIZE_LARGE, ICON_SIZE_LARGE, 255, 255, 255, 255);
    return data;
}

// The cast gives null for a null picture as well as for another kind of node, so both yield null.
runtime::BitmapDataRef GameIcon::pixelsOf(const runtime::DisplayNode::Ref& picture) {
    auto* bitmap = dynamic_cast<const runtime::Bitmap*>(picture.get());
    return bitmap ? bitmap->data() : nullptr;
}

GameIcon::GameIcon()
    : title(std::make_shared<runtime::Bitmap>(placeholderTitle())),
      icon(std::make_shared<runtime::Bitmap>(placeholderIcon())) {}

}  // namespace publisher
