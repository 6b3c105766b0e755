#include "escapes/PuzzleWidget.h"

#include <algorithm>
#include <vector>

#include "context/GameContext.h"
#include "escapes/SoundManager.h"

namespace escapes {

namespace {
// The live widgets of the run, kept in its game context.
struct Registry {
    std::vector<PuzzleWidget*> widgets;
};
std::vector<PuzzleWidget*>& registry() { return game::GameContext::current().state<Registry>().widgets; }
}  // namespace

PuzzleWidget::PuzzleWidget(Ref pieces) : _pieces(std::move(pieces)) {
    registry().push_back(this);
    // The destructor takes this listener off every piece, so it never outlives the widget.
    _pieceListener = runtime::makeListener([this](runtime::Event& e) {
        if (_complete) return;
        auto* me = dynamic_cast<runtime::MouseEvent*>(&e);
        if (!me || !me->currentTargetNode) return;
        onPieceClick(me->currentTargetNode->shared_from_this());
    });
    // Registration made the container one button; the pieces take clicks again.
    if (_pieces) _pieces->setChildrenMouseEnabled(true);
}

PuzzleWidget::~PuzzleWidget() {
    if (auto* context = game::GameContext::currentOrNull()) std::erase(context->state<Registry>().widgets, this);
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

void SoundedPuzzleWidget::afterMove(bool solved) {
    if (!solved) {
        if (!_clickSound.empty()) SoundManager::play(_clickSound);
        return;
    }
    lock();
    auto finish = [this] {
        // Copied first: a listener of "complete" may drop the widget.
        std::string completeSound = _completeSound;
        announceComplete();
        if (!completeSound.empty()) SoundManager::play(completeSound);
    };
    if (_clickSound.empty()) finish();
    else SoundManager::play(_clickSound, finish, this);  // dropped if the widget goes first
}

}  // namespace escapes
