#pragma once
// PuzzleWidget: what the three puzzle widgets (CodePuzzle, RotationPuzzle,
// SubstitutionPuzzle) share. A widget works on a container from the art whose
// children are the pieces; it wires the pieces' clicks, and when they reach
// their solved state it switches the container's clicks off and announces
// COMPLETE ("complete", no payload) to its listeners.
//
// Rules of use:
//  - A level creates a widget after registering the scene that holds the
//    container, keeps it as a member (std::make_shared or a plain member) and
//    listens: puzzle->addEventListener(PuzzleWidget::COMPLETE, fn).
//  - The widget holds its container; dropping a widget takes its handler off
//    the pieces, so they go inert. Its sounds are played on its behalf
//    (a WorkOwner), so a sound that ends after the widget is gone does nothing.
//  - Live widgets are listed in the game context (widgetOf).
//  - Held by a shared_ptr, a widget stays alive through its own announcement
//    even if a listener drops it.
#include <functional>
#include <memory>

#include "runtime/DisplayNode.h"
#include "runtime/Event.h"
#include "runtime/WorkOwner.h"

namespace escapes {

class PuzzleWidget : public runtime::EventDispatcher,
                     public runtime::WorkOwner,
                     public std::enable_shared_from_this<PuzzleWidget> {
public:
    using Ref = runtime::DisplayNode::Ref;
    static constexpr const char* COMPLETE = "complete";

    ~PuzzleWidget() override;

    // The container of the pieces.
    const Ref& pieces() const { return _pieces; }
    // Whether the puzzle has been solved (and its clicks switched off).
    bool isComplete() const { return _complete; }

    // --- read-only accessors (scenario runner, tests) -----------------------
    // The live widget whose pieces container is `node` or holds `node`, or null.
    static PuzzleWidget* widgetOf(const runtime::DisplayNode* node);
    static bool belongsToWidget(const runtime::DisplayNode* node) { return widgetOf(node) != nullptr; }

protected:
    explicit PuzzleWidget(Ref pieces);

    // Attaches the widget's piece handler to a piece (once, however often called).
    void wirePiece(const Ref& piece);
    // Switches the container's own clicks and its children's clicks off.
    void lock();
    // Announces COMPLETE.
    void announceComplete();

    // Handles a click on one of the pieces (the node whose handler runs).
    virtual void onPieceClick(const Ref& piece) = 0;

private:
    Ref _pieces;
    runtime::ListenerRef _pieceListener;
    bool _complete = false;
};

// The completion sequence of CodePuzzle and RotationPuzzle: the click sound,
// then (when it has ended, or at once with effects off) "complete", then the
// completion sound.
class SoundedPuzzleWidget : public PuzzleWidget {
public:
    // Sound class names ("" for none).
    void setOnPieceClickSound(std::string sound) { _clickSound = std::move(sound); }
    void setOnPuzzleCompleteSound(std::string sound) { _completeSound = std::move(sound); }

protected:
    using PuzzleWidget::PuzzleWidget;
    // After a click: completes when `solved`, else only plays the click sound.
    void afterMove(bool solved);

private:
    std::string _clickSound;
    std::string _completeSound;
};

}  // namespace escapes
