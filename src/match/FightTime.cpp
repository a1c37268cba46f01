/*
 * Applies the fight's time effects straight to the engine's clock and the main camera, keeping no
 * state of its own.
 */
#include "match/FightTime.h"

#include <algorithm>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace match {

void slowWorld(platform::Engine& engine, float scale) {
    engine.time().setTimeScale(scale);
    // Uses the scale just set: slow motion's 0.45 gives 0.009 s.
    engine.time().setFixedDeltaTime(engine.time().timeScale() * kBasePhysicsStep);
}

void hitFreeze(platform::Engine& engine) { slowWorld(engine, kFreezeTimeScale); }

void restoreTimeScale(platform::Engine& engine) { engine.time().setTimeScale(1.0f); }

void zoomStep(platform::Scene& scene, float d) {
    platform::Camera* camera = scene.mainCamera();
    if (!camera) return;
    // At 1 s of game clock half of d applies, from 2 s all of it.
    const float t = std::min(static_cast<float>(scene.engine().time().time()) * 0.5f, 1.0f);
    camera->orthographicSize = camera->orthographicSize + d * t;
}

}  // namespace match
