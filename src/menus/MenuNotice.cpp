#include "menus/MenuNotice.h"

#include <string>
#include <utility>

namespace menus {

namespace {
// Seconds of game time (the menus run at time scale 1): held, then fading out.
constexpr float kHoldSeconds = 1.6f;
constexpr float kFadeSeconds = 0.35f;
constexpr platform::RoutineName kShowFor{"ShowFor"};
}  // namespace

std::string needCoinsText(int price) { return "NEED " + std::to_string(price) + " COINS"; }

void MenuNotice::Show(std::string message) {
    if (text) text->text = std::move(message);
    gameObject().setActive(true);
    if (auto* alpha = gameObject().get<platform::GroupAlpha>()) alpha->alpha = 1.0f;
    stopRoutines(kShowFor);
    startRoutine(ShowFor(), kShowFor);
}

void MenuNotice::Hide() {
    stopRoutines(kShowFor);
    gameObject().setActive(false);
}

platform::Routine MenuNotice::ShowFor() {
    co_await platform::WaitSeconds{kHoldSeconds};
    platform::GroupAlpha* alpha = gameObject().get<platform::GroupAlpha>();
    co_await platform::During{kFadeSeconds, [alpha](float progress) {
                                  if (alpha) alpha->alpha = 1.0f - progress;
                              }};
    gameObject().setActive(false);
}

}  // namespace menus
