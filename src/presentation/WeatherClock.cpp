/*
 * Adds up game time frame by frame, looking the fight up once on the first frame.
 */
#include "presentation/WeatherClock.h"

#include "match/Fight.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace presentation {

void WeatherClock::onCreate() { clock_ = engine().time().time(); }

void WeatherClock::onFrame() {
    if (!looked_) {
        fight_ = scene().findObjectOfType<match::Fight>();
        looked_ = true;
    }
    const float step = engine().time().deltaTime();
    const bool menuShown = fight_ && fight_->isMenuShown();
    menuShownFor_ = menuShown ? menuShownFor_ + step : 0.0f;
    // Closing the menu zeroes its timer, so the clock resumes without jumping over the held time.
    if (!menuShown || menuShownFor_ < settleSeconds) clock_ += step;
}

}  // namespace presentation
