/*
 * Turns the pieces in equal steps, at random to set the puzzle up and one step per click, and
 * compares their angles with the solution. Shuffling and clicking share the isSolved test, and
 * after a click its result goes to afterMove, which handles sounds and completion.
 */
#include "escapes/RotationPuzzle.h"

#include <algorithm>
#include <cmath>

#include "core/Assert.h"
#include "core/Random.h"

namespace escapes {

namespace {
// Angles come from sums of whole steps; allow for the rounding of fmod.
constexpr double ANGLE_TOLERANCE = 1e-6;
}

RotationPuzzle::RotationPuzzle(const Ref& pieces, int rotationDirections)
    : SoundedPuzzleWidget(pieces), _directions(rotationDirections) {}

void RotationPuzzle::setSolution(const std::vector<double>& solution) {
    Assert(solution.size() == pieces()->numChildren(), "Invalid solution.");
    _solution = solution;
}

bool RotationPuzzle::isIgnored(int index) const {
    return std::find(_ignore.begin(), _ignore.end(), index) != _ignore.end();
}

void RotationPuzzle::shuffleRotations() {
    // With one direction, or nothing tested, the loop below would never end.
    bool anyTested = false;
    for (std::size_t i = 0; i < pieces()->numChildren(); ++i) anyTested = anyTested || !isIgnored(static_cast<int>(i));
    Assert(_directions >= 2 && anyTested, "RotationPuzzle: needs two directions and a tested piece to shuffle.");
    do {
        for (const Ref& child : pieces()->children()) {
            // Repeated on every round of the loop, which is harmless because a piece is wired only
            // once.
            wirePiece(child);
            // The angle is set, not added to: with four directions a draw of 3 gives 3 * 90 = 270,
            // whatever the round before left.
            child->setRotation(step() * Core::Random::intValue(1, _directions));
        }
    } while (isSolved());
}

bool RotationPuzzle::isSolved() const {
    const auto& children = pieces()->children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        double angle = children[i]->rotation();
        // A piece turned to 270 reads back as -90; adding 360 makes it comparable with the target.
        if (angle < 0) angle += 360;
        double target = _solution && i < _solution->size() ? (*_solution)[i] : 0.0;
        if (!isIgnored(static_cast<int>(i)) && std::abs(angle - target) > ANGLE_TOLERANCE) return false;
    }
    return true;
}

void RotationPuzzle::onPieceClick(const Ref& piece) {
    piece->setRotation(piece->rotation() + step());
    afterMove(isSolved());
}

}  // namespace escapes
