/*
 * Draws triangles and text into the pixels of an SDL surface through the software rasteriser. Each
 * drawing call builds an Access, which locks the surface and points the rasteriser at it, and
 * undoes both when the call returns. A surface of the wrong format, or one that cannot be locked,
 * makes the call do nothing.
 */
#include "platform/sdl/RasterTarget.h"

#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// The byte of a 32-bit pixel that holds the alpha of `format`.
int alphaByte(const SDL_PixelFormat& format) {
    // With alpha in bits 24 to 31 this is byte 3 on a little-endian machine and byte 0 on a
    // big-endian one.
    const int lowFirst = format.Ashift / 8;
    return SDL_BYTEORDER == SDL_LIL_ENDIAN ? lowFirst : 3 - lowFirst;
}

// Holds a surface locked (where SDL needs it) for as long as it lives.
class SurfaceLock {
public:
    explicit SurfaceLock(SDL_Surface* surface) : surface_(surface) {
        if (!SDL_MUSTLOCK(surface_)) {
            // ok() is false when locking failed or there are no pixels; the destructor unlocks
            // only what was locked here.
            ok_ = surface_->pixels != nullptr;
        } else if (SDL_LockSurface(surface_) == 0) {
            locked_ = true;
            ok_ = surface_->pixels != nullptr;
        }
    }
    ~SurfaceLock() {
        if (locked_) SDL_UnlockSurface(surface_);
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;
    bool ok() const { return ok_; }

private:
    SDL_Surface* surface_;
    bool locked_ = false;
    bool ok_ = false;
};

}  // namespace

class RasterTarget::Access {
public:
    explicit Access(RasterTarget& target) : target_(target), lock_(target.surface_) {
        if (!lock_.ok()) return;
        SDL_Surface* s = target.surface_;
        // SDL's pitch is in bytes, the rasteriser's in pixels: 416 bytes make rows of 104, even if
        // only 100 are visible.
        target.raster_.setTarget(static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4);
    }
    // Runs before lock_ is destroyed, so the rasteriser lets go of the pixels before they are
    // unlocked.
    ~Access() { target_.raster_.setTarget(nullptr, 0, 0, 0); }
    Access(const Access&) = delete;
    Access& operator=(const Access&) = delete;
    bool ok() const { return lock_.ok(); }

private:
    RasterTarget& target_;
    SurfaceLock lock_;
};

RasterTarget::RasterTarget(SDL_Surface* surface) : surface_(surface), usable_(supports(surface)) {}

bool RasterTarget::supports(const SDL_Surface* surface) {
    if (!surface || !surface->format || surface->w <= 0 || surface->h <= 0 || surface->pitch % 4 != 0) return false;
    const SDL_PixelFormat& f = *surface->format;
    // The alpha mask is not looked at, which lets surfaces with and without alpha through.
    return f.BytesPerPixel == 4 && f.Rmask == 0x00FF0000u && f.Gmask == 0x0000FF00u && f.Bmask == 0x000000FFu;
}

int RasterTarget::width() const { return surface_ ? surface_->w : 0; }

int RasterTarget::height() const { return surface_ ? surface_->h : 0; }

void RasterTarget::clear(Color color) {
    if (!usable_) return;
    Access access(*this);
    if (access.ok()) raster_.clear(color);
}

void RasterTarget::drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) {
    if (!usable_) return;
    Access access(*this);
    if (access.ok()) raster_.drawTriangles(vertices, indices);
}

void RasterTarget::drawText(std::string_view text, Vec2 pixelPos, float pixelHeight, Color color, TextAlign align) {
    if (!usable_ || color.a == 0) return;
    Access access(*this);
    if (!access.ok()) return;
    text_.layout(text, pixelPos, pixelHeight, align, [&](const TextCache::Line& line, const SDL_FRect& box) {
        SDL_Surface* glyphs = line.surface;
        // Coverage is read from the alpha channel, so a line without one is skipped.
        if (!glyphs || !glyphs->format || glyphs->format->BytesPerPixel != 4 || glyphs->format->Amask == 0) return;
        const SurfaceLock lock(glyphs);
        if (!lock.ok()) return;
        // Starts at the first pixel's alpha byte and steps 4 bytes per pixel, so the glyphs' own
        // colour is ignored and `color` is used.
        const CoverageView coverage{static_cast<const std::uint8_t*>(glyphs->pixels) + alphaByte(*glyphs->format),
                                    glyphs->w, glyphs->h, glyphs->pitch, 4};
        // The corner is cut to whole pixels and the size rounded: x 12.7 becomes 12, width 20.6
        // becomes 21.
        raster_.blendCoverage(coverage, static_cast<int>(box.x), static_cast<int>(box.y),
                              static_cast<int>(std::lround(box.w)), static_cast<int>(std::lround(box.h)), color);
    });
}

Vec2 RasterTarget::measureText(std::string_view text, float pixelHeight) { return text_.measure(text, pixelHeight); }

}  // namespace platform
