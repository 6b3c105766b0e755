#pragma once
// menuAssets::VideoHelp: the video view of one level's walkthrough, an overlay
// above a walkthrough page or a running level. `watchVideo` opens the video's
// page in the browser (every store target) and leaves the view open; `showMe`
// plays the level's walkthrough in the game over the view; `back`
// closes the view. On "ios" the video also plays inside the game: an embedded
// web view over the room area (x 0, y 0, 690 x 405) exists from the moment the
// view is put on the stage until `back`. It does not touch the menu stack.
#include <memory>

#include "menus/MenuScreen.h"

namespace platform {
class WebViewStandIn;
}

namespace menuAssets {

class VideoHelp : public MenuScreen {
public:
    static constexpr const char* CLASS_NAME = "VideoHelp";
    static constexpr const char* ART_CLASS = "menuAssets/screens/VideoHelp";
    static constexpr runtime::Rect VIDEO_VIEWPORT{0, 0, 690, 405};

    explicit VideoHelp(int level);
    ~VideoHelp() override;

    int level() const { return _level; }
    // The embedded web view, or null (not "ios", not yet on the stage, or closed).
    platform::WebViewStandIn* webView() const { return _webView.get(); }

private:
    void onAddedToStage();
    void disposeWebView();

    int _level;
    std::unique_ptr<platform::WebViewStandIn> _webView;
};

}  // namespace menuAssets
