#pragma once
// SubstitutionPuzzle: the pieces are shuffled by 20 random swaps at
// construction; the player selects one piece (it grows to 1.1 about its
// centre) and clicks another to swap the two (places and z-order). Solved when
// the child order is again the order of construction; then the container's
// clicks go off and "complete" is announced. It plays no sound.
//
// Every swap exchanges both position and z-order, so the child at index i
// always stands where the child at index i stood at construction.
#include <optional>
#include <string>
#include <vector>

#include "escapes/PuzzleWidget.h"

namespace escapes {

class SubstitutionPuzzle : public PuzzleWidget {
public:
    static constexpr int SHUFFLE_STRENGTH = 20;
    static constexpr double SELECTED_SCALE = 1.1;

    // Records the solution, wires the clicks and shuffles (it may start solved).
    explicit SubstitutionPuzzle(const Ref& pieces);

    bool isSolved() const;

    // --- read-only accessors (scenario runner, tests) -----------------------
    // The children's names in child order at construction.
    const std::vector<std::string>& solution() const { return _solution; }
    // The live substitution puzzle whose pieces container is `node` (or holds it), or null.
    static SubstitutionPuzzle* forPieces(const runtime::DisplayNode* node) {
        return dynamic_cast<SubstitutionPuzzle*>(widgetOf(node));
    }
    // The first piece of a swap, or null.
    Ref selectedPiece() const { return _selected.lock(); }

protected:
    void onPieceClick(const Ref& piece) override;

private:
    void swapPieces(const Ref& a, const Ref& b);

    std::vector<std::string> _solution;
    std::weak_ptr<runtime::DisplayNode> _selected;
    double _oldX = 0, _oldY = 0;
};

}  // namespace escapes
