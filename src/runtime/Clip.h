#pragma once
// Clip: a container with frames numbered from 1. A frame is a list of content
// nodes (and optionally a label); going to a frame swaps the clip's frame
// content for that frame's. A clip is created at frame 1 and never plays by
// itself: the game steps it.
#include <string>
#include <vector>

#include "runtime/DisplayNode.h"

namespace runtime {

class Clip : public DisplayNode {
public:
    struct Frame {
        std::vector<Ref> content;  // bottom to top
        std::string label;         // empty: the frame has no label of its own
    };

    Clip() = default;

    // Building (art loader): frames are appended in order; the first one added
    // is shown at once.
    void addFrame(Frame frame);

    int currentFrame() const { return _current; }
    int totalFrames() const { return static_cast<int>(_frames.size()); }
    // The label of the current frame itself, or "" (a label on an earlier frame does not count).
    const std::string& currentFrameLabel() const;
    const Frame& frame(int number) const { return _frames.at(number - 1); }

    // Goes to frame n and stops; 0 (or less) lands on frame 1, past the end on the last.
    void gotoAndStop(int n);
    // Goes to the frame with this label and stops; an unknown label throws std::invalid_argument.
    void gotoAndStop(const std::string& label);
    void nextFrame();  // one forward and stop; on the last frame it stays
    void stop() {}     // clips never play, so there is nothing to stop
    bool isPlaying() const { return false; }

private:
    void showFrame(int n);
    std::vector<Frame> _frames;
    int _current = 0;  // 0 only while the clip has no frames
    std::size_t _frameContentCount = 0;  // children at the bottom that belong to the frame
};

}  // namespace runtime
