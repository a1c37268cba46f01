/*
 * Every rectangle made here goes through uiObject, which creates the object, gives it a UiRect and
 * sets its offset; box fixes the pivot at the centre, and label and icon put their widget on a
 * box. The curves and the blend keep no state.
 */
#include "scenes/shared/UiBuilding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Widgets.h"

namespace scenes {

platform::GameObject& uiObject(platform::Scene& scene, std::string name, platform::GameObject* parent,
                               platform::Vec2 size, platform::Vec2 anchor, platform::Vec2 pivot,
                               platform::Vec2 position) {
    platform::GameObject& object = scene.createObject(std::move(name), parent);
    object.add<platform::UiRect>(size, anchor, pivot);
    object.transform().setLocalPosition({position.x, position.y, 0.0f});
    return object;
}

// Takes position before anchor, while uiObject takes anchor and pivot first; all are Vec2, so a
// swapped pair still compiles.
platform::GameObject& box(platform::Scene& scene, std::string name, platform::GameObject* parent, platform::Vec2 size,
                          platform::Vec2 position, platform::Vec2 anchor) {
    return uiObject(scene, std::move(name), parent, size, anchor, {0.5f, 0.5f}, position);
}

platform::TextWidget& label(platform::Scene& scene, std::string name, platform::GameObject* parent, platform::Vec2 size,
                            platform::Vec2 position, std::string text, float fontSize, platform::Color color) {
    platform::GameObject& object = box(scene, std::move(name), parent, size, position);
    return object.add<platform::TextWidget>(std::move(text), fontSize, color);
}

platform::GameObject& icon(platform::Scene& scene, std::string name, platform::GameObject* parent, float size,
                           platform::Vec2 position, content::Icon iconShape) {
    platform::GameObject& object = box(scene, std::move(name), parent, {size, size}, position);
    object.add<content::IconVisual>(iconShape);
    return object;
}

platform::GameObject& icon(platform::Scene& scene, std::string name, platform::GameObject* parent, float size,
                           platform::Vec2 position, content::Icon iconShape, platform::Color color) {
    platform::GameObject& object = box(scene, std::move(name), parent, {size, size}, position);
    object.add<content::IconVisual>(iconShape, color);
    return object;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Expects u in 0..1 and does not clamp it; halfway through, the result is already 0.875.
float easeOutCubic(float u) { return 1.0f - std::pow(1.0f - u, 3.0f); }

float easeOutBack(float u) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    // Starts at 0 and ends at exactly 1, peaking near 1.1 at about u = 0.58, so whatever it drives
    // needs room for a tenth more.
    return 1.0f + c3 * std::pow(u - 1.0f, 3.0f) + c1 * std::pow(u - 1.0f, 2.0f);
}

platform::Color mix(platform::Color a, platform::Color b, float t) {
    const auto lerp = [t](std::uint8_t x, std::uint8_t y) {
        // Clamping t keeps the result within the two channel values, so the cast cannot wrap;
        // rounding turns 0 to 255 at 0.5 into 128, not 127.
        return static_cast<std::uint8_t>(std::lround(x + (static_cast<float>(y) - x) * clamp01(t)));
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

}  // namespace scenes
