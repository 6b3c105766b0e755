#pragma once
// platform::WebViewStandIn: our stand-in for an embedded web view over a
// rectangle of the stage. It draws a panel in its viewport that names the
// page it was told to load and opens that page in the system browser when
// clicked (through services().links, http and https only).
//
// Rules of use:
//  - Like a native view it lies above the whole game: create it with the
//    stage, and it puts its panel on top of the stage.
//  - setViewport() places the panel; loadUrl() sets the page it names and opens.
//  - dispose() clears the viewport and takes the panel off the stage; the
//    destructor does the same. A disposed view shows and opens nothing.
#include <memory>
#include <string>

#include "runtime/DisplayNode.h"
#include "runtime/Geometry.h"

namespace runtime {
class Stage;
class TextField;
}

namespace platform {

class WebViewStandIn {
public:
    static constexpr const char* CLASS_NAME = "WebViewStandIn";

    explicit WebViewStandIn(runtime::Stage& stage);
    ~WebViewStandIn();
    WebViewStandIn(const WebViewStandIn&) = delete;
    WebViewStandIn& operator=(const WebViewStandIn&) = delete;

    void setViewport(const runtime::Rect& viewport);
    const runtime::Rect& viewport() const { return _viewport; }
    void loadUrl(const std::string& url);
    const std::string& url() const { return _url; }
    void dispose();
    bool disposed() const { return _panel == nullptr; }

    // The panel on the stage (null once disposed).
    const runtime::DisplayNode::Ref& panel() const { return _panel; }

private:
    void redraw();

    runtime::Rect _viewport{};
    std::string _url;
    runtime::DisplayNode::Ref _panel;
    std::shared_ptr<runtime::TextField> _label;
};

}  // namespace platform
