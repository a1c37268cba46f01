#pragma once
// A frame's drawing held back: every call a RenderTarget gets is recorded, with a running fingerprint of
// what it draws, and handed on to the real target only when asked. A window uses it to tell that a frame
// shows exactly what the last one showed, and then neither draws nor presents it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing/Canvas.h"

namespace platform {

class FrameRecorder final : public RenderTarget {
public:
    /// Records for `target` (borrowed): sizes, text measures and the kept layer are the target's.
    explicit FrameRecorder(RenderTarget& target) : target_(target) {}

    /// Forgets the calls recorded so far (a new frame begins).
    void clear();
    /// A fingerprint of the recorded calls: two frames with the same calls have the same one.
    std::uint64_t fingerprint() const { return hash_; }
    /// Makes the same calls on the target, in order, then finishes its frame.
    void replay();

    int width() const override { return target_.width(); }
    int height() const override { return target_.height(); }
    void drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) override;
    void drawText(std::string_view text, Vec2 pixelPos, float pixelHeight, Color color, TextAlign align) override;
    Vec2 measureText(std::string_view text, float pixelHeight) override {
        return target_.measureText(text, pixelHeight);
    }
    bool keepsLayer() const override { return target_.keepsLayer(); }
    void beginLayer(int width, int height) override;
    void endLayer() override;
    void drawLayer(int x, int y) override;
    void finishFrame() override {}

private:
    enum class Kind { Triangles, Text, BeginLayer, EndLayer, DrawLayer };
    struct Call {
        Kind kind;
        std::size_t first = 0, count = 0, firstIndex = 0, indexCount = 0;  // triangles; text: its characters
        Vec2 position{};
        float height = 0.0f;
        Color color{};
        TextAlign align = TextAlign::Left;
        int x = 0, y = 0;  // layer size or position
    };
    void mix(const void* data, std::size_t bytes);

    RenderTarget& target_;
    std::vector<Call> calls_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::string text_;
    std::uint64_t hash_ = 0;
};

}  // namespace platform
