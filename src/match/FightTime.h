#pragma once
// The fight's shared time effects: the hit freeze, slowing the world, and the camera's zoom step.

namespace platform {
class Engine;
class Scene;
}  // namespace platform

namespace match {

/// Scale of the world during a hit freeze, and during slow motion.
inline constexpr float kFreezeTimeScale = 0.1f;
inline constexpr float kSlowMotionTimeScale = 0.45f;
/// The physics step at time scale 1.
inline constexpr float kBasePhysicsStep = 0.02f;

/// Lowers the global time scale to `scale` and the physics step length to scale × 0.02 s.
void slowWorld(platform::Engine& engine, float scale);
/// The hit freeze: the world slows to 0.1 (physics step 0.002 s) until a FreezeTime routine ends it.
void hitFreeze(platform::Engine& engine);
/// Sets the global time scale back to 1; the physics step keeps its lowered length.
void restoreTimeScale(platform::Engine& engine);
/// Zoom step by `d`: the main camera's zoom z becomes z + d × t, with t = the game clock × 0.5, at most 1.
void zoomStep(platform::Scene& scene, float d);

}  // namespace match
