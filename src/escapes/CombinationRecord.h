#pragma once
// CombinationRecord: two inventory items that, clicked one after the other,
// are replaced by a third, with the sound played after combining.
#include <string>

#include "runtime/DisplayNode.h"

namespace escapes {

struct CombinationRecord {
    runtime::DisplayNode::Ref itemA;
    runtime::DisplayNode::Ref itemB;
    runtime::DisplayNode::Ref itemResult;
    std::string sound;  // sound class name, e.g. "shared/sounds/SoundItemCombination"

    // True when a and b are itemA and itemB in either order; never for one item with itself.
    bool areCombination(const runtime::DisplayNode* a, const runtime::DisplayNode* b) const;
};

}  // namespace escapes
