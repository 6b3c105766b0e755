/*
 * Answers yes-or-no questions about a list of puzzle pieces from their visibility, alpha or
 * rotation, without changing a node or keeping state. The order and subset checks both go through
 * isHidden and isShown, so byAlpha switches them together.
 */
#include "escapes/Puzzles.h"

#include <algorithm>
#include <cmath>

#include "core/Assert.h"

namespace escapes {

namespace {
constexpr const char* ALL_SPRITES = "Solution must include all sprites.";
}

bool Puzzles::isHidden(const runtime::DisplayNode& node, bool byAlpha) {
    return byAlpha ? node.alpha() == 0 : !node.visible();
}

bool Puzzles::isShown(const runtime::DisplayNode& node, bool byAlpha) {
    return byAlpha ? node.alpha() == 1 : node.visible();
}

bool Puzzles::areSpritesInOrder(const std::vector<Ref>& nodes, const std::vector<int>& solution, bool byAlpha) {
    Assert(solution.size() == nodes.size(), ALL_SPRITES);
    for (std::size_t i = 0; i < solution.size(); ++i) {
        // With solution {2, 0, 1} and only node 0 shown, node 2 is hidden at i = 0 and node 0 is
        // found shown at j = 1, so the result is false.
        if (!isHidden(*nodes.at(solution[i]), byAlpha)) continue;
        // From the first hidden one on, nothing later in the order may be shown.
        for (std::size_t j = i + 1; j < solution.size(); ++j)
            if (isShown(*nodes.at(solution[j]), byAlpha)) return false;
        return true;
    }
    return true;
}

bool Puzzles::areSpecificSpritesVisible(const std::vector<Ref>& nodes, const std::vector<int>& indices,
                                        bool byAlpha) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // An index beyond the node list matches nothing and has no effect.
        bool wanted = std::find(indices.begin(), indices.end(), static_cast<int>(i)) != indices.end();
        if (wanted != isShown(*nodes[i], byAlpha)) return false;
    }
    return true;
}

bool Puzzles::areAllSpritesVisible(const std::vector<Ref>& nodes, bool byAlpha) {
    for (const Ref& n : nodes) {
        if (!n->visible()) return false;
        // Unlike isShown, this lets a partly faded node pass.
        if (byAlpha && n->alpha() == 0) return false;
    }
    return true;
}

bool Puzzles::areSpritesRotatedProperly(const std::vector<Ref>& nodes, const std::vector<int>& solution) {
    Assert(solution.size() == nodes.size(), ALL_SPRITES);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Truncation goes toward zero: -90.5 becomes -90 and then 270.
        int angle = static_cast<int>(std::trunc(nodes[i]->rotation()));
        if (angle < 0) angle += 360;
        if (angle != solution[i]) return false;
    }
    return true;
}

}  // namespace escapes
