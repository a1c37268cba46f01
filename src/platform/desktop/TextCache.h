#pragma once
// Text for the SDL render targets, through SDL_ttf: one font per pixel size (a bounded number open), the
// layout of multi-line aligned text, and a bounded cache of rendered lines, so a text that changes every
// frame costs a render but never grows memory. Lines are rendered white; a target applies colour and alpha
// when it draws them, so one rendered line serves every colour.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/drawing/Canvas.h"
#include "platform/drawing/Math.h"

namespace platform {

class TextCache {
public:
    /// Rendered lines kept at most, and their pixel memory at most (least recently drawn go first).
    static constexpr std::size_t kEntries = 256;
    static constexpr std::size_t kBytes = std::size_t{64} << 20;
    /// Font sizes kept open at most (a text whose size animates opens many).
    static constexpr std::size_t kOpenFonts = 32;

    /// One rendered line: white glyphs whose alpha is their coverage, `width`×`height` pixels.
    struct Line {
        std::string key;
        /// Without a renderer: the glyphs' coverage, `width` bytes a row. Shared, so that a frame drawn
        /// later can hold on to it while the cache moves on.
        std::shared_ptr<const std::vector<std::uint8_t>> coverage;
        SDL_Texture* texture = nullptr;  ///< made when the cache has a renderer
        int width = 0;
        int height = 0;
    };
    /// Receives each line of a text and the box it covers in target pixels (top-left origin, y down).
    using LineSink = std::function<void(const Line& line, const SDL_FRect& box)>;

    /// With a `renderer` (borrowed, must outlive the cache) lines become its textures; without, their
    /// coverage is kept for a software target.
    explicit TextCache(SDL_Renderer* renderer = nullptr) : renderer_(renderer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The font to use: `requested` if not empty, else the environment variable named `fontVariable` (the
    /// application's, see AppIdentity; none when empty), else DejaVu Sans Bold where Debian's
    /// fonts-dejavu-core puts it.
    static std::string resolveFontPath(const std::string& requested, const std::string& fontVariable = {});
    /// Opens the TrueType font at `path` (TTF_Init must have been called) and empties the cache. False, with
    /// `error` naming the file and the reason, when it cannot be opened; the previous font then stays.
    bool loadFont(const std::string& path, std::string& error);
    bool hasFont() const { return !fontPath_.empty(); }

    /// Lays out `text` ("\n" breaks lines, stacked around `pixelPos.y`) `pixelHeight` tall, aligned on
    /// `pixelPos.x`, and calls `sink` for each non-empty line. Nothing without a font or a positive height.
    void layout(std::string_view text, Vec2 pixelPos, float pixelHeight, TextAlign align, const LineSink& sink);
    /// Width and height in pixels that layout would cover.
    Vec2 measure(std::string_view text, float pixelHeight);

    /// Rendered lines in the cache now, their pixel bytes, and fonts open (for tests and benchmarks).
    std::size_t cachedLines() const { return lru_.size(); }
    std::size_t cachedBytes() const { return cachedBytes_; }
    std::size_t openFonts() const { return fonts_.size(); }

private:
    struct Sized {
        TTF_Font* font = nullptr;
        int pointSize = 0;
        float scale = 1.0f;  // pixels drawn per font pixel (above the largest font size)
        int lineSkip = 0;    // font pixels between baselines
    };
    struct OpenFont {
        TTF_Font* font = nullptr;
        std::uint64_t lastUse = 0;
    };
    Sized fontFor(float pixelHeight);
    const Line* render(std::string_view line, int pointSize, TTF_Font* font);
    void evict();
    void clearLines();
    static void release(Line& line);

    SDL_Renderer* renderer_;
    std::string fontPath_;
    float pointsPerPixel_ = 1.0f;  // point size giving one pixel of line height
    std::map<int, OpenFont> fonts_;
    std::uint64_t fontUses_ = 0;
    std::list<Line> lru_;  // most recently drawn first
    std::unordered_map<std::string, std::list<Line>::iterator> lines_;
    std::size_t cachedBytes_ = 0;
};

}  // namespace platform
