#pragma once
// A RenderTarget drawing straight into a 32-bit SDL_Surface with our own Rasterizer, no SDL_Renderer:
// offscreen frames, screenshots and golden images. Text comes from SDL_ttf through the shared TextCache
// and is blended into the pixels in its colour.

#include <SDL.h>

#include <cstddef>
#include <string>

#include "platform/Canvas.h"
#include "platform/Rasterizer.h"
#include "platform/sdl/TextCache.h"

namespace platform {

class RasterTarget final : public RenderTarget {
public:
    /// `surface` is borrowed and must outlive the target. It must be 32-bit with red, green and blue in bits
    /// 16, 8 and 0 (XRGB8888 or ARGB8888); any other surface is drawn nothing into (see usable()).
    explicit RasterTarget(SDL_Surface* surface);
    RasterTarget(const RasterTarget&) = delete;
    RasterTarget& operator=(const RasterTarget&) = delete;

    /// True when the surface has a format the target can draw into.
    bool usable() const { return usable_; }
    /// Whether `surface` (may be null) has such a format.
    static bool supports(const SDL_Surface* surface);

    /// Opens the TrueType font at `path` (TTF_Init must have been called; see TextCache::resolveFontPath).
    /// False, with `error` naming the file and the reason, when it cannot be opened.
    bool loadFont(const std::string& path, std::string& error) { return text_.loadFont(path, error); }
    bool hasFont() const { return text_.hasFont(); }

    /// Fills the whole target with `color` (alpha ignored).
    void clear(Color color);

    int width() const override;
    int height() const override;
    void drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) override;
    void drawText(std::string_view text, Vec2 pixelPos, float pixelHeight, Color color, TextAlign align) override;
    Vec2 measureText(std::string_view text, float pixelHeight) override;

    /// Rendered lines in the text cache now, their pixel bytes, and fonts open (for tests and benchmarks).
    std::size_t cachedLines() const { return text_.cachedLines(); }
    std::size_t cachedBytes() const { return text_.cachedBytes(); }
    std::size_t openFonts() const { return text_.openFonts(); }

private:
    // Locks the surface where SDL needs it and aims the rasteriser at its pixels for one call.
    class Access;

    SDL_Surface* surface_;
    bool usable_;
    Rasterizer raster_;
    TextCache text_;
};

}  // namespace platform
