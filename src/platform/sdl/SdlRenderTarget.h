#pragma once
// A RenderTarget on an SDL_Renderer (a window's, or a software renderer on a surface). Triangles go through
// SDL_RenderGeometry; text through SDL_ttf, with one font per pixel size and a bounded cache of rendered
// lines, so a text that changes every frame costs a render but never grows memory.

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/Canvas.h"

namespace platform {

class SdlRenderTarget final : public RenderTarget {
public:
    /// Rendered lines kept at most, and their pixel memory at most (least recently drawn go first).
    static constexpr std::size_t kTextCacheEntries = 256;
    static constexpr std::size_t kTextCacheBytes = std::size_t{64} << 20;
    /// Font sizes kept open at most (a text whose size animates opens many).
    static constexpr std::size_t kOpenFonts = 32;

    /// `renderer` is borrowed and must outlive the target. Text needs loadFont first (and TTF_Init).
    explicit SdlRenderTarget(SDL_Renderer* renderer);
    ~SdlRenderTarget() override;
    SdlRenderTarget(const SdlRenderTarget&) = delete;
    SdlRenderTarget& operator=(const SdlRenderTarget&) = delete;

    /// The font to use: `requested` if not empty, else the SIDEKICK_FONT environment variable, else DejaVu
    /// Sans Bold where Debian's fonts-dejavu-core puts it.
    static std::string resolveFontPath(const std::string& requested);
    /// Opens the TrueType font at `path` (TTF_Init must have been called). False, with `error` naming the
    /// file and the reason, when it cannot be opened; the target then draws no text.
    bool loadFont(const std::string& path, std::string& error);
    bool hasFont() const { return !fontPath_.empty(); }

    /// Fills the whole target with `color`.
    void clear(Color color);

    int width() const override;
    int height() const override;
    void drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) override;
    void drawText(std::string_view text, Vec2 pixelPos, float pixelHeight, Color color, TextAlign align) override;
    Vec2 measureText(std::string_view text, float pixelHeight) override;

    /// Rendered lines in the cache now, and fonts open (for tests and benchmarks).
    std::size_t cachedLines() const { return lru_.size(); }
    std::size_t cachedBytes() const { return cachedBytes_; }
    std::size_t openFonts() const { return fonts_.size(); }

private:
    struct Line {
        std::string key;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    struct Sized {
        TTF_Font* font = nullptr;
        int pointSize = 0;
        float scale = 1.0f;  // pixels drawn per font pixel (above the largest font size)
        int lineSkip = 0;    // font pixels between baselines
    };
    Sized fontFor(float pixelHeight);
    const Line* lineTexture(std::string_view line, int pointSize, TTF_Font* font);
    void evictLines();

    SDL_Renderer* renderer_;
    std::string fontPath_;
    float pointsPerPixel_ = 1.0f;  // point size giving one pixel of line height
    struct OpenFont {
        TTF_Font* font = nullptr;
        std::uint64_t lastUse = 0;
    };
    std::map<int, OpenFont> fonts_;
    std::uint64_t fontUses_ = 0;
    std::list<Line> lru_;  // most recently drawn first
    std::unordered_map<std::string, std::list<Line>::iterator> lines_;
    std::size_t cachedBytes_ = 0;
    std::vector<SDL_Vertex> scratch_;
};

}  // namespace platform
