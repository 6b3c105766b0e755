#pragma once
// The game's one desktop window (SDL2): resizable, HiDPI aware (drawn at the
// drawable's real pixel size), with a streaming texture that receives only the
// pixel rectangles the renderer changed.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/WindowSettings.h"
#include "runtime/Geometry.h"
#include "runtime/Renderer.h"

namespace platform::window {

struct WindowOptions {
    std::string title = "Glimwarden";
    int width = 1280;   // initial size in window points
    int height = 648;
    // The size, place and full-screen state of the last run; a place that lies
    // on no display now (a screen unplugged) is replaced by the centre.
    std::optional<WindowSettings> remembered;
};

class SdlWindow {
public:
    // Initialises SDL video and opens the window; null (with `error` set) when that fails.
    static std::unique_ptr<SdlWindow> create(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The drawable size in pixels (larger than the window size on HiDPI screens).
    void pixelSize(int& w, int& h) const;
    // A point given in window coordinates (mouse events), in drawable pixels.
    runtime::Point toPixels(int x, int y) const;

    // Copies the changed rectangles of the ARGB32 back buffer into the texture
    // (all of it after a resize), then draws the texture and presents.
    // Returns how many pixels were uploaded.
    long present(const uint32_t* pixels, int strideBytes, int w, int h,
                 const std::vector<runtime::PixelRect>& changed);
    // Shows the texture again without uploading (after an expose).
    void representLast();

    void toggleFullscreen();
    bool fullscreen() const;
    // What to remember for the next run: in full screen, the windowed size and
    // place it will come back to.
    WindowSettings settings() const;
    // The window's icon: size x size straight-alpha ARGB pixels.
    void setIcon(const uint32_t* argb, int size);
    void setHandCursor(bool hand);

    uint32_t windowId() const;

private:
    SdlWindow() = default;
    bool ensureTexture(int w, int h);

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    int _texW = 0, _texH = 0;
    bool _textureFresh = false;  // a new texture must receive the whole buffer
    SDL_Cursor* _arrow = nullptr;
    SDL_Cursor* _hand = nullptr;
    bool _handShown = false;
    bool _videoInit = false;
    WindowSettings _windowed;  // the windowed geometry from before full screen
};

}  // namespace platform::window
