/*
 * Turns text into positioned, rendered lines and keeps recent ones for reuse. Layout picks an open
 * font for the pixel height, splits the text at newlines, fetches each non-empty line from the
 * cache or renders it, and passes it with its box to the caller's sink. A line is stored as a
 * texture when there is a renderer, otherwise as one coverage byte a pixel. The list holds the
 * lines in order of use while the map finds them by key, so the two and the byte total must change
 * together. A font has to be loaded before anything is laid out or measured.
 */
#include "platform/desktop/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Fonts are opened up to this point size; larger text is drawn from it, scaled.
constexpr int kMaxPointSize = 360;
// The size at which the font's line height is measured.
constexpr int kProbePointSize = 100;

// Calls f for empty lines too: "a\n\nb" gives "a", "" and "b", and a trailing newline gives a last
// empty line.
template <class F>
void forEachLine(std::string_view text, F&& f) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        f(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

// The alpha of a rendered 32-bit line, one byte a pixel; nullptr for a surface of another kind.
std::shared_ptr<const std::vector<std::uint8_t>> coverageOf(SDL_Surface* surface) {
    if (!surface->format || surface->format->BytesPerPixel != 4 || surface->format->Amask == 0) return nullptr;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return nullptr;
    std::shared_ptr<const std::vector<std::uint8_t>> out;
    if (surface->pixels) {
        // The shift places alpha within the pixel's 32-bit value, while the copy below reads
        // single bytes: a shift of 24 is byte 3 on a little-endian machine and byte 0 on a
        // big-endian one.
        const int lowFirst = surface->format->Ashift / 8;
        const int alphaByte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? lowFirst : 3 - lowFirst;
        auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(surface->w) *
                                                                 static_cast<std::size_t>(surface->h));
        std::uint8_t* to = bytes->data();
        for (int y = 0; y < surface->h; ++y) {
            // Rows are stepped by pitch because a surface may pad them beyond four bytes a pixel;
            // the copy is packed to exactly its width.
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + alphaByte;
            for (int x = 0; x < surface->w; ++x) *to++ = row[x * 4];
        }
        out = std::move(bytes);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return out;
}

// What a cached line holds in memory: four bytes a pixel as a texture, one as coverage.
std::size_t bytesOf(const TextCache::Line& line) {
    // Depends on the texture still being set, so a line must be measured before it is released. A
    // 200 by 40 line counts 32000 bytes as a texture and 8000 as coverage.
    return static_cast<std::size_t>(line.width) * static_cast<std::size_t>(line.height) * (line.texture ? 4 : 1);
}

}  // namespace

TextCache::~TextCache() {
    // Textures belong to the borrowed renderer, which must still exist at this point.
    clearLines();
    for (auto& [size, open] : fonts_) TTF_CloseFont(open.font);
}

void TextCache::release(Line& line) {
    if (line.texture) SDL_DestroyTexture(line.texture);
    line.texture = nullptr;
    line.coverage.reset();
}

void TextCache::clearLines() {
    for (Line& line : lru_) release(line);
    lru_.clear();
    lines_.clear();
    cachedBytes_ = 0;
}

std::string TextCache::resolveFontPath(const std::string& requested, const std::string& fontVariable) {
    if (!requested.empty()) return requested;
    if (fontVariable.empty()) return kDefaultFont;
    if (const char* env = std::getenv(fontVariable.c_str()); env && *env) return env;
    return kDefaultFont;
}

bool TextCache::loadFont(const std::string& path, std::string& error) {
    if (!TTF_WasInit()) {
        error = "the text library is not initialised (TTF_Init)";
        return false;
    }
    if (path.empty()) {
        error = "no font file given";
        return false;
    }
    // The new font is opened and measured before any old state is touched, so a failure leaves the
    // previous font and its lines in use.
    TTF_Font* probe = TTF_OpenFont(path.c_str(), kProbePointSize);
    if (!probe) {
        error = "cannot open font '" + path + "': " + TTF_GetError();
        return false;
    }
    const int height = TTF_FontHeight(probe);
    TTF_CloseFont(probe);
    if (height <= 0) {
        error = "font '" + path + "' has no usable line height";
        return false;
    }
    // Keys hold only the point size and the text, not the font, so lines of the old font would
    // otherwise be found again.
    clearLines();
    for (auto& [size, open] : fonts_) TTF_CloseFont(open.font);
    fonts_.clear();
    fontPath_ = path;
    // If the font is 125 pixels high at 100 points, this is 0.8, and a text 40 pixels high is then
    // opened at 32 points.
    pointsPerPixel_ = static_cast<float>(kProbePointSize) / static_cast<float>(height);
    return true;
}

TextCache::Sized TextCache::fontFor(float pixelHeight) {
    Sized sized;
    // Written as a negated comparison so that NaN is refused along with zero and negative heights.
    if (fontPath_.empty() || !(pixelHeight > 0.0f) || !std::isfinite(pixelHeight)) return sized;
    int points = std::max(1, static_cast<int>(std::lround(pixelHeight * pointsPerPixel_)));
    if (points > kMaxPointSize) {
        // A wanted size of 720 points becomes the 360 point font drawn at scale 2.
        sized.scale = static_cast<float>(points) / kMaxPointSize;
        points = kMaxPointSize;
    }
    auto it = fonts_.find(points);
    if (it == fonts_.end()) {
        // Makes room by closing the size used longest ago. Lines already rendered from it stay
        // valid, as they hold pixels and no font.
        if (fonts_.size() >= kOpenFonts) {
            auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
                return a.second.lastUse < b.second.lastUse;
            });
            TTF_CloseFont(oldest->second.font);
            fonts_.erase(oldest);
        }
        TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), points);
        if (!font) return sized;  // the file was readable at load time; nothing to draw with now
        it = fonts_.emplace(points, OpenFont{font, 0}).first;
    }
    it->second.lastUse = ++fontUses_;
    sized.font = it->second.font;
    sized.pointSize = points;
    sized.lineSkip = TTF_FontLineSkip(sized.font);
    return sized;
}

const TextCache::Line* TextCache::render(std::string_view line, int pointSize, TTF_Font* font) {
    std::string key = std::to_string(pointSize);
    key.push_back('\n');  // never inside a line, so keys cannot collide
    key.append(line);
    if (auto found = lines_.find(key); found != lines_.end()) {
        // Splicing moves the node to the front without copying it, so the iterator kept in the map
        // stays valid.
        lru_.splice(lru_.begin(), lru_, found->second);
        return &*found->second;
    }
    // SDL_ttf needs a terminated string, which a view into the middle of a text is not.
    const std::string text(line);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    Line entry;
    entry.key = std::move(key);
    entry.width = surface->w;
    entry.height = surface->h;
    if (renderer_) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (!entry.texture) return nullptr;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    } else {
        entry.coverage = coverageOf(surface);
        SDL_FreeSurface(surface);
        if (!entry.coverage) return nullptr;
    }
    // Counted before the entry is moved into the list. The map then gets an iterator to the new
    // front, and eviction runs last so that it sees the full total.
    cachedBytes_ += bytesOf(entry);
    lru_.push_front(std::move(entry));
    lines_.emplace(lru_.front().key, lru_.begin());
    evict();
    return &lru_.front();
}

void TextCache::evict() {
    // The line just made (at the front) always stays, however large.
    while (lru_.size() > kEntries || (lru_.size() > 1 && cachedBytes_ > kBytes)) {
        Line& last = lru_.back();
        // The size is taken before release clears the texture, and the map entry is erased while
        // the line still owns its key.
        cachedBytes_ -= bytesOf(last);
        release(last);
        lines_.erase(last.key);
        lru_.pop_back();
    }
}

void TextCache::layout(std::string_view text, Vec2 pixelPos, float pixelHeight, TextAlign align, const LineSink& sink) {
    if (text.empty()) return;
    const Sized sized = fontFor(pixelHeight);
    if (!sized.font) return;
    int lineCount = 0;
    forEachLine(text, [&](std::string_view) { ++lineCount; });
    const float step = sized.lineSkip * sized.scale;
    // Centres the block on the given y: three lines with a step of 20 around y = 100 start at 70.
    float top = pixelPos.y - step * lineCount * 0.5f;
    forEachLine(text, [&](std::string_view line) {
        if (!line.empty()) {
            if (const Line* l = render(line, sized.pointSize, sized.font)) {
                const float w = l->width * sized.scale;
                const float h = l->height * sized.scale;
                float left = pixelPos.x - w * 0.5f;
                if (align == TextAlign::Left) left = pixelPos.x;
                if (align == TextAlign::Right) left = pixelPos.x - w;
                // The corner is rounded to whole pixels, so an unscaled line maps one to one onto
                // the screen instead of being blurred between pixels.
                sink(*l, SDL_FRect{std::round(left), std::round(top), w, h});
            }
        }
        // Empty lines draw nothing but still take up their height.
        top += step;
    });
}

Vec2 TextCache::measure(std::string_view text, float pixelHeight) {
    if (text.empty()) return {};
    const Sized sized = fontFor(pixelHeight);
    if (!sized.font) return {};
    int lineCount = 0;
    int widest = 0;
    forEachLine(text, [&](std::string_view line) {
        ++lineCount;
        if (line.empty()) return;
        const std::string copy(line);
        int w = 0, h = 0;
        // Asks the font for the size without rendering, so measuring adds no line to the cache,
        // though it may open a font size.
        if (TTF_SizeUTF8(sized.font, copy.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    });
    return {widest * sized.scale, lineCount * sized.lineSkip * sized.scale};
}

}  // namespace platform
