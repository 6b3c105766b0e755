#include "escapes/PuzzleWidget.h"

#include <algorithm>
#include <vector>

#include "escapes/SoundManager.h"

namespace escapes {

namespace {
std::vector<PuzzleWidget*>& registry() {
    static std::vector<PuzzleWidget*> widgets;
    return widgets;
}
}  // namespace

PuzzleWidget::PuzzleWidget(Ref pieces) : _pieces(std::move(pieces)) {
    registry().push_back(this);
    std::weak_ptr<int> life = _lifeToken;
    _pieceListener = runtime::makeListener([this, life](runtime::Event& e) {
        if (life.expired() || _complete) return;
        auto* me = dynamic_cast<runtime::MouseEvent*>(&e);
        if (!me || !me->currentTargetNode) return;
        onPieceClick(me->currentTargetNode->shared_from_this());
    });
    // Registration made the container one button; the pieces take clicks again.
    if (_pieces) _pieces->setChildrenMouseEnabled(true);
}

PuzzleWidget::~PuzzleWidget() {
    std::erase(registry(), this);
    if (_pieces)
        for (const Ref& c : _pieces->children()) c->removeEventListener(runtime::MouseEvent::CLICK, _pieceListener);
}

PuzzleWidget* PuzzleWidget::widgetOf(const runtime::DisplayNode* node) {
    if (!node) return nullptr;
    for (PuzzleWidget* w : registry())
        if (w->_pieces && w->_pieces->isAncestorOf(node)) return w;
    return nullptr;
}

void PuzzleWidget::wirePiece(const Ref& piece) { piece->addEventListener(runtime::MouseEvent::CLICK, _pieceListener); }

void PuzzleWidget::lock() {
    _complete = true;
    _pieces->setMouseEnabled(false);
    _pieces->setChildrenMouseEnabled(false);
}

void PuzzleWidget::announceComplete() {
    auto keep = weak_from_this().lock();  // a listener may drop the widget
    dispatchEvent(COMPLETE);
}

std::function<void()> PuzzleWidget::whileAlive(std::function<void()> fn) const {
    return [life = std::weak_ptr<int>(_lifeToken), fn = std::move(fn)] {
        if (!life.expired()) fn();
    };
}

void SoundedPuzzleWidget::afterMove(bool solved) {
    if (!solved) {
        if (!_clickSound.empty()) SoundManager::play(_clickSound);
        return;
    }
    lock();
    auto finish = whileAlive([this] {
        // Copied first: a listener of "complete" may drop the widget.
        std::string completeSound = _completeSound;
        announceComplete();
        if (!completeSound.empty()) SoundManager::play(completeSound);
    });
    if (_clickSound.empty()) finish();
    else SoundManager::play(_clickSound, finish);
}

}  // namespace escapes
