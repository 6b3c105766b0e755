#pragma once
// RotationPuzzle: a click turns a piece by 360 / directions degrees. Solved
// when every tested piece stands at its solution angle (0 for all without a
// solution). Then: click sound, "complete" when it has ended, completion sound.
//
// Set solution, childrenToIgnore and the sounds first, then call
// shuffleRotations once: it wires the clicks and turns the pieces at random
// until the puzzle is not solved.
#include <optional>
#include <vector>

#include "escapes/PuzzleWidget.h"

namespace escapes {

class RotationPuzzle : public SoundedPuzzleWidget {
public:
    explicit RotationPuzzle(const Ref& pieces, int rotationDirections = 4);

    // One angle per piece, 0 up to 360 (270, not -90); Assert "Invalid solution." otherwise.
    void setSolution(const std::vector<double>& solution);
    // Indices of pieces that turn but are not tested.
    void setChildrenToIgnore(std::vector<int> indices) { _ignore = std::move(indices); }
    void shuffleRotations();

    bool isSolved() const;
    int rotationDirections() const { return _directions; }
    double step() const { return 360.0 / _directions; }

protected:
    void onPieceClick(const Ref& piece) override;

private:
    bool isIgnored(int index) const;

    int _directions;
    std::optional<std::vector<double>> _solution;
    std::vector<int> _ignore;
};

}  // namespace escapes
