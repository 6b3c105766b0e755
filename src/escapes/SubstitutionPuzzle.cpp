/*
 * Shuffles the pieces by swapping pairs, then lets the player swap them back two clicks at a time.
 * The first click keeps the piece and its place in _selected, _oldX and _oldY; the second uses
 * them to undo the enlargement before swapping.
 */
#include "escapes/SubstitutionPuzzle.h"

#include "core/Random.h"

namespace escapes {

SubstitutionPuzzle::SubstitutionPuzzle(const Ref& pieces) : PuzzleWidget(pieces) {
    for (const Ref& child : pieces->children()) {
        // Recorded before the shuffle below changes the order. Pieces with equal names are
        // interchangeable to isSolved.
        _solution.push_back(child->name());
        wirePiece(child);
    }
    int count = static_cast<int>(pieces->numChildren());
    // Without pieces the draws below would have the range 0 to -1.
    if (count == 0) return;
    for (int k = 0; k < SHUFFLE_STRENGTH; ++k) {
        int i = Core::Random::intValue(0, count - 1);
        int j = Core::Random::intValue(0, count - 1);
        swapPieces(pieces->childAt(static_cast<std::size_t>(i)), pieces->childAt(static_cast<std::size_t>(j)));
    }
}

void SubstitutionPuzzle::swapPieces(const Ref& a, const Ref& b) {
    if (a == b) return;
    double ax = a->x(), ay = a->y();
    a->setPosition(b->x(), b->y());
    b->setPosition(ax, ay);
    pieces()->swapChildren(a.get(), b.get());
}

bool SubstitutionPuzzle::isSolved() const {
    const auto& children = pieces()->children();
    if (children.size() != _solution.size()) return false;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i]->name() != _solution[i]) return false;
    return true;
}

void SubstitutionPuzzle::onPieceClick(const Ref& piece) {
    Ref selected = _selected.lock();
    if (!selected) {
        _selected = piece;
        _oldX = piece->x();
        _oldY = piece->y();
        double w = piece->width(), h = piece->height();
        piece->setScale(SELECTED_SCALE);
        // Grow about the centre: back by half the gain on each axis.
        piece->setPosition(_oldX - (piece->width() - w) / 2, _oldY - (piece->height() - h) / 2);
        return;
    }
    selected->setScale(1);
    // The place must be restored before swapPieces, which exchanges current positions: a piece 100
    // wide at x 50 stands at x 45 while enlarged.
    selected->setPosition(_oldX, _oldY);
    swapPieces(selected, piece);
    _selected.reset();
    // Clicking the selected piece again swaps nothing but still reaches this test.
    if (isSolved()) {
        lock();
        announceComplete();
    }
}

}  // namespace escapes
