/*
 * Draws coloured triangles and text through an SDL renderer, taking its size from the renderer's
 * current viewport. A triangle batch is checked, copied into SDL's vertex layout, then walked once
 * in order: neighbouring triangles gather into runs of one blend mode, and pairs that form a plain
 * rectangle are filled directly. A pending run is drawn before such a rectangle, so later shapes
 * still cover earlier ones. Text is laid out by the shared cache, which hands back one white
 * texture per line to be tinted here.
 */
#include "platform/desktop/SdlRenderTarget.h"

#include <algorithm>
#include <cmath>

namespace platform {

SdlRenderTarget::SdlRenderTarget(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {}

void SdlRenderTarget::clear(Color color) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer_);
}

// The viewport: the whole output unless the window letterboxes the game.
int SdlRenderTarget::width() const {
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    return viewport.w;
}

int SdlRenderTarget::height() const {
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    return viewport.h;
}

void SdlRenderTarget::drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) {
    // Leftover indices that make no whole triangle are dropped: 8 indices draw as 6.
    const std::size_t count = indices.size() - indices.size() % 3;
    if (vertices.empty() || count == 0) return;
    for (int i : indices.first(count))
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return;  // a bad batch: draw none of it
    // The indices count from the start of the batch, so every vertex is copied, and each run can
    // then pass a slice of the indices unchanged.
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
        if (end <= begin) return;
        SDL_SetRenderDrawBlendMode(renderer_, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, nullptr, scratch_.data(), static_cast<int>(scratch_.size()),
                           indices.data() + begin, static_cast<int>(end - begin));
    };
    // Triangles from runStart up to t are not drawn yet and all share runSolid; whatever moves
    // runStart must draw them first or have just done so.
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
            // The corner b may be reached from a along either axis, so both orders are tried;
            // equality is exact, and a slightly turned rectangle stays as triangles.
            const bool aligned = (p.y == q.y && q.x == r.x && r.y == u.y && u.x == p.x) ||
                                 (p.x == q.x && q.y == r.y && r.x == u.x && u.y == p.y);
            if (aligned && a.color == b.color && a.color == c.color && a.color == d.color) {
                drawRun(runStart, t, runSolid);
                // Pixels whose centres lie inside, as the triangle rasteriser would cover.
                const int x0 = static_cast<int>(std::ceil(std::min(p.x, r.x) - 0.5f));
                // For x from 10.2 to 12.6, ceil(9.7) = 10 and ceil(12.1) = 13, so columns 10, 11
                // and 12 are filled. Rectangles sharing an edge round it alike and neither overlap
                // nor leave a gap.
                const int x1 = static_cast<int>(std::ceil(std::max(p.x, r.x) - 0.5f));
                const int y0 = static_cast<int>(std::ceil(std::min(p.y, r.y) - 0.5f));
                const int y1 = static_cast<int>(std::ceil(std::max(p.y, r.y) - 0.5f));
                if (x1 > x0 && y1 > y0) {
                    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
                    SDL_SetRenderDrawBlendMode(renderer_, a.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(renderer_, a.color.r, a.color.g, a.color.b, a.color.a);
                    SDL_RenderFillRect(renderer_, &rect);
                }
                // Both triangles are used up even when the rectangle covers no pixel centre and
                // nothing was filled.
                t += 6;
                runStart = t;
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

void SdlRenderTarget::drawText(std::string_view text, Vec2 pixelPos, float pixelHeight, Color color, TextAlign align) {
    if (color.a == 0) return;
    text_.layout(text, pixelPos, pixelHeight, align, [&](const TextCache::Line& line, const SDL_FRect& box) {
        // One texture serves every colour, so tint and alpha are set before each copy; white
        // multiplied by the tint gives the tint itself.
        SDL_SetTextureColorMod(line.texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(line.texture, color.a);
        SDL_RenderCopyF(renderer_, line.texture, nullptr, &box);
    });
}

Vec2 SdlRenderTarget::measureText(std::string_view text, float pixelHeight) { return text_.measure(text, pixelHeight); }

}  // namespace platform
