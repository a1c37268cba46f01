#pragma once
// The clock a street's weather (Moscow's falling snow) moves by: the game clock, except behind a level-end
// menu left alone, where it stops after a few seconds so that the menu's screen stands still (and the window
// sleeps). It goes on from where it stood when the fight does.

#include "platform/core/GameObject.h"

namespace match {
class Fight;
}  // namespace match

namespace presentation {

class WeatherClock : public platform::Behaviour {
public:
    /// Seconds of game time the weather goes on behind a level-end menu before it holds.
    float settleSeconds = 5.0f;

    /// The weather's clock now, seconds.
    double seconds() const { return clock_; }

    void onCreate() override;
    void onFrame() override;

private:
    match::Fight* fight_ = nullptr;
    bool looked_ = false;
    double clock_ = 0.0;
    float menuShownFor_ = 0.0f;
};

}  // namespace presentation
