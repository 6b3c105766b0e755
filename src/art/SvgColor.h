#pragma once
// SVG colour values: #rgb, #rgba, #rrggbb, #rrggbbaa, rgb()/rgba() with numbers
// or percentages, the CSS named colours, and "transparent".
// ("none", "currentColor" and url() paints are handled by the loader.)
#include <optional>
#include <string_view>

#include "runtime/Drawing.h"

namespace art::svg {

std::optional<runtime::Color> parseColor(std::string_view text);

}  // namespace art::svg
