/*
 * Stores each drawing call as a small record in calls_, appends its vertices, indices and
 * characters to shared arrays, and mixes the same data into a running hash. Records hold offsets
 * rather than pointers, because the arrays may move as they grow. Replaying walks the records in
 * order and cuts each call's data back out of the arrays. Call clear before each frame: it sets
 * the hash's starting value, which is 0 in a new recorder, so fingerprints compare only between
 * frames begun that way.
 */
#include "platform/drawing/FrameRecorder.h"

#include <cstring>

namespace platform {

namespace {
constexpr std::uint64_t kOffset = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;
}  // namespace

void FrameRecorder::clear() {
    calls_.clear();
    vertices_.clear();
    indices_.clear();
    text_.clear();
    hash_ = kOffset;
}

// FNV-1a over the bytes, eight at a time where it can.
void FrameRecorder::mix(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = hash_;
    // The 12 bytes of beginLayer go in as one word and four single bytes. Splitting a mix can
    // change the hash: 4 + 4 bytes take eight steps, 8 bytes only one.
    for (; bytes >= 8; bytes -= 8, p += 8) {
        std::uint64_t word;
        // The data may have any alignment, so the word is copied out rather than read through a
        // cast pointer.
        std::memcpy(&word, p, 8);
        h = (h ^ word) * kPrime;
    }
    for (; bytes > 0; --bytes, ++p) h = (h ^ *p) * kPrime;
    hash_ = h;
}

void FrameRecorder::drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) {
    Call call{Kind::Triangles};
    // Offsets must be taken before the append. After a batch of 4 vertices, one of 3 gets first =
    // 4 and count = 3; its indices stay relative to its own vertices.
    call.first = vertices_.size();
    call.count = vertices.size();
    call.firstIndex = indices_.size();
    call.indexCount = indices.size();
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    calls_.push_back(call);
    const int kind = 1;
    mix(&kind, sizeof kind);
    for (const Vertex& v : vertices) {
        // Field by field, so that padding in Vertex cannot reach the hash.
        mix(&v.position, sizeof v.position);
        mix(&v.color, sizeof v.color);
    }
    mix(indices.data(), indices.size_bytes());
}

void FrameRecorder::drawText(std::string_view text, Vec2 pixelPos, float pixelHeight, Color color, TextAlign align) {
    Call call{Kind::Text};
    call.first = text_.size();
    call.count = text.size();
    call.position = pixelPos;
    call.height = pixelHeight;
    call.color = color;
    call.align = align;
    text_.append(text);
    calls_.push_back(call);
    const int kind = 2;
    mix(&kind, sizeof kind);
    const std::size_t length = text.size();
    // The length marks where the characters end and the fixed fields begin.
    mix(&length, sizeof length);
    mix(text.data(), text.size());
    mix(&pixelPos, sizeof pixelPos);
    mix(&pixelHeight, sizeof pixelHeight);
    mix(&color, sizeof color);
    mix(&align, sizeof align);
}

void FrameRecorder::beginLayer(int width, int height) {
    Call call{Kind::BeginLayer};
    call.x = width;
    call.y = height;
    calls_.push_back(call);
    // The leading tag keeps beginLayer(8, 8) and drawLayer(8, 8) apart.
    const int words[3] = {3, width, height};
    mix(words, sizeof words);
}

void FrameRecorder::endLayer() {
    calls_.push_back({Kind::EndLayer});
    const int kind = 4;
    mix(&kind, sizeof kind);
}

void FrameRecorder::drawLayer(int x, int y) {
    Call call{Kind::DrawLayer};
    call.x = x;
    call.y = y;
    calls_.push_back(call);
    const int words[3] = {5, x, y};
    mix(words, sizeof words);
}

void FrameRecorder::replay() {
    for (const Call& c : calls_) {
        switch (c.kind) {
            case Kind::Triangles:
                target_.drawTriangles(std::span<const Vertex>(vertices_).subspan(c.first, c.count),
                                      std::span<const int>(indices_).subspan(c.firstIndex, c.indexCount));
                break;
            case Kind::Text:
                target_.drawText(std::string_view(text_).substr(c.first, c.count), c.position, c.height, c.color,
                                 c.align);
                break;
            case Kind::BeginLayer:
                target_.beginLayer(c.x, c.y);
                break;
            case Kind::EndLayer:
                target_.endLayer();
                break;
            case Kind::DrawLayer:
                target_.drawLayer(c.x, c.y);
                break;
        }
    }
    // The recorder's own finishFrame does nothing, so the target's frame ends here. The recording
    // is kept and could be replayed again.
    target_.finishFrame();
}

}  // namespace platform
