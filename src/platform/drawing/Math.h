/*
 * Provides plain value types whose operators work component by component and are defined inline
 * here. Binary operators return a new value, while += and -= change the left side and return it
 * for chaining. Nothing is shared or allocated, so copies are independent. Equality compares
 * components exactly, with no tolerance, so results of float arithmetic may differ by a rounding
 * step.
 */
#pragma once
// Small value types shared by every engine module: 2D/3D vectors, colours, rectangles.

#include <cmath>
#include <cstdint>

namespace platform {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked: zero gives infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    /// Unit vector in the same direction; the zero vector stays zero.
    Vec2 normalized() const {
        const float len = length();
        // The test comes before the division, so a zero length never divides. (3, 4) has length 5
        // and gives (0.6, 0.8).
        return len > 0.0f ? Vec2{x / len, y / len} : Vec2{};
    }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vec2 never turns into a Vec3 unnoticed.
    constexpr explicit Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const {
        const float len = length();
        // Same zero rule as Vec2: a length of 0 returns the zero vector.
        return len > 0.0f ? Vec3{x / len, y / len, z / len} : Vec3{};
    }
};

/// 8-bit RGBA colour.
struct Color {
    // The default is opaque white, and giving only r, g and b leaves the colour opaque.
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color&) const = default;
    constexpr Color withAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
    /// Multiplies the alpha by `factor` (0..1).
    Color fade(float factor) const {
        // Clamping first keeps the rounded product within 0..255, so the cast cannot wrap. Alpha
        // 255 at factor 0.5 is 127.5, which lround takes to 128.
        const float f = factor < 0.0f ? 0.0f : (factor > 1.0f ? 1.0f : factor);
        return {r, g, b, static_cast<std::uint8_t>(std::lround(a * f))};
    }
};

/// Axis-aligned rectangle: `min` is the bottom-left corner.
struct Rect {
    Vec2 min;
    Vec2 max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // All four edges count as inside, so a point on the shared edge of two touching rectangles is
    // in both. If min exceeds max on an axis, no point is inside.
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

constexpr float kPi = 3.14159265358979323846f;

}  // namespace platform
