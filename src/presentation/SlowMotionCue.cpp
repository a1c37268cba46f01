/*
 * Steps the fade's alpha towards 1 or 0 each frame, depending on the current time scale.
 */
#include "presentation/SlowMotionCue.h"

#include <algorithm>
#include <cmath>

#include "match/FightTime.h"
#include "platform/core/Engine.h"

namespace presentation {

namespace {
constexpr float kFadeSeconds = 0.25f;  // real time, in and out
}  // namespace

void SlowMotionCue::onFrame() {
    if (!fade) return;
    const bool slowed = std::abs(engine().time().timeScale() - match::kSlowMotionTimeScale) < 1e-4f;
    // A 0.05 s frame gives a step of 0.2, so a full fade takes five.
    const float step = engine().time().unscaledDeltaTime() / kFadeSeconds;
    fade->alpha = std::clamp(fade->alpha + (slowed ? step : -step), 0.0f, 1.0f);
}

}  // namespace presentation
