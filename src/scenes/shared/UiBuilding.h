#pragma once
// Small helpers shared by the scenes' UI builders: making a rectangle object, a centred box, a label or an
// icon in one, and the easing curves and colour blends their clip animations use.

#include <string>

#include "content/UiArt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Widgets.h"
#include "platform/drawing/Math.h"

namespace scenes {

/// A UI object under `parent` (nullptr: on the screen): its rectangle of `size` reference units sits with its
/// `pivot` at the parent's `anchor` point moved by `position`.
platform::GameObject& uiObject(platform::Scene& scene, std::string name, platform::GameObject* parent,
                               platform::Vec2 size, platform::Vec2 anchor, platform::Vec2 pivot,
                               platform::Vec2 position);

/// A rectangle centred on its parent's `anchor` point moved by `position`.
platform::GameObject& box(platform::Scene& scene, std::string name, platform::GameObject* parent, platform::Vec2 size,
                          platform::Vec2 position, platform::Vec2 anchor = {0.5f, 0.5f});
/// A text in a centred box.
platform::TextWidget& label(platform::Scene& scene, std::string name, platform::GameObject* parent, platform::Vec2 size,
                            platform::Vec2 position, std::string text, float fontSize,
                            platform::Color color = content::palette::textLight);
/// An icon in a centred square box `size` on a side, in its own colours or all in `color`.
platform::GameObject& icon(platform::Scene& scene, std::string name, platform::GameObject* parent, float size,
                           platform::Vec2 position, content::Icon iconShape);
platform::GameObject& icon(platform::Scene& scene, std::string name, platform::GameObject* parent, float size,
                           platform::Vec2 position, content::Icon iconShape, platform::Color color);

/// A button as its builder made it: the control's object, its icon and its label (none on an icon alone).
struct ButtonParts {
    platform::GameObject& object;
    platform::GameObject& icon;
    platform::TextWidget* label = nullptr;
};

float clamp01(float v);
/// Fast start, soft landing.
float easeOutCubic(float u);
/// Overshoots a little before settling.
float easeOutBack(float u);
/// The colour `t` of the way from `a` to `b` (t clamped to 0..1).
platform::Color mix(platform::Color a, platform::Color b, float t);

}  // namespace scenes
