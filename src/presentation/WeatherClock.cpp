#include "presentation/WeatherClock.h"

#include "menus/level/LevelMenuManager.h"
#include "platform/Engine.h"

namespace presentation {

void WeatherClock::onCreate() { clock_ = engine().time().time(); }

void WeatherClock::onFrame() {
    if (!looked_) {
        menus_ = scene().findObjectOfType<menus::LevelMenuManager>();
        looked_ = true;
    }
    const float step = engine().time().deltaTime();
    const bool menuShown = menus_ && menus_->isMenuShown();
    menuShownFor_ = menuShown ? menuShownFor_ + step : 0.0f;
    if (!menuShown || menuShownFor_ < settleSeconds) clock_ += step;
}

}  // namespace presentation
