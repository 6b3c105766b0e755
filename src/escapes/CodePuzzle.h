#pragma once
// CodePuzzle: each piece is a Clip; a click steps it to its next frame
// (1, 2, ..., N, 1, ...). Solved when every piece shows a frame labelled
// "right". Then: click sound, "complete" when it has ended, completion sound.
#include "escapes/PuzzleWidget.h"

namespace escapes {

class CodePuzzle : public SoundedPuzzleWidget {
public:
    // Stops every piece on its current frame and wires its clicks.
    explicit CodePuzzle(const Ref& pieces);

    bool isSolved() const;

protected:
    void onPieceClick(const Ref& piece) override;
};

}  // namespace escapes
