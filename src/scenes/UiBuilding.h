#pragma once
// Small helpers shared by the scenes' UI builders: making a rectangle object, and the easing curves and
// colour blends their clip animations use.

#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace scenes {

/// A UI object under `parent` (nullptr: on the screen): its rectangle of `size` reference units sits with its
/// `pivot` at the parent's `anchor` point moved by `position`.
platform::GameObject& uiObject(platform::Scene& scene, std::string name, platform::GameObject* parent,
                               platform::Vec2 size, platform::Vec2 anchor, platform::Vec2 pivot,
                               platform::Vec2 position);

float clamp01(float v);
/// Fast start, soft landing.
float easeOutCubic(float u);
/// Overshoots a little before settling.
float easeOutBack(float u);
/// The colour `t` of the way from `a` to `b` (t clamped to 0..1).
platform::Color mix(platform::Color a, platform::Color b, float t);

}  // namespace scenes
