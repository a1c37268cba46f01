/*
 * Records drawing commands into flat arrays so they can be replayed into one or more rasterisers,
 * and works out which pixels differ between two recordings. Commands of all kinds share one
 * ordered list; triangle commands refer to ranges in shared vertex and index arrays, so a range
 * has meaning only until the list is cleared. Recording drops input that would draw nothing, which
 * lets playback use each command without checking it again. Comparison walks two lists in step,
 * command by command, and gathers the differences as a few boxes that never overlap.
 */
#include "platform/drawing/DrawList.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// Coordinates count only when both vertices are valid, since those of an invalid vertex take no
// part in bounds either.
bool sameVertex(const Rasterizer::FixedVertex& a, const Rasterizer::FixedVertex& b) {
    return a.valid == b.valid && a.color == b.color && (!a.valid || (a.x == b.x && a.y == b.y));
}

// The pixels a triangle (or a run of them) can touch: every pixel whose centre lies within the vertices'
// bounds, and one more on each side, clipped to the buffer.
class Bounds {
public:
    void add(const Rasterizer::FixedVertex& v) {
        if (!v.valid) return;
        left_ = std::min<std::int64_t>(left_, v.x);
        right_ = std::max<std::int64_t>(right_, v.x);
        top_ = std::min<std::int64_t>(top_, v.y);
        bottom_ = std::max<std::int64_t>(bottom_, v.y);
    }
    PixelBox box(int width, int height) const {
        // No valid vertex was added, so the starting extremes are still inverted and the default,
        // empty box is returned.
        if (left_ > right_) return {};
        constexpr std::int64_t kOne = Rasterizer::kSubpixel;
        // Clamping comes before the narrowing to int, so far-off coordinates cannot wrap. The
        // range runs one past each edge, so a shape wholly off the buffer ends up empty: one
        // beyond the right edge gets x0 = width and x1 = width - 1.
        auto pixel = [](std::int64_t v, int limit) { return static_cast<int>(std::clamp<std::int64_t>(v, -1, limit)); };
        // Division rounds towards zero, so the extra pixel also makes up for negative coordinates:
        // -0.5 pixels divides to 0 and becomes -1. Inside the buffer, a span from 2.5 to 7.25
        // gives columns 1 to 8.
        PixelBox b{pixel(left_ / kOne - 1, width), pixel(top_ / kOne - 1, height), pixel(right_ / kOne + 1, width),
                   pixel(bottom_ / kOne + 1, height)};
        b.x0 = std::max(b.x0, 0);
        b.y0 = std::max(b.y0, 0);
        b.x1 = std::min(b.x1, width - 1);
        b.y1 = std::min(b.y1, height - 1);
        return b;
    }

private:
    std::int64_t left_ = INT64_MAX, right_ = INT64_MIN, top_ = INT64_MAX, bottom_ = INT64_MIN;
};

// Adds `box` to `boxes`, joining boxes that overlap, and the two whose joining adds the least area while
// there are too many.
void addBox(std::vector<PixelBox>& boxes, PixelBox box, std::size_t most) {
    if (box.empty()) return;
    for (std::size_t i = 0; i < boxes.size();) {
        if (boxes[i].overlaps(box)) {
            box = box.united(boxes[i]);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
            // The box has grown and may now reach boxes already passed over, so the search starts
            // again.
            i = 0;
        } else {
            ++i;
        }
    }
    boxes.push_back(box);
    while (boxes.size() > most) {
        std::size_t bestA = 0, bestB = 1;
        // Stands for no pair chosen yet. Real growth is never negative, because the boxes here
        // share no pixels.
        long long bestGrowth = -1;
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size(); ++b) {
                // Pixels the joined box would hold that neither box does. Two 10×10 boxes with a
                // gap of 10 columns between them in the same rows unite to 300 pixels, a growth of
                // 100.
                const long long growth = boxes[a].united(boxes[b]).area() - boxes[a].area() - boxes[b].area();
                if (bestGrowth < 0 || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        const PixelBox joined = boxes[bestA].united(boxes[bestB]);
        // The higher index goes first, so that erasing it does not shift bestA.
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestB));
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestA));
        // The joined box may overlap others, so it goes through the whole insertion again. Two
        // boxes left and at most one is added, so this ends.
        addBox(boxes, joined, most);
    }
}

}  // namespace

PixelBox PixelBox::united(const PixelBox& other) const {
    // An empty box must not enter the min and max: the default box starts at (0, 0) and would
    // stretch a box at (5, 5) to the origin.
    if (empty()) return other;
    if (other.empty()) return *this;
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

void DrawList::clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

void DrawList::fill(Color color) {
    Command c{Kind::Fill, color};
    commands_.push_back(c);
}

void DrawList::triangles(std::span<const Vertex> vertices, std::span<const int> indices) {
    // Leftover indices that do not make a full triangle are ignored: 8 indices count as 6.
    const std::size_t count = indices.size() - indices.size() % 3;
    if (vertices.empty() || count == 0) return;
    for (int i : indices.first(count))  // as Rasterizer::drawTriangles: a bad index draws none of the batch
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return;
    Command c{Kind::Triangles, {}};
    // Indices are stored as given, relative to this batch's first vertex; playback and comparison
    // take the matching subspan before using them.
    c.first = vertices_.size();
    c.count = vertices.size();
    c.firstIndex = indices_.size();
    c.indexCount = count;
    // Converted here once, not in every band, in one pass the compiler can keep tight: this runs on the
    // game thread while the drawing threads wait.
    vertices_.resize(c.first + c.count);
    // Taken after the resize, which may move the storage.
    Rasterizer::FixedVertex* fixed = vertices_.data() + c.first;
    Rasterizer::toFixed(vertices, fixed);
    std::int64_t top = INT64_MAX, bottom = INT64_MIN, left = INT64_MAX, right = INT64_MIN;
    for (std::size_t i = 0; i < c.count; ++i) {
        if (!fixed[i].valid) continue;
        top = std::min<std::int64_t>(top, fixed[i].y);
        bottom = std::max<std::int64_t>(bottom, fixed[i].y);
        left = std::min<std::int64_t>(left, fixed[i].x);
        right = std::max<std::int64_t>(right, fixed[i].x);
    }
    // Not one vertex is valid, so the batch is dropped and its vertices are taken back. Indices
    // and command have not been added yet.
    if (top > bottom) {
        vertices_.resize(c.first);
        return;
    }
    constexpr std::int64_t kOne = Rasterizer::kSubpixel;
    auto pixel = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
    };
    // Not clipped to a buffer, as its size is unknown here; playback compares these limits with
    // the rasteriser's own area.
    c.rowFirst = pixel(top / kOne - 1);
    c.rowLast = pixel(bottom / kOne + 1);
    c.columnFirst = pixel(left / kOne - 1);
    c.columnLast = pixel(right / kOne + 1);
    indices_.insert(indices_.end(), indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(count));
    commands_.push_back(c);
}

void DrawList::coverage(std::shared_ptr<const std::vector<std::uint8_t>> bytes, int width, int height, int destX,
                        int destY, int destWidth, int destHeight, Color color) {
    // The size check keeps playback from reading past the bytes, and is done in size_t so that the
    // product does not overflow int.
    if (!bytes || width <= 0 || height <= 0 || destWidth <= 0 || destHeight <= 0 || color.a == 0 ||
        bytes->size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return;
    Command c{Kind::Coverage, color};
    c.width = width;
    c.height = height;
    c.x = destX;
    c.y = destY;
    c.destWidth = destWidth;
    c.destHeight = destHeight;
    c.coverage = std::move(bytes);
    commands_.push_back(std::move(c));
}

void DrawList::copy(const std::uint32_t* source, std::ptrdiff_t sourcePitch) {
    if (!source) return;
    Command c{Kind::Copy, {}};
    // Only the pointer is kept, with no ownership, unlike the shared coverage bytes.
    c.source = source;
    c.sourcePitch = sourcePitch;
    commands_.push_back(c);
}

void DrawList::play(Rasterizer& raster) const {
    for (const Command& c : commands_) {
        switch (c.kind) {
            case Kind::Fill:
                raster.clear(c.color);
                break;
            case Kind::Triangles:
                // Skips a batch that lies wholly outside this rasteriser's rows or columns; with
                // several bands, each does this for itself.
                if (c.rowLast < raster.firstRow() || c.rowFirst > raster.lastRow() ||
                    c.columnLast < raster.firstColumn() || c.columnFirst > raster.lastColumn())
                    break;
                raster.drawFixedTriangles(std::span<const Rasterizer::FixedVertex>(vertices_).subspan(c.first, c.count),
                                          std::span<const int>(indices_).subspan(c.firstIndex, c.indexCount));
                break;
            case Kind::Coverage:
                raster.blendCoverage({c.coverage->data(), c.width, c.height, c.width, 1}, c.x, c.y, c.destWidth,
                                     c.destHeight, c.color);
                break;
            case Kind::Copy:
                raster.copyRows(c.source, c.sourcePitch);
                break;
        }
    }
}

}  // namespace platform

namespace platform {

bool DrawList::changedArea(const DrawList& previous, int width, int height, std::vector<PixelBox>& boxes) const {
    boxes.clear();
    // Commands are paired by position. An item that fades to alpha 0 is not recorded at all, so
    // the counts differ and everything counts as changed. After a false return, boxes may hold a
    // partial result and must not be used.
    if (commands_.size() != previous.commands_.size()) return false;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command& now = commands_[i];
        const Command& before = previous.commands_[i];
        if (now.kind != before.kind) return false;
        switch (now.kind) {
            case Kind::Fill:
                if (!(now.color == before.color)) return false;
                break;
            case Kind::Copy:
                if (now.source != before.source || now.sourcePitch != before.sourcePitch) return false;
                break;
            case Kind::Coverage: {
                // Bytes are compared by buffer, not by content; equal bytes in a new buffer count
                // as a change. Both lists hold a reference, so one address cannot stand for two
                // buffers.
                if (now.coverage == before.coverage && now.color == before.color && now.width == before.width &&
                    now.height == before.height && now.x == before.x && now.y == before.y &&
                    now.destWidth == before.destWidth && now.destHeight == before.destHeight)
                    break;
                // Both places are needed: the old one to remove what was there, the new one to
                // draw it.
                for (const Command* c : {&now, &before}) {
                    // Bounds are inclusive, hence the - 1: x 10 with width 20 covers columns 10 to
                    // 29.
                    const PixelBox box{std::max(c->x, 0), std::max(c->y, 0),
                                       std::min(c->x + c->destWidth - 1, width - 1),
                                       std::min(c->y + c->destHeight - 1, height - 1)};
                    addBox(boxes, box, kMostBoxes);
                }
                break;
            }
            case Kind::Triangles: {
                const auto nowVertices = std::span(vertices_).subspan(now.first, now.count);
                const auto beforeVertices = std::span(previous.vertices_).subspan(before.first, before.count);
                const auto nowIndices = std::span(indices_).subspan(now.firstIndex, now.indexCount);
                const auto beforeIndices = std::span(previous.indices_).subspan(before.firstIndex, before.indexCount);
                // With equal indices, triangle t is the same corners in both lists, so the
                // vertices can be compared one by one.
                if (nowVertices.size() == beforeVertices.size() &&
                    std::equal(nowIndices.begin(), nowIndices.end(), beforeIndices.begin(), beforeIndices.end())) {
                    // The same triangles: only those with a vertex moved or recoloured changed.
                    bool same = true;
                    for (std::size_t v = 0; v < nowVertices.size() && same; ++v)
                        same = sameVertex(nowVertices[v], beforeVertices[v]);
                    if (same) break;
                    for (std::size_t t = 0; t + 2 < nowIndices.size(); t += 3) {
                        const int a = nowIndices[t], b = nowIndices[t + 1], c = nowIndices[t + 2];
                        if (sameVertex(nowVertices[a], beforeVertices[a]) &&
                            sameVertex(nowVertices[b], beforeVertices[b]) &&
                            sameVertex(nowVertices[c], beforeVertices[c]))
                            continue;
                        for (const auto& list : {nowVertices, beforeVertices}) {
                            Bounds bounds;
                            bounds.add(list[a]);
                            bounds.add(list[b]);
                            bounds.add(list[c]);
                            addBox(boxes, bounds.box(width, height), kMostBoxes);
                        }
                    }
                    break;
                }
                // The triangles cannot be paired, so the bounds of the whole batch count as
                // changed, before and now.
                for (const auto& list : {nowVertices, beforeVertices}) {
                    Bounds bounds;
                    for (const Rasterizer::FixedVertex& v : list) bounds.add(v);
                    addBox(boxes, bounds.box(width, height), kMostBoxes);
                }
                break;
            }
        }
    }
    return true;
}

}  // namespace platform
