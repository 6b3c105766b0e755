#pragma once
// The interface art every room uses (namespace "gameInterface", group "interface"),
// and the shared sound classes the inventory plays.
#include <string>

#include "runtime/DisplayNode.h"

namespace escapes::interfaceArt {

inline constexpr const char* BACK_BUTTON = "gameInterface/interface/BackButton";
inline constexpr const char* INVENTORY = "gameInterface/interface/Inventory";
inline constexpr const char* ITEM_SELECTED = "gameInterface/interface/ItemSelected";

// A new node of the interface asset `className` from the art library.
runtime::DisplayNode::Ref create(const std::string& className);

}  // namespace escapes::interfaceArt
