/*
 * Each click moves one clip a frame on and then passes the fresh result of isSolved to afterMove,
 * so the solved state is read from the clips and not stored.
 */
#include "escapes/CodePuzzle.h"

#include "runtime/Clip.h"

namespace escapes {

CodePuzzle::CodePuzzle(const Ref& pieces) : SoundedPuzzleWidget(pieces) {
    for (const Ref& child : pieces->children()) {
        if (auto* clip = dynamic_cast<runtime::Clip*>(child.get())) clip->gotoAndStop(clip->currentFrame());
        wirePiece(child);
    }
}

// No pieces at all counts as solved; a piece that is not a clip keeps the answer false.
bool CodePuzzle::isSolved() const {
    for (const Ref& child : pieces()->children()) {
        auto* clip = dynamic_cast<runtime::Clip*>(child.get());
        if (!clip || clip->currentFrameLabel() != "right") return false;
    }
    return true;
}

// With 3 frames the modulus is 4: frame 2 gives 3, and frame 3 gives 0.
void CodePuzzle::onPieceClick(const Ref& piece) {
    auto* clip = dynamic_cast<runtime::Clip*>(piece.get());
    if (!clip) return;
    // From the last frame this gives 0, which lands on frame 1.
    clip->gotoAndStop((clip->currentFrame() + 1) % (clip->totalFrames() + 1));
    afterMove(isSolved());
}

}  // namespace escapes
