/*
 * Draws coloured triangles and text through an SDL renderer, choosing cheaper SDL calls where a
 * batch allows them. Text passes through two caches: a pixel height selects an open font of a
 * whole point size, and each line drawn with it becomes a white texture in a list ordered by last
 * use, found through a map of list positions. Loading a font sets the ratio between pixels and
 * points and empties both caches; until a load has succeeded, drawing text does nothing and
 * measuring gives zero. Textures belong to the borrowed renderer, so this object must be destroyed
 * first.
 */
#include "platform/sdl/SdlRenderTarget.h"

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

// Calls `f` once per line without the newline, and keeps empty lines: "a\n\nb" gives "a", "" and
// "b", and "a\n" gives "a" and "". Drawing and measuring both split text here, so their line
// counts agree.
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

}  // namespace

SdlRenderTarget::SdlRenderTarget(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlRenderTarget::~SdlRenderTarget() {
    for (Line& line : lru_)
        if (line.texture) SDL_DestroyTexture(line.texture);
    for (auto& [size, open] : fonts_) TTF_CloseFont(open.font);
}

std::string SdlRenderTarget::resolveFontPath(const std::string& requested) {
    if (!requested.empty()) return requested;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("SIDEKICK_FONT"); env && *env) return env;
    return kDefaultFont;
}

bool SdlRenderTarget::loadFont(const std::string& path, std::string& error) {
    if (!TTF_WasInit()) {
        error = "the text library is not initialised (TTF_Init)";
        return false;
    }
    if (path.empty()) {
        error = "no font file given";
        return false;
    }
    // The probe proves the file opens and supplies its line height, then is closed; fonts for
    // drawing are opened on demand by fontFor.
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
    // From here the load cannot fail, so a failed load leaves the earlier font and caches as they
    // were. Cached lines must go because their keys hold size and text but not the font file: a
    // line of the old font would otherwise be found under the new one.
    for (Line& line : lru_)
        if (line.texture) SDL_DestroyTexture(line.texture);
    lru_.clear();
    lines_.clear();
    cachedBytes_ = 0;
    for (auto& [size, open] : fonts_) TTF_CloseFont(open.font);
    fonts_.clear();
    fontPath_ = path;
    // With a measured height of 125 pixels at 100 points the ratio is 0.8, so a request for 40
    // pixels opens the font at 32 points.
    pointsPerPixel_ = static_cast<float>(kProbePointSize) / static_cast<float>(height);
    return true;
}

void SdlRenderTarget::clear(Color color) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer_);
}

int SdlRenderTarget::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderTarget::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderTarget::drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) {
    // Leftover indices that make no whole triangle are dropped: 8 indices draw two triangles.
    const std::size_t count = indices.size() - indices.size() % 3;
    if (vertices.empty() || count == 0) return;
    // Checked before anything is drawn, since the code below indexes `vertices` without further
    // checks.
    for (int i : indices.first(count))
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return;  // a bad batch: draw none of it
    scratch_.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        scratch_[i] = SDL_Vertex{{v.position.x, v.position.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {0, 0}};
    }
    auto opaque = [&](std::size_t t) {
        return vertices[indices[t]].color.a == 255 && vertices[indices[t + 1]].color.a == 255 &&
               vertices[indices[t + 2]].color.a == 255;
    };
    // Blending an opaque colour changes nothing but costs the software renderer a read per pixel, so runs of
    // opaque triangles go without it.
    auto drawRun = [&](std::size_t begin, std::size_t end, bool solid) {
        // Empty runs occur when a rectangle starts the batch, follows another rectangle or ends
        // the batch.
        if (end <= begin) return;
        SDL_SetRenderDrawBlendMode(renderer_, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // Indices count from the start of the whole vertex array, so each run passes all the
        // vertices and just its own slice of indices.
        SDL_RenderGeometry(renderer_, nullptr, scratch_.data(), static_cast<int>(scratch_.size()),
                           indices.data() + begin, static_cast<int>(end - begin));
    };
    std::size_t runStart = 0;
    bool runSolid = opaque(0);
    for (std::size_t t = 0; t < count;) {
        // A pair of triangles (a, b, c), (a, c, d) covering an axis-aligned rectangle in one colour is a filled
        // rectangle: the software renderer fills those many times faster than it rasterises triangles.
        if (t + 6 <= count && indices[t] == indices[t + 3] && indices[t + 2] == indices[t + 4]) {
            const Vertex& a = vertices[indices[t]];
            const Vertex& b = vertices[indices[t + 1]];
            const Vertex& c = vertices[indices[t + 2]];
            const Vertex& d = vertices[indices[t + 5]];
            const Vec2 p = a.position, q = b.position, r = c.position, u = d.position;
            // Corners must match exactly, going round from a either along x first or along y
            // first. In both cases a and c are opposite corners, which is why the bounds below
            // need just p and r.
            const bool aligned = (p.y == q.y && q.x == r.x && r.y == u.y && u.x == p.x) ||
                                 (p.x == q.x && q.y == r.y && r.x == u.x && u.y == p.y);
            if (aligned && a.color == b.color && a.color == c.color && a.color == d.color) {
                // Triangles waiting in the current run come earlier in the batch, so they are
                // drawn first; otherwise the rectangle would end up beneath them.
                drawRun(runStart, t, runSolid);
                // Pixels whose centres lie inside, as the triangle rasteriser would cover.
                const int x0 = static_cast<int>(std::ceil(std::min(p.x, r.x) - 0.5f));
                // The far edge is exclusive: x from 10.5 to 12.5 gives x0 = 10 and x1 = 12,
                // filling pixels 10 and 11. Rectangles sharing an edge therefore neither overlap
                // nor leave a gap.
                const int x1 = static_cast<int>(std::ceil(std::max(p.x, r.x) - 0.5f));
                const int y0 = static_cast<int>(std::ceil(std::min(p.y, r.y) - 0.5f));
                const int y1 = static_cast<int>(std::ceil(std::max(p.y, r.y) - 0.5f));
                // A rectangle too thin to hold a pixel centre, such as x from 10.6 to 11.4 (both
                // round to 11), draws nothing but its indices are still consumed.
                if (x1 > x0 && y1 > y0) {
                    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
                    SDL_SetRenderDrawBlendMode(renderer_, a.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(renderer_, a.color.r, a.color.g, a.color.b, a.color.a);
                    SDL_RenderFillRect(renderer_, &rect);
                }
                t += 6;
                runStart = t;
                // A rectangle may end the batch, and then there is no next triangle to look at.
                if (t < count) runSolid = opaque(t);
                continue;
            }
        }
        const bool solid = opaque(t);
        if (solid != runSolid) {
            drawRun(runStart, t, runSolid);
            runStart = t;
            runSolid = solid;
        }
        t += 3;
    }
    drawRun(runStart, count, runSolid);
}

// Turns a pixel height into an open font plus the scale to draw it at. A null `font` in the result
// means no text can be drawn, and callers must check for it.
SdlRenderTarget::Sized SdlRenderTarget::fontFor(float pixelHeight) {
    Sized sized;
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // heights.
    if (fontPath_.empty() || !(pixelHeight > 0.0f) || !std::isfinite(pixelHeight)) return sized;
    int points = std::max(1, static_cast<int>(std::lround(pixelHeight * pointsPerPixel_)));
    if (points > kMaxPointSize) {
        // The scale makes up for the capped size: 720 points become a 360-point font drawn at
        // scale 2.
        sized.scale = static_cast<float>(points) / kMaxPointSize;
        points = kMaxPointSize;
    }
    auto it = fonts_.find(points);
    if (it == fonts_.end()) {
        // Room is made before opening, so the limit holds even for a moment. Closing a font leaves
        // its cached line textures usable, as they no longer depend on it.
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

// Returns the texture for one line, rendering it on a miss, or null on failure. Failures are not
// cached, so the next draw tries again. The pointer is good until a later call evicts the entry or
// a font is loaded.
const SdlRenderTarget::Line* SdlRenderTarget::lineTexture(std::string_view line, int pointSize, TTF_Font* font) {
    std::string key = std::to_string(pointSize);
    key.push_back('\n');  // never inside a line, so keys cannot collide
    key.append(line);
    if (auto found = lines_.find(key); found != lines_.end()) {
        // Splicing moves the node without invalidating iterators, so the map's entry stays
        // correct.
        lru_.splice(lru_.begin(), lru_, found->second);
        return &*found->second;
    }
    // Rendered white; colour and alpha are applied per draw, so one texture serves every colour.
    const std::string text(line);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    Line entry;
    entry.key = std::move(key);
    entry.width = surface->w;
    entry.height = surface->h;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    // Counted as four bytes per pixel; evictLines must subtract the same product or the total
    // drifts.
    cachedBytes_ += static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) * 4;
    lru_.push_front(std::move(entry));
    // The key was moved into the list entry, so it is read back from there; the map keeps its own
    // copy.
    lines_.emplace(lru_.front().key, lru_.begin());
    evictLines();
    return &lru_.front();
}

void SdlRenderTarget::evictLines() {
    // The line just made (at the front) always stays, however large.
    while (lru_.size() > kTextCacheEntries || (lru_.size() > 1 && cachedBytes_ > kTextCacheBytes)) {
        Line& last = lru_.back();
        cachedBytes_ -= static_cast<std::size_t>(last.width) * static_cast<std::size_t>(last.height) * 4;
        if (last.texture) SDL_DestroyTexture(last.texture);
        // Erased by key while the list entry still exists, because `last` refers into the node
        // that pop_back destroys.
        lines_.erase(last.key);
        lru_.pop_back();
    }
}

void SdlRenderTarget::drawText(std::string_view text, Vec2 pixelPos, float pixelHeight, Color color,
                               TextAlign align) {
    if (text.empty() || color.a == 0) return;
    const Sized sized = fontFor(pixelHeight);
    if (!sized.font) return;
    int lineCount = 0;
    forEachLine(text, [&](std::string_view) { ++lineCount; });
    const float step = sized.lineSkip * sized.scale;
    // The block is centred vertically on pixelPos.y: three lines with a step of 40 at y = 300
    // start at 240, 280 and 320.
    float top = pixelPos.y - step * lineCount * 0.5f;
    forEachLine(text, [&](std::string_view line) {
        if (!line.empty()) {
            if (const Line* l = lineTexture(line, sized.pointSize, sized.font)) {
                const float w = l->width * sized.scale;
                const float h = l->height * sized.scale;
                float left = pixelPos.x - w * 0.5f;
                if (align == TextAlign::Left) left = pixelPos.x;
                if (align == TextAlign::Right) left = pixelPos.x - w;
                // Only the position is rounded to whole pixels; `top` itself keeps its fraction,
                // so rounding errors do not build up from line to line.
                const SDL_FRect dst{std::round(left), std::round(top), w, h};
                // The modulation stays on the shared texture, so it is set before every copy
                // rather than relied on from the last draw.
                SDL_SetTextureColorMod(l->texture, color.r, color.g, color.b);
                SDL_SetTextureAlphaMod(l->texture, color.a);
                SDL_RenderCopyF(renderer_, l->texture, nullptr, &dst);
            }
        }
        // Empty lines have no texture but still take up their height.
        top += step;
    });
}

// Measures through the font alone, creating no textures and leaving the line cache untouched,
// though it may open or close a font size.
Vec2 SdlRenderTarget::measureText(std::string_view text, float pixelHeight) {
    if (text.empty()) return {};
    const Sized sized = fontFor(pixelHeight);
    if (!sized.font) return {};
    int lineCount = 0;
    int widest = 0;
    forEachLine(text, [&](std::string_view line) {
        ++lineCount;
        if (line.empty()) return;
        // SDL_ttf wants a null-terminated string, which a view into the middle of the text is not.
        const std::string copy(line);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(sized.font, copy.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    });
    // The height uses the same line step as drawText, so two lines with a skip of 50 at scale 2
    // measure 200 pixels.
    return {widest * sized.scale, lineCount * sized.lineSkip * sized.scale};
}

}  // namespace platform
