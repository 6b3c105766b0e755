#include "platform/window/SdlWindow.h"

#include <algorithm>

namespace platform::window {

namespace {
// Whether a good part of the window (its title bar, say) lies on some display.
bool onSomeDisplay(int x, int y, int w, int h) {
    constexpr int VISIBLE_PX = 64;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect d;
        if (SDL_GetDisplayBounds(i, &d) != 0) continue;
        SDL_Rect win{x, y, w, h}, common;
        if (SDL_IntersectRect(&d, &win, &common) && common.w >= VISIBLE_PX && common.h >= VISIBLE_PX) return true;
    }
    return false;
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const WindowOptions& options, std::string& error) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    w->_videoInit = true;
    // An idle game (a static screen) lets the screen blank like any other window.
    SDL_EnableScreenSaver();
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = options.width, height = options.height;
    uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (const auto& r = options.remembered) {
        width = r->width;
        height = r->height;
        if (onSomeDisplay(r->x, r->y, r->width, r->height)) x = r->x, y = r->y;
        if (r->fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    w->_window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (!w->_window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    // Where leaving full screen goes (and what is saved while in it): a real place, centred if need be.
    w->_windowed = {x, y, width, height, false};
    SDL_Rect d;
    if (x == SDL_WINDOWPOS_CENTERED && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w->_window)), &d) == 0)
        w->_windowed.x = d.x + (d.w - width) / 2, w->_windowed.y = d.y + (d.h - height) / 2;
    // cairo draws every pixel on the CPU; the renderer only shows the finished
    // frame, on demand (so vsync buys nothing). SDL's software renderer on the
    // window's own framebuffer does that without starting OpenGL, which costs
    // 75-125 ms of start-up under a software GL (Mesa's llvmpipe on Xvfb), and
    // presents as fast. SDL_RENDER_DRIVER in the environment still picks another.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    w->_renderer = SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_SOFTWARE);
    if (!w->_renderer) w->_renderer = SDL_CreateRenderer(w->_window, -1, 0);
    if (!w->_renderer) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    w->_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    w->_hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    return w;
}

SdlWindow::~SdlWindow() {
    if (_texture) SDL_DestroyTexture(_texture);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_arrow) SDL_FreeCursor(_arrow);
    if (_hand) SDL_FreeCursor(_hand);
    if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::pixelSize(int& w, int& h) const {
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) SDL_GetWindowSize(_window, &w, &h);
}

runtime::Point SdlWindow::toPixels(int x, int y) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    pixelSize(pw, ph);
    double sx = ww > 0 ? double(pw) / ww : 1.0;
    double sy = wh > 0 ? double(ph) / wh : 1.0;
    // The centre of the pixel under the pointer.
    return {(x + 0.5) * sx, (y + 0.5) * sy};
}

bool SdlWindow::ensureTexture(int w, int h) {
    if (_texture && _texW == w && _texH == h) return true;
    if (_texture) SDL_DestroyTexture(_texture);
    // cairo's ARGB32 is a native-endian packed 32-bit pixel, as is SDL's ARGB8888.
    _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!_texture) return false;
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
    _texW = w;
    _texH = h;
    _textureFresh = true;
    return true;
}

long SdlWindow::present(const uint32_t* pixels, int strideBytes, int w, int h,
                        const std::vector<runtime::PixelRect>& changed) {
    if (!pixels || w <= 0 || h <= 0 || !ensureTexture(w, h)) return 0;
    auto bytes = reinterpret_cast<const uint8_t*>(pixels);
    long uploaded = 0;
    if (_textureFresh) {
        SDL_UpdateTexture(_texture, nullptr, bytes, strideBytes);
        _textureFresh = false;
        uploaded = long(w) * h;
    } else {
        for (const auto& r : changed) {
            SDL_Rect rect{std::max(0, r.x), std::max(0, r.y), 0, 0};
            rect.w = std::min(r.x + r.w, w) - rect.x;
            rect.h = std::min(r.y + r.h, h) - rect.y;
            if (rect.w <= 0 || rect.h <= 0) continue;
            SDL_UpdateTexture(_texture, &rect, bytes + std::size_t(rect.y) * strideBytes + std::size_t(rect.x) * 4,
                              strideBytes);
            uploaded += long(rect.w) * rect.h;
        }
    }
    representLast();
    return uploaded;
}

void SdlWindow::representLast() {
    if (!_texture) return;
    // The renderer's own back buffer is undefined after a present, so the
    // whole texture is drawn each time (cheap: it is already on the device).
    SDL_RenderClear(_renderer);
    SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
    SDL_RenderPresent(_renderer);
}

void SdlWindow::toggleFullscreen() {
    if (!fullscreen()) {
        _windowed = settings();
        SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(_window, 0);
    // Back to the size and place from before; not every desktop restores them itself.
    SDL_SetWindowSize(_window, _windowed.width, _windowed.height);
    SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
}

WindowSettings SdlWindow::settings() const {
    if (fullscreen()) {
        WindowSettings s = _windowed;
        s.fullscreen = true;
        return s;
    }
    WindowSettings s;
    SDL_GetWindowPosition(_window, &s.x, &s.y);
    SDL_GetWindowSize(_window, &s.width, &s.height);
    s.width = std::clamp(s.width, WindowSettings::MIN_SIZE, WindowSettings::MAX_SIZE);
    s.height = std::clamp(s.height, WindowSettings::MIN_SIZE, WindowSettings::MAX_SIZE);
    return s;
}

void SdlWindow::setIcon(const uint32_t* argb, int size) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), size, size, 32, size * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(_window, icon);
    SDL_FreeSurface(icon);
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindow::setHandCursor(bool hand) {
    if (hand == _handShown) return;
    _handShown = hand;
    if (SDL_Cursor* c = hand ? _hand : _arrow) SDL_SetCursor(c);
}

uint32_t SdlWindow::windowId() const { return SDL_GetWindowID(_window); }

}  // namespace platform::window
