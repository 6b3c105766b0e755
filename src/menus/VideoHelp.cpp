#include "menus/VideoHelp.h"

#include "context/GameContext.h"
#include "context/Helper.h"
#include "platform/MenuUtility.h"
#include "platform/WebViewStandIn.h"
#include "publisher/Publisher.h"
#include "runtime/Stage.h"

namespace menuAssets {

VideoHelp::VideoHelp(int level) : MenuScreen(CLASS_NAME, ART_CLASS), _level(level) {
    publisher::Publisher::watchAddress(level);  // a level without a video is the caller's fault: fail here
    button("watchVideo", [this] { Utility::openLink(publisher::Publisher::watchAddress(_level)); });
    // The replay plays over this view, which is there again when it ends.
    button("showMe", [this] { game::GameContext::current().shell().showMe(_level); });
    button("back", [this] {
        disposeWebView();
        close();
    });
    addEventListener(ADDED_TO_STAGE, [this](runtime::Event&) { onAddedToStage(); });
}

VideoHelp::~VideoHelp() = default;  // the web view's own destructor takes its panel away

void VideoHelp::onAddedToStage() {
    if (!Helper::isIOS() || _webView) return;
    runtime::Stage* s = stage();
    if (!s) return;
    _webView = std::make_unique<platform::WebViewStandIn>(*s);
    _webView->setViewport(VIDEO_VIEWPORT);
    _webView->loadUrl(publisher::Publisher::embedAddress(_level));
}

void VideoHelp::disposeWebView() {
    if (!_webView) return;
    _webView->setViewport({});
    _webView->dispose();
    _webView.reset();
}

}  // namespace menuAssets
