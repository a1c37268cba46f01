#pragma once
// A RenderTarget on an SDL_Renderer (a window's, or a software renderer on a surface). Triangles go through
// SDL_RenderGeometry; text through SDL_ttf and the shared TextCache, its lines kept as the renderer's textures.

#include <cstddef>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/desktop/TextCache.h"
#include "platform/drawing/Canvas.h"

namespace platform {

class SdlRenderTarget final : public RenderTarget {
public:
    /// Rendered lines kept at most, and their pixel memory at most (least recently drawn go first).
    static constexpr std::size_t kTextCacheEntries = TextCache::kEntries;
    static constexpr std::size_t kTextCacheBytes = TextCache::kBytes;
    /// Font sizes kept open at most (a text whose size animates opens many).
    static constexpr std::size_t kOpenFonts = TextCache::kOpenFonts;

    /// `renderer` is borrowed and must outlive the target. Text needs loadFont first (and TTF_Init).
    explicit SdlRenderTarget(SDL_Renderer* renderer);
    SdlRenderTarget(const SdlRenderTarget&) = delete;
    SdlRenderTarget& operator=(const SdlRenderTarget&) = delete;

    /// The font to use (see TextCache::resolveFontPath).
    static std::string resolveFontPath(const std::string& requested, const std::string& fontVariable = {}) {
        return TextCache::resolveFontPath(requested, fontVariable);
    }
    /// Opens the TrueType font at `path` (TTF_Init must have been called). False, with `error` naming the
    /// file and the reason, when it cannot be opened; the target then draws no text.
    bool loadFont(const std::string& path, std::string& error) { return text_.loadFont(path, error); }
    bool hasFont() const { return text_.hasFont(); }

    /// Fills the whole target with `color`, outside the viewport too. Drawing and the size go by the
    /// renderer's viewport.
    void clear(Color color);

    int width() const override;
    int height() const override;
    void drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) override;
    void drawText(std::string_view text, Vec2 pixelPos, float pixelHeight, Color color, TextAlign align) override;
    Vec2 measureText(std::string_view text, float pixelHeight) override;

    /// Rendered lines in the cache now, and fonts open (for tests and benchmarks).
    std::size_t cachedLines() const { return text_.cachedLines(); }
    std::size_t cachedBytes() const { return text_.cachedBytes(); }
    std::size_t openFonts() const { return text_.openFonts(); }

private:
    SDL_Renderer* renderer_;
    TextCache text_;
    std::vector<SDL_Vertex> scratch_;
};

}  // namespace platform
