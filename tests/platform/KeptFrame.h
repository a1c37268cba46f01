#pragma once
// A frame drawn as the window draws it, into a surface of its own by the software rasteriser, which may
// keep the picture between frames (then only what changed is drawn); or recorded first and replayed.

#include <SDL.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Renderer.h"
#include "platform/desktop/RasterTarget.h"
#include "platform/desktop/TextCache.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/FrameRecorder.h"

namespace sidekick_test {

struct KeptFrame {
    SDL_Surface* surface;
    platform::RasterTarget raster;
    platform::FrameRecorder recorder{raster};
    platform::Canvas canvas{recorder};
    platform::Canvas direct{raster};
    platform::SceneRenderer renderer;
    KeptFrame(int w, int h, bool keepsPicture = false)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888)), raster(surface) {
        raster.setKeepsPicture(keepsPicture);
    }
    ~KeptFrame() { SDL_FreeSurface(surface); }
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;

    bool loadFont(std::string& error) { return raster.loadFont(platform::TextCache::resolveFontPath({}), error); }
    std::uint64_t record(platform::Engine& engine) {
        recorder.clear();
        renderer.render(engine, canvas);
        return recorder.fingerprint();
    }
    /// Draws the frame straight into the surface, as the window's software drawing does.
    void draw(platform::Engine& engine) { renderer.render(engine, direct); }
    /// Pixels the last frame drew (all of them where it was drawn whole).
    long long drawnPixels() const {
        long long drawn = 0;
        for (const platform::PixelBox& box : raster.drawnArea()) drawn += box.area();
        return drawn;
    }
    platform::Color pixel(int x, int y) const {
        Uint32 v = 0;
        SDL_memcpy(&v, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
        platform::Color c;
        SDL_GetRGBA(v, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    /// Pixels whose colour differs from `other`'s (of the same size).
    template <class Frame>
    int differingFrom(const Frame& other) const {
        int differing = 0;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                const platform::Color a = pixel(x, y), b = other.pixel(x, y);
                if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
            }
        return differing;
    }
};

}  // namespace sidekick_test
