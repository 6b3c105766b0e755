#pragma once
// Finding where a player would tap to reach a node. The search samples the
// node's drawn area on the stage (centre first, then ever finer grids) and
// keeps the first point where the stage's own hit test delivers the click to
// the node or one of its descendants. When there is none it says why: hidden,
// off the stage, taking no clicks, or covered by something above it.
#include <optional>
#include <string>

#include "runtime/Geometry.h"

namespace runtime {
class DisplayNode;
class Stage;
}  // namespace runtime

namespace app {

struct ClickPoint {
    std::optional<runtime::Point> point;  // stage coordinates
    std::string why;                      // set when there is no point
};

// `area` (stage coordinates) replaces the node's drawn area as the place to
// search (an inventory slot). `maxPoints` bounds the work for a node that
// cannot be reached (about 5,500 by default).
ClickPoint findClickPoint(const runtime::Stage& stage, const runtime::DisplayNode& node,
                          std::optional<runtime::Rect> area = std::nullopt, int maxPoints = 5461);

// The stage rectangle PATH's bounds cover, for `tap` (the node's placement even
// when it is hidden). Empty when the node is not on the stage.
runtime::Rect tapBounds(const runtime::Stage& stage, const runtime::DisplayNode& node);

}  // namespace app
