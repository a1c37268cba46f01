#include "platform/desktop/OffscreenFrame.h"

#include <SDL_ttf.h>

#include <chrono>

#include "platform/core/Engine.h"
#include "platform/desktop/PngFile.h"

namespace platform {

namespace {
// Larger than any screen the game meets; keeps a mistaken size from asking for gigabytes.
constexpr int kMaxSide = 16384;
}  // namespace

OffscreenFrame::~OffscreenFrame() { close(); }

void OffscreenFrame::close() {
    canvas_.reset();
    target_.reset();  // it draws into the surface and holds fonts
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (ttf_) TTF_Quit();
    ttf_ = false;
}

bool OffscreenFrame::open(int width, int height, const std::string& fontPath, std::string& error) {
    close();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "bad frame size " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    ttf_ = true;
    // 32-bit XRGB: what the rasteriser draws into, and a screenshot needs no alpha.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!surface_) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        close();
        return false;
    }
    target_ = std::make_unique<RasterTarget>(surface_);
    if (!target_->usable()) {
        error = "the frame's surface is not 32-bit XRGB";
        close();
        return false;
    }
    if (!target_->loadFont(TextCache::resolveFontPath(fontPath), error)) {
        close();
        return false;
    }
    canvas_ = std::make_unique<Canvas>(*target_);
    return true;
}

double OffscreenFrame::render(Engine& engine) {
    if (!isOpen()) return 0.0;
    const auto start = std::chrono::steady_clock::now();
    // The renderer covers every pixel (the background, or the kept layer), so there is nothing to clear.
    sceneRenderer_.render(engine, *canvas_);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Color OffscreenFrame::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + x * 4, 4);
    Color c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool OffscreenFrame::writePng(const std::string& path, std::string& error) const {
    if (!surface_) {
        error = "no frame to write";
        return false;
    }
    return platform::writePng(*surface_, path, error);
}

}  // namespace platform
