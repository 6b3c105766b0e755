/*
 * Steps a container through numbered frames by swapping the children at the bottom of its list.
 * The public moves settle on a valid number and leave the swap to showFrame(), which relies on
 * _frameContentCount to tell frame content from children added by code.
 */
#include "runtime/Clip.h"

#include <stdexcept>

namespace runtime {

void Clip::addFrame(Frame frame) {
    _frames.push_back(std::move(frame));
    if (_current == 0) showFrame(1);
}

const std::string& Clip::currentFrameLabel() const {
    static const std::string none;
    if (_current < 1) return none;
    return _frames[_current - 1].label;
}

void Clip::gotoAndStop(int n) {
    if (_frames.empty()) return;
    if (n < 1) n = 1;
    if (n > totalFrames()) n = totalFrames();
    showFrame(n);
}

void Clip::gotoAndStop(const std::string& label) {
    // When two frames share a label, the earlier one wins.
    for (int i = 0; i < totalFrames(); ++i) {
        if (_frames[i].label == label) {
            showFrame(i + 1);
            return;
        }
    }
    throw std::invalid_argument("gotoAndStop: clip " + name() + " has no frame labelled \"" + label + "\"");
}

void Clip::nextFrame() {
    if (_current < totalFrames()) showFrame(_current + 1);
}

void Clip::showFrame(int n) {
    if (n == _current) return;
    // Frame content sits at the bottom of the child list; anything code added
    // to the clip stays above it.
    for (std::size_t i = 0; i < _frameContentCount && numChildren() > 0; ++i) removeChildAt(0);
    _current = n;
    const auto& content = _frames[n - 1].content;
    std::size_t index = 0;
    for (const auto& node : content) addChildAt(node, index++);
    // The next swap removes this many children from the bottom, so code must keep its own children
    // above them.
    _frameContentCount = content.size();
}

}  // namespace runtime
