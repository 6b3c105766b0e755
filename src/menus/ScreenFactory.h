#pragma once
// menuAssets::ScreenFactory: builds a menu screen from its kind (the class
// name held by the menu stack), e.g. create("Options").
//
// The table in ScreenFactory.cpp lists the screens that Back and the paging
// buttons can build. Screens that need an argument (Rate, Watch, VideoHelp)
// are not in it.
#include <functional>
#include <string>

#include "runtime/DisplayNode.h"

namespace menuAssets {

class ScreenFactory {
public:
    using Constructor = std::function<runtime::DisplayNode::Ref()>;

    ScreenFactory() = delete;

    // A new screen of that kind; an unknown kind throws std::invalid_argument.
    static runtime::DisplayNode::Ref create(const std::string& kind);
    static bool has(const std::string& kind);
};

}  // namespace menuAssets
