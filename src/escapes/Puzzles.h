#pragma once
// Puzzles: predicates over the nodes of a puzzle (which are shown, in which
// order they were lit, how they are turned).
//
// "Hidden" and "shown" come in two forms, chosen by byAlpha:
//   byAlpha false: hidden = visibility off, shown = visibility on;
//   byAlpha true:  hidden = alpha exactly 0, shown = alpha exactly 1
//   (a node in between is neither).
// A solution of the wrong length is a programming error: Assert raises
// "Solution must include all sprites.".
#include <memory>
#include <vector>

#include "runtime/DisplayNode.h"

namespace escapes {

class Puzzles {
public:
    using Ref = runtime::DisplayNode::Ref;

    // solution[i] indexes nodes. True when the shown nodes are exactly a
    // leading run of the solution order followed by a hidden tail (all hidden
    // gives true): a press-in-order puzzle is correct so far.
    static bool areSpritesInOrder(const std::vector<Ref>& nodes, const std::vector<int>& solution,
                                  bool byAlpha = false);
    // Node i must be shown if i is among `indices` and must not be shown otherwise.
    static bool areSpecificSpritesVisible(const std::vector<Ref>& nodes, const std::vector<int>& indices,
                                          bool byAlpha = false);
    // False as soon as a node is not visible or (byAlpha) has alpha exactly 0.
    static bool areAllSpritesVisible(const std::vector<Ref>& nodes, bool byAlpha = false);
    // Rotation read back (-180..180), fraction dropped, negative + 360, must
    // equal solution[i] (angles written 0..359: 270, not -90).
    static bool areSpritesRotatedProperly(const std::vector<Ref>& nodes, const std::vector<int>& solution);

    static bool isHidden(const runtime::DisplayNode& node, bool byAlpha);
    static bool isShown(const runtime::DisplayNode& node, bool byAlpha);

private:
    Puzzles() = delete;
};

}  // namespace escapes
