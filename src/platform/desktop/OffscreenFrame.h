#pragma once
// Renders the running scene into memory with our software rasteriser (RasterTarget): screenshots, golden
// images and the rendering benchmark. Needs no display: SDL's video subsystem is never started.

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/core/Renderer.h"
#include "platform/desktop/RasterTarget.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/Math.h"

namespace platform {

class Engine;

class OffscreenFrame {
public:
    OffscreenFrame() = default;
    ~OffscreenFrame();
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    /// Makes a `width`×`height` 32-bit surface and its render target, and loads the font (see
    /// TextCache::resolveFontPath). False, with `error` set, on a bad size or a font that cannot be
    /// opened. May be called again to change the size.
    bool open(int width, int height, const std::string& fontPath, std::string& error);
    bool isOpen() const { return canvas_ != nullptr; }

    /// Draws the engine's active scene into the surface; returns the seconds it took. Requires isOpen().
    double render(Engine& engine);
    /// The pixel at (x, y), origin top-left; transparent black outside the surface or before open.
    Color pixel(int x, int y) const;
    /// Writes the surface as an 8-bit RGB PNG; false with `error` set when the file cannot be written.
    bool writePng(const std::string& path, std::string& error) const;

    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    /// The drawn frame (32-bit); nullptr before open.
    const SDL_Surface* surface() const { return surface_; }
    /// Bands each frame is drawn in (see RasterTarget::setBands; 1: on the calling thread alone).
    void setBands(int bands) {
        if (target_) target_->setBands(bands);
    }
    /// Whether the surface keeps its picture from frame to frame, as the window's does: each frame is then
    /// drawn only where it changed (see RasterTarget::setKeepsPicture). Off unless set.
    void setKeepsPicture(bool keeps) {
        if (target_) target_->setKeepsPicture(keeps);
    }
    /// The render target (its text cache); nullptr before open.
    const RasterTarget* target() const { return target_.get(); }
    const SceneRenderer::Stats& stats() const { return sceneRenderer_.stats(); }
    /// The renderer that draws each frame (to ask it for the boxes its objects were drawn in).
    SceneRenderer& sceneRenderer() { return sceneRenderer_; }
    std::size_t trianglesDrawn() const { return canvas_ ? canvas_->trianglesDrawn() : 0; }

private:
    void close();

    bool ttf_ = false;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<RasterTarget> target_;
    std::unique_ptr<Canvas> canvas_;
    SceneRenderer sceneRenderer_;
};

}  // namespace platform
